// The pre-filing warnings of a person and of a family: which questions are asked, in which
// order, with which texts and dialogs, and that the first one declined stops the rest.

#include "authforms.h"
#include "cfamilytaxdata.h"
#include "cmultiprovstaxmgr.h"
#include "creditforms.h"
#include "cyesnocontinuedlg.h"
#include "dependantinfostruct.h"
#include "familyfixtures.h"
#include "formtypes.h"
#include "promptedmodeltest.h"
#include "promptedquestions.h"
#include "schedules.h"
#include "slips.h"
#include "taxdata_t1new.h"
#include "validationfixture.h"

#include <QLabel>
#include <QtTest>

#include <functional>
#include <map>

using namespace fixtures;
using T1 = TaxData_T1New;

using vfix::addFormObject;
using vfix::addSlipObject;
using vfix::Checked;

namespace {

// The plain questions by their number in the order of asking.
const std::map<QString, QString> kTexts = {
    {"5", "Please confirm that you did not receive the old age security (OAS) pension."},
    {"6", "Press 'OK' button to confirm you and your spouse (if applicable), didn't receive "
          "Universal Child Care Benefit (UCCB) in the tax year."},
    {"7", "Press 'OK' button to confirm you and your spouse(if applicable), didn't have any "
          "repayment for Universal Child Care Benefit (UCCB) in the tax year."},
    {"8", "You reported an amount at field 12200/12600 in T1. If you have any limited partnership "
          "loss carry forward amount as supporting field 5354, please enter it in box 31 of T5013 "
          "slip; or supporting fields in form T776 or form T5013."},
    {"9", "Please confirm you don't want to claim restricted farm loss (section 31) on page 2 of "
          "form T1."},
    {"10", "You made a claim of restricted farm loss (section 31) on page 2 of form T1. However "
           "it doesn't make difference if you don't claim it."},
    {"11", "Please confirm that you reported no income in tax return."},
    {"12", "Please confirm that there is no income reported from your spouse or common-law "
           "partner. Spouse net-income should be entered on page 1 of form T1."},
    {"12b", "Please confirm spouse's taxable income is zero. Click spouse's income field on page "
            "1 of T1, there are both spouse's net income and taxable income fields."},
    {"13", "You have a spouse, however not claiming spouse amount at field 30300, maybe you "
           "choose to claim the \nequivalent-to-spouse amount at field 30400, or your spouse "
           "already claimed this amount for you."},
    {"14", "Please confirm you have claimed RPP deduction at field 20700 of T1, however there is "
           "no pension adjustment amount at field 206. It comes from box 52 of T4 slip."},
    {"15", "Please confirm Old Age Security Pension from T4A(OAS) slip and CPP/QPP benefits from "
           "T4A(P) slip are not included for pension split purpose, e.g. in field 11500, 12900 of "
           "T1 and Field 68020 of T1032."},
    {"16", "You might be able to claim capital loss at line 25300 on page 3 of T1, since you have "
           "accumulated capital loss in form T936, and you have capital gain in this year."},
    {"17", "You don't have Schedule 2 Amounts Transferred From Your Spouse in tax return. You "
           "might want to include it to optimize your tax return result."},
    {"19", "According to your work income, you may qualify CWB (Canada Workers Benefit) by adding "
           "schedule 6 into return; otherwise confirm schedule 6 is not needed."},
    {"20", "Please confirm that there is no requirement for HBP or LLP repayment. If you withdrew "
           "RRSP for HBP or LLP in prior year, you need to check and verify."},
    {"21", "Alternative minimum tax may apply since supporting field 67820, 67830, 67840 and "
           "67860 are being claimed in the tax return. Please add form T691 to calculate minimum "
           "tax."},
    {"23", "Please remove form CPT20 if you don't elect any income to make CPP contribution at "
           "line 11 or 12 on page 1 of the form."},
    {"24", "Please confirm that medical expense is claimed for box 85 of T4 slip."},
    {"25", "Please confirm that medical expense is claimed for box 135 of T4A slip."},
    {"26", "Can you confirm that T2125 is completed properly to report government contract "
           "income from T1204 tax slip?"},
};

// A slip or form of a real class whose own check has warnings to give.
template <class Base> class WithWarnings : public Base {
public:
    explicit WithWarnings(QStringList texts) : m_texts(std::move(texts)) {}
    bool anyMsgBeforeNetfile(unsigned char, std::list<CString>& msgs) override {
        for (const QString& t : m_texts)
            msgs.push_back(CString(t));
        return m_texts.isEmpty();
    }

private:
    QStringList m_texts;
};

// A composed question as the test saw it.
struct Composed {
    QString title;
    QStringList lines; // lines 1..4, empty where not set
    QSize size;
    QWidget* parent = nullptr;
    bool line4IsLink = false;
};

QString composedTag(const Composed& c) {
    if (c.lines.value(0) == "NetFile Access Code")
        return "3b";
    if (c.lines.value(1).startsWith("According to the answer to question 4"))
        return "2";
    if (c.lines.value(1).startsWith("Direct Deposit enrolment"))
        return "3a";
    if (c.lines.value(1).startsWith("You answered 'Yes'"))
        return "4";
    return "?composed";
}

using Setup = std::function<void(IndividualTaxData&, DependantInfoStruct&)>;

T1& t1(IndividualTaxData& p) {
    return *p.GetMainFormData();
}

CTaxData_Form* addForm(IndividualTaxData& p, ENUMTYPE_FORM type) {
    STRUCT_FORMDATA_ITEM_2004* item = p.NewFormDataItem(type, p.GetNextUniqueID(), true, 0, true);
    return item ? item->form : nullptr;
}

void youngChild(DependantInfoStruct& deps) {
    DependantInfo* child = deps.GetAt(0);
    child->firstName = "Lea";
    child->birthDate = QDate(2019, 3, 1);
    child->relationship = 1;
}

} // namespace

Q_DECLARE_METATYPE(Setup)

class TstPreFilingWarnings : public PromptedModelTest {
    Q_OBJECT
private slots:
    void questions_data();
    void questions();
    void firstNoStops_data();
    void firstNoStops();
    void composedQuestions_data();
    void composedQuestions();
    void coupledFamilyAsksTheCurrentPerson_data();
    void coupledFamilyAsksTheCurrentPerson();

private:
    // Answers every question with the given answers in order (then yes), recording a tag per
    // question: the number of a known plain text, the composed question's number, or the text.
    QStringList run(IndividualTaxData& person, unsigned char kind, const QString& answers,
                    bool& result);
    // A person who is asked nothing on an EFILE: a single Ontario taxpayer under 65 with income,
    // one T1DD, and no dependants.
    std::unique_ptr<IndividualTaxData> quietPerson(DependantInfoStruct& deps);

    std::vector<Composed> m_composed;
    QWidget m_mainWindow;
};

std::unique_ptr<IndividualTaxData> TstPreFilingWarnings::quietPerson(DependantInfoStruct& deps) {
    deps.AllocData(12);
    auto p = newPerson(&deps, 9);
    t1(*p).setFloat(T1::L150, 52000.0);
    t1(*p).setText(T1::fAccessCode, "A1B2C3D4");
    addForm(*p, FormType::T1DD);
    return p;
}

QStringList TstPreFilingWarnings::run(IndividualTaxData& person, unsigned char kind,
                                      const QString& answers, bool& result) {
    m_composed.clear();
    // The given answers, then yes to whatever else is asked.
    const QString script = answers;
    QStringList tags;
    int next = 0;
    struct Answering : public ScriptedPrompter {
        std::function<bool(const QString&, QWidget*)> onMessage;
        std::function<int(QDialog*)> onDialog;
        QMessageBox::StandardButton message(QWidget* parent, QMessageBox::Icon, const QString&,
                                            const QString& text, QMessageBox::StandardButtons,
                                            QMessageBox::StandardButton) override {
            return onMessage(text, parent) ? QMessageBox::Yes : QMessageBox::No;
        }
        int execDialog(QDialog* d) override { return onDialog(d); }
    } prompter;
    auto answer = [&]() { return next >= script.size() || script.at(next++) == 'y'; };
    prompter.onMessage = [&](const QString& text, QWidget* parent) {
        QString tag = "?" + text;
        for (const auto& [n, t] : kTexts)
            if (t == text)
                tag = n;
        if (parent != &m_mainWindow)
            tag += "@wrong-parent";
        tags << tag;
        return answer();
    };
    prompter.onDialog = [&](QDialog* d) {
        auto* dlg = qobject_cast<CYesNoContinueDlg*>(d);
        if (!dlg) {
            tags << "?dialog";
            return 0;
        }
        Composed c;
        c.title = dlg->windowTitle();
        for (int i = 1; i <= 4; ++i)
            c.lines << dlg->msg(i);
        c.size = dlg->size();
        c.parent = dlg->parentWidget();
        const QList<QLabel*> labels = dlg->findChildren<QLabel*>();
        c.line4IsLink = labels.size() >= 4 && labels.at(3)->textFormat() == Qt::RichText;
        m_composed.push_back(c);
        tags << composedTag(c);
        return answer() ? 1 : 0;
    };
    PromptedQuestions::setMainWindow(&m_mainWindow);
    result = person.AnyMsgBeforeNetfile(kind, false);
    PromptedQuestions::setMainWindow(nullptr);
    Prompter::install(m_prompter.get());
    return tags;
}

void TstPreFilingWarnings::questions_data() {
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("asked");

    auto none = [](IndividualTaxData&, DependantInfoStruct&) {};
    QTest::newRow("quiet EFILE") << Setup(none) << 1 << QStringList();
    QTest::newRow("quiet NETFILE") << Setup(none) << 2 << QStringList();

    // Direct deposit (EFILE) or the access code (NETFILE).
    QTest::newRow("no T1DD") << Setup([](IndividualTaxData& p, DependantInfoStruct&) {
        p.RemoveFormData(p.GetFormData(FormType::T1DD, false));
    }) << 1 << QStringList{"3a"};
    QTest::newRow("two T1DD are not a single one")
        << Setup([](IndividualTaxData& p, DependantInfoStruct&) { addForm(p, FormType::T1DD); })
        << 1 << QStringList{"3a"};
    QTest::newRow("NETFILE does not look at T1DD")
        << Setup([](IndividualTaxData& p, DependantInfoStruct&) {
               p.RemoveFormData(p.GetFormData(FormType::T1DD, false));
           })
        << 2 << QStringList();
    QTest::newRow("blank access code, NETFILE")
        << Setup([](IndividualTaxData& p, DependantInfoStruct&) {
               t1(p).setText(T1::fAccessCode, "  ");
           })
        << 2 << QStringList{"3b"};
    QTest::newRow("blank access code, EFILE")
        << Setup([](IndividualTaxData& p, DependantInfoStruct&) {
               t1(p).setText(T1::fAccessCode, "");
           })
        << 1 << QStringList();

    QTest::newRow("changes on page 1") << Setup([](IndividualTaxData& p, DependantInfoStruct&) {
        t1(p).setInt(T1::fChangesAnswer, 1);
    }) << 1 << QStringList{"2"};
    QTest::newRow("foreign property") << Setup([](IndividualTaxData& p, DependantInfoStruct&) {
        t1(p).setBool(T1::fForeignProperty, true);
    }) << 1 << QStringList{"4"};

    // OAS counts as received from 0.009.
    QTest::newRow("65 with OAS 0.005") << Setup([](IndividualTaxData& p, DependantInfoStruct&) {
        t1(p).setDate(T1::fBirthDate, QDate(1950, 5, 1));
        t1(p).setFloat(T1::L113, 0.005);
    }) << 1 << QStringList{"5"};
    QTest::newRow("65 with OAS") << Setup([](IndividualTaxData& p, DependantInfoStruct&) {
        t1(p).setDate(T1::fBirthDate, QDate(1950, 5, 1));
        t1(p).setFloat(T1::L113, 7000.0);
    }) << 1 << QStringList();

    // The UCCB, only with a dependant aged 0 to 6.
    QTest::newRow("young child, no UCCB")
        << Setup([](IndividualTaxData&, DependantInfoStruct& d) { youngChild(d); }) << 1
        << QStringList{"6", "7"};
    QTest::newRow("young child, UCCB designated to a dependant")
        << Setup([](IndividualTaxData& p, DependantInfoStruct& d) {
               youngChild(d);
               t1(p).setFloat(T1::L11701, 100.0);
           })
        << 1 << QStringList{"7"};
    QTest::newRow("no young child") << Setup([](IndividualTaxData& p, DependantInfoStruct& d) {
        youngChild(d);
        d.GetAt(0)->birthDate = QDate(2012, 1, 1);
        t1(p).setFloat(T1::L117, 0.0);
    }) << 1 << QStringList();

    // Losses: below -0.009.
    QTest::newRow("rental -0.005 is no loss")
        << Setup(
               [](IndividualTaxData& p, DependantInfoStruct&) { t1(p).setFloat(T1::L126, -0.005); })
        << 1 << QStringList();
    QTest::newRow("partnership loss") << Setup([](IndividualTaxData& p, DependantInfoStruct&) {
        t1(p).setFloat(T1::L122, -300.0);
    }) << 1 << QStringList{"8"};
    QTest::newRow("rental loss with 5354") << Setup([](IndividualTaxData& p, DependantInfoStruct&) {
        t1(p).setFloat(T1::L126, -300.0);
        t1(p).setFloat(T1::S5354, 120.0);
    }) << 1 << QStringList();

    // Restricted farm loss.
    QTest::newRow("farm loss -2500") << Setup([](IndividualTaxData& p, DependantInfoStruct&) {
        t1(p).setFloat(T1::fFarmingLoss, -2500.0);
    }) << 1 << QStringList();
    QTest::newRow("farm loss -2500.01") << Setup([](IndividualTaxData& p, DependantInfoStruct&) {
        t1(p).setFloat(T1::fFarmingLoss, -2500.01);
    }) << 1 << QStringList{"9"};
    QTest::newRow("farm loss claimed for nothing")
        << Setup([](IndividualTaxData& p, DependantInfoStruct&) {
               t1(p).setFloat(T1::fFarmingLoss, -4000.0);
               t1(p).setFloat(T1::L141, -4000.0);
               t1(p).setBool(T1::fRestrictedFarming, true);
           })
        << 1 << QStringList{"10"};

    QTest::newRow("no income") << Setup([](IndividualTaxData& p, DependantInfoStruct&) {
        t1(p).setFloat(T1::L150, 0.0);
    }) << 1 << QStringList{"11"};

    QTest::newRow("RPP without pension adjustment")
        << Setup(
               [](IndividualTaxData& p, DependantInfoStruct&) { t1(p).setFloat(T1::L207, 1500.0); })
        << 1 << QStringList{"14"};
    QTest::newRow("split pension with a T4A(P)")
        << Setup([](IndividualTaxData& p, DependantInfoStruct&) {
               t1(p).setFloat(T1::L210, 4000.0);
               p.NewSlipData(SlipType::T4AP, 0, 0);
           })
        << 1 << QStringList{"15"};
    QTest::newRow("split pension without those slips")
        << Setup(
               [](IndividualTaxData& p, DependantInfoStruct&) { t1(p).setFloat(T1::L210, 4000.0); })
        << 1 << QStringList();
    QTest::newRow("T936 capital loss unused") << Setup([](IndividualTaxData& p,
                                                          DependantInfoStruct&) {
        addForm(p, FormType::T936)->setFloat(TaxData_T936New::fAccumulatedCapitalLoss, 800.0);
    }) << 1 << QStringList{"16"};
    QTest::newRow("Schedule 7 without repayments")
        << Setup([](IndividualTaxData& p, DependantInfoStruct&) { addForm(p, FormType::Sch7); })
        << 1 << QStringList{"20"};
    QTest::newRow("Schedule 7 with HBP income")
        << Setup([](IndividualTaxData& p, DependantInfoStruct&) {
               addForm(p, FormType::Sch7);
               t1(p).setFloat(T1::fHBPRepayment, 1000.0);
           })
        << 1 << QStringList();
    QTest::newRow("minimum tax amounts without T691")
        << Setup(
               [](IndividualTaxData& p, DependantInfoStruct&) { t1(p).setFloat(T1::S67840, 50.0); })
        << 1 << QStringList{"21"};
    QTest::newRow("CPT20 without an election")
        << Setup([](IndividualTaxData& p, DependantInfoStruct&) { addForm(p, FormType::CPT20); })
        << 1 << QStringList{"23"};

    // Each object's own warnings: slips first, forms after question 17.
    QTest::newRow("slip and form warnings")
        << Setup([](IndividualTaxData& p, DependantInfoStruct&) {
               addFormObject(p, new WithWarnings<TaxData_Sch9>({"form one", "form two"}));
               addSlipObject(p, new WithWarnings<TaxData_Slip_T5>({"slip one"}));
               t1(p).setFloat(T1::L207, 1500.0);
           })
        << 1 << QStringList{"?slip one", "14", "?form one", "?form two"};

    // Gathered from the slip totals, asked last in this order.
    QTest::newRow("medical boxes and T1204")
        << Setup([](IndividualTaxData& p, DependantInfoStruct&) {
               addSlip(p, SlipType::T1204, {{82, 1000.0}});
               addSlip(p, SlipType::T4A, {{135, 300.0}});
               addSlip(p, SlipType::T4, {{14, 30000.0}, {85, 200.0}});
           })
        << 1 << QStringList{"24", "25", "26"};
}

void TstPreFilingWarnings::questions() {
    QFETCH(Setup, setup);
    QFETCH(int, kind);
    QFETCH(QStringList, asked);

    DependantInfoStruct deps;
    auto p = quietPerson(deps);
    setup(*p, deps);
    bool result = false;
    QCOMPARE(run(*p, (unsigned char)kind, QString(), result), asked);
    QVERIFY(result);
}

void TstPreFilingWarnings::firstNoStops_data() {
    QTest::addColumn<QString>("answers");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<bool>("result");

    // A married taxpayer with no spouse income, no Schedule 5 or 2, a form with its own
    // warning, foreign property, and an RPP deduction without pension adjustment.
    const QStringList all{"4", "12", "13", "14", "17", "?form one", "26"};
    QTest::newRow("all accepted") << QString("yyyyyyy") << all << true;
    QTest::newRow("composed declined") << QString("n") << QStringList{"4"} << false;
    QTest::newRow("13 declined") << QString("yyn") << QStringList{"4", "12", "13"} << false;
    QTest::newRow("form's own declined")
        << QString("yyyyyn") << QStringList(all.mid(0, 6)) << false;
    QTest::newRow("last declined") << QString("yyyyyyn") << all << false;
}

void TstPreFilingWarnings::firstNoStops() {
    QFETCH(QString, answers);
    QFETCH(QStringList, asked);
    QFETCH(bool, result);

    DependantInfoStruct deps;
    deps.AllocData(12);
    auto p = newPerson(&deps, 9, 0);
    addForm(*p, FormType::T1DD);
    t1(*p).setFloat(T1::L150, 52000.0);
    t1(*p).setBool(T1::fForeignProperty, true);
    t1(*p).setFloat(T1::L207, 1500.0);
    for (ENUMTYPE_FORM type : {FormType::Sch5, FormType::Sch2})
        while (CTaxData_Form* f = p->GetFormData(type, false))
            p->RemoveFormData(f);
    addFormObject(*p, new WithWarnings<TaxData_Sch9>({"form one"}));
    addSlip(*p, SlipType::T1204, {{82, 1000.0}});

    bool got = true;
    QCOMPARE(run(*p, 1, answers, got), asked);
    QCOMPARE(got, result);
}

void TstPreFilingWarnings::composedQuestions_data() {
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("link");

    const QString changed = "According to the answer to question 4 on page 1 of T1, tax payer's "
                            "name, address, phone number or direct deposit information have "
                            "changed.";
    auto changes = [](IndividualTaxData& p, DependantInfoStruct&) {
        t1(p).setInt(T1::fChangesAnswer, 1);
    };
    QTest::newRow("2, EFILE")
        << Setup(changes) << 1
        << QStringList{"", changed,
                       "Please make sure that tax payer's new address, and/or direct deposit "
                       "information are updated in form T183 and T1DD.",
                       ""}
        << QSize() << false;
    QTest::newRow("2, NETFILE")
        << Setup(changes) << 2
        << QStringList{"", changed,
                       "You cannot change your name or direct deposit information using NETFILE. "
                       "Your "
                       "name or direct deposit information will not be transmitted with your "
                       "return. "
                       "Please visit the CRA Web site or contact CRA by phone at 1-800-959-8281 "
                       "prior to "
                       "using NETFILE.\n\nYou cannot change your address or phone number using "
                       "NETFILE. "
                       "Your address will not be transmitted with your return. To change your "
                       "address "
                       "and phone number, please visit the CRA Web site or contact CRA by phone at "
                       "1-800-714-7257 prior to using NETFILE.",
                       ""}
        << QSize() << false;
    QTest::newRow("3a")
        << Setup([](IndividualTaxData& p, DependantInfoStruct&) {
               p.RemoveFormData(p.GetFormData(FormType::T1DD, false));
           })
        << 1
        << QStringList{"Varnook Warning Message",
                       "Direct Deposit enrolment is available to be transmitted by EFile. "
                       "Taxpayers will still be able to register through the following "
                       "methods;",
                       "My Account online, My CRA mobile application, by phone, select "
                       "financial institution, or by completing and mailing a direct deposit "
                       "enrolment form from the following link. If the Direct Deposit form is "
                       "printed from the link, the form needs to be signed, and a void cheque "
                       "should be attached.",
                       "https://www.tpsgc-pwgsc.gc.ca/recgen/form/inscription-enrolment-eng.html"}
        << QSize(700, 400) << true;
    QTest::newRow("3b")
        << Setup([](IndividualTaxData& p, DependantInfoStruct&) {
               t1(p).setText(T1::fAccessCode, "");
           })
        << 2
        << QStringList{"NetFile Access Code",
                       "Your unique Access code can be found on your Notice of Assessment "
                       "(NOA) for a previous tax year. This eight-character Access code is "
                       "made up of numbers and letters.",
                       "Are you sure you want to file your tax return without entering your "
                       "Access code? If you do not enter your Access code, you will not be "
                       "able to use information from your 2022 tax return when confirming "
                       "your identity with the CRA.",
                       "You can enter NetFile Access Code on page 1 of T1, under tax payer's "
                       "name."}
        << QSize(600, 400) << false;
    QTest::newRow("4")
        << Setup([](IndividualTaxData& p, DependantInfoStruct&) {
               t1(p).setBool(T1::fForeignProperty, true);
           })
        << 1
        << QStringList{"Varnook Warning Message",
                       "You answered 'Yes' to the question 'Did you own or hold specified "
                       "foreign property where the total cost amount of all such property, at "
                       "any time in the year, was more than CAN$100,000?' Therefore, you are "
                       "required to file form T1135, Foreign Income Verification Statement, "
                       "if you have not already done so.",
                       "There are substantial penalties for not completing and filing Form "
                       "T1135 by the due date. If you have provided incomplete information, "
                       "omitted information, or have not filed form T1135 in prior years, the "
                       "Canada Revenue Agency (CRA) encourages you to come forward and correct "
                       "your tax affairs through the Voluntary Disclosures Program (VDP).",
                       "For more information, see Form T1135."}
        << QSize(700, 500) << false;
}

void TstPreFilingWarnings::composedQuestions() {
    QFETCH(Setup, setup);
    QFETCH(int, kind);
    QFETCH(QStringList, lines);
    QFETCH(QSize, size);
    QFETCH(bool, link);

    DependantInfoStruct deps;
    auto p = quietPerson(deps);
    setup(*p, deps);
    bool result = false;
    QCOMPARE(run(*p, (unsigned char)kind, "n", result).size(), 1);
    QVERIFY(!result);
    QCOMPARE(int(m_composed.size()), 1);
    const Composed& c = m_composed.front();
    QCOMPARE(c.title, QStringLiteral("Varnook Warning Message"));
    QCOMPARE(c.parent, &m_mainWindow);
    QCOMPARE(c.lines, lines);
    if (size.isValid())
        QCOMPARE(c.size, size);
    QCOMPARE(c.line4IsLink, link);
}

void TstPreFilingWarnings::coupledFamilyAsksTheCurrentPerson_data() {
    QTest::addColumn<int>("current");
    QTest::addColumn<QStringList>("asked");
    // The family's own DCN question, then the current person's; only the spouse reported
    // changes on page 1, only the main taxpayer has foreign property.
    QTest::newRow("main") << int(CFamilyTaxData::kCurMain) << QStringList{"dcn", "4"};
    QTest::newRow("spouse") << int(CFamilyTaxData::kCurSpouse) << QStringList{"dcn", "2"};
}

void TstPreFilingWarnings::coupledFamilyAsksTheCurrentPerson() {
    QFETCH(int, current);
    QFETCH(QStringList, asked);

    auto family = newFamily(true);
    for (IndividualTaxData* p : {family->getMainTaxData(), family->getSpouseTaxData()}) {
        addForm(*p, FormType::T1DD);
        t1(*p).setFloat(T1::L150, 40000.0);
        t1(*p).setFloat(T1::fSpouseNetIncome, 40000.0);
        t1(*p).setFloat(T1::fSpouseTaxableIncome, 40000.0);
        p->GetFormData(FormType::Sch2, true);
        p->GetFormData(FormType::Sch5, true)->setInt(TaxData_Sch5::fClaimSpouse, 1);
    }
    t1(*family->getMainTaxData()).setBool(T1::fForeignProperty, true);
    t1(*family->getSpouseTaxData()).setInt(T1::fChangesAnswer, 1);
    family->setCurIndv(current);

    struct Recorder : public ScriptedPrompter {
        QStringList tags;
        QMessageBox::StandardButton message(QWidget*, QMessageBox::Icon, const QString&,
                                            const QString& text, QMessageBox::StandardButtons,
                                            QMessageBox::StandardButton) override {
            tags << (text.contains("unique DCN") ? QString("dcn") : "?" + text);
            return QMessageBox::Yes;
        }
        int execDialog(QDialog* d) override {
            auto* dlg = qobject_cast<CYesNoContinueDlg*>(d);
            Composed c;
            for (int i = 1; i <= 4; ++i)
                c.lines << (dlg ? dlg->msg(i) : QString());
            tags << composedTag(c);
            return 1;
        }
    } recorder;
    QVERIFY(family->AnyMsgBeforeNetfile(1, false));
    Prompter::install(m_prompter.get());
    QCOMPARE(recorder.tags, asked);
}

QTEST_MAIN(TstPreFilingWarnings)
#include "tst_prefilingwarnings.moc"
