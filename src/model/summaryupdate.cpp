// The return summary (type 93), refreshed at the end of every calculation pass, and the benefit
// estimates it shows.
#include "summaryupdate.h"

#include "authforms.h"
#include "calcutil.h"
#include "cmultiprovstaxmgr.h"
#include "creditforms.h"
#include "dependantinfostruct.h"
#include "fieldtable.h"
#include "formcatalogue.h"
#include "individualtaxdata.h"
#include "schedules.h"
#include "statements.h"
#include "taxcalc2022.h"
#include "taxdata_t1ksnew.h"
#include "taxdata_t1new.h"

#include <QDate>

#include <algorithm>
#include <limits>

using namespace calcutil;

namespace {
using T1 = TaxData_T1New;
using KS = TaxData_T1KSNew;

// The single summary form (type 93), or null.
KS* summaryOf(IndividualTaxData& person) {
    return single<FormType::Summary>(person);
}

// Adjusted family net income: the person's own part.
double ownPart(const T1& t1) {
    return t1.getFloat(T1::L236) + t1.getFloat(T1::L213) - t1.getFloat(T1::L117);
}
// The spouse's part, from the figures of the spouse exchange; 0 without a spouse.
double spousePart(const T1& t1) {
    if (!t1.HasSpouse())
        return 0.0;
    return t1.getFloat(T1::fSpouseNetIncome) - t1.getFloat(T1::fSpouseUCCB);
}

// Copies the T1 into the summary's T1 part, which carries the T1's own field ids.
void copyT1Part(KS& ks, const T1& t1) {
    ks.copyFields(t1, std::numeric_limits<int>::min(), KS::kOwnIds);
}

template <class F> void copyBlock(KS& ks, int firstId, F* form, std::initializer_list<int> ids) {
    int id = firstId;
    for (int from : ids)
        ks.setFloat(id++, form ? form->getFloat(from) : 0.0);
}
} // namespace

// ---- Benefit estimates ----

double CalculateGSTCredit(double income, bool hasSpouse, double spouseIncome,
                          bool singleWithDependant, int n) {
    return taxcalc2022::gstHstCredit(income, hasSpouse, spouseIncome, singleWithDependant, n);
}

double CalculateCCB2016(int, int a, int b, int d, double income) {
    return taxcalc2022::canadaChildBenefit(a, b, d, income);
}

bool IsEligibleForGSTCredit() {
    return true;
}

bool IndividualTaxData::isBenefitEligible(IndividualTaxData* person) {
    if (!person)
        return false;
    const T1* t1 = person->GetMainFormData();
    if (!t1 || t1->IsDeceasedForEfileReporting() || t1->IsEmmigrant())
        return false;
    if (t1->HasSpouse())
        return true;
    const DependantInfoStruct* deps = person->GetDependants();
    if (deps && (deps->GetDepChildrenNumberForLine305() > 0 ||
                 deps->GetDepOtherThanChildrenNumberForLine305() > 0))
        return true;
    const int age = t1->GetAge();
    return age >= 18 || (age == 17 && t1->GetBirthMonth() < 7);
}

void IndividualTaxData::CalculateOtherBenefits(bool receivesGSTCredit) {
    T1* t1 = GetMainFormData();
    KS* ks = summaryOf(*this);
    if (t1 && ks)
        m_provMgrs.CalcBenefit(receivesGSTCredit, t1, ks);
}

// ---- Summary update ----

void IndividualTaxData::UpdateT1KS(bool isCurrent, IndividualTaxData* partner) {
    KS* ks = summaryOf(*this);
    if (!ks)
        return;

    // The password typed on the current person's summary opens the file for both spouses.
    if (isCurrent)
        m_readPassword = ks->getText(KS::fPassword);
    if (partner) {
        partner->SetReadPassword(m_readPassword);
        if (KS* partnerKs = summaryOf(*partner))
            partnerKs->setText(KS::fPassword, m_readPassword);
    }

    T1* t1 = GetMainFormData();
    if (!t1) {
        // Without a unique T1 the summary shows no figures of one.
        ks->resetT1Part();
        return;
    }
    copyT1Part(*ks, *t1);
    ks->setInt(KS::fProvince, int(m_province));
    ks->setText(KS::fFullName, t1->ConstructFullName());
    ks->setText(KS::fAddress, t1->GetFullAddressWithoutPostcode());
    ks->setText(KS::fTaxYear, "2022");
    ks->setInt(KS::fRefundFlag, t1->getFloat(T1::L483) < 0.009 ? 1 : 0);
    const double income = t1->getFloat(T1::L150);
    ks->setFloat(KS::fRate, nonZero(income) ? t1->getFloat(T1::L435) / income * 100.0 : 0.0);
    const double earned = formhelp::sum(*t1, {T1::L101, T1::L104, T1::L135, T1::L137, T1::L139,
                                              T1::L141, T1::L143, T1::L126, T1::L128, T1::L11410}) -
                          t1->getFloat(T1::L229);
    ks->setFloat(
        KS::fRRSPLimitNextYear,
        std::max(0.0, std::min(taxcalc2022::kRrspNextYearDollarLimit,
                               taxcalc2022::kRrspEarnedIncomeRate * std::max(0.0, earned)) -
                          t1->getFloat(T1::L206)));

    auto* sch3 = single<CTaxData_Schedule_3>(*this);
    auto* t1a = single<TaxData_T1ANew>(*this);
    double lossBack = 0.0;
    if (sch3) {
        const double net = sch3->getFloat(CTaxData_Schedule_3::L19900);
        if (t1a)
            lossBack = t1a->getFloat(TaxData_T1ANew::fResult);
        else if (net < 0.009)
            lossBack = -net;
    }
    ks->setFloat(KS::fLossCarriedBack, lossBack);

    // Benefit estimates.
    ks->setFloat(KS::fGSTCredit, 0.0);
    ks->setFloat(KS::fProvBenefit1, 0.0);
    ks->setFloat(KS::fProvBenefit2, 0.0);
    const double own = ownPart(*t1);
    const double spouse = spousePart(*t1);
    const bool hasSpouse = t1->HasSpouse();
    bool receivesGSTCredit = false;
    if (isBenefitEligible(this)) {
        bool partnerEligible = false;
        if (hasSpouse)
            partnerEligible =
                partner ? isBenefitEligible(partner) : t1->getInt(T1::fSpouseChoice) == 0;
        const DependantInfoStruct* deps = m_dependants;
        int dependants = deps ? deps->GetDepChildrenNumberForLine305() : 0;
        if (!hasSpouse && deps && deps->GetDepOtherThanChildrenNumberForLine305() > 0)
            ++dependants;
        // The higher-income spouse leaves the credit to the other; the switch turns it round.
        const bool giveToOther =
            (ks->getInt(KS::fGSTSwitch) != 0) != (hasSpouse && partnerEligible && own > spouse);
        if (!giveToOther)
            ks->setFloat(KS::fGSTCredit,
                         hasSpouse
                             ? CalculateGSTCredit(own, true, spouse, false, dependants)
                             : CalculateGSTCredit(own, false, 0.0, dependants > 0, dependants - 1));
        receivesGSTCredit = !giveToOther;
    }
    if (ks->getInt(KS::fCCBSwitch) != 0 || !m_dependants) {
        ks->setFloat(KS::fCCB, 0.0);
    } else {
        ks->setFloat(
            KS::fCCB,
            CalculateCCB2016(int(m_province), m_dependants->GetDepChildrenNumberBetweenAges(0, 5),
                             m_dependants->GetDepChildrenNumberBetweenAges(6, 17),
                             m_dependants->GetInfirmDependentNumberUnderAge18(), own + spouse));
    }
    CalculateOtherBenefits(receivesGSTCredit);

    double moving = 0.0;
    forEach<TaxData_T1MNew>(*this, [&moving](TaxData_T1MNew& f) {
        moving += std::max(0.0, f.getFloat(TaxData_T1MNew::fExpenses) +
                                    f.getFloat(TaxData_T1MNew::fUnusedLastYear) -
                                    f.getFloat(TaxData_T1MNew::L21900));
    });
    ks->setFloat(KS::fMovingCarryForward, moving);

    auto* sch2 = single<TaxData_Sch2>(*this);
    copyBlock(*ks, KS::fSch2, sch2,
              {TaxData_Sch2::fSpouseAge, TaxData_Sch2::fSpousePension,
               TaxData_Sch2::fSpouseDisability, TaxData_Sch2::fSpouseTuition,
               TaxData_Sch2::fSpouseCaregiver, TaxData_Sch2::fTotal});
    using S3 = CTaxData_Schedule_3;
    copyBlock(*ks, KS::fSch3, sch3,
              {S3::L10600,  S3::L10700,  S3::L15199,    S3::L15300, S3::L15500,
               S3::L15800,  S3::L16100,  S3::L16500,    S3::L17400, S3::L17600,
               S3::L17800,  S3::L19700,  S3::L19900,    S3::L12700, S3::fT2091Gains,
               S3::fT1170A, S3::fT1170B, S3::fT1Amount, S3::fT2017, S3::fSlipGains});
    auto* sch7 = single<TaxData_Sch7>(*this);
    copyBlock(*ks, KS::fSch7, sch7,
              {TaxData_Sch7::fLimit, TaxData_Sch7::fUnused, TaxData_Sch7::fContribMarDec,
               TaxData_Sch7::fContribJanMar, TaxData_Sch7::L24600, TaxData_Sch7::L20800,
               TaxData_Sch7::fCarryForward});
    ks->setInt(KS::fSch7 + 7, sch7 ? sch7->getInt(TaxData_Sch7::fHBPParticipant) : 0);
    ks->setInt(KS::fSch7 + 8, sch7 ? sch7->getInt(TaxData_Sch7::fLLPParticipant) : 0);
    auto* sch9 = single<TaxData_Sch9>(*this);
    copyBlock(*ks, KS::fSch9, sch9,
              {TaxData_Sch9::fCharitable, TaxData_Sch9::fGovernment, TaxData_Sch9::fNetIncome,
               TaxData_Sch9::L349});
    auto* sch11 = single<TaxData_Sch11>(*this);
    ks->setFloat(KS::fSch11, sch11 ? sch11->getF59140() : 0.0);
    ks->setFloat(KS::fSch11 + 1, sch11 ? sch11->getFloat(TaxData_Sch11::L32300) : 0.0);
    ks->setFloat(KS::fSch11 + 2, sch11 ? sch11->getFloat(TaxData_Sch11::fTransferable) : 0.0);
    {
        int id = KS::fT1A;
        for (int i = 0; i < 9; ++i)
            ks->setFloat(id++, t1a ? t1a->getFloat(TaxData_T1ANew::fIncome + i) : 0.0);
        for (int from : {TaxData_T1ANew::fSum, TaxData_T1ANew::fSch3Loss, TaxData_T1ANew::fLoss,
                         TaxData_T1ANew::fYear1, TaxData_T1ANew::fYear2, TaxData_T1ANew::fYear3})
            ks->setFloat(id++, t1a ? t1a->getFloat(from) : 0.0);
        ks->setDate(KS::fT1ADate, t1a ? QDate::currentDate() : QDate());
    }
    auto* t1dd = single<CTaxData_T1DD>(*this);
    ks->setText(KS::fT1DD, t1dd ? t1dd->getText(CTaxData_T1DD::fInstitution) : CString());
    ks->setText(KS::fT1DD + 1, t1dd ? t1dd->getText(CTaxData_T1DD::fBranch) : CString());
    ks->setText(KS::fT1DD + 2, t1dd ? t1dd->getText(CTaxData_T1DD::fAccount) : CString());

    for (int i = 0; i < 6; ++i)
        if (CField* f = ks->field(KS::fCleared + i))
            f->clear();
    ks->setInt(KS::fMarker, -1);

    m_provMgrs.UpdateT1KST2203(ks, nullptr, single<TaxData_Sch5>(*this), sch9);
    ks->Calculate01();
}
