#pragma once

#include "cstring.h"

#include <QString>

#include <cstdio>
#include <map>

class QSqlDatabase;
class TaxSlip;
class TiXmlElement;

struct StructRRSPHistory {
    CString TaxYear;
    CString UndeductedContributionsAmount;
    CString CurrentYearContributionsAmount;
    CString TotalAvailableContributionsAmount;
    CString RepaymentToHBPorLLPAmount;
    CString ContributionsDeductedAmount;
    CString TotalUnclaimedRRSPContributionsAmount;
    // True when every amount reads as exactly 0 (empty and non-numeric texts included).
    bool isEmpty() const;
};

struct StructYearAmount {
    CString year;
    CString amount;
};

struct _SummaryStruct {
    static constexpr int kMaxUnfiled = 100;
    static constexpr int kMaxRRSPHistory = 100;
    static constexpr int kMaxRepayments = 10;

    CString postalCodeOnFile;
    CString instalmentAmount;
    CString canadaTrainingCreditLimit;
    CString eiElectionSelfEmployment;
    int unfiledCount = 0;
    CString unfiledYears[kMaxUnfiled];
    int rrspHistoryCount = 0;
    StructRRSPHistory rrspHistory[kMaxRRSPHistory];
    StructYearAmount hbpRequiredRepayments[kMaxRepayments];
    int hbpRequiredRepaymentCount = 0;
    CString hbpOutstandingBalance;
    CString hbpRequiredRepaymentRemaining;
    CString hbpRepaymentToDate;
    CString hbpUpdateDate;
    StructYearAmount llpRequiredRepayments[kMaxRepayments];
    int llpRequiredRepaymentCount = 0;
    CString llpRepayableBalance;
    CString llpRequiredRepaymentRemaining;
    CString llpRepaymentToDate;
    CString llpUpdateDate;
    CString rrspUpdateDate;
    CString rrspDeductionLimit;
    CString rrspUnusedContribution;
    bool gstHstReturn = false;
    bool manageOnlineMail = false;
    bool returnedMail = false;
    bool foreignPropertyDeclared = false;

    // The amount of the first repayment whose year text equals the year exactly; 0 when none.
    double getHBPRequiredRepaymentForYear(const char* year) const;
    double getLLPRequiredRepaymentForYear(const char* year) const;
};

struct StructNonCapitalLoss {
    CString TaxYear, CurrentYearNonCapitalLossAmount, PriorYearNonCapitalLossAmount,
        SubsequentYearNonCapitalLossAmount;
};

struct StructCapitalGainLoss {
    CString TaxYear, InclusionRate, TaxableCapitalGainAmount, UnappliedNetLossAmount,
        PriorYearNetLossAmount, SubsequentYearNetLossAmount;
};

struct StructCapitalGainDeduction {
    CString TaxYear, CapitalGainDeductionAmount, NetCapitalGainLossAmount,
        NetFarmPropertyDispositionAmount, NetSmallBusinessShareDispositionAmount;
};

struct StructTuitionCarryForward {
    CString TaxYear, CarryForwardAvailableAmount;
};

struct StructBusinessInvestmentLoss {
    CString year, amount;
};

struct StructCarryOver {
    static constexpr int kMaxLosses = 100;
    static constexpr int kMaxShort = 20;

    int nonCapitalLossCount = 0;
    StructNonCapitalLoss* nonCapitalLosses[kMaxLosses] = {};
    int capitalGainLossCount = 0;
    StructCapitalGainLoss* capitalGainLosses[kMaxLosses] = {};
    int capitalGainDeductionCount = 0;
    StructCapitalGainDeduction* capitalGainDeductions[kMaxLosses] = {};
    int fedTuitionCount = 0;
    int provTuitionCount = 0;
    StructTuitionCarryForward* fedTuitions[kMaxShort] = {};
    StructTuitionCarryForward* provTuitions[kMaxShort] = {};
    int businessInvestmentLossCount = 0;
    StructBusinessInvestmentLoss* businessInvestmentLosses[kMaxShort] = {};

    double getFedTuitionForTaxYear(const char* year) const;
    double getProvTuitionForTaxYear(const char* year) const;
};

// One person's downloaded tax data. Every value is kept as the text the reply holds; every
// list has a fixed capacity and drops what lies beyond it.
class TDDTaxDataOnePerson {
public:
    static constexpr int kMaxSetOffs = 40;
    static constexpr int kMaxShortList = 20;
    static constexpr int kMaxSlips = 256;

    explicit TDDTaxDataOnePerson(int taxYear);
    virtual ~TDDTaxDataOnePerson();
    TDDTaxDataOnePerson(const TDDTaxDataOnePerson&) = delete;
    TDDTaxDataOnePerson& operator=(const TDDTaxDataOnePerson&) = delete;

    // 0, or -1 when the item has no IndividualTaxpayerIdentifier. Call once, on a fresh record.
    int parseXMLData(TiXmlElement* item);
    // Adds one slip per known child; returns the slip count afterwards.
    int parseXMLDataForSlips(TiXmlElement* slips);
    // The summary page; the output is replaced. Always 0.
    int toHtml(CString& out, const char* sin, const char* updateTime);
    // Stores the record for the SIN; the log (may be null) gets the steps. 1 when the record
    // was stored; 0 when not, with storeFailure saying why.
    int saveToSqliteDB(QSqlDatabase* db, FILE* log, const char* sin, const char* itemXml);

    static void InitSetOffCodeMap();
    static CString GetPhoneForSetOffCode(const CString& code);

    static CString m_strSetOffCodeFilePath;
    static std::map<CString, CString> m_SetOffCodeMap;
    static bool m_bLoadSetOffCodeMap;

    int taxYear;
    // Why the last saveToSqliteDB stored nothing; empty after it stored the record.
    QString storeFailure;
    CString taxpayerIdentifier;
    _SummaryStruct summary;

    bool nonResidentAccount = false;
    bool bankrupt = false;
    bool canadaWorkersBenefit = false;
    bool refundExamination = false;
    bool onlineServiceRegistration = false;
    bool currentYearReturn = false;
    CString emigrationDate;
    CString immigrationDate;
    CString disabilityAmountEligibilityCode;
    CString refundSetoffCode;
    int setOffCount = 0;
    CString setOffProgramCode[kMaxSetOffs];
    CString setOffProgramID[kMaxSetOffs];
    CString setOffAmount[kMaxSetOffs];
    CString setOffPhone[kMaxSetOffs];
    int reassessmentCount = 0;
    StructYearAmount reassessments[kMaxShortList]; // year, reassessment date
    bool reassessmentInProgress = false;
    int reassessmentTaxYearCount = 0;
    CString reassessmentTaxYears[kMaxShortList];
    int clientUnfiledCount = 0;
    CString clientUnfiledYears[kMaxShortList];

    StructCarryOver carryOver;

    int slipCount = 0;
    TaxSlip* slips[kMaxSlips] = {};
};
