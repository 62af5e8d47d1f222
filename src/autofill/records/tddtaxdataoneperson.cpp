#include "tddtaxdataoneperson.h"

#include "feutil.h"
#include "taxslipkinds.h"
#include "tddstorage.h"
#include "tddxml.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <cstdlib>
#include <functional>
#include <tinyxml.h>

// The set-off table lives in this static library's resources.
static void initTddResources() {
    Q_INIT_RESOURCE(tdd);
}

CString TDDTaxDataOnePerson::m_strSetOffCodeFilePath(":/tdd/tdd/cde-elements-22b.csv");
std::map<CString, CString> TDDTaxDataOnePerson::m_SetOffCodeMap;
bool TDDTaxDataOnePerson::m_bLoadSetOffCodeMap = false;

namespace {

using tddxml::child;
using tddxml::childFlag;
using tddxml::childText;

// The list rule: from the first element on through every next sibling, whatever its name,
// until there is none or the list is full.
void walkList(const TiXmlElement* first, int& count, int capacity,
              const std::function<void(const TiXmlElement*, int)>& take) {
    for (const TiXmlElement* e = first; e && count < capacity; e = tddxml::nextSibling(e)) {
        take(e, count);
        ++count;
    }
}

template <typename T, int N> void freeEntries(T* (&entries)[N]) {
    for (T*& p : entries) {
        delete p;
        p = nullptr;
    }
}

double amountForYear(const StructYearAmount* entries, int count, const char* year) {
    for (int i = 0; i < count; ++i) {
        if (entries[i].year.Compare(year) == 0)
            return myStringToDouble(entries[i].amount);
    }
    return 0.0;
}

double tuitionForYear(StructTuitionCarryForward* const* entries, int count, const char* year) {
    for (int i = 0; i < count; ++i) {
        if (entries[i] && entries[i]->TaxYear.Compare(year) == 0)
            return myStringToDouble(entries[i]->CarryForwardAvailableAmount);
    }
    return 0.0;
}

// Comma-separated rows; a quoted field may hold commas and doubled quotes.
QList<QStringList> parseCsv(const QString& text) {
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    bool rowHasContent = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
            rowHasContent = true;
        } else if (c == QLatin1Char(',')) {
            row << field;
            field.clear();
            rowHasContent = true;
        } else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            if (c == QLatin1Char('\r') && i + 1 < text.size() &&
                text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            if (rowHasContent || !field.isEmpty()) {
                row << field;
                rows << row;
            }
            row.clear();
            field.clear();
            rowHasContent = false;
        } else {
            field += c;
            rowHasContent = true;
        }
    }
    if (rowHasContent || !field.isEmpty()) {
        row << field;
        rows << row;
    }
    return rows;
}

// The record's Summary element.
void parseSummary(const TiXmlElement* s, _SummaryStruct& m) {
    m.postalCodeOnFile = childText(s, "PostalCodeOnFile");
    m.instalmentAmount = childText(s, "InstalmentAmount");
    m.canadaTrainingCreditLimit = childText(s, "CanadaTrainingCreditLimitAmount");
    m.eiElectionSelfEmployment =
        childText(s, "EmploymentInsuranceElectionForSelfEmploymentIndicator");
    m.unfiledCount = 0;
    walkList(child(child(s, "UnfiledReturn"), "TaxYear"), m.unfiledCount,
             _SummaryStruct::kMaxUnfiled,
             [&](const TiXmlElement* e, int i) { m.unfiledYears[i] = tddxml::text(e); });
    m.rrspHistoryCount = 0;
    walkList(child(child(s, "RRSPContributionHistory"), "RRSPContribution"), m.rrspHistoryCount,
             _SummaryStruct::kMaxRRSPHistory, [&](const TiXmlElement* e, int i) {
                 StructRRSPHistory& h = m.rrspHistory[i];
                 h.TaxYear = childText(e, "TaxYear");
                 h.UndeductedContributionsAmount = childText(e, "UndeductedContributionsAmount");
                 h.CurrentYearContributionsAmount = childText(e, "CurrentYearContributionsAmount");
                 h.TotalAvailableContributionsAmount =
                     childText(e, "TotalAvailableContributionsAmount");
                 h.RepaymentToHBPorLLPAmount = childText(e, "RepaymentToHBPorLLPAmount");
                 h.ContributionsDeductedAmount = childText(e, "ContributionsDeductedAmount");
                 h.TotalUnclaimedRRSPContributionsAmount =
                     childText(e, "TotalUnclaimedRRSPContributionsAmount");
             });
    m.gstHstReturn = childFlag(s, "GSTHSTReturnIndicator");
    m.manageOnlineMail = childFlag(s, "ManageOnlineMailIndicator");
    m.returnedMail = childFlag(s, "ReturnedMailIndicator");
    m.foreignPropertyDeclared = childFlag(s, "ForeignPropertyDeclaredIndicator");

    const TiXmlElement* hbp = child(s, "HomeBuyerPlan");
    m.hbpUpdateDate = childText(hbp, "updateDate");
    m.hbpOutstandingBalance = childText(hbp, "HomeBuyerPlanOutstandingBalanceAmount");
    m.hbpRequiredRepaymentRemaining =
        childText(hbp, "HomeBuyerPlanRequiredRepaymentRemainingAmount");
    m.hbpRepaymentToDate = childText(hbp, "HomeBuyerPlanRepaymentToDateAmount");
    m.hbpRequiredRepaymentCount = 0;
    walkList(child(child(hbp, "HomeBuyerPlanRequiredRepaymentAmount"), "RequiredRepayment"),
             m.hbpRequiredRepaymentCount, _SummaryStruct::kMaxRepayments,
             [&](const TiXmlElement* e, int i) {
                 m.hbpRequiredRepayments[i] = {tddxml::attribute(e, "year"), tddxml::text(e)};
             });

    const TiXmlElement* llp = child(s, "LifeLongLearningPlan");
    m.llpUpdateDate = childText(llp, "updateDate");
    m.llpRepayableBalance = childText(llp, "LifeLongLearningPlanRepayableBalanceAmount");
    m.llpRequiredRepaymentRemaining =
        childText(llp, "LifeLongLearningPlanRequiredRepaymentRemainingAmount");
    m.llpRepaymentToDate = childText(llp, "LifeLongLearningPlanRepaymentToDateAmount");
    m.llpRequiredRepaymentCount = 0;
    walkList(child(child(llp, "LifeLongLearningPlanRequiredRepaymentAmount"), "RequiredRepayment"),
             m.llpRequiredRepaymentCount, _SummaryStruct::kMaxRepayments,
             [&](const TiXmlElement* e, int i) {
                 m.llpRequiredRepayments[i] = {tddxml::attribute(e, "year"), tddxml::text(e)};
             });

    if (const TiXmlElement* rrsp = child(s, "RegisteredRetirementSavingsPlan")) {
        m.rrspUpdateDate = tddxml::attribute(rrsp, "updateDate");
        m.rrspDeductionLimit = childText(rrsp, "DeductionLimitAmount");
        m.rrspUnusedContribution = childText(rrsp, "UnusedContributionAmount");
    }
}

// The record's Client element.
void parseClient(const TiXmlElement* c, TDDTaxDataOnePerson& p) {
    p.nonResidentAccount = childFlag(c, "NonResidentSourceDeductionIndicator");
    p.bankrupt = childFlag(c, "BankruptIndicator");
    p.canadaWorkersBenefit = childFlag(c, "CanadaWorkersBenefitIndicator");
    p.refundExamination = childFlag(c, "RefundExaminationIndicator");
    p.onlineServiceRegistration = childFlag(c, "CRAOnlineServiceRegistrationIndicator");
    p.currentYearReturn = childFlag(c, "CurrentYearReturnIndicator");
    p.emigrationDate = childText(c, "EmigrationDate");
    p.immigrationDate = childText(c, "ImmigrationDate");
    if (const TiXmlElement* d = child(c, "DisabilityEligibilities"))
        p.disabilityAmountEligibilityCode = childText(d, "DisabilityAmountEligibilityCode");
    walkList(tddxml::firstChild(child(c, "Reassessments")), p.reassessmentCount,
             TDDTaxDataOnePerson::kMaxShortList, [&](const TiXmlElement* e, int i) {
                 p.reassessments[i] = {childText(e, "TaxYear"), childText(e, "ReassessmentDate")};
             });
    p.refundSetoffCode = childText(c, "RefundSetoffCode");
    walkList(child(child(c, "RefundSetOffs"), "RefundSetoff"), p.setOffCount,
             TDDTaxDataOnePerson::kMaxSetOffs, [&](const TiXmlElement* e, int i) {
                 p.setOffProgramCode[i] = childText(e, "RefundSetoffProgramCode");
                 p.setOffProgramID[i] = childText(e, "RefundSetoffProgramID");
                 p.setOffAmount[i] = childText(e, "RefundSetoffProgramAmount");
                 p.setOffPhone[i] =
                     TDDTaxDataOnePerson::GetPhoneForSetOffCode(p.setOffProgramCode[i]);
             });
    if (const TiXmlElement* r = child(c, "ReassessmentInProgress")) {
        p.reassessmentInProgress = childFlag(r, "ReassessmentInProgressIndicator");
        walkList(child(r, "ReassessmentTaxYear"), p.reassessmentTaxYearCount,
                 TDDTaxDataOnePerson::kMaxShortList, [&](const TiXmlElement* e, int i) {
                     p.reassessmentTaxYears[i] = tddxml::text(e);
                 });
    }
    walkList(child(child(c, "UnfiledReturn"), "TaxYear"), p.clientUnfiledCount,
             TDDTaxDataOnePerson::kMaxShortList,
             [&](const TiXmlElement* e, int i) { p.clientUnfiledYears[i] = tddxml::text(e); });
}

// The record's CarryOver element.
void parseCarryOver(const TiXmlElement* co, StructCarryOver& m) {
    walkList(tddxml::firstChild(child(co, "NonCapitalLosses")), m.nonCapitalLossCount,
             StructCarryOver::kMaxLosses, [&](const TiXmlElement* e, int i) {
                 m.nonCapitalLosses[i] = new StructNonCapitalLoss{
                     childText(e, "TaxYear"), childText(e, "CurrentYearNonCapitalLossAmount"),
                     childText(e, "PriorYearNonCapitalLossAmount"),
                     childText(e, "SubsequentYearNonCapitalLossAmount")};
             });
    walkList(tddxml::firstChild(child(co, "CapitalGainLosses")), m.capitalGainLossCount,
             StructCarryOver::kMaxLosses, [&](const TiXmlElement* e, int i) {
                 m.capitalGainLosses[i] =
                     new StructCapitalGainLoss{childText(e, "TaxYear"),
                                               childText(e, "InclusionRate"),
                                               childText(e, "TaxableCapitalGainAmount"),
                                               childText(e, "UnappliedNetLossAmount"),
                                               childText(e, "PriorYearNetLossAmount"),
                                               childText(e, "SubsequentYearNetLossAmount")};
             });
    walkList(tddxml::firstChild(child(co, "CapitalGainDeductions")), m.capitalGainDeductionCount,
             StructCarryOver::kMaxLosses, [&](const TiXmlElement* e, int i) {
                 m.capitalGainDeductions[i] = new StructCapitalGainDeduction{
                     childText(e, "TaxYear"), childText(e, "CapitalGainDeductionAmount"),
                     childText(e, "NetCapitalGainLossAmount"),
                     childText(e, "NetFarmPropertyDispositionAmount"),
                     childText(e, "NetSmallBusinessShareDispositionAmount")};
             });
    walkList(tddxml::firstChild(child(co, "FederalTuitionEducationTextBookAmounts")),
             m.fedTuitionCount, StructCarryOver::kMaxShort, [&](const TiXmlElement* e, int i) {
                 m.fedTuitions[i] = new StructTuitionCarryForward{
                     childText(e, "TaxYear"), childText(e, "CarryForwardAvailableAmount")};
             });
    walkList(tddxml::firstChild(child(co, "ProvincialTuitionEducationTextBookAmounts")),
             m.provTuitionCount, StructCarryOver::kMaxShort, [&](const TiXmlElement* e, int i) {
                 m.provTuitions[i] = new StructTuitionCarryForward{
                     childText(e, "TaxYear"), childText(e, "CarryForwardAvailableAmount")};
             });
    walkList(child(child(co, "BusinessInvestmentLossAmounts"), "BusinessInvestmentLossAmount"),
             m.businessInvestmentLossCount, StructCarryOver::kMaxShort,
             [&](const TiXmlElement* e, int i) {
                 m.businessInvestmentLosses[i] = new StructBusinessInvestmentLoss{
                     tddxml::attribute(e, "year"), tddxml::text(e)};
             });
}

} // namespace

bool StructRRSPHistory::isEmpty() const {
    for (const CString* t :
         {&UndeductedContributionsAmount, &CurrentYearContributionsAmount,
          &TotalAvailableContributionsAmount, &RepaymentToHBPorLLPAmount,
          &ContributionsDeductedAmount, &TotalUnclaimedRRSPContributionsAmount}) {
        if (std::atof(t->GetString()) != 0.0)
            return false;
    }
    return true;
}

double _SummaryStruct::getHBPRequiredRepaymentForYear(const char* year) const {
    return amountForYear(hbpRequiredRepayments, hbpRequiredRepaymentCount, year);
}

double _SummaryStruct::getLLPRequiredRepaymentForYear(const char* year) const {
    return amountForYear(llpRequiredRepayments, llpRequiredRepaymentCount, year);
}

double StructCarryOver::getFedTuitionForTaxYear(const char* year) const {
    return tuitionForYear(fedTuitions, fedTuitionCount, year);
}

double StructCarryOver::getProvTuitionForTaxYear(const char* year) const {
    return tuitionForYear(provTuitions, provTuitionCount, year);
}

TDDTaxDataOnePerson::TDDTaxDataOnePerson(int year) : taxYear(year) {}

TDDTaxDataOnePerson::~TDDTaxDataOnePerson() {
    freeEntries(carryOver.nonCapitalLosses);
    freeEntries(carryOver.capitalGainLosses);
    freeEntries(carryOver.capitalGainDeductions);
    freeEntries(carryOver.fedTuitions);
    freeEntries(carryOver.provTuitions);
    freeEntries(carryOver.businessInvestmentLosses);
    for (TaxSlip*& s : slips) {
        delete s;
        s = nullptr;
    }
}

int TDDTaxDataOnePerson::parseXMLData(TiXmlElement* item) {
    const TiXmlElement* id = child(item, "IndividualTaxpayerIdentifier");
    if (!id)
        return -1;
    taxpayerIdentifier = tddxml::text(id);

    if (const TiXmlElement* s = child(item, "Summary"))
        parseSummary(s, summary);
    if (const TiXmlElement* c = child(item, "Client"))
        parseClient(c, *this);
    if (const TiXmlElement* co = child(item, "CarryOver"))
        parseCarryOver(co, carryOver);

    if (TiXmlElement* s = item->FirstChildElement("Slips"))
        parseXMLDataForSlips(s);
    return 0;
}

int TDDTaxDataOnePerson::parseXMLDataForSlips(TiXmlElement* slipsElement) {
    struct Kind {
        const char* element;
        TaxSlip* (*make)();
    };
    static const Kind kinds[] = {
        {"T4Slip", [] { return static_cast<TaxSlip*>(new TaxSlipT4); }},
        {"T4ASlip", [] { return static_cast<TaxSlip*>(new TaxSlipT4A); }},
        {"T4ESlip", [] { return static_cast<TaxSlip*>(new TaxSlipT4E); }},
        {"RC62Slip", [] { return static_cast<TaxSlip*>(new TaxSlipRC62); }},
        {"T5Slip", [] { return static_cast<TaxSlip*>(new TaxSlipT5); }},
        {"T3Slip", [] { return static_cast<TaxSlip*>(new TaxSlipT3); }},
        {"T4AOASSlip", [] { return static_cast<TaxSlip*>(new TaxSlipT4AOAS); }},
        {"T4RSPSlip", [] { return static_cast<TaxSlip*>(new TaxSlipT4RSP); }},
        {"T4APSlip", [] { return static_cast<TaxSlip*>(new TaxSlipT4AP); }},
        {"T2202Slip", [] { return static_cast<TaxSlip*>(new TaxSlipT2202); }},
        {"T5007Slip", [] { return static_cast<TaxSlip*>(new TaxSlipT5007); }},
        {"T5008Slip", [] { return static_cast<TaxSlip*>(new TaxSlipT5008); }},
        {"T5013Slip", [] { return static_cast<TaxSlip*>(new TaxSlipT5013); }},
        {"T4RIFSlip", [] { return static_cast<TaxSlip*>(new TaxSlipT4RIF); }},
        {"RC210Slip", [] { return static_cast<TaxSlip*>(new TaxSlipRC210); }},
        {"RRSPContributionReceiptSlip",
         [] { return static_cast<TaxSlip*>(new TaxSlipRRSPReceipt); }},
        {"ManitobaRentAssistSlip",
         [] { return static_cast<TaxSlip*>(new TaxSlipMBRentalAssistSlip); }},
        {"PRPPSlip", [] { return static_cast<TaxSlip*>(new TaxSlipPRPP); }},
        {"T1204Slip", [] { return static_cast<TaxSlip*>(new TaxSlipT1204); }},
    };
    if (!slipsElement)
        return slipCount;
    for (TiXmlElement* e = slipsElement->FirstChildElement(); e && slipCount < kMaxSlips;
         e = e->NextSiblingElement()) {
        QByteArray name(e->Value());
        const int colon = name.indexOf(':');
        if (colon >= 0)
            name = name.mid(colon + 1);
        for (const Kind& k : kinds) {
            if (stricmp(name.constData(), k.element) != 0)
                continue;
            TaxSlip* slip = k.make();
            slip->parseXMLDataBasic(e);
            slip->parseXMLData(e);
            slips[slipCount++] = slip;
            break;
        }
    }
    return slipCount;
}

void TDDTaxDataOnePerson::InitSetOffCodeMap() {
    initTddResources();
    QFile file(m_strSetOffCodeFilePath.toQString());
    if (!file.open(QIODevice::ReadOnly))
        return;
    // The table is Latin-1.
    const QList<QStringList> rows = parseCsv(QString::fromLatin1(file.readAll()));
    for (int i = 1; i < rows.size(); ++i) {
        const QStringList& row = rows.at(i);
        if (row.size() < 4)
            continue;
        // The first row of a code wins.
        m_SetOffCodeMap.emplace(CString(row.at(1)), CString(row.last()));
    }
}

CString TDDTaxDataOnePerson::GetPhoneForSetOffCode(const CString& code) {
    if (!m_bLoadSetOffCodeMap) {
        InitSetOffCodeMap();
        m_bLoadSetOffCodeMap = true;
    }
    const auto it = m_SetOffCodeMap.find(code);
    return it == m_SetOffCodeMap.end() ? CString() : it->second;
}
