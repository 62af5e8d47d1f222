#include "taxslipkinds.h"

#include "tddxml.h"

#include <QString>
#include <tinyxml.h>

// ---- T4

TaxSlipT4::TaxSlipT4() : TaxSlip(SlipType::T4) {
    setLabels({{"14", "Box 14 - Employment income"},
               {"16", "Box 16 - CPP Contribution"},
               {"17", "Box 17 - QPP Contribution"},
               {"18", "Box 18 - EI Premium Amount"},
               {"20", "Box 20 - RPP Contribution"},
               {"22", "Box 22 - Income Tax Deducted"},
               {"24", "Box 24 - EI Insurable Earning"},
               {"26", "Box 26 - CPP/QPP Pensionable Earning"},
               {"30", "Box 30 - Housing, board and lodging"},
               {"42", "Box 42 - Employment Commissions"},
               {"44", "Box 44 - Union Due"},
               {"46", "Box 46 - Charitable Donation"},
               {"52", "Box 52 - Pension Adjustment"},
               {"55", "Box 55 - Quebec PPIP premium"},
               {"56", "Box 56 - Quebec PPIP insurable earning"},
               {"57", "Box 57 - Period 1/2 income"},
               {"58", "Box 58 - Period 3/4 income"},
               {"59", "Box 59 - Period 5/6 income"},
               {"60", "Box 60 - Period 7 income"},
               {"66", "Box 66 - Eligible retiring allowance"},
               {"67", "Box 67 - Non-eligible retiring allowance"},
               {"71", "Box 71 - Indian Exempt Income Employment Amount"},
               {"87", "Box 87 - Volunteer firefighter exempt Amount"},
               {"88", "Box 88 - Indian self-employment"}});
}

int TaxSlipT4::parseXMLData(TiXmlElement* slipElement) {
    readBoxMembers(slipElement, {{"10", &provinceCode}});
    // Box 28 holds three codes; the element's name tells which one.
    for (const TiXmlElement* e = tddxml::firstChild(slipElement); e; e = tddxml::nextSibling(e)) {
        const CString text = tddxml::text(e);
        const char* box = e->Attribute("boxNumber");
        if (text.IsEmpty() || !box || CString(box).Compare("28") != 0)
            continue;
        const CString name = tddxml::name(e);
        if (tddxml::endsWith(name, "CPPQPPExemptCode"))
            cppQppExemptCode = text;
        else if (tddxml::endsWith(name, "EmploymentInsurancePremiumExemptCode"))
            eiExemptCode = text;
        else if (tddxml::endsWith(name, "ProvincialParentalInsurancePlanExemptCode"))
            ppipExemptCode = text;
    }
    readTagMembers(slipElement, {{"EmployerName", &employerName}}, false);
    return 0;
}

int TaxSlipT4::toHtml(CString& out, int) {
    writeOwnLines(out,
                  {{&employerName, "Employer", ""},
                   {&provinceCode, "Box 10 - Province", ""},
                   {&cppQppExemptCode, "Box 28 - CPP/QPP exempt", "0"},
                   {&eiExemptCode, "Box 28 - EI exempt", "0"},
                   {&ppipExemptCode, "Box 28 - PPIP exempt", "0"}},
                  false);
    return 0;
}

// ---- T4A

TaxSlipT4A::TaxSlipT4A() : TaxSlip(SlipType::T4A) {
    setLabels({{"16", "Box 16 - Pension Superannuation Payment"},
               {"18", "Box 18 - Lumpsum Payment"},
               {"20", "Box 20 - Self-employment commission"},
               {"22", "Box 22 - Income Tax Deducted"},
               {"24", "Box 24 - Annuity Income Amount"},
               {"28", "Box 28 - Other Income"},
               {"30", "Box 30 - Patronage allocations"},
               {"32", "Box 32 - Registered pension plan contribution (past service)"},
               {"34", "Box 34 - Pension adjustment"},
               {"37", "Box 37 - Advanced life deferred annuity purchase"},
               {"40", "Box 40 - RESP accumulated income payments"},
               {"42", "Box 42 - RESP educational assisstance payments"},
               {"46", "Box 46 - Charitable Donation Amount"},
               {"48", "Box 48 - Fees for services"},
               {"104", "Box 104 - Research grants"},
               {"105", "Box 105 - Scholarships, bursaries"},
               {"106", "Box 106 - Death benefits"},
               {"107", "Box 107 - Payments from a wage-loss replacement plan"},
               {"109", "Box 109 - Periodic payments from unregistered plan"},
               {"118", "Box 118 - Medical premium benefits"},
               {"119", "Box 119 - Premium paid to group life insurance plan"},
               {"124", "Box 124 - Board and lodging at special work sites"},
               {"125", "Box 125 - Disability benefits paid out of a pension plan"},
               {"128", "Box 128 - Veterans' benefits eligible for pension splitting"},
               {"131", "Box 131 - RDSP Income"},
               {"135", "Box 135 - Premium paid for health plan"},
               {"196", "Box 196 - Tuition assistance for adult basic education"},
               {"197", "Box 197 - CERB amount"},
               {"198", "Box 198 - CESB amount"},
               {"199", "Box 199 - CEB amount"},
               {"200", "Box 200 - Prov. Covid-10 support"},
               {"201", "Box 201 - Repayment of Covid-10 Benefit"},
               {"202", "Box 202 - CRB amount"},
               {"203", "Box 203 - CRSB amount"},
               {"204", "Box 204 - CRCB amount"},
               {"205", "Box 205 - One-time payment for older seniors"},
               {"210", "Box 210 - Postdoctoral Fellowship income"},
               {"211", "Box 211 - CAN Worker Lockdown Benefit"}});
}

int TaxSlipT4A::parseXMLData(TiXmlElement* slipElement) {
    readTagMembers(slipElement, {{"PayerName", &payerName}}, false);
    return 0;
}

int TaxSlipT4A::toHtml(CString& out, int) {
    writeOwnLines(out, {{&payerName, "Payer", ""}});
    return 0;
}

// ---- T4A(P)

int TaxSlipT4AP::parseXMLData(TiXmlElement* slipElement) {
    readBoxMembers(slipElement, {{"13", &box13},
                                 {"14", &box14},
                                 {"15", &box15},
                                 {"16", &box16},
                                 {"17", &box17},
                                 {"18", &box18},
                                 {"19", &box19},
                                 {"20", &box20},
                                 {"21", &box21},
                                 {"22", &box22},
                                 {"23", &box23}});
    return 0;
}

int TaxSlipT4AP::toHtml(CString& out, int) {
    writeOwnLines(out, {{&box13, "Box 13 - Effective Date", ""},
                        {&box14, "Box 14 - Retirement Benefit Amount", ""},
                        {&box15, "Box 15 - Survivor Benefit Amount", ""},
                        {&box16, "Box 16 - Disability Benefit Amount", ""},
                        {&box17, "Box 17 - Child Benefit Amount", ""},
                        {&box18, "Box 18 - Death Benefit Amount", ""},
                        {&box19, "Box 19 - Post-retirement Benefit Amount", ""},
                        {&box20, "Box 20 - Taxable Benefit Amount", ""},
                        {&box21, "Box 21 - Number of Disability Month", ""},
                        {&box22, "Box 22 - Income Tax Deducted", ""},
                        {&box23, "Box 23 - Number of Retirement Month", ""}});
    return 0;
}

// ---- T4RSP

TaxSlipT4RSP::TaxSlipT4RSP() : TaxSlip(SlipType::T4RSP) {
    setLabels({{"34", "Box 34 - Amounts deemed received on death"},
               {"37", "Box 37 - Advanced life deferred annuity"}});
}

int TaxSlipT4RSP::parseXMLData(TiXmlElement* slipElement) {
    readBoxMembers(slipElement, {{"16", &box16},
                                 {"18", &box18},
                                 {"20", &box20},
                                 {"22", &box22},
                                 {"24", &box24},
                                 {"25", &box25},
                                 {"26", &box26},
                                 {"27", &box27},
                                 {"28", &box28},
                                 {"30", &box30}});
    readTagMembers(slipElement, {{"PayerName", &payerName}}, false);
    return 0;
}

int TaxSlipT4RSP::toHtml(CString& out, int) {
    writeOwnLines(out, {{&payerName, "Payer", ""},
                        {&box16, "Box 16 - RRSP Annuity Income Amount", ""},
                        {&box18, "Box 18 - Refund of Premiums", ""},
                        {&box20, "Box 20 - Refund of Excess Contributions", ""},
                        {&box22, "Box 22 - RRSP Withdrawal Amount", ""},
                        {&box24, "Box 24 - RRSP Spouse Contribution", ""},
                        {&box25, "Box 25 - LLP Withdrawl", ""},
                        {&box26, "Box 26 - Amounts Deemed Received on Deregistration", ""},
                        {&box27, "Box 27 - HBP Withdrawl", ""},
                        {&box28, "Box 28 - Other Income or Deductions", ""},
                        {&box30, "Box 30 - Income Tax Deducted", ""}});
    return 0;
}

// ---- T4E

int TaxSlipT4E::parseXMLData(TiXmlElement* slipElement) {
    readBoxMembers(slipElement, {{"7", &box7},
                                 {"14", &box14},
                                 {"15", &box15},
                                 {"17", &box17},
                                 {"18", &box18},
                                 {"20", &box20},
                                 {"21", &box21},
                                 {"22", &box22},
                                 {"23", &box23},
                                 {"26", &box26},
                                 {"30", &box30},
                                 {"33", &box33},
                                 {"37", &box37}});
    return 0;
}

int TaxSlipT4E::toHtml(CString& out, int) {
    writeOwnLines(out, {{&box7, "Box 7 - Repayment Rate (%)", ""},
                        {&box14, "Box 14 - EI Benefit Payment Amount", ""},
                        {&box15, "Box 15 - Regular EI Benefit Payment", ""},
                        {&box17, "Box 17 - EI Support Payment", ""},
                        {&box18, "Box 18 - Tax Exempt EI Amount", ""},
                        {&box20, "Box 20 - Taxable Tuition Assistance Amount", ""},
                        {&box21, "Box 21 - Non-Taxable Tuition Assistance Amount", ""},
                        {&box22, "Box 22 - Income Tax Deducted", ""},
                        {&box23, "Box 23 - Quebec Income Tax Deducted", ""},
                        {&box26, "Box 26 - EI Overpayment Repayment", ""},
                        {&box30, "Box 30 - EI Repayment Amount", ""},
                        {&box33, "Box 33 - Consolidated Revenue Fund Payment Amount", ""},
                        {&box37, "Box 37 - EI maternity and parental benfits payments", ""}});
    return 0;
}

// ---- T4A(OAS)

int TaxSlipT4AOAS::parseXMLData(TiXmlElement* slipElement) {
    readBoxMembers(slipElement, {{"18", &box18},
                                 {"19", &box19},
                                 {"20", &box20},
                                 {"21", &box21},
                                 {"22", &box22},
                                 {"23", &box23}});
    return 0;
}

int TaxSlipT4AOAS::toHtml(CString& out, int) {
    writeOwnLines(out, {{&box18, "Box 18 - Net OAS Payment", ""},
                        {&box19, "Box 19 - Gross OAS Payment", ""},
                        {&box20, "Box 20 - Overpayment Recovered", ""},
                        {&box21, "Box 21 - OAS Net Supplement", ""},
                        {&box22, "Box 22 - Income Tax Deducted", ""},
                        {&box23, "Box 23 - Quebec Income Tax Deducted", ""}});
    return 0;
}

// ---- T4RIF

TaxSlipT4RIF::TaxSlipT4RIF() : TaxSlip(SlipType::T4RIF) {
    setLabels({{"37", "Box 37 - Advanced life deferred annuity"}});
}

int TaxSlipT4RIF::parseXMLData(TiXmlElement* slipElement) {
    readBoxMembers(slipElement, {{"16", &box16},
                                 {"18", &box18},
                                 {"20", &box20},
                                 {"22", &box22},
                                 {"24", &box24},
                                 {"26", &box26},
                                 {"28", &box28}});
    readTagMembers(slipElement, {{"PayerName", &payerName}}, false);
    return 0;
}

int TaxSlipT4RIF::toHtml(CString& out, int) {
    writeOwnLines(out, {{&payerName, "Payer", ""},
                        {&box16, "Box 16 - RIF Taxable Payment Amount", ""},
                        {&box18, "Box 18 - Deceased Amount", ""},
                        {&box20, "Box 20 - Deregistration Amount", ""},
                        {&box22, "Box 22 - Other Income Deduction Amount", ""},
                        {&box24, "Box 24 - RIF Excess Payment Amount", ""},
                        {&box26, "Box 26 - Spousal RRIF", "0"},
                        {&box28, "Box 28 - Income Tax Deducted Amount", ""}});
    return 0;
}

// ---- T5

TaxSlipT5::TaxSlipT5() : TaxSlip(SlipType::T5) {
    setLabels({{"10", "Box 10 - Actual Amount of Dividends Other Than Eligible Dividends"},
               {"11", "Box 11 - Taxable Amount of Dividends Other Than Eligible Dividends"},
               {"12", "Box 12 - Dividend tax credit for Dividends other than eligible dividends"},
               {"13", "Box 13 - Canadian Interest Amount"},
               {"14", "Box 14 - Other income from Canadian sources"},
               {"15", "Box 15 - Foreign income"},
               {"16", "Box 16 - Foreign income tax paid"},
               {"17", "Box 17 - Royalties from Canadian sources"},
               {"18", "Box 18 - Capital Gains dividends Amount"},
               {"24", "Box 24 - Actual Amount of Eligible Dividends"},
               {"25", "Box 25 - Taxable Amount of Eligible Dividends"},
               {"26", "Box 26 - Dividend tax credit for eligible dividends"},
               {"27", "Box 27 - Currency"}});
}

int TaxSlipT5::parseXMLData(TiXmlElement* slipElement) {
    readTagMembers(slipElement, {{"PayerName", &payerName}}, false);
    return 0;
}

int TaxSlipT5::toHtml(CString& out, int) {
    writeOwnLines(out, {{&payerName, "Payer", ""}});
    return 0;
}

// ---- T3

int TaxSlipT3::parseXMLData(TiXmlElement* slipElement) {
    readBoxMembers(slipElement, {{"21", &box21},
                                 {"23", &box23},
                                 {"25", &box25},
                                 {"26", &box26},
                                 {"30", &box30},
                                 {"32", &box32},
                                 {"34", &box34},
                                 {"39", &box39},
                                 {"49", &box49},
                                 {"50", &box50},
                                 {"51", &box51}});
    readTagMembers(slipElement, {{"TrustName", &trustName}}, false);
    return 0;
}

int TaxSlipT3::toHtml(CString& out, int) {
    writeOwnLines(
        out,
        {{&trustName, "Trust Name", ""},
         {&box21, "Box 21 - Post Budget Capital Gain", ""},
         {&box23, "Box 23 - Actual Amount of Dividends Other Than Eligible Dividend", ""},
         {&box25, "Box 25 - Foreign Non-Business Income Amount", ""},
         {&box26, "Box 26 - Other Income", ""},
         {&box30, "Box 30 - Deductible Capital Gain", ""},
         {&box32, "Box 32 - Taxable Amount of Dividends Other Than Eligible Dividend", ""},
         {&box34, "Box 34 - Foreign Non-Business Income Tax Paid", ""},
         {&box39, "Box 39 - Federal Dividend Tax Credit From Other Than Eligible Dividend", ""},
         {&box49, "Box 49 - Actual Amount of Dividends Eligible Dividend", ""},
         {&box50, "Box 50 - Taxable Amount of Dividends Eligible Dividend", ""},
         {&box51, "Box 51 - Federal Dividend Tax Credit From Eligible Dividend", ""}});
    return 0;
}

// ---- T5007

int TaxSlipT5007::parseXMLData(TiXmlElement* slipElement) {
    readBoxMembers(slipElement, {{"10", &box10}, {"11", &box11}});
    readTagMembers(slipElement, {{"PayerName", &payerName}}, false);
    return 0;
}

int TaxSlipT5007::toHtml(CString& out, int) {
    writeOwnLines(
        out,
        {{&payerName, "Payer", ""},
         {&box10, "Box 10 - Worker Compensation Benefit Amount", ""},
         {&box11, "Box 11 - Social Assistance Payments of Provincial or Territorial Supplements",
          ""}});
    return 0;
}

// ---- T5013

TaxSlipT5013::TaxSlipT5013() : TaxSlip(SlipType::T5013) {
    setLabels({{"5", "Box 5 - Percentage of business (%)"},
               {"10", "Box 10 - Total limited partner's business income (loss)"},
               {"20", "Box 20 - Total business income (loss)"},
               {"30", "Box 30 - Total capital gains (loss)"},
               {"40", "Box 40 - Capital cost allowance"}});
}

int TaxSlipT5013::parseNoneBoxTagValue(const char* tagName, const char* text) {
    if (tddxml::endsWith(tagName, "PayerName"))
        payerName = text;
    return 0;
}

int TaxSlipT5013::toHtml(CString& out, int) {
    writeOwnLines(out, {{&payerName, "Payer", ""}});
    return 0;
}

// ---- RC62

int TaxSlipRC62::parseXMLData(TiXmlElement* slipElement) {
    readBoxMembers(slipElement, {{"10", &box10}, {"12", &box12}});
    return 0;
}

int TaxSlipRC62::toHtml(CString& out, int) {
    writeOwnLines(out, {{&box10, "Box 10 - UCCB Payment Amount", ""},
                        {&box12, "Box 12 - UCCB Repayment Amount", ""}});
    return 0;
}

// ---- RC210

int TaxSlipRC210::parseXMLData(TiXmlElement* slipElement) {
    readBoxMembers(slipElement, {{"10", &box10}});
    return 0;
}

int TaxSlipRC210::toHtml(CString& out, int) {
    writeOwnLines(out, {{&box10, "Box 10 - WITB Advance Payment Amount", ""}});
    return 0;
}

// ---- T5008

const char* TaxSlipT5008::fallbackName() const {
    return "T5008 - Statement of Securities Transactions";
}

int TaxSlipT5008::parseXMLData(TiXmlElement* slipElement) {
    readBoxMembers(slipElement, {{"11", &box11},
                                 {"13", &box13},
                                 {"15", &box15},
                                 {"16", &box16},
                                 {"17", &box17},
                                 {"18", &box18},
                                 {"19", &box19},
                                 {"20", &box20},
                                 {"21", &box21},
                                 {"22", &box22},
                                 {"23", &box23}});
    return 0;
}

int TaxSlipT5008::toHtml(CString& out, int) {
    writeOwnLines(out, {{&issuerName, "Issuer Name", ""},
                        {&box11, "Box 11 - Recipient Type", ""},
                        {&box13, "Box 13 - Currency Code", ""},
                        {&box15, "Box 15 - Type code of securities", ""},
                        {&box16, "Box 16 - Quantity of securities", ""},
                        {&box17, "Box 17 - Identification of securities", ""},
                        {&box18, "Box 18 - CUSIP/ISIN number", ""},
                        {&box19, "Box 19 - Security Face Value Amount", ""},
                        {&box20, "Box 20 - Security Book Value Amount", ""},
                        {&box21, "Box 21 - Security Settlement Amount", ""},
                        {&box22, "Box 22 - Type code of securities received on settlement", ""},
                        {&box23, "Box 23 - Quantify of securities received on settlement", ""}});
    return 0;
}

// ---- RRSP contribution receipt

const char* TaxSlipRRSPReceipt::fallbackName() const {
    return "RRSP Contribution Receipt";
}

int TaxSlipRRSPReceipt::parseXMLData(TiXmlElement* slipElement) {
    readTagMembers(slipElement,
                   {{"IssuerName", &rrspIssuerName},
                    {"RRSPNumber", &rrspNumber},
                    {"RRSPContractNumber", &rrspContractNumber},
                    {"RRSPSpouseContributionIndicator", &spouseContributionIndicator},
                    {"PriorYearRRSPContributionAmount", &priorYearContributionAmount},
                    {"CurrentYearRRSPContributionAmount", &currentYearContributionAmount}},
                   true);
    return 0;
}

int TaxSlipRRSPReceipt::toHtml(CString& out, int) {
    writeOwnLines(out,
                  {{&rrspIssuerName, "Issuer Name", ""},
                   {&rrspNumber, "RRSP Number", ""},
                   {&rrspContractNumber, "RRSP Contract Number", ""},
                   {&spouseContributionIndicator, "Spouse RRSP Contribution Indicator", "0"},
                   {&priorYearContributionAmount, "Prior Year RRSP Contribution Amount", ""},
                   {&currentYearContributionAmount, "Current Year RRSP Contribution Amount", ""}});
    return 0;
}

// ---- Manitoba shelter benefit

int TaxSlipMBRentalAssistSlip::parseXMLData(TiXmlElement* slipElement) {
    readTagMembers(
        slipElement,
        {{"PayerName", &payerName}, {"ManitobaShelterBenefitAmount", &shelterBenefitAmount}}, true);
    return 0;
}

int TaxSlipMBRentalAssistSlip::toHtml(CString& out, int) {
    writeOwnLines(
        out, {{&payerName, "Payer Name", ""}, {&shelterBenefitAmount, "Allowance Amount", ""}});
    return 0;
}

// ---- PRPP

int TaxSlipPRPP::parseXMLData(TiXmlElement* slipElement) {
    readTagMembers(
        slipElement,
        {{"EmployeeCurrentYearPooledRegisteredPensionPlanContributionAmount",
          &employeeCurrentYearAmount},
         {"EmployeeCurrentYearTaxExemptIncomePooledRegisteredPensionPlanContributionAmount",
          &employeeCurrentYearExemptAmount},
         {"EmployeePriorYearPooledRegisteredPensionPlanContributionAmount",
          &employeePriorYearAmount},
         {"EmployeePriorYearTaxExemptIncomePooledRegisteredPensionPlanContributionAmount",
          &employeePriorYearExemptAmount},
         {"EmployerPooledRegisteredPensionPlanContributionAmount", &employerAmount},
         {"PooledRegisteredPensionPlanContractNumber", &contractNumber},
         {"SlipVersionDescription", &prppVersionDescription}},
        true);
    return 0;
}

int TaxSlipPRPP::toHtml(CString& out, int) {
    writeOwnLines(out, {{&contractNumber, "Contract Number", ""},
                        {&employeeCurrentYearAmount, "Employee Contributed Current year", ""},
                        {&employeeCurrentYearExemptAmount,
                         "Employee contributed amount from exempt income current year", ""},
                        {&employeePriorYearAmount, "Employee Contributed Prior year", ""},
                        {&employeePriorYearExemptAmount,
                         "Employee contributed amount from exempt income prior year", ""},
                        {&employerAmount, "PRPP employer contributions", ""}});
    return 0;
}

// ---- T1204

int TaxSlipT1204::parseXMLData(TiXmlElement* slipElement) {
    readBoxMembers(slipElement, {{"82", &box82}, {"84", &box84}});
    readTagMembers(slipElement, {{"PayerName", &payerName}}, false);
    return 0;
}

int TaxSlipT1204::toHtml(CString& out, int) {
    writeOwnLines(out, {{&payerName, "Payer Name", ""},
                        {&box82, "Contract Service Payment", ""},
                        {&box84, "Service and Goods Payment", ""}});
    return 0;
}

// ---- T2202

int TaxSlipT2202::parseXMLData(TiXmlElement* slipElement) {
    const TiXmlElement* session =
        tddxml::child(tddxml::child(slipElement, "TuitionSessionPeriods"), "TuitionSessionPeriod");
    for (; session && sessionCount < kMaxSessions; session = tddxml::nextSibling(session)) {
        const int k = sessionCount;
        fromPeriod[k] = tddxml::childText(session, "FromPeriod");
        toPeriod[k] = tddxml::childText(session, "ToPeriod");
        partTimeMonths[k] = tddxml::childText(session, "PartTimeMonthCount");
        fullTimeMonths[k] = tddxml::childText(session, "FullTimeMonthCount");
        eligibleFees[k] = tddxml::childText(session, "TuitionSessionEligibleFeesAmount");
        ++sessionCount;
    }
    return 0;
}

int TaxSlipT2202::toHtml(CString& out, int) {
    out += "<h3>";
    toHtmlOneLineItem(out, issuerName, "School Name", "");
    toHtmlOneLineByKey(out, "11", "Box 11 - School Type", "");
    toHtmlOneLineByKey(out, "12", "Box 12 - Flying School or club", "");
    toHtmlOneLineByKey(out, "13", "Box 13 - Name of Program or Course", "");
    toHtmlOneLineByKey(out, "14", "Box 14 - Student Number", "");
    toHtmlOneLineByKey(out, "15", "Box 15 - Filer Account Number", "");
    toHtmlOneLineByKey(out, "24", "Box 24 - Total number of months part-time", "");
    toHtmlOneLineByKey(out, "25", "Box 25 - Total number of months full-time", "");
    toHtmlOneLineByKey(out, "26", "Box 26 - Total eligible tuition fee", "");
    for (int k = 0; k < sessionCount; ++k) {
        toHtmlNewLine(out);
        out += CString(QStringLiteral("Session: %1<br>\n").arg(k + 1));
        toHtmlOneLineItem(out, fromPeriod[k], "Box 19 - From (YYYY-MM)", "");
        toHtmlOneLineItem(out, toPeriod[k], "Box 20 - To (YYYY-MM)", "");
        toHtmlOneLineItem(out, partTimeMonths[k], "Box 21 - Number of months part-time", "0");
        toHtmlOneLineItem(out, fullTimeMonths[k], "Box 22 - Number of months full-time", "0");
        toHtmlOneLineItem(out, eligibleFees[k], "Box 23 - Eligible tuition fee", "");
    }
    out += "</h3>";
    return 0;
}
