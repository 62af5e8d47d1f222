// The figures the two spouses of a coupled return take from each other after every calculation
// step, and the pension split (T1032) of one person.
#include "spouseexchange.h"

#include "calctrace.h"
#include "calcutil.h"
#include "cmultiprovstaxmgr.h"
#include "creditforms.h"
#include "fieldtable.h"
#include "schedules.h"
#include "statements.h"
#include "taxcalc2022.h"
#include "taxdata_t1new.h"

#include <algorithm>

using namespace calcutil;

namespace {
using T1 = TaxData_T1New;

// The split amounts also stand on their T1 lines.
void setSplit(T1& t1, double income, double deduction) {
    // Every caller in this file passes zero for at least one side. A receiver has no deduction, a
    // transferer has no split income, and 0, 0 clears both when no split applies.
    t1.setFloat(T1::fSplitIncome, income);
    t1.setFloat(T1::fSplitDeduction, deduction);
    t1.setFloat(T1::L116, income);
    t1.setFloat(T1::L210, deduction);
}

// Gives the length of the tax year unless the person is prorated as an immigrant. In that case it
// counts only the days between the entry and departure dates. exchangeSchedule2 divides this by
// the year length to scale spouse amounts.
int daysInCanada(const T1& t1) {
    const int year = GetDaysInYear(kTaxYear);
    return t1.shouldProrateAsImmigrant()
               ? DaysInCanadaInTaxYear(kTaxYear, t1.getDate(T1::fEntryDate),
                                       t1.getDate(T1::fDepartureDate))
               : year;
}

// Step 0: identity of the spouse, and the T1032 election.
void exchangeIdentity(T1& cur, T1& other, IndividualTaxData& curPerson,
                      IndividualTaxData& otherPerson) {
    // Runs once in each direction, so each T1's spouse fields are filled from the other T1's own
    // identity fields.
    for (auto pair : {std::make_pair(&cur, &other), std::make_pair(&other, &cur)}) {
        T1& to = *pair.first;
        const T1& from = *pair.second;
        to.setText(T1::fSpouseFirstName, from.getText(T1::fFirstName));
        to.setText(T1::fSpouseLastName, from.getText(T1::fLastName));
        to.setText(T1::fSpouseSIN, from.getText(T1::fSIN));
        to.setDate(T1::fSpouseBirthDate, from.getDate(T1::fBirthDate));
        to.setDate(T1::fSpouseEntryDate, from.getDate(T1::fEntryDate));
    }
    auto* curT1032 = single<TaxData_T1032_New>(curPerson);
    auto* otherT1032 = single<TaxData_T1032_New>(otherPerson);
    // The other spouse's address on a T1032 is that spouse's T1 as it stands (the name and
    // SIN come through the T1's spouse members in step 1).
    const auto spouseAddress = [](TaxData_T1032_New* f, const T1& spouse) {
        using F = TaxData_T1032_New;
        // Only elections 0 and 1 describe a split. A missing form or any other election leaves the
        // form untouched.
        if (!f || (f->getElection() != 0 && f->getElection() != 1))
            return;
        const bool receives = f->getElection() == 1;
        // Election 1 makes this person the receiver in section B, so the spouse's address goes to
        // section A. Election 0 is the reverse. This matches the own/spouse layout in
        // _calculateT1032_step1.
        f->setText(receives ? F::fAAddress : F::fBAddress, spouse.GetFullAddressWithoutPostcode());
        f->setText(receives ? F::fAPostal : F::fBPostal, spouse.getText(T1::fPostalCode));
    };
    // With only one T1032 there is no partner form to sync. Only the address of whichever form
    // exists is filled.
    if (!curT1032 || !otherT1032) {
        spouseAddress(curT1032, other);
        spouseAddress(otherT1032, cur);
        return;
    }
    // The form with election 0 holds the split details; the current person's election and
    // split amount decide, whatever the details copied.
    const double split = curT1032->getFloat(TaxData_T1032_New::fSplitAmount);
    const int member = curT1032->getInt(TaxData_T1032_New::fMember);
    // The two elections are kept opposite: election 0 on one form forces 1 on the other. The form
    // holding election 0 is the source of the shared details in both branches.
    if (curT1032->getElection() == 0) {
        otherT1032->setElection(1);
        otherT1032->copySharedFromPartner(curT1032);
    } else if (curT1032->getElection() == 1) {
        otherT1032->setElection(0);
        curT1032->copySharedFromPartner(otherT1032);
        // Puts back the current person's split amount after the copy from the partner, so the
        // current form's value wins.
        curT1032->setFloat(TaxData_T1032_New::fSplitAmount, split);
    }
    // Runs for every election, including values other than 0 and 1. The partner form always ends
    // with the current person's split amount and member.
    otherT1032->setFloat(TaxData_T1032_New::fSplitAmount, split);
    otherT1032->setInt(TaxData_T1032_New::fMember, member);
    spouseAddress(curT1032, other);
    spouseAddress(otherT1032, cur);
}

// Step 1: incomes and spousal plan withdrawals.
void exchangeIncomes(T1& cur, T1& other, IndividualTaxData& curPerson,
                     IndividualTaxData& otherPerson) {
    auto incomes = [](T1& to, const T1& from, IndividualTaxData& fromPerson) {
        to.setFloat(T1::fSpouseEmployment, from.getFloat(T1::L101) + from.getFloat(T1::L104));
        to.setFloat(T1::fSpousePension, from.getFloat(T1::L115) + from.getFloat(T1::L116));
        to.setFloat(T1::fSpouseOtherIncome, from.getFloat(T1::L150));
        to.setFloat(T1::fSpouseSelfEmployment,
                    formhelp::sum(from, {T1::L135, T1::L137, T1::L139, T1::L141, T1::L143}));
        to.setInt(T1::fSpouseHasBusiness, fromPerson.HaveSelfBusiness() ? 1 : 0);
    };
    // HaveSelfBusiness is read from the person whose T1 supplies the figures, so each call passes
    // the "from" side's person.
    incomes(cur, other, otherPerson);
    incomes(other, cur, curPerson);

    // Both totals are zeroed first because the lambda below only adds and subtracts. Without this,
    // each repeated step 1 would stack the withdrawals again.
    cur.setFloat(T1::fAttributedWithdrawal, 0.0);
    other.setFloat(T1::fAttributedWithdrawal, 0.0);
    // A T2205 withdrawal moves from its owner to the spouse. For example, cur withdraws 3000 and
    // other withdraws 1000: cur ends at -3000 + 1000 = -2000 and other at 3000 - 1000 = 2000.
    auto withdrawals = [](IndividualTaxData& ownerPerson, T1& owner, T1& spouse) {
        auto* t2205 = single<CTaxData_T2205>(ownerPerson);
        if (!t2205)
            return;
        t2205->setText(CTaxData_T2205::fSpouseName,
                       spouse.getText(T1::fFirstName) + " " + spouse.getText(T1::fLastName));
        const double withdrawal = t2205->getFloat(CTaxData_T2205::fWithdrawal);
        spouse.setFloat(T1::fAttributedWithdrawal,
                        spouse.getFloat(T1::fAttributedWithdrawal) + withdrawal);
        owner.setFloat(T1::fAttributedWithdrawal,
                       owner.getFloat(T1::fAttributedWithdrawal) - withdrawal);
        // The second amount goes to the age-65-plus or under-65 field according to the spouse's
        // age, not the owner's.
        const int id = spouse.GetAge() >= 65 ? T1::fT2205Amount65Plus : T1::fT2205AmountUnder65;
        spouse.setFloat(id, spouse.getFloat(id) + t2205->getFloat(CTaxData_T2205::fSecond));
    };
    withdrawals(curPerson, cur, other);
    withdrawals(otherPerson, other, cur);
}

// Step 2: net income and taxable income.
void exchangeNetIncome(T1& cur, T1& other, IndividualTaxData& curPerson,
                       IndividualTaxData& otherPerson) {
    auto netIncome = [](T1& to, const T1& from) {
        to.setFloat(T1::fSpouseNetIncome, from.getFloat(T1::L236));
        to.setFloat(T1::fSpouseTaxableIncome, from.getFloat(T1::L260));
        to.setFloat(T1::fSpouseSplitPension, from.getFloat(T1::L116));
        to.setFloat(T1::fSpouseUCCB, from.getFloat(T1::L117));
        to.setFloat(T1::fSpouseRDSP, from.getFloat(T1::L125));
        to.setFloat(T1::fSpouseNetBeforeAdjust, from.getFloat(T1::L234));
    };
    netIncome(cur, other);
    netIncome(other, cur);

    auto* curT778 = single<TaxData_T778New>(curPerson);
    auto* otherT778 = single<TaxData_T778New>(otherPerson);
    // Each form notes whether the other spouse claims: its amount comes from there then.
    if (curT778)
        curT778->setBool(TaxData_T778New::fSpouseClaims,
                         otherT778 && otherT778->getBool(TaxData_T778New::fIndicator));
    if (otherT778)
        otherT778->setBool(TaxData_T778New::fSpouseClaims,
                           curT778 && curT778->getBool(TaxData_T778New::fIndicator));
    if (curT778 && otherT778) {
        if (curT778->getBool(TaxData_T778New::fIndicator))
            otherT778->setFloat(TaxData_T778New::fSpouseAmount, cur.getFloat(T1::L236));
        else if (otherT778->getBool(TaxData_T778New::fIndicator))
            curT778->setFloat(TaxData_T778New::fSpouseAmount, other.getFloat(T1::L236));
    }
    // This exchange is called once per step, on the other person's managers, with the current
    // person's managers as the argument. Nothing runs when the other person has no managers.
    if (otherPerson.GetProvMgrs())
        otherPerson.GetProvMgrs()->ExchangeCoupledInfoAfterCalcTaxableIncome(
            curPerson.GetProvMgrs());
}

// Step 3: the amounts each Schedule 2 takes from the other spouse.
void exchangeSchedule2(IndividualTaxData& ownerPerson, T1& owner, IndividualTaxData& fromPerson,
                       const T1& from) {
    // A missing Schedule 2 also means nothing is filled.
    auto* sch2 = single<TaxData_Sch2>(ownerPerson);
    // Amounts the preparer entered by hand stay as entered.
    if (!sch2 || sch2->getBool(TaxData_Sch2::fOwnFlag))
        return;
    double factor = 1.0;
    if (owner.shouldProrateAsImmigrant() && !from.shouldProrateAsImmigrant())
        factor = div(double(daysInCanada(owner)), double(GetDaysInYear(kTaxYear)), 0.0);
    sch2->setFloat(TaxData_Sch2::fSpouseAge, from.getFloat(T1::L301));
    sch2->setFloat(TaxData_Sch2::fSpousePension, from.getFloat(T1::L314) * factor);
    sch2->setFloat(TaxData_Sch2::fSpouseDisability, from.getFloat(T1::L316) * factor);
    sch2->setFloat(TaxData_Sch2::fSpouseCaregiver, from.getFloat(T1::L367));
    sch2->setFloat(TaxData_Sch2::fSpouseTaxable, from.getFloat(T1::L260));
    // The credits the spouse claims before any amount can move.
    sch2->setFloat(TaxData_Sch2::fSpouseCredits,
                   formhelp::sum(from, {T1::L300, T1::L308, T1::L310, T1::L312, T1::L31205,
                                        T1::L317, T1::L362, T1::L31240, T1::L363, T1::L369,
                                        T1::L398, T1::L313, T1::L31350, T1::L323}));
    // The tuition comes from the spouse's Schedule 11, or 0 when the spouse has none.
    auto* sch11 = single<TaxData_Sch11>(fromPerson);
    sch2->setFloat(TaxData_Sch2::fSpouseTuition,
                   sch11 ? sch11->getFloat(TaxData_Sch11::fTransferred) : 0.0);
}

// Step 4: provincial spouse data, the workers benefit and the tax deducted of the split.
void exchangeStep4(T1& cur, T1& other, IndividualTaxData& curPerson,
                   IndividualTaxData& otherPerson) {
    // Unlike step 2 and like step 5, the provincial exchange runs in both directions. Each
    // direction is skipped when its caller has no managers.
    if (otherPerson.GetProvMgrs())
        otherPerson.GetProvMgrs()->ExchangeCoupledInfoForProvTax_MainlyS2(curPerson.GetProvMgrs());
    if (curPerson.GetProvMgrs())
        curPerson.GetProvMgrs()->ExchangeCoupledInfoForProvTax_MainlyS2(otherPerson.GetProvMgrs());

    auto* curSch6 = single<TaxData_Sch6>(curPerson);
    auto* otherSch6 = single<TaxData_Sch6>(otherPerson);
    auto sch6Pair = [](TaxData_Sch6& to, const TaxData_Sch6& from) {
        to.setFloat(TaxData_Sch6::fSpouseAmount1, from.getFloat(TaxData_Sch6::fWorkingIncome));
        to.setFloat(TaxData_Sch6::fSpouseAmount2, from.getFloat(TaxData_Sch6::fSelfEmployment));
        to.setFloat(TaxData_Sch6::fSpouseAmount3, from.getFloat(TaxData_Sch6::L453));
        to.setInt(TaxData_Sch6::fSpouseInt, from.getInt(TaxData_Sch6::fSpouseChoice));
        to.setBool(TaxData_Sch6::fSpouseDisabled, from.getBool(TaxData_Sch6::fIndicator1));
        // Both hold one: neither is the only one any more.
        to.setInt(TaxData_Sch6::fSpouseMember, 0);
    };
    // With one Schedule 6 on each side, both take each other's figures and clear the member flag.
    // With only one, that form is marked 1 and its spouse-amount fields keep their old values.
    if (curSch6 && otherSch6) {
        sch6Pair(*curSch6, *otherSch6);
        sch6Pair(*otherSch6, *curSch6);
    } else if (curSch6) {
        curSch6->setInt(TaxData_Sch6::fSpouseMember, 1);
    } else if (otherSch6) {
        otherSch6->setInt(TaxData_Sch6::fSpouseMember, 1);
    }
    // Runs whether or not the spouse has a Schedule 6. The spouse's employment income comes from
    // the spouse's T1 and self-employment income from the spouse's person.
    auto sch6Spouse = [](TaxData_Sch6* sch6, const T1& spouse, IndividualTaxData& spousePerson) {
        if (!sch6)
            return;
        sch6->setFloat(TaxData_Sch6::fSpouseIncome,
                       spouse.getFloat(T1::L101) + spouse.getFloat(T1::L104));
        sch6->setFloat(TaxData_Sch6::fSpouseSelfEmployment,
                       spousePerson.CalculatedSelfEmpIncomeForF5532());
    };
    sch6Spouse(curSch6, other, otherPerson);
    sch6Spouse(otherSch6, cur, curPerson);

    auto t1032TaxDeducted = [](IndividualTaxData& person, const T1& spouse) {
        auto* t1032 = single<TaxData_T1032_New>(person);
        if (!t1032)
            return;
        // The tax deducted from the spouse's pension income that may be split, before the
        // split moves any of it.
        const double deducted = spouse.pensionTaxDeducted();
        const int election = t1032->getElection();
        // The spouse transfers the pension with election 1 and receives it with election 0.
        if (election == 1)
            t1032->setFloat(TaxData_T1032_New::fTaxDeductedA, deducted);
        else if (election == 0)
            t1032->setFloat(TaxData_T1032_New::fTaxDeductedB, deducted);
    };
    // Each person's T1032 takes the figure from the other spouse's T1, never from its own.
    t1032TaxDeducted(curPerson, other);
    t1032TaxDeducted(otherPerson, cur);
}
} // namespace

void ExchangeCoupledStep(IndividualTaxData& current, IndividualTaxData& other, int step) {
    // Steps outside 0 to 5 do nothing, and step 5 has no T1 work, only provincial exchanges.
    if (step < 0 || step > 5)
        return;
    T1* curT1 = current.GetMainFormData();
    T1* otherT1 = other.GetMainFormData();
    // Either person without exactly one T1 is left alone.
    if (!curT1 || !otherT1)
        return;
    CALC_TRACE(QStringLiteral("exchange:%1").arg(step));
    switch (step) {
    case 0:
        exchangeIdentity(*curT1, *otherT1, current, other);
        break;
    case 1:
        exchangeIncomes(*curT1, *otherT1, current, other);
        break;
    case 2:
        exchangeNetIncome(*curT1, *otherT1, current, other);
        break;
    case 3:
        // Step 3 fills each Schedule 2 separately, first the current person's from the other and
        // then the reverse.
        exchangeSchedule2(current, *curT1, other, *otherT1);
        exchangeSchedule2(other, *otherT1, current, *curT1);
        break;
    case 4:
        exchangeStep4(*curT1, *otherT1, current, other);
        break;
    case 5:
        if (other.GetProvMgrs())
            other.GetProvMgrs()->ExchangeCoupledInfoForProvTax_MainlyUnusedLowIncCredit_MXOption(
                current.GetProvMgrs());
        if (current.GetProvMgrs())
            current.GetProvMgrs()->ExchangeCoupledInfoForProvTax_MainlyUnusedLowIncCredit_MXOption(
                other.GetProvMgrs());
        break;
    }
}

// The direction is fixed by argument order. The first person's fields are zeroed, and the second
// person's take the first person's home buyers and accessibility claims.
void ShareCoupleLimits(IndividualTaxData& first, IndividualTaxData& second) {
    T1* firstT1 = first.GetMainFormData();
    T1* secondT1 = second.GetMainFormData();
    if (!firstT1 || !secondT1)
        return;
    firstT1->setFloat(T1::fFirstSpouseHomeBuyers, 0.0);
    firstT1->setFloat(T1::fFirstSpouseHomeAccessibility, 0.0);
    secondT1->setFloat(T1::fFirstSpouseHomeBuyers, firstT1->homeBuyersClaim());
    secondT1->setFloat(T1::fFirstSpouseHomeAccessibility, firstT1->homeAccessibilityClaim());
}

// ---- Pension split ----

void IndividualTaxData::_calculateT1032_step1() {
    T1* t1 = GetMainFormData();
    if (!t1)
        return;
    auto* t1032 = single<TaxData_T1032_New>(*this);
    // -1 stands for "no form", so it falls into the same reset path as an election other than 0 or
    // 1.
    const int election = t1032 ? t1032->getElection() : -1;
    // Without a split, every figure this function and step 2 feed onto the T1 is cleared.
    if (election != 0 && election != 1) {
        setSplit(*t1, 0.0, 0.0);
        t1->setFloat(T1::fTaxDeductedTransfer, 0.0);
        t1->setFloat(T1::fF5344, 0.0);
        return;
    }
    using F = TaxData_T1032_New;
    // Election 1: this person receives the split (section B); election 0: transfers it (A).
    const bool receives = election == 1;
    // Both arrays list last name, first name, SIN, address and postal code in the same order. This
    // lets index i name the same field for this person and for the spouse.
    const int own[5] = {receives ? F::fBLast : F::fALast, receives ? F::fBFirst : F::fAFirst,
                        receives ? F::fBSIN : F::fASIN, receives ? F::fBAddress : F::fAAddress,
                        receives ? F::fBPostal : F::fAPostal};
    const int spouse[5] = {receives ? F::fALast : F::fBLast, receives ? F::fAFirst : F::fBFirst,
                           receives ? F::fASIN : F::fBSIN, receives ? F::fAAddress : F::fBAddress,
                           receives ? F::fAPostal : F::fBPostal};
    t1032->setText(own[0], t1->getText(T1::fLastName));
    t1032->setText(own[1], t1->getText(T1::fFirstName));
    t1032->setText(own[2], t1->getText(T1::fSIN));
    t1032->setText(own[3], t1->GetFullAddressWithoutPostcode());
    t1032->setText(own[4], t1->getText(T1::fPostalCode));
    // Only the spouse's name and SIN are filled here. The spouse's address and postal code come
    // from exchangeIdentity in step 0.
    t1032->setText(spouse[0], t1->getText(T1::fSpouseLastName));
    t1032->setText(spouse[1], t1->getText(T1::fSpouseFirstName));
    t1032->setText(spouse[2], t1->getText(T1::fSpouseSIN));
    t1032->setInt(receives ? F::fAgeB : F::fAgeA, t1->GetAge());
    t1032->setInt(receives ? F::fAgeA : F::fAgeB, t1->GetSpouseAge());
    // Without a spouse, and not widowed in the year, the loop clears indices 0 to 3: the spouse's
    // names, SIN and address. The postal code at index 4 stays.
    if (!t1->HasSpouse() && !t1->IsWidowedInTaxYear())
        for (int i = 0; i < 4; ++i)
            t1032->setText(spouse[i], CString());
    if (receives) {
        t1032->setFloat(F::fSecondValue, t1->getFloat(T1::L115));
        t1032->CalculateMaxSplitInc();
        setSplit(*t1, t1032->getFloat(F::fSplitAmount), 0.0);
    } else {
        // From 65 the slips' pension income was entered in step 1; before, only the T1's
        // pension line counts.
        if (t1->GetAge() < 65)
            t1032->setFloat(F::fEligiblePension, t1->getFloat(T1::L115));
        t1032->setFloat(F::fSecondValue, t1->getFloat(T1::fSpousePension));
        t1032->CalculateMaxSplitInc();
        setSplit(*t1, 0.0, t1032->getFloat(F::fSplitAmount));
        t1->setFloat(T1::fF5344, 0.0);
    }
}

// Step 2 of the split, run after step 1. Without a form the T1 figures are cleared, while an
// election other than 0 or 1 leaves them as they were.
void IndividualTaxData::_calculateT1032_step2() {
    T1* t1 = GetMainFormData();
    if (!t1)
        return;
    auto* t1032 = single<TaxData_T1032_New>(*this);
    if (!t1032) {
        t1->setFloat(T1::fF5344, 0.0);
        setSplit(*t1, 0.0, 0.0);
        t1->setFloat(T1::fTaxDeductedTransfer, 0.0);
        return;
    }
    using F = TaxData_T1032_New;
    const int election = t1032->getElection();
    if (election == 1) {
        t1032->CalculatePensionInc();
        t1032->CalculateIncomeTax();
        t1->setFloat(T1::fF5344, t1032->getF5344());
        // The receiver's own pension and the split it receives (line 11600) both qualify; the
        // split is the one elected this calculation, as the spouse's form may still hold last
        // calculation's pension.
        t1->setFloat(T1::fEligiblePensionIncome, t1->getFloat(T1::L115) + t1->getFloat(T1::L116));
        t1->setFloat(T1::L314,
                     taxcalc2022::pensionIncomeAmount(t1->getFloat(T1::fEligiblePensionIncome)));
        t1->setFloat(T1::fTaxDeductedTransfer, t1032->getFloat(F::fTransfer));
    } else if (election == 0) {
        t1032->CalculatePensionInc();
        t1032->CalculateIncomeTax();
        // What the transferer keeps of its pension qualifies, not the part it splits off.
        t1->setFloat(T1::fEligiblePensionIncome,
                     std::max(0.0, t1->getFloat(T1::L115) - t1032->getFloat(F::fPensionIncome)));
        t1->setFloat(T1::L314,
                     taxcalc2022::pensionIncomeAmount(t1->getFloat(T1::fEligiblePensionIncome)));
        // The same transfer amount is entered with opposite signs: positive for the receiver,
        // negative for the transferer.
        t1->setFloat(T1::fTaxDeductedTransfer, -t1032->getFloat(F::fTransfer));
    }
}
