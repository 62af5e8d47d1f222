// One person's calculation, step by step (0 to 6). The family driver runs the steps for both
// spouses in lockstep, twice; each step feeds the forms what they take from other forms, calls
// their calculation entry points in a fixed order and copies their results into the T1.
#include "individualtaxdata.h"

#include "authforms.h"
#include "calctrace.h"
#include "calcutil.h"
#include "cmultiprovstaxmgr.h"
#include "creditforms.h"
#include "dependantinfostruct.h"
#include "fieldtable.h"
#include "formcatalogue.h"
#include "interviews.h"
#include "modelsettings.h"
#include "schedules.h"
#include "slips.h"
#include "statements.h"
#include "taxcalc2022.h"
#include "taxdata_t1new.h"

#include <algorithm>
#include <cmath>
#include <set>

using namespace calcutil;

namespace {
using T1 = TaxData_T1New;

// What every step looks up first.
struct StepStart {
    // Set from GetMainFormData by Calculate, which returns before any step runs when it is null.
    // Every PersonSteps method can therefore dereference it; the other pointers may be null and
    // each use checks them.
    T1* t1 = nullptr;
    // The person's single Schedule 5, or null. Step 0 hands it to the provincial managers, step 3
    // fills and calculates it, and steps 4 and 5 pass it on to the provincial tax and credit
    // calls.
    TaxData_Sch5* sch5 = nullptr;
    TaxData_T183New* t183 = nullptr;
    TaxData_T1013New* t1013 = nullptr;
    // The 365 defaults only apply until Calculate overwrites all three counts: the year's length
    // from GetDaysInYear, the bankruptcy days from the T1, and the days in Canada.
    int daysInYear = 365;
    int bankruptDays = 365;
    // Equals daysInYear unless the T1 asks for immigrant proration. Step 3 takes the smaller of
    // this and bankruptDays as the prorating day count.
    int daysInCanada = 365;
};

// Joins first and last name with one space, so an empty first name leaves a leading space. The
// T776, T2042, T2121 and T2125 statements get this form of the name. The T2091, T1255, T2205 and
// T1A get ConstructFullName instead.
CString fullName(const T1& t1) {
    CString name = t1.getText(T1::fFirstName);
    name += " ";
    name += t1.getText(T1::fLastName);
    return name;
}

// The T1 lines that the slip totals and the statements feed. They are rebuilt from zero in
// step 1 of every calculation, so nothing is counted twice.
const int kSlipFedLines[] = {T1::L101, T1::L10120, T1::L104,   T1::L113,   T1::L114, T1::L11410,
                             T1::L115, T1::L116,   T1::L119,   T1::L11905, T1::L125, T1::L127,
                             T1::L129, T1::L130,   T1::L13010, T1::L144,   T1::L145, T1::L146,
                             T1::L206, T1::L207,   T1::L210,   T1::L212,   T1::L219, T1::L418,
                             T1::L437, T1::L47555, T1::L47556};

constexpr int kProvinceYukon = 13;

// The T1 lines that the partnerships and the business and property statements feed; cleared,
// with the six activity counters, after the slip totals and just before the statements run, so
// that each calculation adds the statements up from zero.
const int kStatementLines[] = {T1::L122, T1::L160, T1::L126, T1::L162, T1::L135, T1::L164, T1::L137,
                               T1::L166, T1::L139, T1::L168, T1::L141, T1::L170, T1::L143};

// Read-modify-write on an integer field. Step 1 passes the T5013's Have...Income() results as the
// increment, so each partnership adds its own count to the activity counters.
void bump(T1& t1, int id, int by = 1) {
    t1.setInt(id, t1.getInt(id) + by);
}
// Accumulates into a float field. A line fed this way must have been zeroed earlier in the same
// calculation, or each calculation would add the amount again. kSlipFedLines and kStatementLines
// exist for that reason.
void add(CTaxData_Form& f, int id, double v) {
    f.setFloat(id, f.getFloat(id) + v);
}

// Restricted farm losses: farming is not the taxpayer's chief source of income.
double restrictedFarmLoss(T1& t1, double farming) {
    using namespace taxcalc2022;
    // A restriction applies only when three things hold: the farming result is a loss larger than
    // the wholly deductible part, the excess is at least 0.009 (so a cent rounding difference does
    // not trigger it), and the preparer set the restricted-farming flag. Take the wholly
    // deductible part as W and a loss of W + 2,000. The function returns -(W + 1,000), because
    // only half of the excess counts.
    if (farming < -kRestrictedFarmLossWhole && -kRestrictedFarmLossWhole - farming >= 0.009 &&
        t1.getBool(T1::fRestrictedFarming)) {
        // From the loss at which the maximum is reached, the deductible loss is fixed at the
        // maximum, whatever the loss beyond it.
        if (farming <= -kRestrictedFarmLossAtMaximum)
            return -kRestrictedFarmLossMax;
        // std::max keeps the smaller of the two losses, the actual farming result or the whole
        // part plus half the excess. A loss that is already smaller is returned as it stands.
        return std::max(farming,
                        -(kRestrictedFarmLossWhole + (-kRestrictedFarmLossWhole - farming) * 0.5));
    }
    // Any farming result outside the restricted range clears the flag on the T1. A later
    // calculation then restricts nothing unless the flag is set again.
    t1.setBool(T1::fRestrictedFarming, false);
    return farming;
}
} // namespace

// ---- Related forms and forms removed by rule ----

int IndividualTaxData::_autoAddOneRelatedForm(ENUMTYPE_FORM federalType) {
    // A return of 0 means the federal form has no related provincial form, so nothing is added.
    const ENUMTYPE_FORM related = m_provMgrs.FindRelatedForm1(federalType);
    if (related == 0)
        return 0;
    // Unlike the T778 case below, this works in both directions: whichever of the pair is missing
    // is the one created.
    const bool hasFederal = HasForm(federalType);
    const bool hasRelated = HasForm(related);
    ENUMTYPE_FORM missing = 0;
    if (hasFederal && !hasRelated)
        missing = related;
    else if (hasRelated && !hasFederal)
        missing = federalType;
    // Both forms present, or both absent: nothing to add.
    if (missing == 0)
        return 0;
    // Counts 1 only when NewFormDataItem reports success, so the callers' totals reflect forms
    // actually created.
    return NewFormDataItem(missing, 0, true, 0, true) ? 1 : 0;
}

int IndividualTaxData::_autoAddSomeForms() {
    // Each pair contributes 0 or 1. With the T778 rule below, one call adds at most three forms.
    int added = _autoAddOneRelatedForm(FormType::Sch2) + _autoAddOneRelatedForm(FormType::Sch11);
    // Child care expenses: the provincial form follows the T778, never the other way.
    if (HasForm(FormType::T778)) {
        // Only the T778 side can trigger a creation here. A lone provincial child-care form does
        // not make a T778.
        const ENUMTYPE_FORM related = m_provMgrs.FindRelatedForm1(FormType::T778);
        if (related != 0 && !HasForm(related) && NewFormDataItem(related, 0, true, 0, true))
            ++added;
    }
    return added;
}

// Runs last in every calculation, from step 6, and returns how many forms it took out.
int IndividualTaxData::_autoRemoveSomeForms() {
    int removed = 0;
    // One at a time: a removal may take a related form with it.
    auto removeAll = [this, &removed](ENUMTYPE_FORM type) {
        for (;;) {
            std::list<STRUCT_FORMDATA_ITEM_2004*> items;
            GetFormDataList(type, items);
            if (items.empty() || !items.front()->form)
                return;
            RemoveFormData(items.front()->form, true);
            ++removed;
        }
    };
    // Schedule 14 is taken out at the end of every calculation whenever one exists.
    removeAll(FormType::Sch14);
    const T1* t1 = GetMainFormData();
    // The mapping is the inverse of _autoCreateSch8RC381. Kind 1 keeps the Schedule 8 and drops
    // any RC381, kind 2 keeps the RC381 and drops any Schedule 8, and kind 0 leaves both.
    const int kind = t1 ? t1->getInt(T1::fPensionPlanKind) : 0;
    if (kind == 1)
        removeAll(FormType::RC381);
    else if (kind == 2)
        removeAll(FormType::Sch8);
    return removed;
}

int IndividualTaxData::_autoCreateSch8RC381(int pensionPlanKind) {
    // Kind 1 (CPP) maps to Schedule 8 and kind 2 (QPP) to RC381. Any other value yields no form.
    const ENUMTYPE_FORM type = pensionPlanKind == 1   ? FormType::Sch8
                               : pensionPlanKind == 2 ? FormType::RC381
                                                      : 0;
    // Returns 0 when the form already exists, so step 2's check for 1 tells a fresh form from an
    // existing one.
    if (type == 0 || HasForm(type))
        return 0;
    return NewFormDataItem(type, 0, true, 0, true) ? 1 : 0;
}

void IndividualTaxData::ExchangeDataBeforeCalc(bool fromInterview, int changedType) {
    // An edit on the Schedule 5 page reaches the T1's spouse amount before anything else runs.
    if (changedType != int(FormType::Sch5) || fromInterview)
        return;
    T1* t1 = GetMainFormData();
    auto* sch5 = calcutil::single<TaxData_Sch5>(*this);
    if (t1 && sch5)
        t1->setFloat(T1::L303, sch5->getFloat(TaxData_Sch5::L303));
}

// The T1 adds its thresholds first and the provincial managers append theirs to the same list.
// Nothing here clears the list, so the caller passes it empty if it wants only these.
void IndividualTaxData::GetIncomeThresholds(std::list<double>& thresholds) {
    if (T1* t1 = GetMainFormData())
        t1->GetIncomeThresholds(thresholds);
    m_provMgrs.GetIncomeThresholds(thresholds);
}

// ---- The steps ----

namespace {

// Made anew for each step call by Calculate. It keeps no figures of its own between steps:
// everything one step passes to the next goes through the forms and the T1. It holds references to
// the person and to the StepStart built in Calculate, so it must not outlive that call.
class PersonSteps {
public:
    PersonSteps(IndividualTaxData& p, const StepStart& s) : p(p), s(s), t1(*s.t1) {}

    int step0(bool fromInterview, int changedType);
    int step1(bool fromInterview, int changedType);
    int step2();
    void step3();
    void step4();
    void step5(bool isSpouse);
    int step6();

private:
    // Both lookups return the person's single form of a type, or null. Every use below checks for
    // null before touching the form.
    template <class F> F* form() { return calcutil::single<F>(p); }
    template <ENUMTYPE_FORM N> FormClass<N>* form() { return calcutil::single<N>(p); }
    CMultiProvsTaxMgr* prov() { return p.GetProvMgrs(); }
    int province() const { return int(p.GetProvince()); }
    // An empty name when the province has no PROV_INFO entry. Step 1 writes it to the T1 and step
    // 5 to the T1153.
    CString provinceName() const {
        const PROV_INFO* info = getProvInfo(p.GetProvince());
        return info ? CString(info->name) : CString();
    }

    void feedSlipTotals(const STRU_SLIPDATA_CALCULATION& r);
    int pensionPlanForms(const STRU_SLIPDATA_CALCULATION& r);
    void feedPlanFormFromSlips(CppContributionForm& f, const STRU_SLIPDATA_CALCULATION& r);
    void schedule4Entries();
    void spousalPlanWithdrawals();
    // Returns the sum of the principal-residence gains (T2091).
    double statements(double runningRental);

    // The person whose forms and slips are read and changed. Form creation and removal go through
    // its methods.
    IndividualTaxData& p;
    const StepStart& s;
    // Bound once from s.t1, which Calculate guarantees is not null.
    T1& t1;
};

// Adds missing related forms before the Schedule 5 exchange and the provincial managers see the
// form list, so those see the new forms too. Returns how many forms were added.
int PersonSteps::step0(bool fromInterview, int changedType) {
    const int added = p._autoAddSomeForms();
    p.ExchangeDataBeforeCalc(fromInterview, changedType);
    // The managers get the T1 and Schedule 5 first, then run their own pre-calculation exchange on
    // them.
    if (prov()) {
        prov()->setTaxFormInfo(&t1, s.sch5);
        prov()->ExchangeDataBeforeCalc(fromInterview, changedType, &t1);
    }

    // Spousal plan withdrawals are gathered again in step 1 and by the spouse exchange.
    t1.setFloat(T1::fAttributedWithdrawal, 0.0);
    // The pension parts of spousal withdrawals start each calculation at zero. The person's own
    // T2205 adds its part in step 1, and step 2 adds them all to income.
    t1.setFloat(T1::fT2205Amount65Plus, 0.0);
    t1.setFloat(T1::fT2205AmountUnder65, 0.0);
    // Any value other than 1 is normalised to 0, so later tests need only compare with 1.
    if (t1.getInt(T1::fAmended) != 1)
        t1.setInt(T1::fAmended, 0);

    // The settings are read anew in each step that needs them, so a change between calculations
    // applies at once.
    const ModelSettings settings = currentModelSettings();
    if (TaxData_T183New* t183 = s.t183) {
        // The T183's re-file flag mirrors the amended flag just normalised.
        t183->setInt(TaxData_T183New::fReFile, t1.getInt(T1::fAmended) == 1 ? 1 : 0);
        t183->setText(TaxData_T183New::fT1Text, t1.getText(T1::fEFileNumber));
        t183->setText(TaxData_T183New::fBusinessName, settings.BusinessName);
        t183->setFromPreferences(!settings.BusinessEFileNum.IsEmpty(),
                                 !settings.T1013RepID.IsEmpty());
        // The settings overwrite the form's number and representative ID only when they hold a
        // value. An empty setting leaves whatever the form already had.
        if (!settings.BusinessEFileNum.IsEmpty())
            t183->setText(TaxData_T183New::fEFileNumber, settings.BusinessEFileNum);
        if (!settings.T1013RepID.IsEmpty())
            t183->setText(TaxData_T183New::fRepID, settings.T1013RepID);
        t183->setEfilerPassword(settings.BusinessEFilePassword);
        t183->setText(TaxData_T183New::fSoftwareCode, settings.EfileSoftwareCode);
    }
    if (auto* t185 = form<TaxData_T185>()) {
        t185->setText(TaxData_T185::fBusinessName, settings.BusinessName);
        t185->setText(TaxData_T185::fEFileNumber, settings.BusinessEFileNum);
        t185->setEfilerPassword(settings.BusinessEFilePassword);
        t185->setText(TaxData_T185::fSoftwareCode, settings.EfileSoftwareCode);
    }
    if (TaxData_T1013New* t1013 = s.t1013) {
        t1013->setText(TaxData_T1013New::fSoftwareCode, settings.EfileSoftwareCode + "H");
        t1013->setText(TaxData_T1013New::fFirstName, t1.getText(T1::fFirstName));
        t1013->setText(TaxData_T1013New::fLastName, t1.getText(T1::fLastName));
        t1013->setText(TaxData_T1013New::fSIN, t1.getText(T1::fSIN));
        t1013->setText(TaxData_T1013New::fTaxpayerPhone, t1.getText(T1::fPhone));
        // The T1013 is calculated only here, in step 0, after it has been given the T1's identity
        // fields.
        t1013->calculate();
    }
    // With a T1DD the T1's banking fields copy it. Without one they are cleared, so deleting the
    // T1DD also clears the T1's direct deposit details.
    if (auto* t1dd = form<CTaxData_T1DD>()) {
        t1.setText(T1::fDDInstitution, t1dd->getText(CTaxData_T1DD::fInstitution));
        t1.setText(T1::fDDBranch, t1dd->getText(CTaxData_T1DD::fBranch));
        t1.setText(T1::fDDAccount, t1dd->getText(CTaxData_T1DD::fAccount));
    } else {
        t1.setText(T1::fDDInstitution, CString());
        t1.setText(T1::fDDBranch, CString());
        t1.setText(T1::fDDAccount, CString());
    }
    return added;
}

// The slip totals, added into or copied to the T1 lines and the amounts of the forms present
// among those the slips feed (Schedules 3, 4, 9 and 13, T1172, T1223, T2204, T2209, T2222).
void PersonSteps::feedSlipTotals(const STRU_SLIPDATA_CALCULATION& r) {
    // Employment.
    t1.setFloat(T1::L101, r.t4Box14 + r.t4aFurther13[0]);
    t1.setFloat(T1::L10120, r.t4Box42);
    t1.setFloat(T1::L104, r.t4aBox104LessFurther + r.t4eBox14Box22);
    // PPIP premiums deducted by Quebec employers (the T1 limits them to the year's maximum).
    t1.setFloat(T1::L31205, r.t4Box55);
    // Pensions and benefits.
    t1.setFloat(T1::L113, r.t4aoas[0]);
    t1.setFloat(T1::L114, r.t4apBox20Less18);
    t1.setFloat(T1::L11410, r.t4apBox16);
    t1.setFloat(T1::L115, r.t4aBox16 + r.t4rifBox16Flagged + r.t4rspBox16Flag + r.t5Split[0]);
    t1.setFloat(T1::L119, r.t4eBox14LessBox18);
    t1.setFloat(T1::L11905, r.t4eBox14LessBox18Box23);
    t1.setFloat(T1::L125, r.t4aBox131);
    t1.setFloat(T1::L129, r.t4rspBox16 + r.t4rspBox18 + r.t4rspBox20 + r.t4rspBox22 + r.t4rspBox26 +
                              r.t4rspBox28 + r.t4rifBox16Other + r.t4rifBox18 + r.t4rifBox20Other);
    t1.setFloat(T1::L130, r.t4aBox18 + r.t4aBox28 + r.t5Split[1]);
    t1.setFloat(T1::L13010, r.t4aTaxableScholarship);
    t1.setFloat(T1::L144, r.t5007Box10);
    t1.setFloat(T1::L145, r.t5007Box11);
    t1.setFloat(T1::L146, r.t4aoas[3]);
    t1.setFloat(T1::L206, r.t4Box52 + r.t4aBox34);
    t1.setFloat(T1::L212, r.t4Box44);

    // Schedule 3: gains from slips.
    if (auto* sch3 = form<CTaxData_Schedule_3>())
        sch3->setFloat(CTaxData_Schedule_3::fSlipGains,
                       r.t3Box21 + r.t5Box18 + r.t5013[20] + r.t4ps[6]);
    // Schedule 4: dividends and investment income other than the T5 payer entries.
    if (auto* sch4 = form<TaxData_Sch4>()) {
        // Each Schedule 4 figure joins the T5 box and the matching T3 box. Eligible dividends, for
        // example, are T5 box 24 plus T3 box 49.
        sch4->setFloat(TaxData_Sch4::fEligibleActual, r.t5Box24 + r.t3Box49);
        sch4->setFloat(TaxData_Sch4::fEligibleTaxable, r.t5Box25 + r.t3Box50);
        sch4->setFloat(TaxData_Sch4::fOtherActual, r.t5Box10 + r.t3Box23);
        sch4->setFloat(TaxData_Sch4::fOtherTaxable, r.t3Box32);
        sch4->setFloat(TaxData_Sch4::fInterest, r.t5Box14 + r.t3Box26LessSecond + r.t5013[0]);
        sch4->setFloat(TaxData_Sch4::fForeign, r.t5Box15 + r.t3Box25);
    }
    if (auto* sch9 = form<TaxData_Sch9>()) {
        sch9->setFloat(TaxData_Sch9::fSlipT4, r.t4Box46);
        sch9->setFloat(TaxData_Sch9::fSlipT4A, r.t4aBox46);
    }
    // The four foreign-income and foreign-tax boxes of T5 and T3 slips, for the foreign tax credit
    // form.
    if (auto* t2209 = form<TaxData_T2209_2036>()) {
        t2209->setFloat(TaxData_T2209_2036::fSlip1, r.t5Box15);
        t2209->setFloat(TaxData_T2209_2036::fSlip2, r.t5Box16);
        t2209->setFloat(TaxData_T2209_2036::fSlip3, r.t3Box25);
        t2209->setFloat(TaxData_T2209_2036::fSlip4, r.t3Box34);
    }
    if (auto* t2222 = form<CTaxData_T2222>()) {
        t2222->setFloat(CTaxData_T2222::fResidency, r.t4Box30);
        t2222->setFloat(CTaxData_T2222::fTravel, r.t4FurtherD);
    }
    if (auto* t2204 = form<TaxData_T2204_New>()) {
        t2204->setFloat(TaxData_T2204_New::fEITotal, r.t4Box18);
        t2204->setFloat(TaxData_T2204_New::fInsurable, r.t4Box24);
        // The T2204 takes the CPP and QPP contributions together as one total.
        t2204->setFloat(TaxData_T2204_New::fCPPTotal, r.t4Box16 + r.t4Box17);
        t2204->setFloat(TaxData_T2204_New::fPensionable, r.t4Box26);
    }
    if (auto* t1223 = form<CTaxData_T1223>())
        t1223->setFloat(CTaxData_T1223::fRemuneration, r.t4Box14);
    if (auto* sch13 = form<TaxData_Sch13>())
        if (!sch13->getBool(TaxData_Sch13::fIndicator))
            sch13->setFloat(TaxData_Sch13::fT1Sum, r.t4Box14);
    if (auto* t1172 = form<TaxData_T1172New>())
        t1172->setFloat(TaxData_T1172New::fPayments, r.t4aBox40);

    // The CPP or QPP death benefit (T4A(P) box 18) is the beneficiary's other income, all of
    // it: the exclusion of the first 10,000 is for an employer's death benefit only.
    add(t1, T1::L130, r.t4apBox18);
}

// Sets the plan kind and creates the matching plan form, then feeds every plan form present with
// the slip figures. Returns the number of forms created (0 or 1).
int PersonSteps::pensionPlanForms(const STRU_SLIPDATA_CALCULATION& r) {
    int created = 0;
    int kind = 0;
    // QPP is tested first, so slips with both QPP and CPP amounts give kind 2. For example, a T4
    // with box 16 of 500 and box 17 of 300 yields kind 2 and an RC381.
    if (present(r.t4Box17) || present(r.t4QPPEarnings))
        kind = 2;
    else if (present(r.t4Box16) || present(r.t4CPPEarnings))
        kind = 1;
    t1.setInt(T1::fPensionPlanKind, kind);
    created += p._autoCreateSch8RC381(kind);

    // Both forms are fed when both exist. Step 6 later removes the one that does not match the
    // kind.
    CppContributionForm* const planForms[] = {form<TaxData_RC381>(), form<TaxData_Sch8_14>()};
    for (CppContributionForm* f : planForms)
        if (f)
            feedPlanFormFromSlips(*f, r);
    if (auto* t2204 = form<TaxData_T2204_New>()) {
        // Flag A needs at least one T4 of the counted kinds and all T4 slips exempt from EI.
        t2204->setBool(TaxData_T2204_New::fFlagA,
                       (r.t4CountOther > 0 || r.t4CountQuebecNoBox16 > 0) && r.t4AllEIExempt);
        t2204->setFloat(TaxData_T2204_New::fEITotal, r.t4Box18);
        t2204->setFloat(TaxData_T2204_New::fInsurable, r.t4Box24);
        // Flag B: any EI premiums or insurable earnings on the slips.
        t2204->setBool(TaxData_T2204_New::fFlagB, present(r.t4Box18) || present(r.t4Box24));
    }
    return created;
}

void PersonSteps::feedPlanFormFromSlips(CppContributionForm& f,
                                        const STRU_SLIPDATA_CALCULATION& r) {
    f.setBool(CppContributionForm::fIncomeFlag, nonZero(t1.getFloat(T1::L101)));
    f.setBool(CppContributionForm::fSlipFlagA, r.t4CPPExemptOnCPPSide != 0);
    f.setBool(CppContributionForm::fSlipFlagB, r.t4CPPExemptOnQPPSide != 0);
    f.setInt(CppContributionForm::fCountA, r.t4CountOther);
    f.setInt(CppContributionForm::fCountB, r.t4CountQuebecNoBox16);
    f.setFloat(CppContributionForm::fBox16, r.t4Box16);
    f.setFloat(CppContributionForm::fBox17, r.t4Box17);
    f.setFloat(CppContributionForm::fCPPEarnings, r.t4CPPEarnings);
    f.setFloat(CppContributionForm::fQPPEarnings, r.t4QPPEarnings);
}

// Schedule 4 payer entries from the T5 slips, in slip order.
void PersonSteps::schedule4Entries() {
    auto* sch4 = form<TaxData_Sch4>();
    if (!sch4)
        return;
    // All fixed entries and both overflow amounts are cleared first, so a slip removed since the
    // last calculation leaves nothing behind.
    for (int i = 0; i < TaxData_Sch4::kEntriesA; ++i) {
        sch4->setFloat(TaxData_Sch4::entryAmountA(i), 0.0);
        sch4->setText(TaxData_Sch4::entryPayerA(i), CString());
    }
    for (int i = 0; i < TaxData_Sch4::kEntriesB; ++i) {
        sch4->setFloat(TaxData_Sch4::entryAmountB(i), 0.0);
        sch4->setText(TaxData_Sch4::entryPayerB(i), CString());
    }
    sch4->setFloat(TaxData_Sch4::fOverflowA, 0.0);
    sch4->setFloat(TaxData_Sch4::fOverflowB, 0.0);

    int usedA = 0, usedB = 0;
    for (STRUCT_SLIPDATA_ITEM_2004* item : p.GetSlipList()) {
        if (!item || item->slipType != SlipType::T5 || !item->slip)
            continue;
        const CTaxData_Form& t5 = *item->slip;
        // A shared slip enters the part this person claims.
        const auto* sharable = formCast<CSharableSlip>(&t5);
        auto claimed = [&](int box) {
            const double v = t5.getFloat(box);
            return sharable && sharable->isPartlyClaimed()
                       ? taxcalc2022::roundCents(v * sharable->claimedFactor())
                       : v;
        };
        // Slip box 13 fills the A entries. Box 11 below fills the B entries.
        const double interest = claimed(13);
        if (present(interest)) {
            if (usedA < TaxData_Sch4::kEntriesA) {
                sch4->setFloat(TaxData_Sch4::entryAmountA(usedA), interest);
                sch4->setText(TaxData_Sch4::entryPayerA(usedA), t5.getText(fSlipIssuer));
                ++usedA;
            } else {
                add(*sch4, TaxData_Sch4::fOverflowA, interest);
            }
        }
        const double dividends = claimed(11);
        if (present(dividends)) {
            if (usedB < TaxData_Sch4::kEntriesB) {
                sch4->setFloat(TaxData_Sch4::entryAmountB(usedB), dividends);
                sch4->setText(TaxData_Sch4::entryPayerB(usedB), t5.getText(fSlipIssuer));
                ++usedB;
            } else {
                add(*sch4, TaxData_Sch4::fOverflowB, dividends);
            }
        }
    }
}

// Business and property statements, each in list order: each gets the owner's name and SIN
// and adds its results into the T1.
double PersonSteps::statements(double runningRental) {
    // Name and SIN are computed once for all statements. The rental address is fetched for each
    // T776.
    const CString name = fullName(t1);
    const CString sin = t1.getText(T1::fSIN);

    // Each T776 is given the rental total so far and moves it by the change its own calculation
    // makes to its income. For example, a start of 4,000 and a form whose income goes from 2,000
    // to 2,500 leaves 4,500 for the next T776.
    calcutil::forEach<TaxData_T776New>(p, [&](TaxData_T776New& f) {
        bump(t1, T1::fRentalCount);
        f.setText(TaxData_T776New::fName, name);
        f.setText(TaxData_T776New::fSIN, sin);
        f.setText(TaxData_T776New::fAddress, t1.GetFullAddressWithoutPostcode());
        f.setFloat(TaxData_T776New::fRunningRental, runningRental);
        const double before = f.getIncome();
        f.Calculate01();
        runningRental += f.getIncome() - before;
        // The gross goes to 16000 and the net to 12600. Both were cleared in step 1, so these adds
        // sum the forms from zero.
        add(t1, T1::L160, f.getFloat(TaxData_T776New::L8299));
        add(t1, T1::L126, f.getIncome());
    });
    // Farming statements of both kinds add into the same gross (16800) and net (14100) lines and
    // the same farming counter.
    calcutil::forEach<TaxData_T1163New>(p, [&](TaxData_T1163New& f) {
        bump(t1, T1::fFarmingCount);
        f.setText(TaxData_T1163New::fFirstName, t1.getText(T1::fFirstName));
        f.setText(TaxData_T1163New::fLastName, t1.getText(T1::fLastName));
        f.setText(TaxData_T1163New::fSIN, sin);
        f.Calculate01();
        add(t1, T1::L168, f.getFloat(TaxData_T1163New::fGross));
        add(t1, T1::L141, f.getIncome());
    });
    calcutil::forEach<TaxData_T2042New>(p, [&](TaxData_T2042New& f) {
        bump(t1, T1::fFarmingCount);
        f.setText(TaxData_T2042New::fName, name);
        f.setText(TaxData_T2042New::fSIN, sin);
        f.Calculate01();
        add(t1, T1::L168, f.getFloat(TaxData_T2042New::L9659));
        add(t1, T1::L141, f.getIncome());
    });
    // The unrestricted farming total is kept before the restriction. It already holds the
    // partnerships' farming results, which step 1 added before calling this method.
    t1.setFloat(T1::fFarmingLoss, t1.getFloat(T1::L141));
    // The restricted farm loss rule applies to the combined farming total, not to each statement.
    t1.setFloat(T1::L141, restrictedFarmLoss(t1, t1.getFloat(T1::L141)));
    calcutil::forEach<TaxData_T2121New>(p, [&](TaxData_T2121New& f) {
        bump(t1, T1::fFishingCount);
        f.setText(TaxData_T2121New::fName, name);
        f.setText(TaxData_T2121New::fSIN, sin);
        f.Calculate01();
        add(t1, T1::L170, f.getFloat(TaxData_T2121New::L8299));
        add(t1, T1::L143, f.getIncome());
    });
    calcutil::forEach<FormType::T2125Commission>(p, [&](TaxData_T2125_New& f) {
        bump(t1, T1::fCommissionCount);
        f.setText(TaxData_T2125_New::fName, name);
        f.setText(TaxData_T2125_New::fSIN, sin);
        f.Calculate01();
        add(t1, T1::L166, f.getFloat(TaxData_T2125_New::L8299));
        add(t1, T1::L139, f.getNetIncome());
    });
    calcutil::forEach<FormType::T2125>(p, [&](TaxData_T2125_New& f) {
        bump(t1, T1::fBusinessCount);
        f.setText(TaxData_T2125_New::fName, name);
        f.setText(TaxData_T2125_New::fSIN, sin);
        f.Calculate01();
        const bool professional = f.getInt(TaxData_T2125_New::fKind) == 1;
        add(t1, professional ? T1::L164 : T1::L162, f.getFloat(TaxData_T2125_New::L8299));
        add(t1, professional ? T1::L137 : T1::L135, f.getNetIncome());
    });
    double gains = 0.0;
    // T2091 and T1255 designations share one filling and add their gains to one total.
    auto designation = [&](TaxData_T2091& f) {
        f.setText(TaxData_T2091::fFullName, t1.ConstructFullName());
        f.setText(TaxData_T2091::fSIN, sin);
        f.Calculate01();
        gains += f.getGain();
    };
    calcutil::forEach<FormType::T2091>(p, designation);
    calcutil::forEach<FormType::T1255>(p, designation);
    // Created after the visit: the list must not change while it is walked.
    if (nonZero(gains))
        p.GetFormData(FormType::Sch3, true);
    // The total reaches Schedule 3 in step 1 as its T2091 gains figure.
    return gains;
}

// Spousal plan withdrawals (T2205). The contributor includes what the spouse's T2205 attributes:
// its pension part on 11500 (65 or older) or 13000, the rest on 12900. The plan holder, whose
// slips already count the whole withdrawal, deducts what is attributed on 23200. A person's own
// T2205 also put its pension part into the person's own age amount in step 1: that is the
// holder's own slip income, so it is taken out again here rather than counted twice.
void PersonSteps::spousalPlanWithdrawals() {
    // Both stay zero without a T2205 of one's own.
    double ownWithdrawal = 0.0, ownPension = 0.0;
    if (auto* t2205 = form<CTaxData_T2205>()) {
        ownWithdrawal = t2205->getFloat(CTaxData_T2205::fWithdrawal);
        ownPension = t2205->getFloat(CTaxData_T2205::fSecond);
    }
    const bool older = t1.GetAge() > 64;
    const double pension65 =
        atLeastZero(t1.getFloat(T1::fT2205Amount65Plus) - (older ? ownPension : 0.0));
    const double pensionUnder65 =
        atLeastZero(t1.getFloat(T1::fT2205AmountUnder65) - (older ? 0.0 : ownPension));
    // Step 1 stored the negative of the own withdrawal in fAttributedWithdrawal. Adding it back
    // cancels it, which leaves whatever else has been put on that field.
    const double fromSpouse = t1.getFloat(T1::fAttributedWithdrawal) + ownWithdrawal;
    const double planPart = atLeastZero(fromSpouse - pension65 - pensionUnder65);
    add(t1, T1::L115, pension65);
    add(t1, T1::L130, pensionUnder65);
    add(t1, T1::L129, planPart);
    add(t1, T1::L232, atLeastZero(ownWithdrawal));
    // Total income was added up at the start of the step; these lines join it now.
    add(t1, T1::L150, pension65 + pensionUnder65 + planPart);
}

// Returns the number of forms created: the T90, the plan form and any created by pensionPlanForms.
int PersonSteps::step1(bool fromInterview, int changedType) {
    int created = 0;
    const int prov = province();
    // Every form is reset for the calculation and told the person's province before anything reads
    // it.
    for (STRUCT_FORMDATA_ITEM_2004* item : p.GetFormList())
        if (item && item->form) {
            item->form->onCalculationStart();
            item->form->setMainTaxProvince(prov);
        }
    for (STRUCT_SLIPDATA_ITEM_2004* item : p.GetSlipList())
        if (item && item->slip)
            item->slip->onCalculationStart();
    for (STRUCT_NOTEDATA_ITEM_2004* item : p.GetNoteList())
        if (item && item->note)
            static_cast<CTaxData_Form*>(item->note)->prepareBeforeCalc();
    t1.setText(T1::fProvinceName, provinceName());

    // The slip totals are computed here and passed by value to the helpers. Step 2 recomputes
    // them, because nothing keeps them between steps.
    STRU_SLIPDATA_CALCULATION r;
    std::set<ENUMTYPE_FORM> required;
    p.PrepareSlipsBeforeCalculate(r, required);

    // The forms' slip-fed fields are cleared before feedSlipTotals writes them again.
    if (auto* sch4 = form<TaxData_Sch4>())
        for (int id : {TaxData_Sch4::fEligibleActual, TaxData_Sch4::fEligibleTaxable,
                       TaxData_Sch4::fOtherActual, TaxData_Sch4::fOtherTaxable,
                       TaxData_Sch4::fInterest, TaxData_Sch4::fForeign})
            sch4->setFloat(id, 0.0);
    if (auto* sch3 = form<CTaxData_Schedule_3>())
        sch3->setFloat(CTaxData_Schedule_3::fSlipGains, 0.0);
    if (auto* sch9 = form<TaxData_Sch9>()) {
        sch9->setFloat(TaxData_Sch9::fSlipT4, 0.0);
        sch9->setFloat(TaxData_Sch9::fSlipT4A, 0.0);
    }
    if (auto* t2222 = form<CTaxData_T2222>()) {
        t2222->setFloat(CTaxData_T2222::fResidency, 0.0);
        t2222->setFloat(CTaxData_T2222::fTravel, 0.0);
    }
    if (auto* t2209 = form<TaxData_T2209_2036>())
        for (int id : {TaxData_T2209_2036::fSlip1, TaxData_T2209_2036::fSlip2,
                       TaxData_T2209_2036::fSlip3, TaxData_T2209_2036::fSlip4})
            t2209->setFloat(id, 0.0);

    if (t1.clearsSpouseInfo())
        t1.clearSpouseInfo();
    // The first spouse's claims of the couple's shared limits come again with the exchange of
    // this calculation; a return that is not coupled (any more) claims the whole limits.
    t1.setFloat(T1::fFirstSpouseHomeBuyers, 0.0);
    t1.setFloat(T1::fFirstSpouseHomeAccessibility, 0.0);

    for (int id : kSlipFedLines)
        t1.setFloat(id, 0.0);
    const DependantInfoStruct* deps = p.GetDependants();
    // Without dependant information all three counts are 0.
    t1.setInt(T1::fInfirmDep18Plus, deps ? deps->GetInfirmDependantsNumberNotUnderAge(18) : 0);
    t1.setInt(T1::fChildren0to18, deps ? deps->GetDepChildrenNumberBetweenAges(0, 18) : 0);
    t1.setInt(T1::fInfirmDepAny, deps ? deps->GetInfirmDependantsNumberNotUnderAge(-1) : 0);

    feedSlipTotals(r);

    // Income exempt under the Indian Act.
    t1.setInt(T1::fT90Indicator, r.indianActFlag ? 1 : 0);
    const double exemptTotal = r.t4Box71 + r.t4aBox197Plus203Indian + r.t4apBox20Indian +
                               r.t4eBox18Indian + r.t5007Box10Indian;
    // The T90 is needed for any exempt income on the slips or when the slips set the Indian Act
    // flag.
    const bool t90Needed = present(exemptTotal) || t1.getInt(T1::fT90Indicator) != 0;
    // Created once. Later calculations find it and just refill it.
    if (t90Needed && !p.HasForm(FormType::T90) &&
        p.NewFormDataItem(FormType::T90, 0, true, 0, true))
        ++created;
    if (auto* t90 = form<TaxData_T90>()) {
        t90->setBool(TaxData_T90::fNeeded, t90Needed);
        t90->setFloat(TaxData_T90::fTotalA, r.t4Box71);
        // Total B is the exempt income other than T4 box 71. For example, box 71 of 10,000 and
        // 2,000 from the other slips give A = 10,000 and B = 2,000.
        t90->setFloat(TaxData_T90::fTotalB, exemptTotal - r.t4Box71);
    }

    // Election to pay CPP contributions: one entry for each of the first six T4 slips.
    if (auto* cpt20 = form<TaxData_CPT20_New>()) {
        // The entries are cleared first, so fewer T4 slips than last time leave no stale rows.
        cpt20->clearEntry();
        int n = 0;
        for (STRUCT_SLIPDATA_ITEM_2004* item : p.GetSlipList()) {
            if (!item || item->slipType != SlipType::T4 || !item->slip)
                continue;
            // n counts only T4 slips that have data and starts at 1. The seventh such slip ends
            // the loop when kEntries is six.
            if (++n > TaxData_CPT20_New::kEntries)
                break;
            const CTaxData_Form& t4 = *item->slip;
            double earnings = t4.getFloat(26);
            // The earnings fall back from box 26 to box 14 when box 26 is zero. The last argument
            // is still box 26, so a slip with box 26 of 0 and box 14 of 40,000 enters earnings of
            // 40,000 with 0 as that third figure.
            if (!nonZero(earnings))
                earnings = t4.getFloat(14);
            cpt20->setEntryN(n, earnings, t4.getFloat(16) + t4.getFloat(17), t4.getFloat(26));
        }
    }

    created += pensionPlanForms(r);

    // The T1212's amount added to income is employment income (line 10100).
    if (auto* t1212 = form<TaxData_T1212New>())
        add(t1, T1::L101, t1212->getFloat(TaxData_T1212New::fAddToT1));

    schedule4Entries();

    // RRSP withdrawals under the home buyers' and lifelong learning plans.
    if (present(r.t4rspBox25) || present(r.t4rspBox27))
        p.GetFormData(FormType::Sch7, true);
    if (auto* sch7 = form<TaxData_Sch7>()) {
        sch7->setFloat(TaxData_Sch7::fSlipHBP, r.t4rspBox25);
        sch7->setFloat(TaxData_Sch7::fSlipLLP, r.t4rspBox27);
    }
    if (present(r.t4aFurther13[1]) || present(r.t4aFurther13[2]))
        p.GetFormData(FormType::RC383, true);
    if (auto* rc383 = form<TaxData_RC383>()) {
        // Keeps the largest of the stored amount and the two slip amounts, so an entry larger than
        // the slips survives and the field never falls between calculations. For example, stored
        // 500 and slips 300 and 800 give 800.
        rc383->setFloat(TaxData_RC383::fOwn, std::max({rc383->getFloat(TaxData_RC383::fOwn),
                                                       r.t4aFurther13[1], r.t4aFurther13[2]}));
        rc383->setFloat(TaxData_RC383::fTotal1, r.t4aFurther13[3]);
        rc383->setFloat(TaxData_RC383::fTotal2, r.t4aFurther13[4]);
        rc383->Calculate01();
    }

    // Amounts split by age: annuity payments count as pension income from 65 on.
    const double annuity = r.t4aBox24[0] + r.t4aBox24[1];
    // The same 65 boundary as the GetAge() > 64 tests elsewhere.
    if (t1.GetAge() < 65) {
        add(t1, T1::L130, annuity);
    } else {
        add(t1, T1::L115, annuity);
    }
    if (auto* sch11 = form<TaxData_Sch11>()) {
        // A slip total replaces the stored tuition when it is present and the indicator is off, or
        // when it exceeds the stored value even with the indicator on. For example, with the
        // indicator on and 2,000 stored, slips of 1,500 keep 2,000 and slips of 2,500 replace it.
        auto takeTuition = [sch11](int amountId, int indicatorId, double total) {
            const double current = sch11->getFloat(amountId);
            if ((present(total) && !sch11->getBool(indicatorId)) || total > current)
                sch11->setFloat(amountId, total);
        };
        takeTuition(TaxData_Sch11::fTuitionA, TaxData_Sch11::fIndicatorA, r.t2202FeesA);
        takeTuition(TaxData_Sch11::fTuitionB, TaxData_Sch11::fIndicatorB, r.t2202FeesB);
        // The third amount is only ever raised here, never lowered to the slips' figure.
        const double third = r.rc62Box10 + r.rc210Box10;
        if (third > sch11->getFloat(TaxData_Sch11::fThird))
            sch11->setFloat(TaxData_Sch11::fThird, third);
        // The month figures are truncated to whole months by the int conversion.
        sch11->setInt(TaxData_Sch11::fPartTimeMonths, int(r.t2202MonthsA));
        sch11->setInt(TaxData_Sch11::fFullTimeMonths, int(r.t2202MonthsB));
    }
    t1.setText(T1::fPartnershipText, "Partnership Income/Loss from T5013 slip");

    // Pension income that may be split, for a transferring spouse of 65 or older.
    if (auto* t1032 = form<TaxData_T1032_New>())
        if (t1.GetAge() > 64 && t1032->getElection() == 0) {
            t1032->setFloat(TaxData_T1032_New::fEligiblePension, r.t4aBox16 + r.t4rifBox16Flagged +
                                                                     r.t4rspBox16Flag +
                                                                     r.t5Split[0] + annuity);
            t1032->setFloat(TaxData_T1032_New::F5344, r.t4aFurther11[0] + r.t4aFurther18[0]);
        }
    // Runs whether or not the figures above were set.
    p._calculateT1032_step1();

    // Wizard data is prepared and read back into the forms only for a calculation started from the
    // interview.
    if (fromInterview) {
        for (STRUCT_WIZDATA_ITEM_2004* item : p.GetWizList())
            if (item && item->data)
                item->data->prepareBeforeCalc();
        p.ReadDataFromWizards(changedType);
    }

    const ModelSettings settings = currentModelSettings();
    // Cleared each time and rebuilt only while an RC71 exists.
    t1.setText(T1::fDiscounterText, CString());
    t1.setInt(T1::fOverwriteStatus, settings.OverwriteStatus ? 1 : 0);
    if (auto* rc71 = form<CTaxData_RC71>()) {
        if (!settings.DiscounterCode.IsEmpty())
            rc71->setText(CTaxData_RC71::fDiscounterCode, settings.DiscounterCode);
        t1.setText(T1::fDiscounterText,
                   CString("Discounter: ") + rc71->getText(CTaxData_RC71::fDiscounterCode));
    }

    // The statements rebuild their lines from zero; the rental figure they start from is the
    // one left by the previous calculation.
    const double runningRental = t1.getFloat(T1::L126);
    for (int id : kStatementLines)
        t1.setFloat(id, 0.0);
    t1.setFloat(T1::L437, r.t4Box22 + r.t4aBox22 + r.t4apBox22 + r.t4eBox22 + r.t4rspBox30 +
                              r.t4rifBox28 + r.t4aoas[4] + r.t3Box51);
    t1.setFloat(T1::fSlipTaxDeducted, t1.getFloat(T1::L437));
    // The part of it deducted from pension income that may be split.
    t1.setFloat(T1::fPensionTaxT4A, r.pensionTaxT4A);
    t1.setFloat(T1::fPensionTaxT4RIF, r.pensionTaxT4RIF);
    t1.setFloat(T1::fPensionTaxAnnuity, r.pensionTaxT4RSP);
    t1.CalculateLine213ByWorkSheet();
    // Cleared after the lines, so the partnerships and the statements both count from zero. The
    // statements only add to these counters.
    for (int id : {T1::fRentalCount, T1::fBusinessCount, T1::fProfessionalCount, T1::fFarmingCount,
                   T1::fCommissionCount, T1::fFishingCount})
        t1.setInt(id, 0);

    // Partnerships run before the statements, so their farming results are part of the total the
    // restricted farm loss rule sees.
    calcutil::forEach<CTaxData_T5013>(p, [&](CTaxData_T5013& f) {
        f.setInt(CTaxData_T5013::fProvince, prov);
        f.setText(CTaxData_T5013::fSIN, t1.getText(T1::fSIN));
        f.Calculate01();
        bump(t1, T1::fRentalCount, f.HaveRentalIncome());
        bump(t1, T1::fBusinessCount, f.HaveBusinessIncome());
        bump(t1, T1::fProfessionalCount, f.HaveProfessionalIncome());
        bump(t1, T1::fFarmingCount, f.HaveFarmIncome());
        bump(t1, T1::fCommissionCount, f.HaveCommissionIncome());
        bump(t1, T1::fFishingCount, f.HaveFishIncome());
        for (int a = 0; a < CTaxData_T5013::kActivities; ++a) {
            const int kind = f.activityKind(a);
            if (kind == CTaxData_T5013::aNone)
                continue;
            // Both arrays are indexed by the activity kind, so their order must match the kind
            // numbering. Positions 0 to 5 are business, professional, commission, farming, fishing
            // and rental.
            static const int gross[] = {T1::L162, T1::L164, T1::L166, T1::L168, T1::L170, T1::L160};
            static const int net[] = {T1::L135, T1::L137, T1::L139, T1::L141, T1::L143, T1::L126};
            // Skips any kind outside the arrays. This holds only while aRental is the last of the
            // six indices.
            if (kind < 0 || kind > CTaxData_T5013::aRental)
                continue;
            add(t1, gross[kind], f.getFloat(CTaxData_T5013::blockId(a, CTaxData_T5013::bGross)));
            add(t1, net[kind], f.getFloat(CTaxData_T5013::blockId(a, CTaxData_T5013::bNet)));
        }
        add(t1, T1::L122, f.getFloat(CTaxData_T5013::fFurther));
    });

    auto* t1212 = form<TaxData_T1212New>();
    if (t1212)
        t1212->Calculate01();
    // Zero without a T1212. Otherwise the taxcalc rule turns the T1212's gross business investment
    // loss into the allowable part.
    t1.setFloat(T1::fAllowableBusinessLoss,
                t1212 ? taxcalc2022::allowableBusinessInvestmentLoss(
                            t1212->getFloat(TaxData_T1212New::fGrossBusinessLoss))
                      : 0.0);
    // Line 21700: the preparer's own entry and the T1212's allowable loss.
    t1.setFloat(T1::L217,
                t1.getFloat(T1::fBusinessLossEntered) + t1.getFloat(T1::fAllowableBusinessLoss));
    auto* t2043 = form<TaxData_T2043>();
    if (t2043)
        t2043->Calculate01();
    // Replaced on each calculation. The T2043 and T2039 results are zero when the forms are
    // absent.
    t1.setFloat(T1::L47556, t2043 ? t2043->getFloat(TaxData_T2043::fResult) : 0.0);
    auto* t2039 = form<TaxData_T2039>();
    if (t2039)
        t2039->Calculate01();
    t1.setFloat(T1::L47555, t2039 ? t2039->getFloat(TaxData_T2039::fResult) : 0.0);

    // Called after the partnerships and before Schedule 3, because Schedule 3 takes the
    // designation gains it returns.
    const double t2091Gains = statements(runningRental);

    // Calculated here so that Schedule 3 (below) and the T657 (step 2) read a current result.
    auto* t2017 = form<TaxData_T2017New>();
    if (t2017)
        t2017->Calculate01();
    auto* t1170 = form<CTaxData_T1170>();
    if (t1170)
        t1170->Calculate01();
    t1.setFloat(T1::fT1170TaxableGain, t1170 ? t1170->getFloat(CTaxData_T1170::fForT1) : 0.0);

    if (auto* sch3 = form<CTaxData_Schedule_3>()) {
        sch3->setBool(CTaxData_Schedule_3::fDeceased, t1.IsDeceased());
        sch3->setFloat(CTaxData_Schedule_3::fT2091Gains, t2091Gains);
        // The T1170 amounts reach Schedule 3 only when the T1170 shows a gain. Otherwise both are
        // zero.
        const bool giftGain = t1170 && present(t1170->getFloat(CTaxData_T1170::fGain));
        sch3->setFloat(CTaxData_Schedule_3::fT1170A,
                       giftGain ? t1170->getFloat(CTaxData_T1170::fAmountA) : 0.0);
        sch3->setFloat(CTaxData_Schedule_3::fT1170B,
                       giftGain ? t1170->getFloat(CTaxData_T1170::fAmountB) : 0.0);
        sch3->setFloat(CTaxData_Schedule_3::fT1Amount, t1.getFloat(T1::L122));
        sch3->setFloat(CTaxData_Schedule_3::fT2017,
                       t2017 ? t2017->getFloat(TaxData_T2017New::fResult) : 0.0);
        sch3->CalculateBeforeLine193();
        sch3->CalculateToEnd();
        double mortgage = 0.0, conditionalSale = 0.0;
        sch3->getMortgageForClosureAndConditionSale(mortgage, conditionalSale);
        t1.setFloat(T1::fMortgageForeclosure, mortgage);
        t1.setFloat(T1::fConditionalSale, conditionalSale);
        t1.setFloat(T1::L127, sch3->getFloat(CTaxData_Schedule_3::L12700));
    } else {
        // Without Schedule 3 the gifts' gain is the only capital gain the T1 reports.
        t1.setFloat(T1::fMortgageForeclosure, 0.0);
        t1.setFloat(T1::fConditionalSale, 0.0);
        t1.setFloat(T1::L127, t1.getFloat(T1::fT1170TaxableGain));
    }

    if (auto* sch4 = form<TaxData_Sch4>()) {
        sch4->Calculate01();
        t1.setFloat(T1::L120, sch4->getFloat(TaxData_Sch4::fOutTaxableDividends));
        t1.setFloat(T1::L180, sch4->getFloat(TaxData_Sch4::fOutOtherDividends));
        t1.setFloat(T1::L121, sch4->getFloat(TaxData_Sch4::fOutInterest));
        t1.setFloat(T1::L221, sch4->getFloat(TaxData_Sch4::fOutCarrying));
    } else {
        // Without Schedule 4 no dividends or carrying charges reach the T1.
        t1.setFloat(T1::L120, 0.0);
        t1.setFloat(T1::L180, 0.0);
        // Interest on T5 slips does not call for Schedule 4; it goes to the T1 directly.
        t1.setFloat(T1::L121, r.t5Box13 + r.t5Box14);
        t1.setFloat(T1::L221, 0.0);
    }

    if (auto* t2205 = form<CTaxData_T2205>()) {
        t2205->setText(CTaxData_T2205::fTaxYear, "2022");
        t2205->setText(CTaxData_T2205::fFullName, t1.ConstructFullName());
        t2205->setText(CTaxData_T2205::fSIN, t1.getText(T1::fSIN));
        t2205->setText(CTaxData_T2205::fText, t1.getText(T1::fSpouseFirstName));
        t2205->Calculate01();
        // The own withdrawal is stored as a negative. spousalPlanWithdrawals adds it back, which
        // takes it out of the attributed total.
        t1.setFloat(T1::fAttributedWithdrawal, -t2205->getFloat(CTaxData_T2205::fWithdrawal));
        // The pension part goes to the age bucket that spousalPlanWithdrawals reduces again for a
        // person's own T2205.
        add(t1, t1.GetAge() > 64 ? T1::fT2205Amount65Plus : T1::fT2205AmountUnder65,
            t2205->getFloat(CTaxData_T2205::fSecond));
    }

    // Zero when the person has no self-employment business.
    t1.setInt(T1::fSelfEmploymentProvince, p.HaveSelfBusiness() ? prov : 0);
    return created;
}

// Deductions, net income and taxable income. Returns 1 when a plan form is created for
// self-employment, otherwise 0.
int PersonSteps::step2() {
    int created = 0;
    STRU_SLIPDATA_CALCULATION r;
    std::set<ENUMTYPE_FORM> required;
    p.PrepareSlipsBeforeCalculate(r, required);
    t1.CalculateTotalIncome(1);

    const CString first = t1.getText(T1::fFirstName), last = t1.getText(T1::fLastName);
    const CString sin = t1.getText(T1::fSIN);

    auto* sch7 = form<TaxData_Sch7>();
    if (sch7) {
        sch7->setFloat(TaxData_Sch7::fEarnedIncome, t1.getFloat(T1::L101));
        sch7->Calculate01();
    }
    t1.setFloat(T1::L208, sch7 ? sch7->getFloat(TaxData_Sch7::L20800) : 0.0);

    auto* t929 = form<TaxData_T929New>();
    if (t929) {
        // Employment and other employment income, plus each listed self-employment, scholarship or
        // EI line that the present() test accepts.
        double income = t1.getFloat(T1::L101) + t1.getFloat(T1::L104);
        for (int id : {T1::L135, T1::L137, T1::L139, T1::L141, T1::L143, T1::L13010, T1::L119})
            if (present(t1.getFloat(id)))
                income += t1.getFloat(id);
        t929->setFloat(TaxData_T929New::fIncome, income);
        t929->Calculate01();
    }
    t1.setFloat(T1::L215, t929 ? t929->getFloat(TaxData_T929New::L21500) : 0.0);

    calcutil::forEach<TaxData_T1MNew>(p, [&](TaxData_T1MNew& f) {
        f.setText(TaxData_T1MNew::fTaxYear, "2022");
        f.setText(TaxData_T1MNew::fFirstName, first);
        f.setText(TaxData_T1MNew::fLastName, last);
        f.setText(TaxData_T1MNew::fSIN, sin);
        f.Calculate01();
        add(t1, T1::L219, f.getResult());
    });

    auto* t1229 = form<CTaxData_T1229>();
    if (t1229)
        t1229->Calculate01();
    t1.setFloat(T1::L224, t1229 ? t1229->getFloat(CTaxData_T1229::fForT1) : 0.0);
    if (t1229)
        add(t1, T1::L224, t1229->getFloat(CTaxData_T1229::fCDEClaim));
    if (auto* t2038 = form<TaxData_T2038New>()) {
        t2038->setFloat(TaxData_T2038New::fT1229A,
                        t1229 ? t1229->getFloat(CTaxData_T1229::fT2038A) : 0.0);
        t2038->setFloat(TaxData_T2038New::fT1229B,
                        t1229 ? t1229->getFloat(CTaxData_T1229::fT2038B) : 0.0);
    }

    // Registered pension plan contributions from the slips.
    t1.setFloat(T1::L207, r.t4Box20 + r.t4aFurther1);

    // Replaced each time by the sum of all T777, T777 COVID and TL2 results.
    double employmentExpenses = 0.0;
    calcutil::forEach<TaxData_T777New>(p, [&](TaxData_T777New& f) {
        f.setFloat(TaxData_T777New::fSlipTotal, r.t4Box42);
        f.Calculate01();
        employmentExpenses += f.getResult();
    });
    calcutil::forEach<TaxData_T777Covid19>(p, [&](TaxData_T777Covid19& f) {
        f.setFloat(TaxData_T777Covid19::fSlipTotal, r.t4Box14);
        f.Calculate01();
        employmentExpenses += f.getResult();
    });
    calcutil::forEach<TaxData_TL2_New>(p, [&](TaxData_TL2_New& f) {
        f.setText(TaxData_TL2_New::fFirstName, first);
        f.setText(TaxData_TL2_New::fLastName, last);
        f.setText(TaxData_TL2_New::fSIN, sin);
        f.Calculate01();
        employmentExpenses += f.getResult();
    });
    t1.setFloat(T1::L229, employmentExpenses);

    auto* rc359 = form<TaxData_RC359>();
    if (rc359) {
        rc359->setInt(TaxData_RC359::fProvince, province());
        rc359->Calculate01();
        add(t1, T1::L418, rc359->getFloat(TaxData_RC359::fResultA));
    }
    t1.setFloat(T1::fProvincialSpecialTax, rc359 ? rc359->getFloat(TaxData_RC359::fResultB) : 0.0);

    auto* t1223 = form<CTaxData_T1223>();
    if (t1223) {
        t1223->setText(CTaxData_T1223::fFirstName, first);
        t1223->setText(CTaxData_T1223::fLastName, last);
        t1223->setText(CTaxData_T1223::fTaxYear, "2022");
        t1223->setText(CTaxData_T1223::fSIN, sin);
        t1223->setText(CTaxData_T1223::fAddress, t1.GetFullAddressWithoutPostcode());
        t1223->Calculate01();
    }
    t1.setFloat(T1::L231, t1223 ? t1223->getFloat(CTaxData_T1223::L231) : 0.0);

    double cppSelfEmployment = 0.0, qppSelfEmployment = 0.0;
    t1.getSelfEmploymentIncomeForCPP(cppSelfEmployment, qppSelfEmployment);

    auto* sch13 = form<TaxData_Sch13>();
    auto* t2204 = form<TaxData_T2204_New>();
    if (sch13) {
        // Net income from all six self-employment and partnership lines.
        sch13->setFloat(
            TaxData_Sch13::fSelfEmployment,
            formhelp::sum(t1, {T1::L135, T1::L137, T1::L139, T1::L141, T1::L143, T1::L122}));
        sch13->setFloat(TaxData_Sch13::fT1Sum, t1.getFloat(T1::L101) + t1.getFloat(T1::L104));
        sch13->calculate();
        t1.setFloat(T1::L317, sch13->getFloat(TaxData_Sch13::fResultA));
        t1.setFloat(T1::L42120, sch13->getFloat(TaxData_Sch13::fResultB));
    } else {
        t1.setFloat(T1::L317, 0.0);
        t1.setFloat(T1::L42120, 0.0);
    }
    if (t2204) {
        // With the indicator set, the form keeps its own self-employment amount.
        if (!t2204->getBool(TaxData_T2204_New::fIndicator))
            t2204->setFloat(TaxData_T2204_New::fSelfEmployment,
                            sch13 ? p.CalculatedSelfEmpIncomeForF5532() : 0.0);
        t2204->setFloat(TaxData_T2204_New::fSch13,
                        sch13 ? sch13->getFloat(TaxData_Sch13::fForT2204) : 0.0);
    }

    auto* sch8 = form<TaxData_Sch8_14>();
    auto* rc381 = form<TaxData_RC381>();
    auto* cpt20 = form<TaxData_CPT20_New>();
    if (cpt20) {
        cpt20->setText(TaxData_CPT20_New::fFirstName, first);
        cpt20->setText(TaxData_CPT20_New::fLastName, last);
        cpt20->setText(TaxData_CPT20_New::fAddress, t1.GetFullAddressWithoutPostcode());
        cpt20->setText(TaxData_CPT20_New::fSIN, sin);
        cpt20->setText(TaxData_CPT20_New::fT1Text, t1.getText(T1::fOccupation));
        // Schedule 8 is preferred when present. The -100 value goes to the CPT20 when neither plan
        // form exists.
        CppContributionForm* plan = sch8 ? static_cast<CppContributionForm*>(sch8) : rc381;
        cpt20->setInt(TaxData_CPT20_New::fPlan,
                      plan ? plan->getInt(CppContributionForm::fElectionState) : -100);
        cpt20->setFloat(TaxData_CPT20_New::fPlanAmount,
                        plan ? plan->getFloat(CppContributionForm::fTotal) : 0.0);
        cpt20->calculate();
    }

    // Months of a CPP disability pension (T4A(P) box 21) are left out.
    const int cppMonths = p.GetCPPMonths(0, int(std::lround(r.t4apMaxBox21)));
    const int qppMonths = p.GetQPPMonths(0, int(std::lround(r.t4apMaxBox21Code0)));
    t1.setInt(T1::fCPPMonths, cppMonths);

    // A self-employed person, or one who elected on the CPT20, may get a plan kind here unless the
    // slips already gave kind 2. For example, a Quebec resident with no slips, self-employment and
    // 12 QPP months changes from 0 to 2 and gets an RC381.
    int kind = t1.getInt(T1::fPensionPlanKind);
    if ((t1.HasSelfEmploymentIncome() || (cpt20 && cpt20->hadElectedIncomeToPayCPP())) &&
        kind != 2) {
        // Without months for the matching plan and province, the kind stays as the slips set it.
        if (cppMonths > 0 && province() != int(PROVINCE_QUEBEC))
            kind = 1;
        else if (qppMonths > 0 && province() == int(PROVINCE_QUEBEC))
            kind = 2;
        t1.setInt(T1::fPensionPlanKind, kind);
        // Self-employment needs the pension-plan form as much as the slips do. A form made
        // here takes what step 1 gives the forms the slips make, so this pass works it out.
        if (p._autoCreateSch8RC381(kind) == 1) {
            ++created;
            // Both pointers are looked up again, because the ones fetched above were taken before
            // the new form existed.
            sch8 = form<TaxData_Sch8_14>();
            rc381 = form<TaxData_RC381>();
            CppContributionForm* made = kind == 1 ? static_cast<CppContributionForm*>(sch8)
                                                  : static_cast<CppContributionForm*>(rc381);
            if (made)
                feedPlanFormFromSlips(*made, r);
        }
    }

    // Both plan forms get the same months, self-employment and CPT20 figures. The mock call may
    // then adjust the months held on each form.
    for (CppContributionForm* f :
         {static_cast<CppContributionForm*>(rc381), static_cast<CppContributionForm*>(sch8)}) {
        if (!f)
            continue;
        f->setInt(CppContributionForm::fCPPMonths, cppMonths);
        f->setInt(CppContributionForm::fQPPMonths, qppMonths);
        f->setFloat(CppContributionForm::fSEAmountA, cppSelfEmployment);
        f->setFloat(CppContributionForm::fSEAmountB, qppSelfEmployment);
        f->setFloat(CppContributionForm::fCPT20A,
                    cpt20 ? cpt20->getFloat(TaxData_CPT20_New::fElectedAmount) : 0.0);
        f->setFloat(CppContributionForm::fCPT20B,
                    cpt20 ? cpt20->getFloat(TaxData_CPT20_New::fPlanAmount) : 0.0);
        f->setInt(CppContributionForm::fAge, t1.GetAge());
        f->setBool(CppContributionForm::fDeceased, t1.IsDeceased());
        f->setBool(CppContributionForm::fCPT30Needed, t1.isCPT30AnswerNeeded());
        const int election = f->getInt(CppContributionForm::fElectionState);
        f->setInt(CppContributionForm::f372Allowed, t1.isField372Allowed(election));
        f->setInt(CppContributionForm::f374Allowed, t1.isField374Allowed(election));
        f->mockCPPQPPMonthIfNeeded();
    }
    // The months kept on the T1 are replaced by those on the plan form of the current kind, after
    // the mock adjustment.
    if (kind == 2 && rc381)
        t1.setInt(T1::fCPPMonths, rc381->getInt(CppContributionForm::fQPPMonths));
    else if (kind == 1 && sch8)
        t1.setInt(T1::fCPPMonths, sch8->getInt(CppContributionForm::fCPPMonths));
    if (sch8) {
        const bool partYear = t1.IsBankrupt() || t1.IsPostBankrupt();
        sch8->setBool(CppContributionForm::fT1Flag, partYear);
        if (partYear) {
            // The months left in the year. For example, 4 contribution months leave 8.
            sch8->setInt(CppContributionForm::fMonthsLeft, 12 - t1.getInt(T1::fCPPMonths));
            sch8->setFloat(CppContributionForm::fTotal, r.t4Box16);
            sch8->setFloat(CppContributionForm::fBill51K, t1.getBill51AmountK());
        }
    }

    // Cleared first, so these lines stay zero when neither plan form applies.
    for (int id : {T1::L308, T1::L310, T1::L222, T1::L22215, T1::L421, T1::L448})
        t1.setFloat(id, 0.0);
    // Only one plan form is calculated. If both exist, the RC381 is the one calculated.
    if (rc381) {
        rc381->setFloat(CppContributionForm::fF5548, p.getF5548(taxcalc2022::kYmpe));
        rc381->setFloat(CppContributionForm::fF50339, p.getF50339(0.0));
        rc381->Calculate01();
    } else if (sch8) {
        sch8->setFloat(CppContributionForm::fF50339, p.getF50339(0.0));
        sch8->Calculate01();
    }

    if (t2204) {
        t2204->calculate();
        const double premiums =
            t2204->getFloat(TaxData_T2204_New::fEITotal) - t2204->getFloat(TaxData_T2204_New::L450);
        t1.setFloat(T1::L312, premiums);
        t1.setFloat(T1::L450, atLeastZero(t2204->getFloat(TaxData_T2204_New::fEITotal) - premiums));
    } else {
        t1.setFloat(T1::L312, 0.0);
        t1.setFloat(T1::L450, 0.0);
    }

    // The kind picks which form's amounts reach the T1. With kind 0 the six lines stay zero.
    CppContributionForm* plan = kind == 1   ? static_cast<CppContributionForm*>(sch8)
                                : kind == 2 ? static_cast<CppContributionForm*>(rc381)
                                            : nullptr;
    if (plan) {
        double a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
        plan->getCPPRelatedAmounts(a, b, c, d, e, f);
        t1.setFloat(T1::L308, a);
        t1.setFloat(T1::L310, b);
        t1.setFloat(T1::L22215, c);
        t1.setFloat(T1::L222, d);
        t1.setFloat(T1::L421, e);
        t1.setFloat(T1::L448, f);
    }
    // A bankrupt's return carries no self-employment contributions and no overpayment refund,
    // whatever the plan form works out.
    if (t1.IsBankrupt()) {
        t1.setFloat(T1::L421, 0.0);
        t1.setFloat(T1::L448, 0.0);
    }
    t1.setInt(T1::fCPPEmploymentOnly,
              present(t1.getFloat(T1::L421)) || province() == int(PROVINCE_QUEBEC) ? 0 : 1);

    if (auto* t1229 = form<CTaxData_T1229>()) {
        add(t1, T1::L224, t1229->getFloat(CTaxData_T1229::fCOGPEClaim));
        add(t1, T1::L224, t1229->getFloat(CTaxData_T1229::fFEDEClaim));
    }
    p.CalculateT2209Adjust15Percent();

    if (auto* t1206 = form<TaxData_T1206New>()) {
        t1206->setFloat(TaxData_T1206New::fIn1, t1.getFloat(T1::L120));
        t1206->setFloat(TaxData_T1206New::fIn2, t1.getFloat(T1::L121));
        t1206->setFloat(TaxData_T1206New::fIn3, t1.getFloat(T1::L122));
        t1206->CalculateTOSI();
        t1.setFloat(T1::fSplitIncomeDeduction, t1206->getFloat(TaxData_T1206New::fOut3));
        t1.setInt(T1::fT1206Flag, t1206->getInt(TaxData_T1206New::fFlag));
    } else {
        t1.setFloat(T1::fSplitIncomeDeduction, 0.0);
        t1.setInt(T1::fT1206Flag, 0);
    }

    // The spouse's working income, from the figures of the spouse exchange.
    t1.setFloat(T1::fSpouseWorkingIncome,
                t1.getFloat(T1::fSpouseEmployment) + t1.getFloat(T1::fSpouseSelfEmployment));
    // div's third argument is what it returns when the base is zero.
    t1.setFloat(
        T1::fSpouseSelfEmploymentGrossed,
        div(t1.getFloat(T1::fSpouseSelfEmployment) * taxcalc2022::kSpouseSelfEmploymentGrossUp,
            taxcalc2022::kSpouseSelfEmploymentGrossUpBase, 0.0));

    // Deductions that forms work out: refunds of unused RRSP contributions (23200) and
    // contributions to foreign plans (20700, with their pension adjustment on 20600).
    auto* t746 = form<TaxData_T746New>();
    if (t746)
        t746->Calculate01();
    t1.setFloat(T1::fDeductionsFromForms, t746 ? t746->getFloat(TaxData_T746New::fResult) : 0.0);
    if (auto* rc267 = form<TaxData_RC267New>()) {
        rc267->calculate();
        add(t1, T1::L207, rc267->getFloat(TaxData_RC267New::fDeduction));
        add(t1, T1::L206, rc267->getFloat(TaxData_RC267New::fOther));
    }
    if (auto* rc268 = form<TaxData_RC268New>()) {
        // The RC268 takes Schedule 7's limit, or zero without Schedule 7.
        rc268->setFloat(TaxData_RC268New::fInput,
                        sch7 ? sch7->getFloat(TaxData_Sch7::fLimit) : 0.0);
        rc268->calculate();
        add(t1, T1::L207, rc268->getFloat(TaxData_RC268New::fDeduction));
        add(t1, T1::L206, rc268->getFloat(TaxData_RC268New::fOther));
    }
    if (auto* rc269 = form<TaxData_RC269>()) {
        rc269->setFloat(TaxData_RC269::fTotal, r.t4aBox135);
        rc269->setFloat(TaxData_RC269::fT1A, t1.getFloat(T1::L207));
        rc269->setFloat(TaxData_RC269::fT1B, t1.getFloat(T1::L208));
        rc269->Calculate01();
        add(t1, T1::L207, rc269->getFloat(TaxData_RC269::fOut1));
        add(t1, T1::L206, rc269->getFloat(TaxData_RC269::fOut2));
    }
    // Line 23200: the preparer's own entry, as the T1B completes it, with the deductions the
    // forms work out (split income, refunds of unused RRSP contributions).
    const double entered = t1.getFloat(T1::fOtherDeductionsEntered);
    auto* t1b = form<TaxData_T1B>();
    if (t1b) {
        t1b->setFloat(TaxData_T1B::fT1Amount, entered);
        t1b->Calculate01();
    }
    // The T1B result replaces the entered amount only when a T1B exists. spousalPlanWithdrawals
    // adds to this line afterwards.
    t1.setFloat(T1::L232, (t1b ? t1b->getFloat(TaxData_T1B::fResult) : entered) +
                              t1.getFloat(T1::fSplitIncomeDeduction) +
                              t1.getFloat(T1::fDeductionsFromForms));

    t1.CalculateNetIncomeBeforeCCT();

    auto* t778 = form<TaxData_T778New>();
    if (t778) {
        t778->setFloat(TaxData_T778New::fT1Input,
                       formhelp::sum(t1, {T1::L150, T1::L233, T1::L234}));
        t778->setFloat(TaxData_T778New::fEarnedIncome, p.CalculatedEarnedIncomeForT778());
        t778->Calculate01();
    }
    t1.setFloat(T1::L214, t778 ? t778->getFloat(TaxData_T778New::L21400) : 0.0);

    spousalPlanWithdrawals();
    t1.CalculateNetIncomeAfterCCT(1);

    auto* sch3 = form<CTaxData_Schedule_3>();
    auto* t936 = form<TaxData_T936New>();
    if (t936) {
        const double capitalGains = sch3 ? sch3->getFloat(CTaxData_Schedule_3::L19900) : 0.0;
        t936->setFloat(TaxData_T936New::fInput, atLeastZero(capitalGains));
        t936->setFloat(TaxData_T936New::fInput + 1, atLeastZero(-capitalGains));
        t936->setFloat(TaxData_T936New::fInput + 2, atLeastZero(t1.getFloat(T1::L121)));
        t936->setFloat(TaxData_T936New::fInput + 3, atLeastZero(-t1.getFloat(T1::L126)) / 2.0);
        t936->Calculate01();
    }
    if (auto* t657 = form<TaxData_T657New>()) {
        t657->setFloat(TaxData_T657New::fSch3,
                       sch3 ? sch3->getFloat(CTaxData_Schedule_3::L12700) : 0.0);
        auto* t2017 = form<TaxData_T2017New>();
        t657->setFloat(TaxData_T657New::fT2017,
                       t2017 ? t2017->getFloat(TaxData_T2017New::fResult) : 0.0);
        t657->setFloat(TaxData_T657New::fT936,
                       t936 ? t936->getFloat(TaxData_T936New::fResult) : 0.0);
        t657->setFloat(TaxData_T657New::fT1A, t1.getFloat(T1::L253));
        t657->setFloat(TaxData_T657New::fT1B, t1.getFloat(T1::L127));
        t657->Calculate01();
        t1.setFloat(T1::L254, t657->getFloat(TaxData_T657New::L254));
    } else {
        t1.setFloat(T1::L254, 0.0);
    }
    if (auto* t2222 = form<CTaxData_T2222>()) {
        t2222->setFloat(CTaxData_T2222::fIncome, t1.getFloat(T1::L236));
        t2222->Calculate01();
        t1.setFloat(T1::L255, t2222->getFloat(CTaxData_T2222::L255));
    } else {
        t1.setFloat(T1::L255, 0.0);
    }

    // The minimum tax carryover recovered this year (worked out by the T691 in step 4).
    auto* t691 = form<TaxData_T691New>();
    // The carryover comes from the T691 as the previous step 4 left it, so the first calculation
    // of a session uses what the form already held.
    t1.setFloat(T1::L40427, t691 ? t691->getFloat(TaxData_T691New::fCarryOver) : 0.0);

    t1.CalculateTaxableIncome(1);
    return created;
}

void PersonSteps::step3() {
    // The smaller of the two day counts. For example, an immigrant with 200 days in Canada and no
    // bankruptcy (365) gives 200.
    const int smaller = std::min(s.daysInCanada, s.bankruptDays);
    t1.setInt(T1::fDaysInYear, s.daysInYear);
    t1.setInt(T1::fBankruptDays, s.bankruptDays);
    t1.setInt(T1::fDaysInCanada, s.daysInCanada);
    t1.setInt(T1::fDaysInCanada2, s.daysInCanada);
    t1.setInt(T1::fSmallerDays, smaller);

    if (TaxData_Sch5* sch5 = s.sch5) {
        sch5->setInt(TaxData_Sch5::fSmallerDays, smaller);
        sch5->setInt(TaxData_Sch5::fDaysInCanada, s.daysInCanada);
        sch5->setInt(TaxData_Sch5::fBankruptDays, s.bankruptDays);
        sch5->setInt(TaxData_Sch5::fDaysInYear, s.daysInYear);
        sch5->setFloat(TaxData_Sch5::fNetIncome, t1.getFloat(T1::L236));
        sch5->setFloat(TaxData_Sch5::fT1AmountB, t1.getFloat(T1::L260));
        sch5->setFloat(TaxData_Sch5::fT1AmountC, t1.getFloat(T1::L234));
        sch5->setBool(TaxData_Sch5::fMaritalChange, t1.HasMaritalChange());
        sch5->setBool(TaxData_Sch5::fHasSpouse, t1.HasSpouse());
        sch5->setBool(TaxData_Sch5::fCanClaimSpouse, t1.CanClaimSpouse());
        // The spouse's net income for the spouse amount, as the spouse exchange left it.
        sch5->setFloat(TaxData_Sch5::fSpouseNetIncome, t1.getSpouseNetIncForSpouseCredit(true));
        sch5->Calculate01();
    }
    // The same id numbers are read from Schedule 5 as are written to the T1. These lines are zero
    // without Schedule 5.
    for (int id : {T1::L303, T1::L305, T1::L30425})
        t1.setFloat(id, s.sch5 ? s.sch5->getFloat(id) : 0.0);
    t1.setInt(T1::fEligibleDependantEntry,
              s.sch5 ? s.sch5->getInt(TaxData_Sch5::fDependantEntry) : 0);
    t1.setFloat(T1::fEligibleDependantNetIncome,
                s.sch5 ? s.sch5->getFloat(TaxData_Sch5::fDependantNetIncome) : 0.0);

    auto* sch11 = form<TaxData_Sch11>();
    if (sch11) {
        // The tax on the taxable income, turned back into income at the lowest rate, once the
        // income of the previous calculation was above the first bracket.
        const double a = t1.getFloat(T1::L404);
        sch11->setFloat(TaxData_Sch11::fT1AmountA, a);
        double income = sch11->getFloat(TaxData_Sch11::fIncomeValue);
        if (income - taxcalc2022::kSchedule11SwitchIncome >= 0.009)
            income = a / taxcalc2022::kSchedule11SwitchRate;
        else
            income = t1.getFloat(T1::L260);
        // The split-income amount for Schedule 11 is added on either route.
        if (auto* t1206 = form<TaxData_T1206New>())
            income += t1206->getFloat(TaxData_T1206New::fForSch11);
        sch11->setFloat(TaxData_Sch11::fIncomeValue, income);
        sch11->setFloat(
            TaxData_Sch11::fCreditsSum,
            formhelp::sum(t1, {T1::L300,   T1::L301, T1::L303, T1::L305, T1::L30425, T1::L30450,
                               T1::L367,   T1::L308, T1::L310, T1::L312, T1::L317,   T1::L362,
                               T1::L31240, T1::L363, T1::L369, T1::L398, T1::L313,   T1::L31350,
                               T1::L314,   T1::L316, T1::L318, T1::L319}));
        sch11->Calculate01();
    }
    t1.setFloat(T1::L323, sch11 ? sch11->getFloat(TaxData_Sch11::L32300) : 0.0);

    auto* sch12 = form<TaxData_Sch12_2016>();
    if (sch12)
        sch12->Calculate01();
    t1.setFloat(T1::L398, sch12 ? sch12->getFloat(TaxData_Sch12_2016::fResult) : 0.0);

    if (auto* sch2 = form<TaxData_Sch2>()) {
        // The stair calculation reads and rewrites the other amount through its reference
        // argument. The result is stored back on the form.
        double other = sch2->getFloat(TaxData_Sch2::fStairOther);
        sch2->setFloat(
            TaxData_Sch2::fStairAmount,
            T1::m_taxStairs.CalcAlgoForSpouseF260S2(t1.getFloat(T1::fSpouseTaxableIncome), other));
        sch2->setFloat(TaxData_Sch2::fStairOther, other);
        sch2->setBool(TaxData_Sch2::fSpouse65, t1.IsSpouseAgeNotUnder65());
        sch2->setBool(TaxData_Sch2::fSpouse18, t1.IsSpouseAgeNotUnder18());
        sch2->setBool(TaxData_Sch2::fCanClaim, t1.canClaimSch2());
    }
}

// Federal tax, minimum tax and the federal credits, ending with the provincial tax before the
// spouse exchange.
void PersonSteps::step4() {
    auto* sch2 = form<TaxData_Sch2>();
    if (sch2) {
        // The spouse's age amount: a spouse of 65 or older whose amounts may be claimed.
        const bool claim = t1.canClaimSch2() && sch2->getBool(TaxData_Sch2::fSpouse65);
        sch2->setBool(TaxData_Sch2::fCanClaim, t1.canClaimSch2());
        sch2->setInt(TaxData_Sch2::fDaysInYear, s.daysInYear);
        sch2->setInt(TaxData_Sch2::fDaysInCanada, s.daysInCanada);
        // Both day arguments are the days in the year, so this age amount is not prorated by days
        // in Canada.
        sch2->setFloat(
            TaxData_Sch2::fAgeAmount,
            T1::CalculateAgeAmount(claim, t1.getSpouseNetIncForSpouseCredit(false), s.daysInYear,
                                   s.daysInYear, taxcalc2022::kAgeAmountMax,
                                   taxcalc2022::kAgeAmountThreshold, taxcalc2022::kAgeAmountRate));
        // The immigrant-member value is cleared unless the spouse is an immigrant and the return
        // is not coupled.
        if (!(t1.IsSpouseImmigrant() && !sch2->isCoupledReturn()))
            sch2->setInt(TaxData_Sch2::fImmigrantMember, 0);
        sch2->Calculate01();
    }
    // The Schedule 2 total is prorated by bankruptcy days. For example, 182 of 365 days on a total
    // of 10,000 gives about 4,986.30.
    t1.setFloat(T1::L326, sch2 ? div(double(s.bankruptDays), double(s.daysInYear), 0.0) *
                                     sch2->getFloat(TaxData_Sch2::fTotal)
                               : 0.0);

    auto* sch9 = form<TaxData_Sch9>();
    if (sch9) {
        sch9->setFloat(TaxData_Sch9::fNetIncome, t1.getFloat(T1::L236));
        sch9->setBool(TaxData_Sch9::fDeceased, t1.IsDeceased());
        sch9->setFloat(TaxData_Sch9::fT1Amount, t1.getFloat(T1::L127));
        sch9->setFloat(TaxData_Sch9::fTaxableIncome, t1.getFloat(T1::L260));
        sch9->Calculate01();
    }
    t1.setFloat(T1::L349, sch9 ? sch9->getFloat(TaxData_Sch9::L349) : 0.0);

    t1.setInt(T1::fDeceasedFlag, t1.IsDeceased() ? 1 : 0);
    t1.setInt(T1::fUnder18Flag, t1.IsAgeUnder18() ? 1 : 0);
    t1.setInt(T1::fSpouseRelatedFlag, p.isSpouseRelated() ? 1 : 0);

    t1.CalculateLine314ByWorkSheet();
    p._calculateT1032_step2();
    // Tax deducted: the slips' and what the pension split moves with the pension.
    t1.setFloat(T1::L437,
                t1.getFloat(T1::fSlipTaxDeducted) + t1.getFloat(T1::fTaxDeductedTransfer));
    t1.CalculateField350AndField410_414();
    t1.CalculateFedTax1stStep();

    auto* t1206 = form<TaxData_T1206New>();
    t1.setFloat(T1::L40424, t1206 ? t1206->getFloat(TaxData_T1206New::fForT1) : 0.0);
    t1.CalculateField404();
    // Half of the T1212's amount added to income is deducted at line 24900, beside the
    // preparer's own entry; the next pass's taxable income takes it.
    auto* t1212 = form<TaxData_T1212New>();
    // Half of a positive T1212 amount, rounded to cents. For example, 3,000 gives 1,500.
    t1.setFloat(T1::fT1212OptionsDeduction,
                t1212 ? taxcalc2022::roundCents(
                            0.5 * atLeastZero(t1212->getFloat(TaxData_T1212New::fAddToT1)))
                      : 0.0);
    t1.setFloat(T1::L249,
                t1.getFloat(T1::fSecurityOptionsEntered) + t1.getFloat(T1::fT1212OptionsDeduction));

    auto* sch3 = form<CTaxData_Schedule_3>();
    auto* t1170 = form<CTaxData_T1170>();
    auto* t691 = form<TaxData_T691New>();
    if (t691) {
        const int inputs[] = {T1::L150, T1::L236, T1::L260, T1::L127, T1::L120,
                              T1::L180, T1::L221, T1::L224, T1::L232, T1::L350};
        for (int i = 0; i < 10; ++i)
            t691->setFloat(TaxData_T691New::fT1Input + i, t1.getFloat(inputs[i]));
        // The credits minimum tax allows: the pension and transferred amounts do not reduce it.
        t691->setFloat(TaxData_T691New::fT1Input + 9,
                       taxcalc2022::basicMinimumTaxCredit(
                           t1.getFloat(T1::L350), t1.getFloat(T1::L314), t1.getFloat(T1::L318),
                           t1.getFloat(T1::L324), t1.getFloat(T1::L326)));
        t691->setFloat(TaxData_T691New::fSch3A,
                       sch3 ? sch3->getFloat(CTaxData_Schedule_3::L19900) : 0.0);
        t691->setFloat(TaxData_T691New::fSch3B,
                       sch3 ? sch3->getFloat(CTaxData_Schedule_3::L12700) : 0.0);
        t691->setFloat(TaxData_T691New::fT1170A,
                       t1170 ? t1170->getFloat(CTaxData_T1170::fAmountA) : 0.0);
        t691->setFloat(TaxData_T691New::fT1170B,
                       t1170 ? t1170->getFloat(CTaxData_T1170::fAmountB) : 0.0);
        t691->setFloat(TaxData_T691New::fT1206A,
                       t1206 ? t1206->getFloat(TaxData_T1206New::fOut1) : 0.0);
        t691->setFloat(TaxData_T691New::fT1206B,
                       t1206 ? t1206->getFloat(TaxData_T1206New::fOut2) : 0.0);
        // Regular tax for the T691, floored at zero.
        t691->setFloat(TaxData_T691New::fRegularTax,
                       atLeastZero(t1.getFloat(T1::L404) + t1.getFloat(T1::L40424) -
                                   t1.getFloat(T1::L350) - t1.getFloat(T1::L40425)));
        t691->CalculateToLine65andMinitaxCarryOverAndLine102();
    }

    t1.CalculateField429AndNonResiSurTax();
    // In Quebec the abatement is worked on the minimum tax when that is the tax paid.
    if (t691 && province() == int(PROVINCE_QUEBEC) &&
        present(t691->getFloat(TaxData_T691New::fForQuebec)))
        t1.setFloat(T1::fAbatementBase, t691->getFloat(TaxData_T691New::fForQuebec));
    t1.CalculateLine440ByWorkSheet();
    p.CalculateT2209FedPart();
    if (prov())
        prov()->CalcLoggingCredit(&t1);
    t1.CalculateField406();

    auto* t2038 = form<TaxData_T2038New>();
    if (t2038) {
        t2038->CalculateToLineC();
        add(t1, T1::L412, t2038->getFloat(TaxData_T2038New::fLineC));
        t2038->setFloat(TaxData_T2038New::fT1Amount, t1.getFloat(T1::L412));
        t2038->setFloat(TaxData_T2038New::fT1AmountB, t1.getFloat(T1::L406));
        t2038->CalculateToLineD();
    }
    bool minimumTax = false;
    if (t691) {
        for (int i = 0; i < 4; ++i)
            t691->setFloat(TaxData_T691New::fT2038 + i,
                           i == 0  ? t1.getFloat(T1::L406)
                           : t2038 ? t2038->getFloat(i == 1   ? TaxData_T2038New::fLineC
                                                     : i == 2 ? TaxData_T2038New::fLineD
                                                              : TaxData_T2038New::fThird)
                                   : 0.0);
        t691->CalculateToLine95();
        minimumTax = present(t691->getFloat(TaxData_T691New::fLine95));
    }
    if (t2038) {
        t2038->setFloat(TaxData_T2038New::fT691Amount,
                        t691 ? t691->getFloat(TaxData_T691New::fLine95) : 0.0);
        t2038->CalculateToEnd(minimumTax);
        t1.setFloat(T1::L412, t2038->getFloat(minimumTax ? TaxData_T2038New::fResultMinTax
                                                         : TaxData_T2038New::fResult));
        t1.setFloat(T1::L454, t2038->getFloat(TaxData_T2038New::fThird));
    } else {
        t1.setFloat(T1::L412, 0.0);
        t1.setFloat(T1::L454, 0.0);
    }
    t1.CalculateField417(t691 && minimumTax);

    if (t1206) {
        t1206->setFloat(TaxData_T1206New::fFed1, t1.getFloat(T1::L40425));
        t1206->setFloat(TaxData_T1206New::fFed2, t1.getFloat(T1::L405));
        t1206->setFloat(TaxData_T1206New::fFed3, t1.getFloat(T1::L316));
        t1206->setFloat(TaxData_T1206New::fFed4, t1.getFloat(T1::L416));
        t1206->CalculateFederal();
        // The flag becomes 1 whenever a T1206 exists, replacing the form's own flag that step 2
        // copied.
        t1.setInt(T1::fT1206Flag, 1);
    } else {
        t1.setInt(T1::fT1206Flag, 0);
    }

    if (t691) {
        // Replaces the T1206 figure set earlier with the T1206's federal tax just worked out.
        t691->setFloat(TaxData_T691New::fT1206A,
                       t1206 ? t1206->getFloat(TaxData_T1206New::fFederalTax) : 0.0);
        t691->CalculateToEnd();
        // Minimum tax above the federal tax replaces it.
        if (nonZero(t691->getFloat(TaxData_T691New::fLine102)) &&
            nonZero(t691->getFloat(TaxData_T691New::fLine95)) &&
            nonZero(t691->getFloat(TaxData_T691New::fResult)))
            t1.setFloat(T1::L417, t691->getFloat(TaxData_T691New::fResult));
    }

    if (auto* t1172 = form<TaxData_T1172New>()) {
        t1172->setInt(TaxData_T1172New::fProvince, province());
        t1172->setText(TaxData_T1172New::fFirstName, t1.getText(T1::fFirstName));
        t1172->setText(TaxData_T1172New::fLastName, t1.getText(T1::fLastName));
        t1172->setText(TaxData_T1172New::fAddress, t1.GetFullAddressWithoutPostcode());
        t1172->setText(TaxData_T1172New::fSIN, t1.getText(T1::fSIN));
        t1172->Calculate01();
        add(t1, T1::L418, t1172->selectedAmount());
    }

    t1.CalculateFedTax();
    t1.setFloat(T1::fNetFederalTax, t1.getFloat(T1::L420));

    std::list<TaxData_T2209_2036*> t2209;
    p.PrepareT2209List(t2209);
    if (prov())
        prov()->CalcProvTax_BeforeExchData(&t1, sch2, sch3, form<TaxData_Sch4>(), s.sch5, sch9,
                                           form<TaxData_Sch11>(), t1206, t2209, t691,
                                           form<CTaxData_T1219>());

    const double selfEmployment = p.CalculatedSelfEmpIncomeForF5532();
    const double workingForSch6 = p.CalcF5532ForSch6OrRefMedSupp(selfEmployment);
    t1.setFloat(T1::fSelfEmploymentF5532, selfEmployment);
    t1.setFloat(T1::fSelfEmploymentForSch6, workingForSch6);

    auto* sch6 = form<TaxData_Sch6>();
    if (sch6) {
        sch6->setBool(TaxData_Sch6::fIndicator1, t1.getBool(T1::fDisabled));
        sch6->setBool(TaxData_Sch6::fIndicator2, t1.HasSpouse());
        sch6->setBool(TaxData_Sch6::fIndicator3, t1.IsAgeUnder18());
        sch6->setFloat(TaxData_Sch6::fWorkingIncome, t1.getFloat(T1::L101) + t1.getFloat(T1::L104));
        // The smaller of the form's own amount and net income.
        sch6->setFloat(TaxData_Sch6::fSmaller,
                       std::min(sch6->getFloat(TaxData_Sch6::fOwnAmount), t1.getFloat(T1::L236)));
        sch6->setFloat(TaxData_Sch6::fSelfEmployment, workingForSch6);
        // Adjusted net income: net income without the UCCB and RDSP income it holds.
        sch6->setFloat(TaxData_Sch6::fAdjustedNetIncome,
                       atLeastZero(t1.getFloat(T1::L236) - t1.getFloat(T1::L117) +
                                   t1.getFloat(T1::L213) - t1.getFloat(T1::L125)));
        sch6->setFloat(
            TaxData_Sch6::fSpouseAdjustedNetIncome,
            atLeastZero(t1.getFloat(T1::fSpouseNetIncome) - t1.getFloat(T1::fSpouseUCCB) +
                        t1.getFloat(T1::fSpouseUCCBRepayment) - t1.getFloat(T1::fSpouseRDSP)));
    }

    if (auto* t90 = form<TaxData_T90>()) {
        // The indicator is set whenever a T90 exists, whether or not step 1 found exempt income.
        t1.setInt(T1::fT90Indicator, 1);
        t90->Calculate01();
        // Set, not added: the calculation runs after every edit.
        if (sch6) {
            sch6->setFloat(TaxData_Sch6::fT90Amount1, t90->getFloat(TaxData_T90::fAmountA));
            sch6->setFloat(TaxData_Sch6::fT90Amount2, t90->getFloat(TaxData_T90::fAmountB));
        }
    }
}

void PersonSteps::step5(bool isSpouse) {
    // The T2209 figures move from the federal side to the provincial side before the list is built
    // for the managers.
    p.CalculateT2209FromFedToProv();
    std::list<TaxData_T2209_2036*> t2209;
    p.PrepareT2209List(t2209);

    auto* sch2 = form<TaxData_Sch2>();
    auto* sch3 = form<CTaxData_Schedule_3>();
    auto* sch9 = form<TaxData_Sch9>();
    if (prov()) {
        prov()->CalcProvTax_AfterExchData(&t1, form<TaxData_T2203>(), sch2, sch3, sch9,
                                          form<TaxData_T1206New>(), t2209, form<TaxData_T691New>(),
                                          form<CTaxData_T1219>(), form<TaxData_T2017New>());
        // The managers have set line 42800 afresh; the provincial part of federal forms joins it.
        add(t1, T1::L428, t1.getFloat(T1::fProvincialSpecialTax));
    }

    if (auto* t225 = form<TaxData_T225>()) {
        t225->setInt(TaxData_T225::fAge, t1.GetAge());
        // The provincial managers get a hook before and after each of these two forms is
        // calculated.
        if (prov())
            prov()->beforeCalcFormData(FormType::T225, t225);
        t225->Calculate01();
        if (prov())
            prov()->afterCalcFormData(FormType::T225, t225);
    }
    if (auto* t224 = form<TaxData_T224>()) {
        t224->setInt(TaxData_T224::fAge, t1.GetAge());
        if (prov())
            prov()->beforeCalcFormData(FormType::T224, t224);
        t224->Calculate01();
        if (prov())
            prov()->afterCalcFormData(FormType::T224, t224);
    }

    // The Yukon First Nations tax and its abatement belong to Yukon residents only; an entry
    // left from another province must not change the balance.
    if (province() != kProvinceYukon) {
        t1.setFloat(T1::L432, 0.0);
        t1.setFloat(T1::L441, 0.0);
    }

    if (prov())
        prov()->CalcProvCredit(&t1, nullptr, s.sch5, t2209);

    if (auto* sch14 = form<TaxData_Sch14>()) {
        sch14->setBool(TaxData_Sch14::fHasSpouse, t1.HasSpouse());
        sch14->setInt(TaxData_Sch14::fAge, t1.GetAge());
        sch14->Calculate01();
        // The result of this call is not used here.
        t1.isEligibleForCAI();
    }

    auto* sch6 = form<TaxData_Sch6>();
    if (sch6) {
        sch6->setInt(TaxData_Sch6::fMainProvince, province());
        sch6->Calculate01();
    }
    t1.setFloat(T1::L453, sch6 ? sch6->getFloat(TaxData_Sch6::L453) : 0.0);

    auto* gst370 = form<CTaxData_GST370>();
    if (gst370) {
        gst370->setText(CTaxData_GST370::fFirstName, t1.getText(T1::fFirstName));
        gst370->setText(CTaxData_GST370::fLastName, t1.getText(T1::fLastName));
        gst370->setText(CTaxData_GST370::fSIN, t1.getText(T1::fSIN));
        gst370->setText(CTaxData_GST370::fTaxYear, "2022");
        gst370->Calculate01();
    }
    t1.setFloat(T1::L457, gst370 ? gst370->getFloat(CTaxData_GST370::L457) : 0.0);

    // Runs before the T1032 and the balance, which read its results.
    t1.CalculateBeforeLine437(1);

    if (auto* t1032 = form<TaxData_T1032_New>()) {
        const double deducted = t1.pensionTaxDeducted();
        const int election = t1032->getElection();
        // Election 1 fills B and election 0 fills A. Any other election changes neither.
        if (election == 1)
            t1032->setFloat(TaxData_T1032_New::fTaxDeductedB, deducted);
        else if (election == 0)
            t1032->setFloat(TaxData_T1032_New::fTaxDeductedA, deducted);
        t1032->CalculateIncomeTaxAfterAdjustment();
    }

    t1.CalculateBalance(1);

    if (auto* t1a = form<TaxData_T1ANew>()) {
        t1a->setText(TaxData_T1ANew::fFullName, t1.ConstructFullName());
        t1a->setText(TaxData_T1ANew::fAddress, t1.GetFullAddressWithoutPostcode());
        t1a->setText(TaxData_T1ANew::fSIN, t1.getText(T1::fSIN));
        t1a->setText(TaxData_T1ANew::fFirstName, t1.getText(T1::fFirstName));
        t1a->setText(TaxData_T1ANew::fLastName, t1.getText(T1::fLastName));
        t1a->setText(TaxData_T1ANew::fPhone, t1.getText(T1::fPhone));
        const int incomes[] = {T1::L101, T1::L121, T1::L126, T1::L127, T1::L135,
                               T1::L137, T1::L139, T1::L141, T1::L143};
        for (int i = 0; i < 9; ++i)
            t1a->setFloat(TaxData_T1ANew::fIncome + i, t1.getFloat(incomes[i]));
        const int amounts[] = {T1::L150, T1::L233, T1::L234, T1::L236, T1::L257,
                               T1::L260, T1::L251, T1::L252, T1::L253, T1::L254};
        for (int i = 0; i < 10; ++i)
            t1a->setFloat(TaxData_T1ANew::fAmount + i, t1.getFloat(amounts[i]));
        if (!t1a->getBool(TaxData_T1ANew::fIndicator))
            t1a->setFloat(
                TaxData_T1ANew::fSum,
                formhelp::sum(t1, {T1::L207, T1::L208, T1::L210, T1::L212, T1::L214, T1::L215,
                                   T1::L219, T1::L220, T1::L221, T1::L229, T1::L232}));
        const double net = sch3 ? sch3->getFloat(CTaxData_Schedule_3::L19900) : 0.0;
        t1a->setFloat(TaxData_T1ANew::fSch3Loss, sch3 && net < 0.009 ? -net : 0.0);
        t1a->Calculate01();
    }

    // Fetched before the T5004, because the T183 below also checks for it.
    auto* t1dd = form<CTaxData_T1DD>();
    if (auto* t5004 = form<TaxData_T5004>()) {
        t5004->setText(TaxData_T5004::fStreet, t1.getText(T1::fStreet));
        t5004->setText(TaxData_T5004::fFullName, t1.ConstructFullName());
        t5004->Calculate01();
    }
    if (t1dd) {
        t1dd->setText(CTaxData_T1DD::fFirstName, t1.getText(T1::fFirstName));
        t1dd->setText(CTaxData_T1DD::fLastName, t1.getText(T1::fLastName));
        t1dd->setText(CTaxData_T1DD::fSIN, t1.getText(T1::fSIN));
        t1dd->setText(CTaxData_T1DD::fStreet, t1.getText(T1::fStreet));
        t1dd->setText(CTaxData_T1DD::fLine2, t1.getText(T1::fAddressLine2));
        t1dd->setText(CTaxData_T1DD::fCity, t1.getText(T1::fCity));
        // The province code is written only for a Canadian address. Otherwise the form's province
        // field is left as it was.
        if (!t1.getBool(T1::fNonCanadianAddress)) {
            const PROV_INFO* info = getProvInfo(ENUMTYPE_PROVINCE(t1.getInt(T1::fMailProvince)));
            t1dd->setText(CTaxData_T1DD::fProvince, info ? CString(info->code) : CString());
        }
        t1dd->setText(CTaxData_T1DD::fT1Text, t1.getText(T1::fPostalCode));
        t1dd->Calculate01();
    }

    const ModelSettings settings = currentModelSettings();
    if (TaxData_T183New* t183 = s.t183) {
        t183->setText(TaxData_T183New::fFirstName, t1.getText(T1::fFirstName));
        t183->setText(TaxData_T183New::fLastName, t1.getText(T1::fLastName));
        t183->setText(TaxData_T183New::fSIN, t1.getText(T1::fSIN));
        t183->setText(TaxData_T183New::fFullName, t1.ConstructFullName());
        const int amounts[] = {T1::L150, T1::L236, T1::L260, T1::L484, T1::L485};
        for (int i = 0; i < 5; ++i)
            t183->setFloat(TaxData_T183New::fT1Amount + i, t1.getFloat(amounts[i]));
        t183->Calculate01();
        // The flag is only ever set here, never cleared.
        if (t1dd)
            t183->setBool(TaxData_T183New::fHasT1DD, true);
    }
    if (auto* t185 = form<TaxData_T185>()) {
        t185->setText(TaxData_T185::fFirstName, t1.getText(T1::fFirstName));
        t185->setText(TaxData_T185::fLastName, t1.getText(T1::fLastName));
        t185->setText(TaxData_T185::fSIN, t1.getText(T1::fSIN));
        if (!t185->getBool(TaxData_T185::fOwnAmount))
            t185->setFloat(TaxData_T185::fAmount, t1.getFloat(T1::L485));
        t185->calculate();
    }
    if (auto* rc71 = form<CTaxData_RC71>()) {
        if (!settings.DiscounterCode.IsEmpty())
            rc71->setText(CTaxData_RC71::fDiscounterCode, settings.DiscounterCode);
        rc71->setText(CTaxData_RC71::fFirstName, t1.getText(T1::fFirstName));
        rc71->setText(CTaxData_RC71::fLastName, t1.getText(T1::fLastName));
        rc71->setText(CTaxData_RC71::fSIN, t1.getText(T1::fSIN));
        rc71->setText(CTaxData_RC71::fClientAddress, t1.GetFullAddressWithoutPostcode());
        rc71->setText(CTaxData_RC71::fFullName, t1.ConstructFullName());
        rc71->setText(CTaxData_RC71::fT1Text, t1.getText(T1::fPhone));
        rc71->setFloat(CTaxData_RC71::fAmount, t1.getFloat(T1::L484));
        rc71->Calculate01();
    }
    if (auto* t1adj = form<CTaxData_T1ADJ>()) {
        t1adj->setFromPreferences(!settings.BusinessEFileNum.IsEmpty(),
                                  !settings.T1013RepID.IsEmpty());
        if (!settings.T1013RepID.IsEmpty())
            t1adj->setText(CTaxData_T1ADJ::fRepID, settings.T1013RepID);
        if (!settings.BusinessEFileNum.IsEmpty())
            t1adj->setText(CTaxData_T1ADJ::fEFileNumber, settings.BusinessEFileNum);
        t1adj->setText(CTaxData_T1ADJ::fTaxYear, "2022");
        // The name is written as "Last, First".
        t1adj->setText(CTaxData_T1ADJ::fName,
                       t1.getText(T1::fLastName) + ", " + t1.getText(T1::fFirstName));
        t1adj->setText(CTaxData_T1ADJ::fSIN, t1.getText(T1::fSIN));
        t1adj->Calculate01();
    }
    if (auto* t1135 = form<TaxData_T1135New>()) {
        t1135->setInt(TaxData_T1135New::fMember, 0);
        if (t1135->isIndividual())
            t1135->setText(TaxData_T1135New::fFullName, t1.ConstructFullName());
        t1135->setText(TaxData_T1135New::fLastName, t1.getText(T1::fLastName));
        t1135->setText(TaxData_T1135New::fSIN, t1.getText(T1::fSIN));
        t1135->calculate();
        // Set after the T1135's calculation, so the calculation does not see the new value.
        t1135->setInt(TaxData_T1135New::fOverwrite, settings.OverwriteStatus ? 1 : 0);
    }
    // The T1153 is only filled here. No calculation call is made for it.
    if (auto* t1153 = form<CTaxData_T1153>()) {
        t1153->setText(CTaxData_T1153::fFullName, t1.ConstructFullName());
        t1153->setText(CTaxData_T1153::fSIN, t1.getText(T1::fSIN));
        t1153->setText(CTaxData_T1153::fStreet, t1.getText(T1::fStreet));
        t1153->setFloat(CTaxData_T1153::fAmount, t1.getFloat(T1::L484));
        t1153->setText(CTaxData_T1153::fCity, t1.getText(T1::fCity));
        if (!t1.getBool(T1::fNonCanadianAddress))
            t1153->setText(CTaxData_T1153::fProvinceName, provinceName());
        t1153->setText(CTaxData_T1153::fT1Text, t1.getText(T1::fPostalCode));
    }

    // The wizards receive the results, then are prepared again for the next reading.
    p.WriteDataToWizards(isSpouse);
    for (STRUCT_WIZDATA_ITEM_2004* item : p.GetWizList())
        if (item && item->data)
            item->data->prepareBeforeCalc();
}

int PersonSteps::step6() {
    p.CalculateAdjustment();
    // The plan form that does not match the kind, and any Schedule 14, are removed only after all
    // results are in.
    return p._autoRemoveSomeForms();
}
} // namespace

// Returns the number of forms added, created or removed in steps 0, 1, 2 and 6, and 0 for the
// other steps or an unknown step.
int IndividualTaxData::Calculate(bool fromInterview, int changedType, EnumCalculateStep step,
                                 bool isSpouse) {
    // A person without exactly one T1 (a refused or partly read file) is left alone.
    StepStart start;
    start.t1 = GetMainFormData();
    // Without a main T1 no step runs, and 0 is returned.
    if (!start.t1)
        return 0;
    start.sch5 = calcutil::single<TaxData_Sch5>(*this);
    start.t183 = calcutil::single<TaxData_T183New>(*this);
    start.t1013 = calcutil::single<TaxData_T1013New>(*this);
    start.daysInYear = GetDaysInYear(kTaxYear);
    start.bankruptDays = start.t1->GetBankruptDaysInTaxYear();
    // Days in Canada are counted from the entry and departure dates only when the T1 asks for
    // immigrant proration. Otherwise they are the whole year.
    start.daysInCanada = start.t1->shouldProrateAsImmigrant()
                             ? DaysInCanadaInTaxYear(kTaxYear, start.t1->getDate(T1::fEntryDate),
                                                     start.t1->getDate(T1::fDepartureDate))
                             : start.daysInYear;

    // A new PersonSteps is made for each call. It refers to start, which lives until this call
    // returns.
    PersonSteps steps(*this, start);
    switch (step) {
    case CALC_STEP_0:
        return steps.step0(fromInterview, changedType);
    case CALC_STEP_1:
        return steps.step1(fromInterview, changedType);
    case CALC_STEP_2:
        return steps.step2();
    case CALC_STEP_3:
        steps.step3();
        return 0;
    case CALC_STEP_4:
        steps.step4();
        return 0;
    case CALC_STEP_5:
        steps.step5(isSpouse);
        return 0;
    case CALC_STEP_6:
        return steps.step6();
    }
    return 0;
}
