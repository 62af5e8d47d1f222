// Copying a downloaded slip record into a new slip object of the return.

#include "feutil.h"
#include "formcatalogue.h"
#include "slips.h"
#include "taxslipkinds.h"

#include <QtGlobal>

#include <initializer_list>

namespace {

double num(const CString& text) {
    return myStringToDouble(text);
}

bool flag(const CString& text) {
    return num(text) > 0.9;
}

// Amount N of the slip from box value N of the record, for each box listed.
void boxAmounts(TaxSlip& from, CTaxData_Form& to, std::initializer_list<int> boxes) {
    for (int box : boxes)
        to.setFloat(box, from.getNumberedBoxValue(QByteArray::number(box).constData()));
}

struct MemberAmount {
    int box;
    const CString* member;
};

void memberAmounts(CTaxData_Form& to, std::initializer_list<MemberAmount> amounts) {
    for (const MemberAmount& a : amounts)
        to.setFloat(a.box, num(*a.member));
}

} // namespace

int TaxSlip::copyToSlipData(CTaxData_Form*) {
    return 0;
}

int TaxSlipT4::copyToSlipData(CTaxData_Form* slip) {
    auto* t = dynamic_cast<CSlipData_T4*>(slip);
    if (!t)
        return 0;
    t->setText(fSlipIssuer, employerName);
    t->setInt(CSlipData_T4::fProvince, int(getProvince(provinceCode.GetString())));
    boxAmounts(*this, *t, {14, 16, 17, 18, 20, 22});
    // Boxes 24 and 26 are written only with an amount, and then with their flag.
    const struct {
        const char* box;
        int amount, flagId;
    } earnings[] = {{"24", 24, CSlipData_T4::fBox24Flag}, {"26", 26, CSlipData_T4::fBox26Flag}};
    for (const auto& e : earnings) {
        const double v = getNumberedBoxValue(e.box);
        if (v >= 0.009) {
            t->setFloat(e.amount, v);
            t->setBool(e.flagId, true);
        }
    }
    t->setBool(CSlipData_T4::fCPPExempt, flag(cppQppExemptCode));
    t->setBool(CSlipData_T4::fEIExempt, flag(eiExemptCode));
    boxAmounts(*this, *t, {30, 42, 44, 46, 52, 55, 57, 58, 59, 60, 66, 67, 71, 87});
    return 0;
}

int TaxSlipT4A::copyToSlipData(CTaxData_Form* slip) {
    auto* t = dynamic_cast<TaxData_Slip_T4A*>(slip);
    if (!t)
        return 0;
    t->setText(fSlipIssuer, payerName);
    boxAmounts(*this, *t, {16,  18,  20,  22,  24,  28,  30,  32,  34,  37,  40,  42,  46,
                           48,  104, 105, 106, 107, 109, 118, 119, 124, 125, 127, 128, 131,
                           135, 196, 197, 198, 199, 200, 201, 202, 203, 204, 205, 210, 211});
    return 0;
}

int TaxSlipT4AP::copyToSlipData(CTaxData_Form* slip) {
    auto* t = dynamic_cast<TaxData_Slip_T4AP*>(slip);
    if (!t)
        return 0;
    memberAmounts(*t, {{14, &box14},
                       {15, &box15},
                       {16, &box16},
                       {17, &box17},
                       {18, &box18},
                       {19, &box19},
                       {20, &box20},
                       {21, &box21},
                       {22, &box22},
                       {23, &box23}});
    return 0;
}

int TaxSlipT4RSP::copyToSlipData(CTaxData_Form* slip) {
    auto* t = dynamic_cast<TaxData_Slip_T4RSP*>(slip);
    if (!t)
        return 0;
    t->setText(fSlipIssuer, payerName);
    memberAmounts(*t, {{16, &box16}, {18, &box18}, {20, &box20}, {22, &box22}});
    t->setBool(TaxData_Slip_T4RSP::fBox24Flag, flag(box24));
    memberAmounts(*t, {{25, &box25}, {26, &box26}, {27, &box27}, {28, &box28}, {30, &box30}});
    boxAmounts(*this, *t, {34, 37});
    t->prepareBeforeCalc();
    return 0;
}

int TaxSlipT4E::copyToSlipData(CTaxData_Form* slip) {
    auto* t = dynamic_cast<TaxData_Slip_T4E*>(slip);
    if (!t)
        return 0;
    memberAmounts(*t, {{7, &box7},
                       {14, &box14},
                       {15, &box15},
                       {17, &box17},
                       {18, &box18},
                       {20, &box20},
                       {21, &box21},
                       {22, &box22},
                       {23, &box23},
                       {30, &box30},
                       {33, &box33},
                       {37, &box37}});
    return 0;
}

int TaxSlipT4AOAS::copyToSlipData(CTaxData_Form* slip) {
    auto* t = dynamic_cast<CSlipData_T4AOAS*>(slip);
    if (!t)
        return 0;
    memberAmounts(
        *t, {{18, &box18}, {19, &box19}, {20, &box20}, {21, &box21}, {22, &box22}, {23, &box23}});
    return 0;
}

int TaxSlipT4RIF::copyToSlipData(CTaxData_Form* slip) {
    auto* t = dynamic_cast<TaxData_Slip_T4RIF*>(slip);
    if (!t)
        return 0;
    t->setText(fSlipIssuer, payerName);
    memberAmounts(
        *t, {{16, &box16}, {18, &box18}, {20, &box20}, {22, &box22}, {24, &box24}, {28, &box28}});
    boxAmounts(*this, *t, {37});
    t->prepareBeforeCalc();
    return 0;
}

int TaxSlipT5::copyToSlipData(CTaxData_Form* slip) {
    auto* t = dynamic_cast<TaxData_Slip_T5*>(slip);
    if (!t)
        return 0;
    t->setText(fSlipIssuer, payerName);
    boxAmounts(*this, *t, {10, 11, 12, 13, 14, 15, 16, 17, 18, 24, 25, 26});
    t->prepareBeforeCalc();
    return 0;
}

int TaxSlipT3::copyToSlipData(CTaxData_Form* slip) {
    auto* t = dynamic_cast<TaxData_Slip_T3*>(slip);
    if (!t)
        return 0;
    t->setText(fSlipIssuer, trustName);
    memberAmounts(*t, {{21, &box21},
                       {23, &box23},
                       {25, &box25},
                       {26, &box26},
                       {30, &box30},
                       {32, &box32},
                       {34, &box34},
                       {39, &box39},
                       {49, &box49},
                       {50, &box50},
                       {51, &box51}});
    t->prepareBeforeCalc();
    return 0;
}

int TaxSlipT5007::copyToSlipData(CTaxData_Form* slip) {
    auto* t = dynamic_cast<CSlipData_T5007*>(slip);
    if (!t)
        return 0;
    t->setText(fSlipIssuer, payerName);
    memberAmounts(*t, {{10, &box10}, {11, &box11}});
    return 0;
}

int TaxSlipT5013::copyToSlipData(CTaxData_Form* slip) {
    auto* t = dynamic_cast<TaxData_Slip_T5013*>(slip);
    if (!t)
        return 0;
    t->setText(fSlipIssuer, payerName);
    t->setFloat(TaxData_Slip_T5013::fShare, getNumberedBoxValue("5"));
    return 0;
}

int TaxSlipRC62::copyToSlipData(CTaxData_Form* slip) {
    auto* t = dynamic_cast<TaxData_Slip_RC62*>(slip);
    if (!t)
        return 0;
    memberAmounts(*t, {{10, &box10}, {12, &box12}});
    return 0;
}

int TaxSlipRC210::copyToSlipData(CTaxData_Form* slip) {
    auto* t = dynamic_cast<CSlipData_RC210*>(slip);
    if (!t)
        return 0;
    memberAmounts(*t, {{10, &box10}});
    return 0;
}

int TaxSlipMBRentalAssistSlip::copyToSlipData(CTaxData_Form* slip) {
    auto* t = dynamic_cast<TaxData_Slip_MBShelterAssist*>(slip);
    if (!t)
        return 0;
    t->setText(fSlipIssuer, payerName);
    memberAmounts(*t, {{10, &shelterBenefitAmount}});
    return 0;
}

int TaxSlipPRPP::copyToSlipData(CTaxData_Form* slip) {
    auto* t = dynamic_cast<TaxData_Slip_PRPP*>(slip);
    if (!t)
        return 0;
    using P = TaxData_Slip_PRPP;
    t->setText(P::fContractNumber, contractNumber);
    t->setText(P::fVersion, prppVersionDescription);
    memberAmounts(*t, {{16, &employeeCurrentYearAmount},
                       {P::fEmployeePriorYear, &employeePriorYearAmount},
                       {18, &employerAmount},
                       {P::fEmployeeExempt, &employeeCurrentYearExemptAmount},
                       {P::fEmployeePriorYearExempt, &employeePriorYearExemptAmount}});
    return 0;
}

int TaxSlipT1204::copyToSlipData(CTaxData_Form* slip) {
    auto* t = dynamic_cast<TaxData_Slip_T1204*>(slip);
    if (!t)
        return 0;
    memberAmounts(*t, {{82, &box82}, {84, &box84}});
    return 0;
}

int TaxSlipT2202::copyToSlipData(CTaxData_Form* slip) {
    auto* t = dynamic_cast<TaxData_Slip_T2202*>(slip);
    if (!t)
        return 0;
    for (int box = 10; box <= 15; ++box)
        t->setText(box, CString(getNumberedBoxStrValue(QByteArray::number(box).constData())));
    using S = TaxData_Slip_T2202;
    const int sessions = qBound(0, sessionCount, kMaxSessions);
    for (int k = 0; k < sessions; ++k) {
        t->setText(S::sessionId(k, S::sFromPeriod), fromPeriod[k]);
        t->setText(S::sessionId(k, S::sToPeriod), toPeriod[k]);
        t->setInt(S::sessionId(k, S::sPartTimeMonths), qRound(num(partTimeMonths[k])));
        t->setInt(S::sessionId(k, S::sFullTimeMonths), qRound(num(fullTimeMonths[k])));
        t->setFloat(S::sessionId(k, S::sFees), num(eligibleFees[k]));
    }
    return 0;
}
