// The family calculation driver: the order of the steps, the exchanges and the summary updates,
// the shared-part copy, the forms added and removed and their count, and persons that cannot
// be calculated.

#include "calctrace.h"
#include "cmultiprovstaxmgr.h"
#include "creditforms.h"
#include "familyfixtures.h"
#include "interviews.h"
#include "schedules.h"
#include "scriptedprompter.h"
#include "slips.h"
#include "statements.h"
#include "taxdata_t1ksnew.h"
#include "taxdata_t1new.h"

#include <QRegularExpression>
#include <QtTest>

using fixtures::addSlip;
using fixtures::addT4;
using fixtures::newFamily;

namespace {
// The driver's own entries of the trace: passes, person steps, exchanges, summary updates.
QStringList driverTrace() {
    static const QRegularExpression driver(QStringLiteral("^(pass\\d|main:|spouse:|exchange:)"));
    return CalcTrace::take().filter(driver);
}

// One pass of a coupled return whose current person is the main taxpayer, as the driver must
// run it: each step for the current person, then the other, then the exchange (none after
// step 6); then the current person's summary, then the other's.
const QStringList kCoupledPassMainCurrent = {
    "main:step0", "spouse:step0", "exchange:0",   "main:step1",    "spouse:step1", "exchange:1",
    "main:step2", "spouse:step2", "exchange:2",   "main:step3",    "spouse:step3", "exchange:3",
    "main:step4", "spouse:step4", "exchange:4",   "main:step5",    "spouse:step5", "exchange:5",
    "main:step6", "spouse:step6", "main:summary", "spouse:summary"};

const QStringList kCoupledPassSpouseCurrent = {
    "spouse:step0", "main:step0", "exchange:0",     "spouse:step1", "main:step1", "exchange:1",
    "spouse:step2", "main:step2", "exchange:2",     "spouse:step3", "main:step3", "exchange:3",
    "spouse:step4", "main:step4", "exchange:4",     "spouse:step5", "main:step5", "exchange:5",
    "spouse:step6", "main:step6", "spouse:summary", "main:summary"};

const QStringList kSinglePass = {"main:step0", "main:step1", "main:step2", "main:step3",
                                 "main:step4", "main:step5", "main:step6", "main:summary"};

QStringList twoPasses(const QStringList& pass) {
    return QStringList{"pass1"} + pass + QStringList{"pass2"} + pass;
}

int countOf(IndividualTaxData& p, unsigned type) {
    return p.GetCountOfForm(type);
}
} // namespace

class TestFamilyCalculation : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { CMultiProvsTaxMgr::setModuleFolder(QStringLiteral(PROVINCE_DIR)); }
    void init() {
        m_prompter = std::make_unique<ScriptedPrompter>();
        CalcTrace::clear();
        CalcTrace::setEnabled(true);
    }
    void cleanup() {
        CalcTrace::setEnabled(false);
        CalcTrace::clear();
        QVERIFY2(m_prompter->problems().isEmpty(), qPrintable(m_prompter->problems()));
        m_prompter.reset();
    }

    void coupledOrder_data() {
        QTest::addColumn<int>("current");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("main current") << -2 << twoPasses(kCoupledPassMainCurrent);
        QTest::newRow("spouse current") << -1 << twoPasses(kCoupledPassSpouseCurrent);
        // A dependant slot counts as the main taxpayer.
        QTest::newRow("dependant slot") << 3 << twoPasses(kCoupledPassMainCurrent);
    }
    void coupledOrder() {
        QFETCH(int, current);
        QFETCH(QStringList, expected);
        auto family = newFamily(true);
        addT4(*family->getMainTaxData(), 50000);
        addT4(*family->getSpouseTaxData(), 30000);
        family->setCurIndv(current);
        CalcTrace::clear();
        family->Calculate(-1, nullptr);
        QCOMPARE(driverTrace(), expected);
    }

    void singleOrder_data() {
        QTest::addColumn<int>("current");
        QTest::newRow("main current") << -2;
        QTest::newRow("spouse index current") << -1;
    }
    void singleOrder() {
        QFETCH(int, current);
        auto family = newFamily(false);
        family->setCurIndv(current);
        CalcTrace::clear();
        family->Calculate(-1, nullptr);
        QCOMPARE(driverTrace(), twoPasses(kSinglePass));
    }

    // A spouse person that exists without a T1 is neither calculated nor exchanged with.
    void spouseWithoutT1IsNotCalculated() {
        auto family = newFamily(false);
        IndividualTaxData* spouse = family->getSpouseTaxData();
        spouse->NewFormDataItem(93, 0, true, 0, true);
        QVERIFY(!family->IsCoupledReturn());
        family->setCurIndv(-1);
        CalcTrace::clear();
        family->Calculate(-1, nullptr);
        QCOMPARE(driverTrace(), twoPasses(kSinglePass));
        auto* summary = dynamic_cast<TaxData_T1KSNew*>(spouse->GetFormData(93, false));
        QVERIFY(summary);
        QCOMPARE(summary->getText(TaxData_T1KSNew::fTaxYear), CString());
    }

    // The T1 entry points of one person, in the order of the steps.
    void personStepOrder() {
        auto family = newFamily(false);
        CalcTrace::clear();
        family->Calculate(-1, nullptr);
        QStringList t1 = CalcTrace::take().filter(QRegularExpression("^T1:"));
        const QStringList onePass = {"T1:CalculateLine213ByWorkSheet",
                                     "T1:CalculateTotalIncome",
                                     "T1:CalculateNetIncomeBeforeCCT",
                                     "T1:CalculateNetIncomeAfterCCT",
                                     "T1:CalculateTaxableIncome",
                                     "T1:CalculateLine314ByWorkSheet",
                                     "T1:CalculateField350AndField410_414",
                                     "T1:CalculateFedTax1stStep",
                                     "T1:CalculateField404",
                                     "T1:CalculateField429AndNonResiSurTax",
                                     "T1:CalculateLine440ByWorkSheet",
                                     "T1:CalculateField406",
                                     "T1:CalculateField417",
                                     "T1:CalculateFedTax",
                                     "T1:CalculateBeforeLine437",
                                     "T1:CalculateBalance"};
        QCOMPARE(t1, onePass + onePass);
    }

    // The changed type and the from-interview flag reach only the current person: an edit of
    // the general interview reads it into the forms (creating Schedule 9 for a donation).
    void changedObjectGoesToCurrentOnly_data() {
        QTest::addColumn<int>("current");
        QTest::newRow("main current") << -2;
        QTest::newRow("spouse current") << -1;
    }
    void changedObjectGoesToCurrentOnly() {
        QFETCH(int, current);
        auto family = newFamily(true);
        family->setCurIndv(current);
        IndividualTaxData* cur = family->getCurIndvTaxData();
        IndividualTaxData* other = family->getNonCurIndvTaxData();
        for (IndividualTaxData* p : {cur, other}) {
            QVERIFY(!p->HasForm(9));
            CTaxData_Form* general = p->GetWizData(1, true);
            QVERIFY(general);
            general->setFloat(TaxData_Wizard_General::fCharitable, 25.0);
        }
        family->Calculate(2, cur->GetWizData(1, false));
        QVERIFY(cur->HasForm(9));
        QVERIFY(!other->HasForm(9));
    }

    void sharedSlipPartIsCopied() {
        auto family = newFamily(true);
        CTaxData_Form* slip = addSlip(*family->getMainTaxData(), 8, {{13, 100.0}}, "Bank");
        QVERIFY(family->ShareTaxSlipWithSpouse(slip, 0));
        const int twinId = family->getMainTaxData()->GetSharedSlipID(slip);
        QVERIFY(twinId > 0);
        slip->setFloat(13, 250.0);
        family->Calculate(1, slip);
        CTaxData_Form* twin = family->getSpouseTaxData()->GetSlipData(8, twinId, false);
        QVERIFY(twin);
        QCOMPARE(twin->getFloat(13), 250.0);
    }

    // An edited shared item whose twin was deleted loses its link and is calculated normally.
    void danglingSharedLinksAreCleared() {
        auto family = newFamily(true);
        IndividualTaxData* main = family->getMainTaxData();
        IndividualTaxData* spouse = family->getSpouseTaxData();
        CTaxData_Form* slip = addSlip(*main, 8, {{13, 100.0}}, "Bank");
        QVERIFY(family->ShareTaxSlipWithSpouse(slip, 0));
        spouse->RemoveSlipData(spouse->GetSlipData(8, main->GetSharedSlipID(slip), false));
        family->Calculate(1, slip);
        QCOMPARE(main->GetSharedSlipID(slip), 0);

        CTaxData_Form* form = main->GetFormData(12, true); // T776, sharable
        QVERIFY(form);
        QVERIFY(family->ShareTaxFormWithSpouse(form, 0));
        const int twinId = main->GetSharedFormID(form);
        QVERIFY(twinId > 0);
        spouse->RemoveFormData(spouse->GetFormData(12, twinId), true);
        family->Calculate(0, form);
        QCOMPARE(main->GetSharedFormID(form), 0);
        QCOMPARE(main->GetCountOfForm(12), 1);
    }

    // Forms that the rules add or remove, and the count Calculate returns.
    void formsAddedAndRemoved() {
        auto family = newFamily(false);
        IndividualTaxData* main = family->getMainTaxData();
        QCOMPARE(family->Calculate(-1, nullptr), 0); // nothing to add or remove

        // Schedule 14 is removed whenever it is found.
        main->NewFormDataItem(166, 0, true, 0, true);
        QCOMPARE(family->Calculate(-1, nullptr), 1);
        QVERIFY(!main->HasForm(166));

        // Schedule 2 and the province's Schedule 2 (Ontario: 26) come in pairs, both ways.
        main->NewFormDataItem(3, 0, true, 0, true);
        QVERIFY(main->HasForm(3) && !main->HasForm(26));
        QCOMPARE(family->Calculate(-1, nullptr), 1);
        QVERIFY(main->HasForm(26));
        main->RemoveFormData(main->GetFormData(3, false), false);
        QVERIFY(!main->HasForm(3) && main->HasForm(26));
        QCOMPARE(family->Calculate(-1, nullptr), 1);
        QVERIFY(main->HasForm(3));

        // Schedule 11 (Ontario: 27) likewise.
        main->NewFormDataItem(11, 0, true, 0, true);
        main->RemoveFormData(main->GetFormData(27, false), false);
        QVERIFY(main->HasForm(11) && !main->HasForm(27));
        QCOMPARE(family->Calculate(-1, nullptr), 1);
        QVERIFY(main->HasForm(27));

        // The T778 brings the province's child care form (Ontario: 34), never the reverse.
        main->NewFormDataItem(13, 0, true, 0, true);
        main->RemoveFormData(main->GetFormData(34, false), false);
        QVERIFY(main->HasForm(13) && !main->HasForm(34));
        QCOMPARE(family->Calculate(-1, nullptr), 1);
        QVERIFY(main->HasForm(34));
        main->RemoveFormData(main->GetFormData(13, false), false);
        QVERIFY(!main->HasForm(13));
        main->NewFormDataItem(34, 0, true, 0, true);
        QCOMPARE(family->Calculate(-1, nullptr), 0);
        QVERIFY(!main->HasForm(13));

        QCOMPARE(family->Calculate(-1, nullptr), 0);
    }

    // Slips with Quebec-plan amounts make RC381 the pension-plan form; the Schedule 8 the
    // person held goes in step 6, and the other way round.
    void pensionPlanFormOfTheOtherKindIsRemoved() {
        auto family = newFamily(false);
        IndividualTaxData* main = family->getMainTaxData();
        CTaxData_Form* t4 = addSlip(*main, 1, {{14, 40000}, {17, 2000}, {26, 40000}});
        t4->setInt(CSlipData_T4::fProvince, 11);
        main->NewFormDataItem(150, 0, true, 0, true);
        QCOMPARE(family->Calculate(-1, nullptr), 1);
        QVERIFY(main->HasForm(148));
        QVERIFY(!main->HasForm(150));
        auto* t1 = main->GetMainFormData();
        QCOMPARE(t1->getInt(TaxData_T1New::fPensionPlanKind), 2);

        main->RemoveSlipData(t4);
        addSlip(*main, 1, {{14, 40000}, {16, 2000}, {26, 40000}});
        QCOMPARE(family->Calculate(-1, nullptr), 1);
        QVERIFY(main->HasForm(150));
        QVERIFY(!main->HasForm(148));
        QCOMPARE(t1->getInt(TaxData_T1New::fPensionPlanKind), 1);
    }

    // The Schedule 8 that the spouse's business income makes, the spouse not being the person
    // edited, is counted so that the form tree shows it; the next calculation adds nothing.
    void spousesSelfEmploymentScheduleIsCounted() {
        auto family = newFamily(true);
        IndividualTaxData* spouse = family->getSpouseTaxData();
        spouse->GetFormData(125, true)->setFloat(TaxData_T2125_New::L8299, 30000);
        QCOMPARE(family->Calculate(-1, nullptr), 1);
        QCOMPARE(countOf(*spouse, 150), 1);
        QCOMPARE(countOf(*family->getMainTaxData(), 150), 0);
        QCOMPARE(qRound64(spouse->GetMainFormData()->getFloat(TaxData_T1New::L421) * 100), 302100);
        QCOMPARE(family->Calculate(-1, nullptr), 0);
        QCOMPARE(countOf(*spouse, 150), 1);
    }

    // Both spouses' changes are counted, over both passes.
    void countCoversBothPersons() {
        auto family = newFamily(true);
        family->getMainTaxData()->NewFormDataItem(166, 0, true, 0, true);
        family->getSpouseTaxData()->NewFormDataItem(166, 0, true, 0, true);
        QCOMPARE(family->Calculate(-1, nullptr), 2);
        QCOMPARE(countOf(*family->getMainTaxData(), 166), 0);
        QCOMPARE(countOf(*family->getSpouseTaxData(), 166), 0);
    }

    // A person without exactly one T1 (a refused or partly read file) is left alone: no crash,
    // nothing of it changes, and the other person is still calculated.
    void personWithoutOneT1IsLeftAlone_data() {
        QTest::addColumn<int>("t1Count");
        QTest::newRow("no T1") << 0;
        QTest::newRow("two T1") << 2;
    }
    void personWithoutOneT1IsLeftAlone() {
        QFETCH(int, t1Count);
        auto family = newFamily(true);
        IndividualTaxData* main = family->getMainTaxData();
        IndividualTaxData* spouse = family->getSpouseTaxData();
        if (t1Count == 0)
            main->RemoveFormData(main->GetFormData(1, false), true);
        else
            main->NewFormDataItem(1, 0, true, 0, true);
        main->NewFormDataItem(166, 0, true, 0, true);
        spouse->NewFormDataItem(166, 0, true, 0, true);
        addT4(*spouse, 30000);
        const QList<unsigned> mainBefore = types(*main);

        CalcTrace::clear();
        const int result = family->Calculate(-1, nullptr);
        QCOMPARE(types(*main), mainBefore);
        QVERIFY(main->HasForm(166));
        // The spouse is still calculated: its Schedule 14 goes.
        QCOMPARE(result, 1);
        QVERIFY(!spouse->HasForm(166));
        QVERIFY(!CalcTrace::take().contains("exchange:0"));
        QCOMPARE(family->GetReturnStatusString(0), CString("No tax return is opened."));
    }

    // The same for the spouse: the main taxpayer is calculated, the spouse left as it is.
    void spouseWithTwoT1IsLeftAlone() {
        auto family = newFamily(true);
        IndividualTaxData* spouse = family->getSpouseTaxData();
        spouse->NewFormDataItem(1, 0, true, 0, true);
        spouse->NewFormDataItem(166, 0, true, 0, true);
        family->getMainTaxData()->NewFormDataItem(166, 0, true, 0, true);
        QCOMPARE(family->Calculate(-1, nullptr), 1);
        QVERIFY(spouse->HasForm(166));
        QVERIFY(!family->getMainTaxData()->HasForm(166));
    }

    // Step numbers above 6 calculate nothing.
    void stepAboveSixDoesNothing() {
        auto family = newFamily(false);
        IndividualTaxData* main = family->getMainTaxData();
        main->NewFormDataItem(166, 0, true, 0, true);
        addT4(*main, 1000);
        const double before = main->GetMainFormData()->getFloat(TaxData_T1New::L101);
        CalcTrace::clear();
        QCOMPARE(main->Calculate(false, 0, IndividualTaxData::EnumCalculateStep(7), false), 0);
        QVERIFY(main->HasForm(166));
        QCOMPARE(main->GetMainFormData()->getFloat(TaxData_T1New::L101), before);
        QVERIFY(CalcTrace::take().isEmpty());
    }

private:
    static QList<unsigned> types(const IndividualTaxData& p) {
        QList<unsigned> out;
        for (const STRUCT_FORMDATA_ITEM_2004* item : p.GetFormList())
            out << item->formType;
        return out;
    }

    std::unique_ptr<ScriptedPrompter> m_prompter;
};

QTEST_GUILESS_MAIN(TestFamilyCalculation)
#include "tst_familycalculation.moc"
