#include "taxslipkinds.h"
#include "tddtaxdataoneperson.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTextBrowser>
#include <QtTest>
#include <memory>
#include <tinyxml.h>

namespace {

QString fixture(const QString& name) {
    return QDir(qEnvironmentVariable("VARNOOK_FIXTURES")).filePath(name);
}

QByteArray readFixture(const QString& name) {
    QFile f(fixture(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

std::unique_ptr<TDDTaxDataOnePerson> parse(const QByteArray& xml, int* result = nullptr) {
    TiXmlDocument doc;
    doc.Parse(xml.constData());
    auto person = std::make_unique<TDDTaxDataOnePerson>(2022);
    const int r = doc.RootElement() ? person->parseXMLData(doc.RootElement()) : -2;
    if (result)
        *result = r;
    return person;
}

QByteArray repeated(const QByteArray& element, int n) {
    QByteArray out;
    for (int i = 0; i < n; ++i)
        out += element;
    return out;
}

const char* const kSin = "046454286";
const char* const kTime = "2022-12-01T10:00:00";

} // namespace

class TstTDDTaxDataOnePerson : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void summaryPageMatchesGolden_data();
    void summaryPageMatchesGolden();
    void personMembersAndLookups();
    void missingIdentifierReadsNothing();
    void capacities_data();
    void capacities();
    void setOffTable_data();
    void setOffTable();
    void rrspHistoryRowEmptiness_data();
    void rrspHistoryRowEmptiness();
    void downloadedTextOnThePageIsEscaped();
    void pageInTextBrowser();
};

void TstTDDTaxDataOnePerson::initTestCase() {
    // Before anything loads the table: the tests read a fixture of the same layout.
    TDDTaxDataOnePerson::m_strSetOffCodeFilePath = CString(fixture("setoff.csv"));
    QVERIFY(QFile::exists(fixture("setoff.csv")));
}

void TstTDDTaxDataOnePerson::summaryPageMatchesGolden_data() {
    QTest::addColumn<QString>("xmlFile");
    QTest::addColumn<QString>("goldenFile");
    QTest::newRow("every section and slip kind") << "person.xml"
                                                 << "person-summary.html";
    QTest::newRow("empty record") << ""
                                  << "empty-summary.html";
}

void TstTDDTaxDataOnePerson::summaryPageMatchesGolden() {
    QFETCH(QString, xmlFile);
    QFETCH(QString, goldenFile);
    const QByteArray xml =
        xmlFile.isEmpty()
            ? QByteArray("<Item><IndividualTaxpayerIdentifier>x</IndividualTaxpayerIdentifier>"
                         "</Item>")
            : readFixture(xmlFile);
    int result = -9;
    auto person = parse(xml, &result);
    QCOMPARE(result, 0);
    CString page("left over");
    QCOMPARE(person->toHtml(page, kSin, kTime), 0);
    const QByteArray golden = readFixture(goldenFile);
    QVERIFY(!golden.isEmpty());
    QCOMPARE(page.bytes(), golden);
}

void TstTDDTaxDataOnePerson::personMembersAndLookups() {
    auto p = parse(readFixture("person.xml"));
    QCOMPARE(p->taxpayerIdentifier, CString("5d41402abc4b2a76b9719d911017c592"));
    QCOMPARE(p->summary.postalCodeOnFile, CString("K1A0B1"));
    // Child element for HBP, attribute for RRSP.
    QCOMPARE(p->summary.hbpUpdateDate, CString("2022-11-30"));
    QCOMPARE(p->summary.rrspUpdateDate, CString("2022-12-01"));
    QCOMPARE(p->summary.unfiledCount, 2);
    QCOMPARE(p->summary.unfiledYears[1], CString("2020"));
    QCOMPARE(p->summary.getHBPRequiredRepaymentForYear("2022"), 600.0);
    QCOMPARE(p->summary.getHBPRequiredRepaymentForYear("2021"), 500.0);
    QCOMPARE(p->summary.getHBPRequiredRepaymentForYear("2022 "), 0.0);
    QCOMPARE(p->summary.getLLPRequiredRepaymentForYear("2022"), 0.0);
    QCOMPARE(p->carryOver.getFedTuitionForTaxYear("2021"), 2500.0);
    QCOMPARE(p->carryOver.getProvTuitionForTaxYear("2021"), 1800.0);
    QCOMPARE(p->carryOver.getProvTuitionForTaxYear("2020"), 0.0);
    QCOMPARE(p->carryOver.businessInvestmentLosses[0]->year, CString("2017"));
    QCOMPARE(p->setOffPhone[1], CString());
    QVERIFY(p->summary.gstHstReturn && p->summary.manageOnlineMail);
    QVERIFY(!p->summary.returnedMail && !p->summary.foreignPropertyDeclared);
    // Prefixed and lower-case slip names count; unknown names do not.
    QCOMPARE(p->slipCount, 19);
    QVERIFY(dynamic_cast<TaxSlipT4*>(p->slips[0]));
    QVERIFY(dynamic_cast<TaxSlipT2202*>(p->slips[9]));
    QCOMPARE(p->taxYear, 2022);
}

void TstTDDTaxDataOnePerson::missingIdentifierReadsNothing() {
    int result = 0;
    auto p = parse("<Item><Summary><InstalmentAmount>5</InstalmentAmount></Summary><Slips>"
                   "<T4Slip><A boxNumber=\"14\">1</A></T4Slip></Slips></Item>",
                   &result);
    QCOMPARE(result, -1);
    QVERIFY(p->summary.instalmentAmount.IsEmpty());
    QCOMPARE(p->slipCount, 0);
}

void TstTDDTaxDataOnePerson::capacities_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("which");
    QTest::addColumn<int>("kept");
    const QByteArray rrsp = "<RRSPContribution><TaxYear>2000</TaxYear></RRSPContribution>";
    QTest::newRow("RRSP history 101")
        << "<Summary><RRSPContributionHistory>" + repeated(rrsp, 101) +
               "</RRSPContributionHistory></Summary>"
        << 0 << 100;
    QTest::newRow("HBP repayments 11")
        << "<Summary><HomeBuyerPlan><HomeBuyerPlanRequiredRepaymentAmount>" +
               repeated("<RequiredRepayment year=\"2022\">1</RequiredRepayment>", 11) +
               "</HomeBuyerPlanRequiredRepaymentAmount></HomeBuyerPlan></Summary>"
        << 1 << 10;
    QTest::newRow("set-offs 41")
        << "<Client><RefundSetOffs>" +
               repeated("<RefundSetoff><RefundSetoffProgramCode>Q</RefundSetoffProgramCode>"
                        "</RefundSetoff>",
                        41) +
               "</RefundSetOffs></Client>"
        << 2 << 40;
    QTest::newRow("reassessments 21")
        << "<Client><Reassessments>" + repeated("<R><TaxYear>2020</TaxYear></R>", 21) +
               "</Reassessments></Client>"
        << 3 << 20;
    QTest::newRow("non-capital losses 101")
        << "<CarryOver><NonCapitalLosses>" + repeated("<L><TaxYear>2019</TaxYear></L>", 101) +
               "</NonCapitalLosses></CarryOver>"
        << 4 << 100;
    QTest::newRow("business investment losses 21")
        << "<CarryOver><BusinessInvestmentLossAmounts>" +
               repeated(
                   "<BusinessInvestmentLossAmount year=\"2019\">1</BusinessInvestmentLossAmount>",
                   21) +
               "</BusinessInvestmentLossAmounts></CarryOver>"
        << 5 << 20;
    QTest::newRow("slips 257") << "<Slips>" +
                                      repeated("<T5Slip><A boxNumber=\"13\">1</A></T5Slip>", 257) +
                                      "</Slips>"
                               << 6 << 256;
    QTest::newRow("client unfiled 21")
        << "<Client><UnfiledReturn>" + repeated("<TaxYear>2019</TaxYear>", 21) +
               "</UnfiledReturn></Client>"
        << 7 << 20;
}

void TstTDDTaxDataOnePerson::capacities() {
    QFETCH(QByteArray, body);
    QFETCH(int, which);
    QFETCH(int, kept);
    auto p = parse("<Item><IndividualTaxpayerIdentifier>x</IndividualTaxpayerIdentifier>" + body +
                   "</Item>");
    const int counts[] = {p->summary.rrspHistoryCount,
                          p->summary.hbpRequiredRepaymentCount,
                          p->setOffCount,
                          p->reassessmentCount,
                          p->carryOver.nonCapitalLossCount,
                          p->carryOver.businessInvestmentLossCount,
                          p->slipCount,
                          p->clientUnfiledCount};
    QCOMPARE(counts[which], kept);
}

void TstTDDTaxDataOnePerson::setOffTable_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("phone");
    QTest::newRow("last field") << "PFRA"
                                << "Toll-Free       800-282-6249 Ext      ";
    QTest::newRow("first row of a code wins") << "ABC"
                                              << "Local    555-0100 Ext 12  ";
    QTest::newRow("quoted, Latin-1")
        << "FRN" << QString::fromUtf8("Sans frais, 800-555-0199 poste é");
    QTest::newRow("short row skipped") << "SHORT"
                                       << "";
    QTest::newRow("header not a row") << "Eng Abbr "
                                      << "";
    QTest::newRow("unknown") << "NOPE"
                             << "";
}

void TstTDDTaxDataOnePerson::setOffTable() {
    QFETCH(QString, code);
    QFETCH(QString, phone);
    QCOMPARE(TDDTaxDataOnePerson::GetPhoneForSetOffCode(CString(code)).toQString(), phone);
}

void TstTDDTaxDataOnePerson::rrspHistoryRowEmptiness_data() {
    QTest::addColumn<QStringList>("amounts");
    QTest::addColumn<bool>("empty");
    QTest::newRow("zeros of every form") << QStringList{"0.00", "", "0", "0.0", "0", ""} << true;
    QTest::newRow("not a number") << QStringList{"abc", "", "", "", "", ""} << true;
    QTest::newRow("one amount") << QStringList{"", "", "", "12.5", "", ""} << false;
    QTest::newRow("negative") << QStringList{"", "", "", "", "", "-1"} << false;
}

void TstTDDTaxDataOnePerson::rrspHistoryRowEmptiness() {
    QFETCH(QStringList, amounts);
    QFETCH(bool, empty);
    StructRRSPHistory h;
    h.TaxYear = "2021";
    CString* fields[] = {
        &h.UndeductedContributionsAmount,     &h.CurrentYearContributionsAmount,
        &h.TotalAvailableContributionsAmount, &h.RepaymentToHBPorLLPAmount,
        &h.ContributionsDeductedAmount,       &h.TotalUnclaimedRRSPContributionsAmount};
    for (int i = 0; i < 6; ++i)
        *fields[i] = CString(amounts.at(i));
    QCOMPARE(h.isEmpty(), empty);
}

void TstTDDTaxDataOnePerson::downloadedTextOnThePageIsEscaped() {
    auto p = parse(
        "<Item><IndividualTaxpayerIdentifier>x</IndividualTaxpayerIdentifier><Summary>"
        "<InstalmentAmount>&lt;script&gt;1&lt;/script&gt;</InstalmentAmount></Summary><Client>"
        "<RefundSetOffs><RefundSetoff><RefundSetoffProgramCode>&lt;b&gt;</RefundSetoffProgramCode>"
        "<RefundSetoffProgramID>&lt;img src=x&gt;</RefundSetoffProgramID></RefundSetoff>"
        "</RefundSetOffs><ReassessmentInProgress><ReassessmentTaxYear>&lt;i&gt;"
        "</ReassessmentTaxYear></ReassessmentInProgress></Client></Item>");
    CString page;
    p->toHtml(page, "<u>123456789", kTime);
    const QString html = page.toQString();
    for (const char* tag : {"<script", "<img", "<b>", "<i>", "<u>"})
        QVERIFY2(!html.contains(QLatin1String(tag)), tag);
    QVERIFY(html.contains("Instalment: &lt;script&gt;1&lt;/script&gt;<br>\n"));
    QVERIFY(html.contains("Refund Setoff Program :(&lt;img src=x&gt;)<br>"));
    QVERIFY(html.contains("SIN: *********789,"));
}

void TstTDDTaxDataOnePerson::pageInTextBrowser() {
    auto p = parse(readFixture("person.xml"));
    CString page;
    p->toHtml(page, kSin, kTime);
    QTextBrowser browser;
    browser.setOpenLinks(false);
    browser.resize(760, 900);
    browser.setHtml(page.toQString());
    browser.show();
    QVERIFY(QTest::qWaitForWindowExposed(&browser));
    const QString text = browser.toPlainText();
    QVERIFY(text.contains(QStringLiteral("SIN: ******286, update time: 2022-12-01T10:00:00")));
    QVERIFY(!text.contains(QLatin1String(kSin)));
    QVERIFY(text.contains(QStringLiteral("19 - T1204 - Government Service Contract Payments")));
    const QPixmap shot = browser.grab();
    QCOMPARE(shot.size(), browser.size());
    // With VARNOOK_SCREENSHOT_DIR set the picture is kept.
    const QString keep = qEnvironmentVariable("VARNOOK_SCREENSHOT_DIR");
    if (!keep.isEmpty())
        QVERIFY(shot.save(QDir(keep).filePath(QStringLiteral("taxdata-summary.png"))));
}

QTEST_MAIN(TstTDDTaxDataOnePerson)
#include "tst_tddtaxdataoneperson.moc"
