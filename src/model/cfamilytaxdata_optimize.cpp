// The couple optimisation: how the spouses of a coupled return share interest, capital gains,
// donations and the pension split so that their combined balance is lowest. It runs on a copy
// of the family; the caller decides what, if anything, reaches the open return.
#include "cfamilytaxdata.h"

#include "creditforms.h"
#include "datashareamtdlg.h"
#include "formtypes.h"
#include "numberstair.h"
#include "schedules.h"
#include "taxdata_t1new.h"

#include <algorithm>
#include <functional>
#include <list>

namespace {
using T1 = TaxData_T1New;

TaxData_T1032_New* t1032Of(IndividualTaxData* p, bool create) {
    return p ? dynamic_cast<TaxData_T1032_New*>(p->GetFormData(FormType::T1032, create)) : nullptr;
}

TaxData_Sch9* sch9Of(IndividualTaxData* p) {
    return p ? dynamic_cast<TaxData_Sch9*>(p->GetFormData(FormType::Sch9, true)) : nullptr;
}

double taxableIncome(IndividualTaxData* p) {
    T1* t1 = p ? p->GetMainFormData() : nullptr;
    return t1 ? t1->getFloat(T1::L260) : 0.0;
}

void addTo(CTaxData_Form* f, int id, double amount) {
    if (f)
        f->setFloat(id, f->getFloat(id) + amount);
}

void setOn(CTaxData_Form* f, int id, double amount) {
    if (f)
        f->setFloat(id, amount);
}

double balance(const CFamilyTaxData& family) {
    double main = 0.0, spouse = 0.0, total = 0.0;
    family.GetFamilyReturnStatus(main, spouse, total);
    return total;
}

// Passes of 100, 10, 1 and 0.1 over [lo, hi); each later pass looks around the best value at its
// start. Only a strictly lower balance moves the best value. Then hi itself is tried: the whole
// amount is often the best split, and the passes stop one step short of it. When the best value
// lies in that last step, a balance at the bound up to a cent higher is the same balance: ten
// cents more or less of an amount move the tax by a fraction of a cent, which rounding decides.
void searchCoarseToFine(const CFamilyTaxData& family, double lo, double hi, double& best,
                        const std::function<void(double)>& trial) {
    double lowest = balance(family);
    const double steps[] = {100.0, 10.0, 1.0, 0.1};
    for (int pass = 0; pass < 4; ++pass) {
        const double step = steps[pass];
        double from = lo, to = hi;
        if (pass > 0) {
            from = std::max(lo, best - 10.0 * step);
            to = std::min(hi, best + 10.0 * step);
        }
        for (double x = from; x < to; x += step) {
            trial(x);
            const double v = balance(family);
            if (v < lowest) {
                lowest = v;
                best = x;
            }
        }
    }
    if (hi > lo) {
        trial(hi);
        const double v = balance(family);
        const bool lastStep = hi - best <= steps[3] + 1e-6;
        if (v < lowest || (lastStep && v <= lowest + 0.01 + 1e-9))
            best = hi;
    }
}
} // namespace

void CFamilyTaxData::DoPensionSplitOpt(double maxAmount, double& best) {
    TaxData_T1032_New* first = t1032Of(m_main, true);
    TaxData_T1032_New* second = t1032Of(m_spouse, true);
    searchCoarseToFine(*this, 0.0, maxAmount, best, [&](double x) {
        if (first && second) {
            first->setFloat(TaxData_T1032_New::fSplitAmount, x);
            second->setFloat(TaxData_T1032_New::fSplitAmount, x);
        }
        Calculate(0, first);
    });
}

void CFamilyTaxData::DoDonationSplitOpt(double low, double high, double total, double& best) {
    TaxData_Sch9* first = sch9Of(m_main);
    TaxData_Sch9* second = sch9Of(m_spouse);
    setOn(first, TaxData_Sch9::fAdjustment, best);
    setOn(second, TaxData_Sch9::fAdjustment, total - best);
    searchCoarseToFine(*this, low, high, best, [&](double x) {
        setOn(first, TaxData_Sch9::fAdjustment, x);
        setOn(second, TaxData_Sch9::fAdjustment, total - x);
        Calculate(0, first);
    });
}

void CFamilyTaxData::DoCoupledReturnOptimize(DataShareAmtDlg* data) {
    if (!data || !IsCoupledReturn())
        return;
    T1* t1a = m_main->GetMainFormData();
    T1* t1b = m_spouse->GetMainFormData();

    // The stair of the main taxpayer's brackets, federal then provincial.
    std::list<double> thresholds;
    m_main->GetIncomeThresholds(thresholds);
    NumberStair stair;
    for (double t : thresholds)
        stair.AddStepAmt(t);

    const double I1 = data->fld_BankInterest_1.get(), I2 = data->fld_BankInterest_2.get(),
                 I3 = data->fld_BankInterest_3.get();
    const double G1 = data->fld_CapGain_1.get(), G2 = data->fld_CapGain_2.get(),
                 G3 = data->fld_CapGain_3.get();
    const double D1 = data->fld_Donation_1.get(), D2 = data->fld_Donation_2.get(),
                 D3 = data->fld_Donation_3.get();

    // Joint interest and gains start split 50/50.
    setOn(t1a, T1::fInterestAdjustment, 0.5 * I3);
    setOn(t1a, T1::fCapGainAdjustment, 0.5 * G3);
    setOn(t1b, T1::fInterestAdjustment, I3 - 0.5 * I3);
    setOn(t1b, T1::fCapGainAdjustment, G3 - 0.5 * G3);
    const double mI1 = I1 + 0.5 * I3, mI2 = I2 + (I3 - 0.5 * I3);
    const double mG1 = G1 + 0.5 * G3, mG2 = G2 + (G3 - 0.5 * G3);
    double movable1 = mI1 + mG1, movable2 = mI2 + mG2;

    // The transferer's splittable pension is movable too.
    double P1 = 0.0, P2 = 0.0;
    TaxData_T1032_New* pa = t1032Of(m_main, false);
    TaxData_T1032_New* pb = t1032Of(m_spouse, false);
    const bool bothT1032 = pa && pb;
    if (bothT1032) {
        if (pa->getInt(TaxData_T1032_New::fRole) == 0) {
            P1 = pa->getFloat(TaxData_T1032_New::fMaxSplit);
            movable1 += P1;
        } else if (pb->getInt(TaxData_T1032_New::fRole) == 0) {
            P2 = pb->getFloat(TaxData_T1032_New::fMaxSplit);
            movable2 += P2;
        }
        pa->setInt(TaxData_T1032_New::fMember, 1);
        pb->setInt(TaxData_T1032_New::fMember, 1);
    }

    // Joint donations start split 50/50 as well.
    TaxData_Sch9* sa = sch9Of(m_main);
    TaxData_Sch9* sb = sch9Of(m_spouse);
    setOn(sa, TaxData_Sch9::fAdjustment, 0.5 * D3);
    setOn(sb, TaxData_Sch9::fAdjustment, D3 - 0.5 * D3);
    Calculate(-1, nullptr);

    // The least transfer that brings both incomes into one bracket: interest first, then
    // capital gains, then the pension split.
    double maxMove = 0.0, minMove = 0.0;
    stair.Optimize(PersonalAmt(taxableIncome(m_main), movable1),
                   PersonalAmt(taxableIncome(m_spouse), movable2), maxMove, minMove);
    const double w = minMove;
    auto transfer = [&](double amount, double mI, double mG, double P, T1* giver, T1* taker) {
        const double moveI = std::min(amount, mI);
        addTo(giver, T1::fInterestAdjustment, -moveI);
        addTo(taker, T1::fInterestAdjustment, moveI);
        amount -= moveI;
        if (amount > 0.0) {
            const double moveG = std::min(amount, mG);
            addTo(giver, T1::fCapGainAdjustment, -moveG);
            addTo(taker, T1::fCapGainAdjustment, moveG);
            amount -= moveG;
        }
        if (amount > 0.0 && bothT1032) {
            pa->setFloat(TaxData_T1032_New::fSplitAmount, std::min(amount, P));
            pb->setFloat(TaxData_T1032_New::fSplitAmount, std::min(amount, P));
        }
    };
    if (w > 0.0)
        transfer(w, mI1, mG1, P1, t1a, t1b);
    else if (w < 0.0)
        transfer(-w, mI2, mG2, P2, t1b, t1a);
    Calculate(-1, nullptr);

    if (bothT1032) {
        double best = pa->getFloat(TaxData_T1032_New::fSplitAmount);
        DoPensionSplitOpt(pa->getFloat(TaxData_T1032_New::fMaxSplit), best);
        pa->setFloat(TaxData_T1032_New::fSplitAmount, best);
        Calculate(-1, pa);
    }

    if (0.5 * D3 + D1 + (D2 + (D3 - 0.5 * D3)) >= 0.009) {
        const bool toSpouse = taxableIncome(m_spouse) - taxableIncome(m_main) >= 0.009;
        if (toSpouse) {
            setOn(sb, TaxData_Sch9::fAdjustment, D1 + D3);
            setOn(sa, TaxData_Sch9::fAdjustment, -D1);
        } else {
            setOn(sa, TaxData_Sch9::fAdjustment, D2 + D3);
            setOn(sb, TaxData_Sch9::fAdjustment, -D2);
        }
        Calculate(-1, nullptr);
        IndividualTaxData* receiver = toSpouse ? m_spouse : m_main;
        if (!receiver->IsNonrefundableCreditAllUsed()) {
            double x = sa ? sa->getFloat(TaxData_Sch9::fAdjustment) : 0.0;
            DoDonationSplitOpt(-D1, D2 + D3, D3, x);
            setOn(sa, TaxData_Sch9::fAdjustment, x);
            setOn(sb, TaxData_Sch9::fAdjustment, D3 - x);
            Calculate(0, sa);
        }
    }
}
