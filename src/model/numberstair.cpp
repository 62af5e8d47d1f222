#include "numberstair.h"

#include <algorithm>

void NumberStair::AddStepAmt(double x) {
    m_steps.insert(std::upper_bound(m_steps.begin(), m_steps.end(), x), x);
}

int NumberStair::GetLevel(double x) const {
    int level = 0;
    for (double t : m_steps) {
        if (t > x)
            break;
        ++level;
    }
    return level;
}

double NumberStair::GetStepAmt(int i) const {
    return m_steps[std::size_t(std::max(i, 0))];
}

void NumberStair::Optimize(PersonalAmt a, PersonalAmt b, double& maxMoveAmt,
                           double& minMoveAmt) const {
    const int la = GetLevel(a.m_income);
    const int lb = GetLevel(b.m_income);
    // Equal levels make b the giver.
    const bool aGives = la > lb;
    const PersonalAmt& high = aGives ? a : b;
    const PersonalAmt& low = aGives ? b : a;
    double hInc = high.m_income, hMov = high.m_movable;
    double lInc = low.m_income, lMov = low.m_movable;
    int lvH = std::max(la, lb), lvL = std::min(la, lb);
    const int n = GetMaxLevel();

    minMoveAmt = 0.0;
    double moved = 0.0;
    bool stopped = false;
    // Each round closes the level gap by one: the smaller of the two gaps is moved, the levels
    // follow by count (a lowered income sits exactly on its bracket's lower threshold).
    while (lvL < lvH) {
        const double gapL = GetStepAmt(lvL) - lInc;
        const double gapH = hInc - GetStepAmt(lvH - 1);
        double g;
        if (gapH > gapL) {
            if (gapL > hMov) {
                stopped = true;
                break;
            }
            g = gapL;
            ++lvL;
        } else {
            if (gapH > hMov) {
                stopped = true;
                break;
            }
            g = gapH;
            --lvH;
        }
        lInc += g;
        lMov += g;
        hInc -= g;
        hMov -= g;
        moved += g;
        minMoveAmt = moved;
    }

    if (stopped) {
        maxMoveAmt = minMoveAmt = hMov + moved;
    } else {
        const int k = lvL;
        if (k == 0) {
            maxMoveAmt = minMoveAmt = moved;
        } else if (k < n) {
            const double top = GetStepAmt(k), bottom = GetStepAmt(k - 1);
            maxMoveAmt = moved + std::min({hMov, top - lInc, hInc - bottom});
            minMoveAmt = moved - std::min({lMov, top - hInc, lInc - bottom});
        } else {
            const double bottom = GetStepAmt(k - 1);
            maxMoveAmt = moved + std::min(hMov, hInc - bottom);
            minMoveAmt = moved - std::min(lMov, lInc - bottom);
        }
    }
    if (!aGives) {
        maxMoveAmt = -maxMoveAmt;
        minMoveAmt = -minMoveAmt;
    }
}
