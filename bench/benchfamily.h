#pragma once

// The coupled family both benchmarks use: a return prepared the usual way, with 40 slips for
// each spouse.

#include "familyfixtures.h"

namespace benchfamily {

inline void addSlips(IndividualTaxData& p, double scale) {
    using fixtures::addSlip;
    for (int i = 0; i < 10; ++i)
        fixtures::addT4(p, scale * (20000 + 1000 * i), "Employer");
    for (int i = 0; i < 10; ++i)
        addSlip(p, 8, {{13, scale * (100 + i)}, {10, 50.0}, {11, 69.0}}, "Bank");
    for (int i = 0; i < 5; ++i)
        addSlip(p, 2, {{16, scale * 3000}, {22, 300.0}, {20, 150.0}}, "Pension plan");
    for (int i = 0; i < 5; ++i)
        addSlip(p, 9, {{21, 200.0}, {23, 80.0}, {32, 110.0}}, "Trust");
    for (int i = 0; i < 5; ++i)
        addSlip(p, 4, {{16, 1000.0}, {30, 100.0}}, "RRSP issuer");
    for (int i = 0; i < 5; ++i)
        addSlip(p, 3, {{20, 700.0}, {22, 70.0}}, "Canada Pension Plan");
}

inline std::unique_ptr<CFamilyTaxData> coupledWith40Slips() {
    auto family = fixtures::newFamily(true);
    addSlips(*family->getMainTaxData(), 1.0);
    addSlips(*family->getSpouseTaxData(), 0.6);
    family->Calculate(-1, nullptr);
    return family;
}

} // namespace benchfamily
