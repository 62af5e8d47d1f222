#pragma once

// Benefit estimates shown on the return summary.

// The GST/HST credit for the given adjusted family net income. n is the number of dependants
// (for a single person with dependants, one less than their number).
double CalculateGSTCredit(double income, bool hasSpouse, double spouseIncome,
                          bool singleWithDependant, int n);

// The Canada child benefit with the child disability benefit, for a children aged 0 to 5, b
// children aged 6 to 17 and d disabled children; the province is not used.
double CalculateCCB2016(int province, int a, int b, int d, double familyNetIncome);

// Everyone may receive the GST/HST credit as far as this test goes.
bool IsEligibleForGSTCredit();
