// The validation result dialog: its form, one tab per person, and how a person's records are
// listed (headers where the kind changes, titles of slips and forms, numbering, colours).

#include "dlgvalidationmsgs.h"
#include "formcatalogue.h"
#include "formtypes.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QtTest>

#include <memory>

namespace {

using Record = _STRUCT_FORM_VALIDATE_INFO;

// A record list that frees its records.
struct Records {
    DlgValidationMsgs::RecordList list;
    ~Records() { DlgValidationMsgs::freeRecords(list); }
    Records& add(int kind, int type, const QStringList& msgs) {
        auto* r = new Record;
        r->kind = kind;
        r->type = type;
        for (const QString& m : msgs)
            r->msgs.push_back(CString(m));
        list.push_back(r);
        return *this;
    }
};

struct Row {
    int kind;
    int type;
    QStringList msgs;
};

QString slipName(int type) {
    return QString::fromUtf8(getSlipInfo(ENUMTYPE_SLIP(type))->name);
}
QString formName(int type) {
    return QString::fromUtf8(getFormInfo(ENUMTYPE_FORM(type))->name);
}

QListWidget* listOfTab(QTabWidget* tabs, int index) {
    auto* area = qobject_cast<QScrollArea*>(tabs->widget(index));
    return area ? qobject_cast<QListWidget*>(area->widget()) : nullptr;
}

QStringList lines(QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

const QString kSlips = "------- Tax Slips -------";
const QString kForms = "------- Tax Forms -------";
const QString kCross = "------- Cross Tax Forms Validation -------";
const QString kSpouse = "------- Spouse-Return Validation -------";

} // namespace

Q_DECLARE_METATYPE(QList<Row>)

class TstValidationDialog : public QObject {
    Q_OBJECT
private slots:
    void form();
    void personTab_data();
    void personTab();
    void titleLinesAreColoured();
    void tabsPerPerson_data();
    void tabsPerPerson();
};

void TstValidationDialog::form() {
    DlgValidationMsgs dlg;
    QCOMPARE(dlg.objectName(), QStringLiteral("DlgValidationMsgs"));
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Validation Result"));
    QCOMPARE(dlg.size(), QSize(712, 585));
    QCOMPARE(dlg.font().pointSize(), 12);
    auto* summary = dlg.findChild<QLabel*>("lblSummary");
    QVERIFY(summary);
    QCOMPARE(summary->text(), QStringLiteral("There are validation errors. Click tax payer's name "
                                             "tab to display detail errors."));
    QVERIFY(summary->wordWrap());
    auto* buttons = dlg.findChild<QDialogButtonBox*>("buttonBox");
    QVERIFY(buttons);
    QCOMPARE(buttons->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    auto* tabs = dlg.findChild<QTabWidget*>("tabPeople");
    QVERIFY(tabs);
    QCOMPARE(tabs->count(), 2);
    QCOMPARE(tabs->tabText(0), QStringLiteral("tax payer name"));

    // The buttons close it.
    dlg.show();
    buttons->button(QDialogButtonBox::Ok)->click();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    dlg.show();
    buttons->button(QDialogButtonBox::Cancel)->click();
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
}

void TstValidationDialog::personTab_data() {
    QTest::addColumn<QList<Row>>("records");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("no records")
        << QList<Row>()
        << QStringList{
               "There are no validation errors found in this return, Please check spouse's side."};

    // Only an empty couple record: nothing is listed, not even the "no errors" line.
    QTest::newRow("empty records are skipped")
        << QList<Row>{{Record::KindCoupled, 0, {}}} << QStringList();

    QTest::newRow("kinds 1, 1, 2, 4, 5")
        << QList<Row>{{Record::KindSlip, SlipType::T4, {"box 10"}},
                      {Record::KindSlip, SlipType::T5, {"payer", "amount"}},
                      {Record::KindForm, FormType::T1DD, {"bank"}},
                      {Record::KindForm, FormType::Sch9, {}},
                      {Record::KindReturn, 0, {"cross one", "cross two"}},
                      {Record::KindCoupled, 0, {"spouse one"}}}
        << QStringList{kSlips,
                       QString("[%1] - 1 errors found").arg(slipName(SlipType::T4)),
                       " 1 - box 10",
                       "",
                       QString("[%1] - 2 errors found").arg(slipName(SlipType::T5)),
                       " 1 - payer",
                       " 2 - amount",
                       "",
                       kForms,
                       QString("[%1] - 1 errors found").arg(formName(FormType::T1DD)),
                       " 1 - bank",
                       "",
                       kCross,
                       " 1 - cross one",
                       " 2 - cross two",
                       "",
                       kSpouse,
                       " 1 - spouse one",
                       ""};

    // A header each time the kind changes, also back to one seen before; an empty record in
    // between changes nothing.
    QTest::newRow("kind changes back")
        << QList<Row>{{Record::KindForm, FormType::T1DD, {"a"}},
                      {Record::KindSlip, SlipType::T4, {}},
                      {Record::KindForm, FormType::T1DD, {"b"}},
                      {Record::KindSlip, SlipType::T4, {"c"}},
                      {Record::KindForm, FormType::T1DD, {"d"}}}
        << QStringList{kForms,
                       QString("[%1] - 1 errors found").arg(formName(FormType::T1DD)),
                       " 1 - a",
                       "",
                       QString("[%1] - 1 errors found").arg(formName(FormType::T1DD)),
                       " 1 - b",
                       "",
                       kSlips,
                       QString("[%1] - 1 errors found").arg(slipName(SlipType::T4)),
                       " 1 - c",
                       "",
                       kForms,
                       QString("[%1] - 1 errors found").arg(formName(FormType::T1DD)),
                       " 1 - d",
                       ""};

    QStringList twelve, numbered;
    for (int i = 1; i <= 12; ++i) {
        twelve << QString("m%1").arg(i);
        numbered << QString("%1 - m%2").arg(i, 2).arg(i);
    }
    QTest::newRow("twelve messages") << QList<Row>{{Record::KindReturn, 0, twelve}}
                                     << (QStringList{kCross} + numbered + QStringList{""});

    // A kind without a header or a title line.
    QTest::newRow("other kind") << QList<Row>{{3, 0, {"x"}}} << QStringList{" 1 - x", ""};
}

void TstValidationDialog::personTab() {
    QFETCH(QList<Row>, records);
    QFETCH(QStringList, expected);

    Records r;
    for (const Row& s : records)
        r.add(s.kind, s.type, s.msgs);
    DlgValidationMsgs dlg;
    dlg.loadValErrors("Alice Tremblay", r.list, false, QString(), {});
    auto* tabs = dlg.findChild<QTabWidget*>("tabPeople");
    QCOMPARE(tabs->count(), 1);
    QListWidget* list = listOfTab(tabs, 0);
    QVERIFY(list);
    QCOMPARE(list->font().pointSize(), 12);
    QCOMPARE(lines(list), expected);
}

void TstValidationDialog::titleLinesAreColoured() {
    Records r;
    r.add(Record::KindSlip, SlipType::T4, {"s"})
        .add(Record::KindForm, FormType::T1DD, {"f"})
        .add(Record::KindReturn, 0, {"c"});
    DlgValidationMsgs dlg;
    dlg.loadValErrors("Alice", r.list, false, QString(), {});
    QListWidget* list = listOfTab(dlg.findChild<QTabWidget*>("tabPeople"), 0);
    QStringList red;
    for (int i = 0; i < list->count(); ++i) {
        const QListWidgetItem* item = list->item(i);
        if (item->foreground().style() != Qt::NoBrush &&
            item->foreground().color() == QColor("#ff3566"))
            red << item->text();
    }
    QCOMPARE(red, (QStringList{QString("[%1] - 1 errors found").arg(slipName(SlipType::T4)),
                               QString("[%1] - 1 errors found").arg(formName(FormType::T1DD))}));
}

void TstValidationDialog::tabsPerPerson_data() {
    QTest::addColumn<bool>("two");
    QTest::addColumn<QStringList>("titles");
    QTest::newRow("one person") << false << QStringList{"Alice Tremblay"};
    QTest::newRow("a couple") << true << QStringList{"Alice Tremblay", "Bob Tremblay"};
}

void TstValidationDialog::tabsPerPerson() {
    QFETCH(bool, two);
    QFETCH(QStringList, titles);

    Records first, second;
    first.add(Record::KindReturn, 0, {"first's"});
    second.add(Record::KindReturn, 0, {"second's"});
    DlgValidationMsgs dlg;
    // Loading twice replaces the tabs, the design-time ones included.
    dlg.loadValErrors("Someone", second.list, true, "Else", first.list);
    dlg.loadValErrors("Alice Tremblay", first.list, two, "Bob Tremblay", second.list);
    auto* tabs = dlg.findChild<QTabWidget*>("tabPeople");
    QStringList got;
    for (int i = 0; i < tabs->count(); ++i)
        got << tabs->tabText(i);
    QCOMPARE(got, titles);
    QCOMPARE(lines(listOfTab(tabs, 0)).value(1), QStringLiteral(" 1 - first's"));
    if (two)
        QCOMPARE(lines(listOfTab(tabs, 1)).value(1), QStringLiteral(" 1 - second's"));
    // The records stay the caller's.
    QCOMPARE(int(first.list.size()), 1);
    QCOMPARE(int(second.list.size()), 1);
}

QTEST_MAIN(TstValidationDialog)
#include "tst_validationdialog.moc"
