#pragma once

#include <vector>

// One person's taxable income and the part of it that may pass to the spouse.
struct PersonalAmt {
    PersonalAmt(double income, double movable) : m_income(income), m_movable(movable) {}
    double m_income;
    double m_movable;
};

// The ascending bracket thresholds of a tax table. The level of an amount is the count of
// leading thresholds not above it: level 0 lies below the first threshold, the last level is the
// open top bracket.
class NumberStair {
public:
    NumberStair() = default;
    ~NumberStair() = default;

    // Inserts x behind the thresholds equal to or below it.
    void AddStepAmt(double x);
    int GetLevel(double x) const;
    // T[i]; an index of 0 or less gives the first threshold. The caller keeps i below the count.
    double GetStepAmt(int i) const;
    int GetMaxLevel() const { return int(m_steps.size()); }
    void Print() const {}

    // How much movable income should pass between a and b so that both incomes end in the same
    // bracket. Both results are signed amounts from a to b (negative: from b to a): minMoveAmt is
    // the least such transfer, maxMoveAmt the most. When the giver's movable income cannot
    // close the next gap, both are the giver's whole movable amount.
    void Optimize(PersonalAmt a, PersonalAmt b, double& maxMoveAmt, double& minMoveAmt) const;

private:
    std::vector<double> m_steps;
};
