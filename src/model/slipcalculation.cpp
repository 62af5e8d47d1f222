// The slip totals and the forms the slips call for, and the small computations the person's
// calculation, the spouse exchange, the benefit estimates and the filing records share.

#include "individualtaxdata.h"

#include "creditforms.h"
#include "dependantinfostruct.h"
#include "fedformsfactory.h"
#include "feutil.h"
#include "fieldtable.h"
#include "formcatalogue.h"
#include "schedules.h"
#include "slips.h"
#include "statements.h"
#include "taxcalc2022.h"
#include "taxdata_t1new.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace {
using T1 = TaxData_T1New;

using formhelp::nonZero;
using formhelp::present;
inline double floor0(double v) {
    return formhelp::atLeastZero(v);
}

// Keeps the largest value; a larger one replaces it only when it exceeds it by 0.009 or more.
inline void keepLargest(double& kept, double v) {
    if (v - kept >= 0.009)
        kept = v;
}

// T4A further amounts, in record order, by the slip's box or value id.
enum T4AFurther : int {
    kT4AFurther1 = 26,
    kT4AFurther2 = 32,
    kT4AFurther3 = TaxData_Slip_T4A::fFurther,
    kT4AFurther4 = 108,
    kT4AFurther5 = 110,
    kT4AFurther6 = 111,
    kT4AFurther7 = 122,
    kT4AFurther8 = 129,
    kT4AFurther9 = 130,
    kT4AFurther10 = 132,
    kT4AFurther11 = 133,
    kT4AFurther12 = 134,
    kT4AFurther18 = 147
};
constexpr int kT4AFurther13[5] = {136, 142, 143, 144, 146};

void addT3(STRU_SLIPDATA_CALCULATION& r, const CTaxData_Form& s) {
    auto b = [&](int id) { return s.getFloat(id); };
    auto flag = [&](int n) { return s.getBool(TaxData_Slip_T3::fFlag + n - 1); };
    auto further = [&](int n) { return s.getFloat(TaxData_Slip_T3::fFurther + n - 1); };
    r.t3Box21 += b(21);
    if (nonZero(b(21)))
        r.t3HasBox21 = 1;
    r.t3Box21LessBox30 += b(21) - b(30);
    if (flag(1))
        r.t3Box21Flag1 += b(21);
    r.t3Further1 += further(1);
    r.t3Box23 += b(23);
    r.t3Further2 += further(2);
    if (!flag(2))
        r.t3Further2Flag2Clear += further(2);
    r.t3Box25 += b(25);
    if (!flag(3))
        r.t3Box26LessSecond += floor0(b(26) - further(3));
    if (flag(4))
        r.t3Box26Flag4 += b(26);
    if (flag(5))
        r.t3Box26Flag5 += b(26);
    r.t3Box30 += b(30);
    r.t3SecondFurther += further(3);
    r.t3Box32 += b(32);
    r.t3FurtherAfter32 += further(4);
    r.t3Box34 += b(34);
    r.t3FurtherAfter34A += further(5);
    r.t3FurtherAfter34B += further(6);
    r.t3FurtherAfter34C += further(7);
    r.t3Box39 += b(39);
    r.t3Box49 += b(49);
    r.t3Box50 += b(50);
    r.t3Box51 += b(51);
}

void addT4(STRU_SLIPDATA_CALCULATION& r, const CSlipData_T4& s) {
    using S = CSlipData_T4;
    auto b = [&](int id) { return s.getFloat(id); };
    const bool quebec = s.getInt(S::fProvince) == int(PROVINCE_QUEBEC);
    const bool qppSide = quebec && !present(b(16));
    const bool eiExempt = s.getBool(S::fEIExempt);
    const bool cppExempt = s.getBool(S::fCPPExempt);
    if (qppSide)
        ++r.t4CountQuebecNoBox16;
    else
        ++r.t4CountOther;
    r.t4Box14 += b(14);
    if (!r.indianActFlag && s.containIndianItem())
        r.indianActFlag = 1;
    if (eiExempt)
        r.t4Box14EIExempt += b(14);
    r.t4Box16 += b(16);
    (quebec ? r.t4Box14Quebec : r.t4Box14Other) += b(14);
    r.t4Box18 += b(18);
    r.t4Box20 += b(20);
    r.t4Box22 += b(22);
    r.t4Box24 += b(24);
    const int kind = s.getInt(S::fKindCode);
    if (kind >= 0 && kind <= 2 && nonZero(b(S::fKindAmount))) {
        r.t4KindFlag[kind] = 1;
        r.t4KindAmount[kind] += b(S::fKindAmount);
    }
    r.t4Box30 += b(30);
    r.t4CodeAmount[s.getInt(S::fCode) == 0 ? 0 : 1] += b(S::fCodeAmount);
    r.t4FurtherA += b(39);
    r.t4FurtherB += b(41);
    r.t4Box42 += b(42);
    r.t4FurtherC += b(43);
    r.t4Box44 += b(44);
    r.t4Box46 += b(46);
    r.t4FurtherD += b(S::fFurther1);
    r.t4Box52 += b(52);
    r.t4Box55 += b(55);
    if (eiExempt)
        r.t4Box55EIExempt += b(55);
    r.t4Box17 += b(17);
    r.t4Box26 += b(26);
    (qppSide ? r.t4QPPEarnings : r.t4CPPEarnings) += b(26);
    if (cppExempt)
        (qppSide ? r.t4CPPExemptOnQPPSide : r.t4CPPExemptOnCPPSide) = 1;
    if (!eiExempt)
        r.t4AllEIExempt = 0;
    r.t4FurtherE += b(S::fFurther2);
    if (quebec && present(b(S::fFurther2)))
        r.t4QuebecFurtherESum += b(14) + b(66) + b(67);
    r.t4Box66 += b(66);
    r.t4Box67 += b(67);
    r.t4Box71 += b(71);
    r.t4FurtherF += b(S::fFurther3);
    r.t4Box85 += b(85);
    if (s.getBool(S::fFlag85))
        r.t4Box85Flag += b(85);
    r.t4Box87 += b(87);
    r.t4FurtherG += b(S::fFurther4);
    if (present(b(22)) && !nonZero(b(14))) {
        if (present(b(66)))
            r.t4Box66And67Box22NoBox14 += b(66);
        if (present(b(67)))
            r.t4Box66And67Box22NoBox14 += b(67);
    }
    if (s.getBool(S::fT4F)) {
        if (present(b(22)))
            r.t4FBox14Box22 += b(14);
        r.t4HasT4F = 1;
    }
}

void addT5(STRU_SLIPDATA_CALCULATION& r, const CTaxData_Form& s, bool age65) {
    auto b = [&](int id) { return s.getFloat(id); };
    r.t5Box10 += b(10);
    r.t5Box11 += b(11);
    r.t5Box12 += b(12);
    r.t5FurtherAfter12 += b(TaxData_Slip_T5::fFurther);
    r.t5Box13 += b(13);
    r.t5FurtherAfter13A += b(TaxData_Slip_T5::fFurther + 1);
    r.t5FurtherAfter13B += b(TaxData_Slip_T5::fFurther + 2);
    r.t5FurtherAfter13C += b(TaxData_Slip_T5::fFurther + 3);
    r.t5Box14 += b(14);
    r.t5Box15 += b(15);
    r.t5Box16 += b(16);
    (s.getBool(TaxData_Slip_T5::fRoyaltyFlag) ? r.t5Box17Flag : r.t5Box17NoFlag) += b(17);
    r.t5Box18 += b(18);
    // Annuity income (box 19) counts for the pension amount when flagged or at 65 or older.
    r.t5Split[(s.getBool(TaxData_Slip_T5::fAnnuityFlag) || age65) ? 0 : 1] += b(19);
    r.t5Box24 += b(24);
    r.t5Box25 += b(25);
    r.t5Box26 += b(26);
}

void addT4E(STRU_SLIPDATA_CALCULATION& r, const CTaxData_Form& s) {
    auto b = [&](int id) { return s.getFloat(id); };
    if (present(b(7)))
        r.t4eBox7 = b(7);
    const double net = floor0(b(14) - b(18));
    r.t4eBox14LessBox18 += net;
    if (present(b(23)))
        r.t4eBox14LessBox18Box23 += net;
    r.t4eBox15 += b(15);
    r.t4eBox17 += b(17);
    r.t4eBox18 += b(18);
    r.t4eBox20 += b(20);
    r.t4eBox21 += b(21);
    r.t4eBox22 += b(22);
    r.t4eBox23 += b(23);
    r.t4eFurtherA += b(TaxData_Slip_T4E::fFurther1);
    if (!nonZero(b(TaxData_Slip_T4E::fFurther2)))
        r.t4eBox30SecondZero += b(30);
    else
        r.t4eSecondFurther += b(TaxData_Slip_T4E::fFurther2);
    r.t4eBox33 += b(33);
    r.t4eFurtherC += b(TaxData_Slip_T4E::fFurther3);
    r.t4eBox37 += b(37);
    if (present(b(22)))
        r.t4eBox14Box22 += b(14);
    if (s.getBool(TaxData_Slip_T4E::fIndianExempt)) {
        r.t4eBox18Indian += b(18);
        r.indianActFlag = 1;
    }
}

void addT4RSP(STRU_SLIPDATA_CALCULATION& r, const CTaxData_Form& s) {
    auto b = [&](int id) { return s.getFloat(id); };
    (s.getBool(TaxData_Slip_T4RSP::fFlag) ? r.t4rspBox16Flag : r.t4rspBox16) += b(16);
    r.t4rspBox18 += b(18);
    r.t4rspBox20 += b(20);
    r.t4rspBox22 += b(22);
    r.t4rspBox25 += b(25);
    r.t4rspBox26 += b(26);
    r.t4rspBox27 += b(27);
    if (present(b(28)))
        r.t4rspBox28 += b(28);
    else
        r.t4rspNegBox28 += std::fabs(b(28));
    r.t4rspBox30 += b(30);
    if (s.getBool(TaxData_Slip_T4RSP::fFlag) && present(b(16)))
        r.pensionTaxT4RSP += b(30);
    r.t4rspBox34 += b(34);
    if (s.getBool(TaxData_Slip_T4RSP::fBox24Flag))
        r.t4rspBox24Sum += b(20) + b(22) + b(26);
}

void addT4AP(STRU_SLIPDATA_CALCULATION& r, const CTaxData_Form& s) {
    auto b = [&](int id) { return s.getFloat(id); };
    r.t4apBox14 += b(14);
    if (present(b(14)) && s.getBool(TaxData_Slip_T4AP::fFlag))
        r.t4apBox14Flag = 1;
    r.t4apBox15 += b(15);
    r.t4apBox16 += b(16);
    r.t4apBox17 += b(17);
    r.t4apBox18 += b(18);
    r.t4apBox19 += b(19);
    r.t4apBox20Less18 += b(20) - b(18);
    const bool benefits = nonZero(b(14)) || nonZero(b(16));
    const bool code0 = s.getInt(TaxData_Slip_T4AP::fCode) == 0;
    if (benefits) {
        keepLargest(r.t4apMaxBox21, b(21));
        if (code0)
            keepLargest(r.t4apMaxBox21Code0, b(21));
    }
    r.t4apBox22 += b(22);
    if (present(b(TaxData_Slip_T4AP::fFurther))) {
        r.t4apFurther += b(TaxData_Slip_T4AP::fFurther);
        r.t4apBox20Further += b(20);
    }
    if (s.getBool(TaxData_Slip_T4AP::fIndianExempt)) {
        r.t4apBox20Indian += b(20);
        r.indianActFlag = 1;
    }
    if (benefits) {
        keepLargest(r.t4apMaxBox23, b(23));
        if (code0)
            keepLargest(r.t4apMaxBox23Code0, b(23));
    }
    if (nonZero(b(18)) || nonZero(b(22)))
        r.t4apBox18Where18Or22 += b(18);
}

void addT4A(STRU_SLIPDATA_CALCULATION& r, const TaxData_Slip_T4A& s, bool age65) {
    using S = TaxData_Slip_T4A;
    auto b = [&](int id) { return s.getFloat(id); };
    auto flag = [&](int n) { return s.getBool(S::fFlag1 + n - 1); };
    const int split = (flag(1) || age65) ? 0 : 1;
    const bool indian = s.getBool(S::fIndianExempt);
    const int kind = s.getInt(S::fBox105Kind);
    r.t4aBox16 += b(16);
    r.t4aBox18 += b(18);
    r.t4aBox20 += b(20);
    r.t4aBox22 += b(22);
    r.t4aBox24[split] += b(24);
    if (flag(2))
        r.t4aBox24Flag2 += b(24);
    if (!flag(3))
        r.t4aBox28 += b(28);
    r.t4aFurther1 += b(kT4AFurther1);
    r.t4aFurther2 += b(kT4AFurther2);
    r.t4aBox104LessFurther += floor0(b(104) - b(kT4AFurther3));
    r.t4aFurther4 += b(kT4AFurther4);
    if (!flag(4))
        r.t4aBox30Flag4Clear += b(30);
    r.t4aBox34 += b(34);
    if (!flag(5))
        r.t4aFurther5Flag5Clear += b(kT4AFurther5);
    r.t4aBox40 += b(40);
    r.t4aBox42 += b(42);
    r.t4aBox46 += b(46);
    // Income with tax deducted. The stand-in slip carries no eighth indicator: it counts as
    // clear, so every slip with tax deducted qualifies.
    if (present(b(22))) {
        double v = b(18);
        if (present(b(105))) {
            if (kind <= 0)
                v += floor0(b(105) - taxcalc2022::kScholarshipBasicExemption);
            else if (kind >= 2)
                v += b(105);
        }
        for (int box : {28, 30, 40, 107, 127, 198, 199, 200, 202, 203, 204, 211})
            v += b(box);
        r.t4aIncomeTaxDeducted += v;
    }
    r.t4aBox124[s.getInt(S::fBox124Code) == 0 ? 0 : 1] += b(124);
    r.t4aBox48 += b(48);
    if (kind >= 2)
        r.t4aBox105Kind2 += b(105);
    else if (kind == 1)
        r.t4aBox105Kind1 += b(105);
    else
        r.t4aBox105Kind0 += b(105);
    r.t4aBox106 += b(106);
    r.t4aBox107 += b(107);
    r.t4aBox109 += b(109);
    r.t4aFurther6 += b(kT4AFurther6);
    r.t4aBox118 += b(118);
    r.t4aBox119 += b(119);
    r.t4aFurther7 += b(kT4AFurther7);
    r.t4aBox125 += b(125);
    r.t4aBox127 += b(127);
    r.t4aBox128 += b(128);
    r.t4aFurther8 += b(kT4AFurther8);
    r.t4aFurther9 += b(kT4AFurther9);
    r.t4aBox131 += b(131);
    r.t4aFurther10 += b(kT4AFurther10);
    r.t4aFurther11[split] += b(kT4AFurther11);
    r.t4aFurther12 += b(kT4AFurther12);
    r.t4aBox135 += b(135);
    if (flag(6))
        r.t4aBox135Flag6 += b(135);
    for (int i = 0; i < 5; ++i)
        r.t4aFurther13[i] += b(kT4AFurther13[i]);
    r.t4aFurther18[split] += b(kT4AFurther18);
    if (!indian)
        r.t4aBox197NotIndian += b(197);
    r.t4aBox198 += b(198);
    r.t4aBox199 += b(199);
    r.t4aBox200 += b(200);
    r.t4aBox201[flag(7) ? 1 : 0] += b(201);
    r.t4aBox202 += b(202);
    if (!indian)
        r.t4aBox203NotIndian += b(203);
    r.t4aBox204 += b(204);
    r.t4aBox205 += b(205);
    r.t4aBox210 += b(210);
    r.t4aBox211 += b(211);
    if (indian) {
        r.t4aBox197Plus203Indian += b(197) + b(203);
        r.indianActFlag = 1;
    }
    if (present(b(16)))
        r.t4aT4rifBox16Sum += b(22);
    if (present(b(16)) || (split == 0 && present(b(24))))
        r.pensionTaxT4A += b(22);
}

void addT2202(STRU_SLIPDATA_CALCULATION& r, const CTaxData_Form& s) {
    using S = TaxData_Slip_T2202;
    for (int i = 0; i < S::kSessions; ++i) {
        const int first = s.getInt(S::sessionId(i, S::sPartTimeMonths));
        r.t2202MonthsA += first;
        r.t2202MonthsB += s.getInt(S::sessionId(i, S::sFullTimeMonths));
        (first != 0 ? r.t2202FeesA : r.t2202FeesB) += s.getFloat(S::sessionId(i, S::sFees));
    }
}

void addT5007(STRU_SLIPDATA_CALCULATION& r, const CTaxData_Form& s) {
    auto b = [&](int id) { return s.getFloat(id); };
    if (s.getBool(CSlipData_T5007::fIndianExempt)) {
        r.t5007Box10Indian += b(10);
        r.indianActFlag = 1;
    } else {
        r.t5007Box10 += b(10);
    }
    r.t5007Box11 += b(11);
    if (s.getInt(CSlipData_T5007::fKind) == 3) {
        if (r.t5007Minimum - b(CSlipData_T5007::fValue) >= 0.009)
            r.t5007Minimum = b(CSlipData_T5007::fValue);
        if (present(b(11)))
            r.t5007Kind3Box11 = 1;
    }
}

void addT5013(STRU_SLIPDATA_CALCULATION& r, const CTaxData_Form& s) {
    using S = TaxData_Slip_T5013;
    const double share = s.getFloat(S::fShare);
    for (int i = 0; i < 25; ++i) {
        const double v = s.getFloat(S::kAmountBoxes[i]) * share / 100.0;
        int total = i < 17 ? i : i + 1;
        if (i == 17)
            total = s.getBool(S::fFlag) ? 18 : 17;
        r.t5013[total] += v;
    }
}

void addT4RIF(STRU_SLIPDATA_CALCULATION& r, const CTaxData_Form& s, bool age65) {
    auto b = [&](int id) { return s.getFloat(id); };
    const bool flagged = s.getBool(TaxData_Slip_T4RIF::fPension) || age65;
    const bool flagged22 = s.getBool(TaxData_Slip_T4RIF::fSpousal) ||
                           (s.getBool(TaxData_Slip_T4RIF::fPension) && age65);
    (flagged ? r.t4rifBox16Flagged : r.t4rifBox16Other) += b(16);
    r.t4rifBox18 += b(18);
    (flagged ? r.t4rifBox20Flagged : r.t4rifBox20Other) += b(20);
    if (present(b(22)))
        (flagged22 ? r.t4rifBox22Flagged : r.t4rifBox22Other) += b(22);
    else
        r.t4rifNegBox22 -= b(22);
    r.t4rifBox24 += b(24);
    r.t4rifBox28 += b(28);
    if (present(b(TaxData_Slip_T4RIF::fFurther))) {
        r.t4rifFurther += b(TaxData_Slip_T4RIF::fFurther);
        r.t4rifBox16Further += b(16);
    }
    if (present(b(28))) {
        if (!flagged)
            r.t4rifBox28Sum += b(16);
        if (present(b(22)) && !flagged22)
            r.t4rifBox28Sum += b(22);
    }
    if (present(b(16)))
        r.t4aT4rifBox16Sum += b(28);
    if (flagged && present(b(16)))
        r.pensionTaxT4RIF += b(28);
}

template <size_t N> void addEach(double (&totals)[N], const CTaxData_Form& s, const int* ids) {
    for (size_t i = 0; i < N; ++i)
        totals[i] += s.getFloat(ids[i]);
}

bool anyNonZero(std::initializer_list<double> values) {
    return std::any_of(values.begin(), values.end(), [](double v) { return nonZero(v); });
}
} // namespace

void IndividualTaxData::PrepareSlipsBeforeCalculate(STRU_SLIPDATA_CALCULATION& r,
                                                    std::set<ENUMTYPE_FORM>& required) {
    if (m_slips.empty())
        return;
    for (STRUCT_SLIPDATA_ITEM_2004* item : m_slips)
        if (item->slip)
            item->slip->prepareBeforeCalc();

    TaxData_T1New* t1 = GetMainFormData();
    const bool age65 = t1 && t1->IsAgeNotUnder65();
    static const int kOAS[6] = {18, 19, 20, 21, 22, 23};
    static const int kRCA[7] = {14, 15, 16, 17, 18, 19, 20};
    static const int kPRPP[5] = {16, 18, 20, 22, 24};

    for (STRUCT_SLIPDATA_ITEM_2004* item : m_slips) {
        const CTaxData_Form* s = item->slip;
        if (!s)
            continue;
        // A shared slip counts by the share this person claims; the spouse claims the rest.
        std::unique_ptr<CTaxData_Form> claimed;
        // Only a sharable slip has the share field, and only one claimed in part is split: the
        // others skip the type check.
        const CSharableSlip* sharable =
            s->field(fSlipSharePercent) &&
                    CSharableSlip::partlyClaimed(s->getFloat(fSlipSharePercent))
                ? formCast<CSharableSlip>(s)
                : nullptr;
        if (sharable) {
            claimed.reset(AllocSlipObject(item->slipType));
            if (auto* part = formCast<CSharableSlip>(claimed.get())) {
                part->copyData(s);
                part->keepClaimedPart();
                s = part;
            }
        }
        auto b = [&](int id) { return s->getFloat(id); };
        switch (item->slipType) {
        case SlipType::RC62:
            r.rc62Box10 += b(10);
            r.rc62Box12 += b(12);
            break;
        case SlipType::RC210:
            r.rc210Box10 += b(10);
            break;
        case SlipType::T3:
            addT3(r, *s);
            break;
        case SlipType::T4:
            if (auto* t4 = formCast<CSlipData_T4>(s))
                addT4(r, *t4);
            break;
        case SlipType::T5:
            addT5(r, *s, age65);
            break;
        case SlipType::T4E:
            addT4E(r, *s);
            break;
        case SlipType::T4RSP:
            addT4RSP(r, *s);
            break;
        case SlipType::T4AOAS:
            addEach(r.t4aoas, *s, kOAS);
            break;
        case SlipType::T4AP:
            addT4AP(r, *s);
            break;
        case SlipType::T4A:
            if (auto* t4a = formCast<TaxData_Slip_T4A>(s))
                addT4A(r, *t4a, age65);
            break;
        case SlipType::T2202:
            addT2202(r, *s);
            break;
        case SlipType::T5003:
            r.t5003Amount += b(CSlipData_T5003::fAmount);
            break;
        case SlipType::T5007:
            addT5007(r, *s);
            break;
        case SlipType::T5013:
            addT5013(r, *s);
            break;
        case SlipType::T4RIF:
            addT4RIF(r, *s, age65);
            break;
        case SlipType::T4PS:
            addEach(r.t4ps, *s, TaxData_Slip_T4PS::kAmountBoxes);
            break;
        case SlipType::T5006:
            r.t5006A += floor0(b(19) - b(20));
            r.t5006B += floor0(b(21) - b(22));
            r.t5006C += b(23);
            break;
        case SlipType::T4ARCA:
            addEach(r.t4arca, *s, kRCA);
            break;
        case SlipType::T1204:
            r.t1204Box82 += b(82);
            r.t1204Box84 += b(84);
            ++r.t1204Count;
            break;
        case SlipType::ManitobaShelter:
            r.mbShelter += b(10);
            break;
        case SlipType::PRPP:
            addEach(r.prpp, *s, kPRPP);
            break;
        case SlipType::NR4: {
            static const int kNR4[4] = {16, 17, 26, 27};
            const double rate = b(TaxData_Slip_NR4::fRate);
            for (int i = 0; i < 4; ++i)
                r.nr4[i] += b(kNR4[i]) * rate;
            break;
        }
        default:
            break;
        }
    }

    if (r.t4aBox105Kind0 > taxcalc2022::kScholarshipBasicExemption)
        r.t4aTaxableScholarship += r.t4aBox105Kind0 - taxcalc2022::kScholarshipBasicExemption;
    r.t4aTaxableScholarship += r.t4aBox105Kind2;
    if (r.t4aBox106 > taxcalc2022::kDeathBenefitExclusion)
        r.t4aBox28 += r.t4aBox106 - taxcalc2022::kDeathBenefitExclusion;

    // The forms the slips require, in this order.
    auto need = [&](ENUMTYPE_FORM type) {
        createIfMissing(type);
        required.insert(type);
    };
    if (anyNonZero({r.t3Box21, r.t3Box30, r.t3FurtherAfter34B})) {
        createIfMissing(FormType::Sch3);
        createIfMissing(FormType::T936);
        required.insert(FormType::Sch3);
    }
    if (anyNonZero({r.t3Box25, r.t3Box32, r.t3Box50}))
        need(FormType::Sch4);
    if (anyNonZero({r.t3FurtherAfter32, r.t3Box34}))
        need(FormType::T2209);
    const bool hasT4 = GetCountOfSlip(SlipType::T4) > 0;
    if (hasT4 && (present(r.t4Box17) || present(r.t4QPPEarnings)))
        need(FormType::RC381);
    else if (hasT4 && (present(r.t4Box16) || present(r.t4CPPEarnings)))
        need(FormType::Sch8);
    if (hasT4 && (present(r.t4Box18) || present(r.t4Box24) || present(r.t4Box55)))
        need(FormType::T2204);
    if (nonZero(r.t4Box46))
        need(FormType::Sch9);
    if (anyNonZero({r.t5Box11, r.t5FurtherAfter12, r.t5Box14, r.t5Box15, r.t5Box17NoFlag,
                    r.t5Split[1], r.t5Box25}))
        need(FormType::Sch4);
    if (nonZero(r.t5Box18))
        need(FormType::Sch3);
    if (anyNonZero({r.t2202MonthsA, r.t2202MonthsB, r.t2202FeesA, r.t2202FeesB}))
        need(FormType::Sch11);
    if (nonZero(r.t5Box16))
        need(FormType::T2209);
    if (anyNonZero({r.t4rspBox25, r.t4rspBox27}))
        need(FormType::Sch7);
    if (nonZero(r.t4aBox40))
        need(FormType::T1172);
    if (nonZero(r.t4aBox46))
        need(FormType::Sch9);
    if (nonZero(r.t5013[20]))
        need(FormType::Sch3);
    if (anyNonZero({r.t5013[0], r.t5013[1], r.t5013[3], r.t5013[7], r.t5013[9], r.t5013[12],
                    r.t5013[14], r.t5013[16], r.t5013[17], r.t5013[18], r.t5013[19]}))
        need(FormType::Sch4);
    if (anyNonZero({r.t4ps[0], r.t4ps[1], r.t4ps[2], r.t4ps[3], r.t4ps[4], r.t4ps[5]}))
        need(FormType::Sch4);
    if (nonZero(r.t4ps[6]))
        need(FormType::Sch3);
    if (nonZero(r.t4ps[11]))
        need(FormType::T2209);
    if (r.indianActFlag)
        need(FormType::T90);
}

bool IndividualTaxData::IsNonrefundableCreditAllUsed() {
    TaxData_T1New* t1 = GetMainFormData();
    return t1 && t1->IsNonRefTaxCreditAllUsed() && m_provMgrs.IsNonRefTaxCreditAllUsed();
}

double IndividualTaxData::getF5548(double cap) {
    auto* cpt20 = formCast<TaxData_CPT20_New>(singleForm(FormType::CPT20));
    const bool elected = cpt20 && present(cpt20->getFloat(TaxData_CPT20_New::fElectedAmount));
    double sum = 0.0;
    for (const STRUCT_SLIPDATA_ITEM_2004* item : m_slips) {
        if (item->slipType != SlipType::T4 || !item->slip)
            continue;
        const CTaxData_Form& s = *item->slip;
        if (s.getInt(CSlipData_T4::fProvince) != int(PROVINCE_QUEBEC))
            continue;
        double v = 0.0;
        if (present(s.getFloat(16)))
            v = 0.0;
        else if (!s.getBool(CSlipData_T4::fCPPExempt))
            v = s.getFloat(26);
        else if (elected)
            v = s.getFloat(14);
        sum += std::min(cap, v);
    }
    return sum;
}

double IndividualTaxData::getF50339(double) {
    constexpr double kCap = taxcalc2022::kYmpe;
    auto* cpt20 = formCast<TaxData_CPT20_New>(singleForm(FormType::CPT20));
    const bool elected = cpt20 && cpt20->hadElectedF399IncomeToPayCPP();
    double sum = 0.0;
    for (const STRUCT_SLIPDATA_ITEM_2004* item : m_slips) {
        if (item->slipType != SlipType::T4 || !item->slip)
            continue;
        const CTaxData_Form& s = *item->slip;
        if (s.getInt(CSlipData_T4::fProvince) != int(PROVINCE_QUEBEC)) {
            double v = 0.0;
            if (!s.getBool(CSlipData_T4::fCPPExempt))
                v = s.getFloat(26);
            else if (elected)
                v = s.getFloat(14);
            sum += std::min(kCap, v);
        } else if (present(s.getFloat(16)) && !nonZero(s.getFloat(17))) {
            sum += s.getFloat(26);
        }
    }
    return sum;
}

namespace {
std::list<TaxData_T2209_2036*> t2209Forms(const IndividualTaxData::FormList& forms) {
    std::list<TaxData_T2209_2036*> list;
    for (STRUCT_FORMDATA_ITEM_2004* item : forms)
        if (item->formType == FormType::T2209)
            if (auto* f = formCast<TaxData_T2209_2036>(item->form))
                list.push_back(f);
    return list;
}
} // namespace

double IndividualTaxData::CalculateT2209Adjust15Percent() {
    TaxData_T1New* t1 = GetMainFormData();
    double total = 0.0;
    for (TaxData_T2209_2036* f : t2209Forms(m_forms)) {
        f->Adjust15Percent();
        total += f->getFloat(TaxData_T2209_2036::fAdjusted);
    }
    if (t1)
        t1->setFloat(T1::fT2209Adjustments, total);
    return total;
}

void IndividualTaxData::CalculateT2209FedPart() {
    using F = TaxData_T2209_2036;
    TaxData_T1New* t1 = GetMainFormData();
    if (!t1)
        return;
    auto* t1206 = formCast<TaxData_T1206New>(singleForm(FormType::T1206));
    auto* t691 = formCast<TaxData_T691New>(singleForm(FormType::T691));
    const std::list<TaxData_T2209_2036*> forms = t2209Forms(m_forms);
    for (TaxData_T2209_2036* f : forms) {
        if (!f->getBool(F::fKeepBase)) {
            double base = t1->getFloat(T1::L236);
            if (t1206)
                base += t1206->getFloat(TaxData_T1206New::fForSch11);
            for (int id : {T1::L244, T1::L248, T1::L249, T1::L250, T1::L251, T1::L252, T1::L253,
                           T1::L254, T1::L255})
                base -= t1->getFloat(id);
            f->setFloat(F::fIncomeBase, base);
        }
        const double tax = t1->getFloat(T1::L429);
        const double sum = floor0(tax + t1->getFloat(T1::L418));
        f->setFloat(F::fT1Amount, tax);
        f->setFloat(F::fSum, sum);
        f->setFloat(F::fSumLess, floor0(sum - t1->getFloat(T1::L410) - t1->getFloat(T1::L412)));
        f->Calculate01();
    }
    // The T1's totals over all countries; the two credits are summed in whole dollars.
    double income = 0.0, paid = 0.0, notCredited = 0.0, credit = 0.0, businessCredit = 0.0;
    for (TaxData_T2209_2036* f : forms) {
        income += f->getFloat(F::fIncome);
        paid += f->getFloat(F::fTaxPaid);
        notCredited += f->getFloat(F::fFed3);
        credit += roundDollar(f->getFloat(F::fFed1));
        businessCredit += roundDollar(f->getFloat(F::fFed2));
    }
    t1->setFloat(T1::fT2209Income, income);
    t1->setFloat(T1::fT2209TaxPaid, paid);
    t1->setFloat(T1::fT2209NotCredited, notCredited);
    t1->setFloat(T1::L405, credit);
    t1->setFloat(T1::fT2209BusinessCredit, businessCredit);
    if (t691) {
        double fed = 0.0;
        for (TaxData_T2209_2036* f : forms)
            fed += f->getFloat(F::fFed1);
        t691->setFloat(TaxData_T691New::fT2209A, fed);
        t691->setFloat(TaxData_T691New::fT2209B,
                       forms.empty() ? 0.0 : forms.back()->getFloat(F::fFurther1));
        t691->setFloat(TaxData_T691New::fT2209C,
                       forms.empty() ? 0.0 : forms.back()->getFloat(F::fFurther2));
    }
}

void IndividualTaxData::CalculateT2209FromFedToProv() {
    using F = TaxData_T2209_2036;
    auto* t691 = formCast<TaxData_T691New>(singleForm(FormType::T691));
    for (TaxData_T2209_2036* f : t2209Forms(m_forms)) {
        f->setFloat(F::fProv1, f->getFloat(F::fIncome));
        f->setFloat(F::fProv2, f->getFloat(F::fTaxPaid));
        f->setFloat(F::fProv3, f->getFloat(F::fFed1));
        const double fromT691 = t691 ? t691->getFloat(TaxData_T691New::fT2209A) : 0.0;
        f->setFloat(F::fProv4, nonZero(fromT691) ? fromT691 : f->getFloat(F::fIncomeBase));
    }
}

void IndividualTaxData::PrepareT2209List(std::list<TaxData_T2209_2036*>& list) {
    for (TaxData_T2209_2036* f : t2209Forms(m_forms))
        list.push_back(f);
}

double IndividualTaxData::CalculatedSelfEmpIncomeForF5532() {
    double sum = 0.0;
    for (const STRUCT_FORMDATA_ITEM_2004* item : m_forms) {
        const CTaxData_Form* f = item->form;
        if (!f)
            continue;
        double v = 0.0;
        switch (item->formType) {
        case FormType::T1163:
            if (auto* s = formCast<TaxData_T1163New>(f))
                v = s->getIncome();
            break;
        case FormType::T2042:
            if (auto* s = formCast<TaxData_T2042New>(f))
                v = s->getIncome();
            break;
        case FormType::T2121:
            if (auto* s = formCast<TaxData_T2121New>(f))
                v = s->getIncome();
            break;
        case FormType::T2125:
        case FormType::T2125Commission:
            if (auto* s = formCast<TaxData_T2125_New>(f))
                v = s->getNetIncome();
            break;
        case FormType::T5013:
            if (auto* s = formCast<CTaxData_T5013>(f))
                sum += s->GetTotalNonLossNetIncome();
            continue;
        default:
            continue;
        }
        if (present(v))
            sum += v;
    }
    return sum;
}

double IndividualTaxData::CalcF5532ForSch6OrRefMedSupp(double amount) {
    TaxData_T1New* t1 = GetMainFormData();
    double deductions = 0.0;
    if (t1)
        for (int id : {T1::L207, T1::L212, T1::L229, T1::L231, T1::L22215})
            if (present(t1->getFloat(id)))
                deductions += t1->getFloat(id);
    return floor0(amount - deductions);
}

bool IndividualTaxData::hasS6Dependants() {
    return m_dependants && m_dependants->GetDepNumberBetweenAges(0, 18) > 0;
}

bool IndividualTaxData::IsDisabled() {
    TaxData_T1New* t1 = GetMainFormData();
    return t1 && t1->getBool(T1::fDisabled);
}

bool IndividualTaxData::MaySchedule6Needed() {
    TaxData_T1New* t1 = GetMainFormData();
    if (!t1 || t1->GetAge() < 19 || t1->IsImmigrant())
        return false;
    const double working =
        t1->getFloat(T1::L101) + t1->getFloat(T1::L104) + CalculatedSelfEmpIncomeForF5532();
    double adjusted = t1->getFloat(T1::L236) + t1->getFloat(T1::L213) + t1->getFloat(T1::L232) -
                      t1->getFloat(T1::L117) - t1->getFloat(T1::L125);
    const int marital = t1->getInt(T1::fMaritalStatus);
    if (marital == 0 || marital == 1)
        adjusted += t1->getFloat(T1::fSpouseNetIncome) - t1->getFloat(T1::fSpouseUCCB) -
                    t1->getFloat(T1::fSpouseRDSP);
    const double* row = s_S6BoundaryIncome[m_province < 14 ? m_province : 0];
    const bool disabled = IsDisabled();
    if (marital <= 2)
        return adjusted <= row[disabled ? 3 : 7];
    const bool deps = hasS6Dependants();
    const int minCol = disabled ? (deps ? 1 : 0) : (deps ? 5 : 4);
    const int limitCol = disabled ? (deps ? 3 : 2) : (deps ? 7 : 6);
    return working >= row[minCol] && adjusted <= row[limitCol];
}

bool IndividualTaxData::MaySchedule6Needed_v2() {
    TaxData_T1New* t1 = GetMainFormData();
    if (!t1 || t1->GetAge() < 19 || t1->IsImmigrant())
        return false;
    const bool spouse = t1->HasSpouse();
    double working = t1->getFloat(T1::L101) + t1->getFloat(T1::L104) + t1->getFloat(T1::L13010) +
                     t1->getSelfEmploymentIncomeWithoutLoss();
    double adjusted = t1->getFloat(T1::L213) + t1->getFloat(T1::L232) + t1->getFloat(T1::L236) -
                      t1->getFloat(T1::L117) - t1->getFloat(T1::L125) - t1->getFloat(T1::L146);
    if (spouse) {
        working += t1->getFloat(T1::fSpouseWorkingIncome);
        adjusted += t1->getFloat(T1::fSpouseNetIncome) - t1->getFloat(T1::fSpouseUCCB) -
                    t1->getFloat(T1::fSpouseRDSP);
    }
    const bool children = m_dependants && m_dependants->GetDepChildrenNumberForLine305() > 0;
    const taxcalc2022::CanadaWorkersBenefitScreen screen =
        taxcalc2022::canadaWorkersBenefitScreen(int(m_province), IsDisabled(), spouse, children);
    return working - screen.minimumWorkingIncome >= 0.009 &&
           screen.adjustedIncomeLimit - adjusted >= 0.009;
}

bool IndividualTaxData::isSpouseRelated() {
    TaxData_T1New* t1 = GetMainFormData();
    if (!t1)
        return false;
    if (t1->HasSpouse() || singleForm(FormType::T1032))
        return true;
    if (t1->CanClaimSpouse())
        if (auto* s5 = formCast<TaxData_Sch5>(singleForm(FormType::Sch5)))
            return s5->getInt(TaxData_Sch5::fClaimSpouse) != 0;
    return false;
}

namespace {
// The four T1 income amounts the child care earned income starts from.
constexpr int kT778Income[4] = {T1::L101, T1::L104, T1::L13010, T1::L11410};
} // namespace

double IndividualTaxData::CalculatedEarnedIncomeForT778() {
    TaxData_T1New* t1 = GetMainFormData();
    double sum = 0.0;
    if (t1) {
        for (int id : kT778Income)
            sum += t1->getFloat(id);
        if (present(t1->getFloat(T1::L130)))
            sum += t1->getFloat(T1::L130);
    }
    for (const STRUCT_FORMDATA_ITEM_2004* item : m_forms) {
        const CTaxData_Form* f = item->form;
        if (!f)
            continue;
        double v = 0.0;
        if (auto* s = formCast<TaxData_T776New>(f))
            v = s->getIncome();
        else if (auto* s = formCast<TaxData_T1163New>(f))
            v = s->getIncome();
        else if (auto* s = formCast<TaxData_T2042New>(f))
            v = s->getIncome();
        else if (auto* s = formCast<TaxData_T2121New>(f))
            v = s->getIncome();
        else if (auto* s = formCast<TaxData_T2125_New>(f))
            v = s->getIncome();
        if (present(v))
            sum += v;
    }
    return sum;
}

double IndividualTaxData::CalculateF5530ForT778() {
    auto* t778 = formCast<TaxData_T778New>(singleForm(FormType::T778));
    TaxData_T1New* t1 = GetMainFormData();
    if (!t778 || !t1)
        return 0.0;
    double v = CalculatedEarnedIncomeForT778();
    for (int id : kT778Income)
        v -= t1->getFloat(id);
    v -= t1->getSelfEmploymentIncomeWithoutLoss();
    return v + t778->getFloat(TaxData_T778New::fOwnAmount);
}

void IndividualTaxData::CalculateAdjustment() {
    using M = TaxData_T691New;
    TaxData_T1New* t1 = GetMainFormData();
    auto* t691 = formCast<TaxData_T691New>(singleForm(FormType::T691));
    auto* sch4 = formCast<TaxData_Sch4>(singleForm(FormType::Sch4));
    if (!t1)
        return;
    // The stand-in T1 carries no minimum-tax indicators of its own, so the marks without a
    // T691 have nowhere to go.
    auto mark = [&](int indicator, int guard) {
        if (t691 && !nonZero(t691->getFloat(guard)))
            t691->setFloat(indicator, 1.0);
    };
    if (nonZero(t1->getFloat(T1::L254)))
        mark(M::fIndicator1, M::fGuard1);
    const double gains = t1->getFloat(T1::L127);
    const bool sch4Present = sch4 && present(sch4->getFloat(TaxData_Sch4::fCarrying));
    if ((present(gains) && sch4Present) || gains <= -0.009 ||
        (!nonZero(gains) && nonZero(t1->getFloat(T1::L221)))) {
        if (!t691)
            return;
        mark(M::fIndicator2, M::fGuard2);
    }
    if (!t691)
        return;
    if (present(t1->getFloat(T1::L224) - t1->getFloat(T1::L232)) ||
        t1->getFloat(T1::L412) > 0.99999999) {
        mark(M::fIndicator3, M::fGuard3);
        mark(M::fIndicator1, M::fGuard1);
    }
}

bool IndividualTaxData::HaveBusinessIncome() const {
    for (const STRUCT_FORMDATA_ITEM_2004* item : m_forms) {
        if (auto* t = formCast<CTaxData_T5013>(item->form))
            if (item->formType == FormType::T5013 && t->HaveBusinessIncome() > 0)
                return true;
        if (item->formType == FormType::T2125 && item->form &&
            item->form->getInt(TaxData_T2125_New::fKind) == 0)
            return true;
    }
    return false;
}

bool IndividualTaxData::HaveProfessionalIncome() const {
    for (const STRUCT_FORMDATA_ITEM_2004* item : m_forms) {
        if (auto* t = formCast<CTaxData_T5013>(item->form))
            if (item->formType == FormType::T5013 && t->HaveProfessionalIncome() > 0)
                return true;
        if (item->formType == FormType::T2125 && item->form &&
            item->form->getInt(TaxData_T2125_New::fKind) == 1)
            return true;
    }
    return false;
}

bool IndividualTaxData::HaveFishIncome() const {
    for (const STRUCT_FORMDATA_ITEM_2004* item : m_forms) {
        if (auto* t = formCast<CTaxData_T5013>(item->form))
            if (item->formType == FormType::T5013 && t->HaveFishIncome() > 0)
                return true;
        if (item->formType == FormType::T2121)
            return true;
    }
    return false;
}

bool IndividualTaxData::HaveCommissionIncome() const {
    for (const STRUCT_FORMDATA_ITEM_2004* item : m_forms) {
        if (auto* t = formCast<CTaxData_T5013>(item->form))
            if (item->formType == FormType::T5013 && t->HaveCommissionIncome() > 0)
                return true;
        if (item->formType == FormType::T2125Commission)
            return true;
    }
    return false;
}

int IndividualTaxData::GetCountOfSFDForms() const {
    int count = 0;
    for (const STRUCT_FORMDATA_ITEM_2004* item : m_forms) {
        if (item->formType == FormType::T1273)
            count += 2;
        else if (item->formType == FormType::T5013) {
            if (auto* t = formCast<CTaxData_T5013>(item->form))
                count += t->GetCountOfSFDForms();
        } else if (IsSFDForm(item->formType))
            ++count;
    }
    return count;
}

namespace {
// The last month that counts: the month of death in 2022, else December.
int monthLimit(const TaxData_T1New& t1) {
    const QDate death = t1.getDate(T1::fDeceasedDate);
    return death.isValid() && death.year() == 2022 ? death.month() : 12;
}
} // namespace

int IndividualTaxData::GetCPPMonths(int, int monthsLeftOut) {
    TaxData_T1New* t1 = GetMainFormData();
    if (!t1)
        return 0;
    const int age = t1->GetAge();
    if (age < 18 || age > 70)
        return 0;
    int months = std::min(12 - monthsLeftOut, monthLimit(*t1));
    if (age == 70)
        months = std::min(months, t1->GetBirthMonth());
    else if (age == 18)
        months = std::min(months, 12 - t1->GetBirthMonth());
    return std::clamp(months, 0, 12);
}

int IndividualTaxData::GetQPPMonths(int, int monthsLeftOut) {
    TaxData_T1New* t1 = GetMainFormData();
    if (!t1)
        return 0;
    const int age = t1->GetAge();
    if (age < 18)
        return 0;
    int months = std::min(12 - monthsLeftOut, monthLimit(*t1));
    if (age == 18)
        months = std::min(months, 12 - t1->GetBirthMonth());
    return months;
}
