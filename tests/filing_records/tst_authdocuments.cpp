// The T1013, T1135 and pre-authorised debit documents and checks of a person: the documents
// against hand-written golden files, a missing form, the failures passed on, and the records.

#include "authforms.h"
#include "individualtaxdata.h"
#include "modelsettings.h"
#include "templateexpander.h"
#include "validationfixture.h"

#include <QBuffer>
#include <QFile>
#include <QtTest>

#include <tinyxml.h>

using namespace vfix;

namespace {

QByteArray golden(const char* name) {
    QFile f(QStringLiteral(VARNOOK_SOURCE_DIR "/tests/filing_records/golden/%1")
                .arg(QLatin1String(name)));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no golden file)");
}

QByteArray resourceSource(const char* name) {
    QFile f(QStringLiteral(VARNOOK_SOURCE_DIR "/resources/net/%1").arg(QLatin1String(name)));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool parses(const QByteArray& xml) {
    TiXmlDocument doc;
    doc.Parse(xml.constData());
    return !doc.Error() && doc.RootElement();
}

// An output that takes only its first bytes and then refuses.
class LimitedDevice : public QBuffer {
public:
    explicit LimitedDevice(qint64 limit) : m_limit(limit) { open(QIODevice::WriteOnly); }

protected:
    qint64 writeData(const char* data, qint64 len) override {
        if (size() + len > m_limit)
            return -1;
        return QBuffer::writeData(data, len);
    }

private:
    qint64 m_limit;
};

void fillT1013(CTaxData_Form& f) {
    f.setText(TaxData_T1013New::fSIN, "046454286");
    f.setText(TaxData_T1013New::fFirstName, "Marie");
    f.setText(TaxData_T1013New::fLastName, "O'Neil & Fils");
    f.setDate(TaxData_T1013New::fSignDate, QDate(2023, 3, 2));
    f.setBool(TaxData_T1013New::fOnlineAccess, true);
}

void fillT1135(CTaxData_Form& f) {
    f.setText(TaxData_T1135New::fSIN, "046454286");
    f.setText(TaxData_T1135New::fFirstName, "Marie");
    f.setText(TaxData_T1135New::fLastName, "O'Neil & Fils");
    f.setText(TaxData_T1135New::fStreet, "12 Rue Principale");
    f.setText(TaxData_T1135New::fCity, "Ottawa");
    f.setInt(TaxData_T1135New::fProvince, 9);
    f.setText(TaxData_T1135New::fPostalCode, "k1a 0b1");
    f.setText(TaxData_T1135New::fCountry, "CAN");
    f.setText(TaxData_T1135New::fPhone, "(613) 555-0101");
    f.setDate(TaxData_T1135New::fPeriodStart, QDate(2022, 1, 1));
    f.setDate(TaxData_T1135New::fPeriodEnd, QDate(2022, 12, 31));
}

void fillPAD(CTaxData_Form& f, double amount) {
    f.setText(TaxData_T185::fSoftwareCode, "V22F");
    f.setText(TaxData_T185::fEFileNumber, "K1234");
    f.setText(TaxData_T185::fSIN, "046454286");
    f.setText(TaxData_T185::fFirstName, "Marie");
    f.setText(TaxData_T185::fLastName, "Tremblay");
    f.setFloat(TaxData_T185::fAmount, amount);
    f.setText(TaxData_T185::fInstitution, "001");
    f.setText(TaxData_T185::fBranch, "12345");
    f.setText(TaxData_T185::fAccount, "7654321");
    f.setDate(TaxData_T185::fPaymentDate, QDate(2023, 4, 28));
}

enum Doc { T1013, T1135, PAD };

int writeDoc(IndividualTaxData& p, int doc, QIODevice* out) {
    CString summary;
    switch (doc) {
    case T1013:
        return p.getT1013XMLContent(out);
    case T1135:
        return p.getT1135XMLContent(out);
    default:
        return p.getT185PADXMLContent(out, summary);
    }
}

ENUMTYPE_FORM typeOf(int doc) {
    return doc == T1013 ? FormType::T1013 : doc == T1135 ? FormType::T1135 : FormType::T185;
}

} // namespace

class TstAuthDocuments : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void documents_data();
    void documents();
    void withoutTheSingleForm_data();
    void withoutTheSingleForm();
    void authorisationWithoutOnlineAccess();
    void statementStopsAtTheFirstFailure_data();
    void statementStopsAtTheFirstFailure();
    void debitRequest();
    void debitTemplatesAreTheAuthorisationOnes();
    void dueAmount_data();
    void dueAmount();
    void formChecks_data();
    void formChecks();

private:
    DependantInfoStruct m_deps;
    std::unique_ptr<IndividualTaxData> m_person;
};

void TstAuthDocuments::init() {
    setModelSettingsProvider([](ModelSettings& m) {
        m.EfileSoftwareCode = " V22 ";
        m.BusinessEFileNum = "K1234";
    });
    m_person = cleanPerson(&m_deps);
}

void TstAuthDocuments::cleanup() {
    m_person.reset();
    setModelSettingsProvider({});
}

void TstAuthDocuments::documents_data() {
    QTest::addColumn<int>("doc");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("T1013") << int(T1013) << golden("t1013.xml");
    QTest::newRow("T1135") << int(T1135) << golden("t1135.xml");
}

void TstAuthDocuments::documents() {
    QFETCH(int, doc);
    QFETCH(QByteArray, expected);

    CTaxData_Form* form = addForm(*m_person, typeOf(doc));
    QVERIFY(form);
    doc == T1013 ? fillT1013(*form) : fillT1135(*form);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    QCOMPARE(writeDoc(*m_person, doc, &out), 0);
    QCOMPARE(out.data(), expected);
    QVERIFY(parses(out.data()));
    // The transmitter number went to the form for its request.
    if (doc == T1013)
        QCOMPARE(static_cast<TaxData_T1013New*>(form)->transmitterNumber(), CString("K1234"));
}

void TstAuthDocuments::withoutTheSingleForm_data() {
    QTest::addColumn<int>("doc");
    QTest::addColumn<int>("forms");
    for (int doc : {T1013, T1135, PAD}) {
        const char* name = doc == T1013 ? "T1013" : doc == T1135 ? "T1135" : "PAD";
        QTest::addRow("%s, none", name) << doc << 0;
        QTest::addRow("%s, two", name) << doc << 2;
    }
}

void TstAuthDocuments::withoutTheSingleForm() {
    QFETCH(int, doc);
    QFETCH(int, forms);

    for (int i = 0; i < forms; ++i) {
        CTaxData_Form* f = addForm(*m_person, typeOf(doc));
        QVERIFY(f);
        doc == T1013 ? fillT1013(*f) : doc == T1135 ? fillT1135(*f) : fillPAD(*f, 100.0);
    }
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    QCOMPARE(writeDoc(*m_person, doc, &out), -100);
    QCOMPARE(out.data(), QByteArray());
    // Nor is there anything to check.
    Records records;
    const int answer = doc == T1013   ? m_person->ValidateT1013(1, records.list)
                       : doc == T1135 ? m_person->ValidateT1135(1, records.list)
                                      : m_person->ValidateT185PAD(1, records.list);
    QCOMPARE(answer, 0);
    QVERIFY(records.list.empty());
}

void TstAuthDocuments::authorisationWithoutOnlineAccess() {
    CTaxData_Form* form = addForm(*m_person, FormType::T1013);
    fillT1013(*form);
    form->setBool(TaxData_T1013New::fOnlineAccess, false);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    QCOMPARE(m_person->getT1013XMLContent(&out), 10);
    QCOMPARE(out.data(), QByteArray());
}

void TstAuthDocuments::statementStopsAtTheFirstFailure_data() {
    const QByteArray whole = golden("t1135.xml");
    const int part1 = whole.indexOf("<t1135:AmendedReturnIndicator>");
    const int part3 = whole.indexOf("<t1135:CertificationDetail>");
    const int end = whole.lastIndexOf("</t1135:CertificationDetail>");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<QByteArray>("written");
    // The first part fails: nothing of the rest is tried.
    QTest::newRow("t1135part1") << qint64(part1 - 1) << QByteArray();
    // The form's own parts fail: the first part stays, without the end part.
    QTest::newRow("t1135part2 by the form") << qint64(part1 + 10) << whole.left(part1);
    QTest::newRow("t1135part3 by the form") << qint64(part3 + 10) << whole.left(part3);
    QTest::newRow("t1135partend") << qint64(end + 10) << whole.left(end);
}

void TstAuthDocuments::statementStopsAtTheFirstFailure() {
    QFETCH(qint64, limit);
    QFETCH(QByteArray, written);

    fillT1135(*addForm(*m_person, FormType::T1135));
    LimitedDevice out(limit);
    QCOMPARE(m_person->getT1135XMLContent(&out), kTemplateWriteFailed);
    QCOMPARE(out.data(), written);
}

void TstAuthDocuments::debitRequest() {
    fillPAD(*addForm(*m_person, FormType::T185), 125.5);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    CString summary;
    QCOMPARE(m_person->getT185PADXMLContent(&out, summary), 0);
    const QByteArray doc = out.data();
    QVERIFY(parses(doc));
    QVERIFY(doc.startsWith("<tris:BatchRequest "));
    QVERIFY(doc.endsWith("</padrq:PadCreateDetail>\r\n</tris:BatchForms>\r\n</tris:BatchRequest>"));
    for (const char* part :
         {"<tris:SoftwareVendorCode>V22F</tris:SoftwareVendorCode>",
          "<tris:ClientID>046454286</tris:ClientID>",
          "<pad:PaymentDate>2023-04-28</pad:PaymentDate>",
          "<pad:PaymentAmount>125.50</pad:PaymentAmount>",
          "<pad:FinancialInstitutionAccountNumber>7654321</pad:FinancialInstitutionAccountNumber>"})
        QVERIFY2(doc.contains(part), part);
    QVERIFY(summary.toQString().contains("$125.50"));
}

void TstAuthDocuments::debitTemplatesAreTheAuthorisationOnes() {
    for (const char* part : {"part1.xmt", "part2.xmt", "partend.xmt"}) {
        const QByteArray t1013 = resourceSource((std::string("t1013") + part).c_str());
        QVERIFY(!t1013.isEmpty());
        QCOMPARE(resourceSource((std::string("t183") + part).c_str()), t1013);
    }
    // Every line ends with CR LF, the last too, except in the end parts and the debit part.
    for (const char* name : {"t1013part1.xmt", "t1013part2.xmt", "t1135part1.xmt", "t1135part2.xmt",
                             "t1135part3.xmt", "t1135partend.xmt"}) {
        const QByteArray t = resourceSource(name);
        QVERIFY2(t.endsWith("\r\n") && t.count('\n') == t.count("\r\n"), name);
    }
    for (const char* name : {"t1013partend.xmt", "t183partend.xmt", "t183padpart1.xmt"}) {
        const QByteArray t = resourceSource(name);
        QVERIFY2(t.endsWith(">") && t.count('\n') == t.count("\r\n"), name);
    }
}

void TstAuthDocuments::dueAmount_data() {
    QTest::addColumn<bool>("withForm");
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("text"); // empty: none
    QTest::newRow("amount") << true << 1234.5
                            << "Please confirm that you authorize the CRA to withdraw $1234.50 "
                               "from your bank account on 2023-04-28.";
    QTest::newRow("below a cent") << true << 0.005 << QString();
    QTest::newRow("negative") << true << -20.0 << QString();
    QTest::newRow("no form") << false << 0.0 << QString();
}

void TstAuthDocuments::dueAmount() {
    QFETCH(bool, withForm);
    QFETCH(double, amount);
    QFETCH(QString, text);

    if (withForm)
        fillPAD(*addForm(*m_person, FormType::T185), amount);
    CString got("unchanged");
    QCOMPARE(m_person->getT185PADDueAmount(got), !text.isEmpty());
    QCOMPARE(got.toQString(), text.isEmpty() ? QStringLiteral("unchanged") : text);
}

void TstAuthDocuments::formChecks_data() {
    QTest::addColumn<int>("doc");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("messages");
    QTest::addRow("T1013 errors") << int(T1013) << 2 << QStringList{"a", "b"};
    // Whether a record goes to the caller depends on its messages alone.
    QTest::addRow("T1013 answer without messages") << int(T1013) << 3 << QStringList();
    QTest::addRow("T1135 messages with answer 0") << int(T1135) << 0 << QStringList{"c"};
    QTest::addRow("T1135 clean") << int(T1135) << 0 << QStringList();
}

void TstAuthDocuments::formChecks() {
    QFETCH(int, doc);
    QFETCH(int, answer);
    QFETCH(QStringList, messages);

    Records records;
    records.list.push_back(new _STRUCT_FORM_VALIDATE_INFO); // the caller's earlier record
    int got = 0;
    if (doc == T1013) {
        addFormObject(*m_person, new Checked<TaxData_T1013New>(answer, messages));
        got = m_person->ValidateT1013(1, records.list);
    } else {
        addFormObject(*m_person, new Checked<TaxData_T1135New>(answer, messages));
        got = m_person->ValidateT1135(1, records.list);
    }
    QCOMPARE(got, answer);
    QCOMPARE(int(records.list.size()), messages.isEmpty() ? 1 : 2);
    if (!messages.isEmpty()) {
        const _STRUCT_FORM_VALIDATE_INFO* r = records.list.back();
        QCOMPARE(r->kind, int(_STRUCT_FORM_VALIDATE_INFO::KindForm));
        QCOMPARE(r->type, int(typeOf(doc)));
        QCOMPARE(texts(r->msgs), messages);
    }
}

QTEST_MAIN(TstAuthDocuments)
#include "tst_authdocuments.moc"
