// The person's tax-data summary page, made once when the record is stored.

#include "taxslip.h"
#include "tddtaxdataoneperson.h"

#include <QString>

namespace {

// Government page on filing GST/HST returns, named in the held-refunds notice.
const char* const kGstHstFilingUrl = "https://www.canada.ca/en/revenue-agency/services/tax/"
                                     "businesses/topics/gst-hst-businesses/"
                                     "complete-file-return-calculate-net-tax.html";

void add(CString& out, const QString& text) {
    out += CString(text);
}

// Values placed into the page's patterns are taken byte for byte.
QString raw(const CString& value) {
    return htmlFromLatin1(value.GetString());
}

const char* yesNo(bool flag) {
    return flag ? "Yes" : "No";
}

// The page shows only the last three digits of the SIN.
QString maskedSin(const char* sin) {
    QString s = QString::fromLatin1(sin ? sin : "");
    for (int i = 0; i < s.size() - 3; ++i)
        s[i] = QLatin1Char('*');
    return s.toHtmlEscaped();
}

void yearList(CString& out, const CString* years, int count) {
    out += "<h3>";
    out += "Tax Year: ";
    for (int i = 0; i < count; ++i)
        add(out, QStringLiteral("(%1) ").arg(raw(years[i])));
    out += "</h3>";
    toHtmlNewLine(out);
}

void repayments(CString& out, const StructYearAmount* entries, int count, const char* label) {
    for (int i = 0; i < count; ++i) {
        const CString value(QStringLiteral("tax year: %1, required amount: %2")
                                .arg(QString::fromLatin1(entries[i].year.GetString()),
                                     QString::fromLatin1(entries[i].amount.GetString())));
        toHtmlOneLineItem(out, value, label, "");
    }
}

// The summary: instalments, limits, unfiled years, RRSP history, HBP, LLP, RRSP and the notes.
void summaryPart(CString& out, const _SummaryStruct& s) {
    out += "<h3>Summary</h3><br>";
    toHtmlOneLineItem(out, s.instalmentAmount, "Instalment", "0.0");
    toHtmlOneLineItem(out, s.canadaTrainingCreditLimit, "Canada Training Credit Limit", "");
    toHtmlOneLineItem(out, s.eiElectionSelfEmployment, "EI Election on self-employment", "");

    if (s.unfiledCount > 0) {
        toHtmlNewLine(out);
        out += "<font>Unfiled Return(s) for the Following Tax Year(s):</font><br>\n";
        out += "<font>";
        for (int i = 0; i < s.unfiledCount; ++i)
            add(out, raw(s.unfiledYears[i]) + QLatin1Char(' '));
        out += "</font>";
        toHtmlNewLine(out);
    }

    if (s.rrspHistoryCount >= 1) {
        toHtmlNewLine(out);
        out += "<h3>RRSP History, RRSP Limit, HBP/LLP:</h3><br>\n";
        for (int i = 0; i < s.rrspHistoryCount; ++i) {
            const StructRRSPHistory& h = s.rrspHistory[i];
            if (h.isEmpty())
                continue;
            toHtmlOneLineItem(out, h.TaxYear, "Tax Year", "");
            toHtmlOneLineItem(out, h.UndeductedContributionsAmount,
                              "Undeducted Contribution Amount", "");
            toHtmlOneLineItem(out, h.CurrentYearContributionsAmount,
                              "Current Year Contribution Amount", "");
            toHtmlOneLineItem(out, h.TotalAvailableContributionsAmount, "Total Contribution Amount",
                              "");
            toHtmlOneLineItem(out, h.RepaymentToHBPorLLPAmount, "Repayment to HBP/LLP Amount", "");
            toHtmlOneLineItem(out, h.ContributionsDeductedAmount, "Contribution Deducted Amount",
                              "");
            toHtmlOneLineItem(out, h.TotalUnclaimedRRSPContributionsAmount,
                              "Total Unclaimed Contribution Amount", "");
            toHtmlNewLine(out);
        }
        toHtmlNewLine(out);
    }

    if (!s.hbpUpdateDate.IsEmpty())
        toHtmlNewLine(out);
    toHtmlOneLineItem(out, s.hbpUpdateDate, "HBP Update Time", "");
    toHtmlOneLineItem(out, s.hbpOutstandingBalance, "HBP Outstanding Balance", "");
    toHtmlOneLineItem(out, s.hbpRepaymentToDate, "HBP Repayment up-to-date", "0.0");
    toHtmlOneLineItem(out, s.hbpRequiredRepaymentRemaining, "HBP Remaining Balance", "0.0");
    repayments(out, s.hbpRequiredRepayments, s.hbpRequiredRepaymentCount, "HBP Required Repayment");
    if (!s.hbpUpdateDate.IsEmpty())
        toHtmlNewLine(out);

    if (!s.llpUpdateDate.IsEmpty())
        toHtmlNewLine(out);
    toHtmlOneLineItem(out, s.llpUpdateDate, "LLP Update Time", "");
    toHtmlOneLineItem(out, s.llpRepayableBalance, "LLP Outstanding Balance", "0.0");
    toHtmlOneLineItem(out, s.llpRepaymentToDate, "LLP Repayment up-to-date", "0.0");
    toHtmlOneLineItem(out, s.llpRequiredRepaymentRemaining, "LLP Remaining Balance", "0.0");
    repayments(out, s.llpRequiredRepayments, s.llpRequiredRepaymentCount, "LLP Required Repayment");
    if (!s.llpUpdateDate.IsEmpty())
        toHtmlNewLine(out);

    if (!s.rrspUpdateDate.IsEmpty())
        toHtmlNewLine(out);
    toHtmlOneLineItem(out, s.rrspUpdateDate, "RRSP Update Time", "");
    toHtmlOneLineItem(out, s.rrspDeductionLimit, "RRSP Deduction Limit", "");
    toHtmlOneLineItem(out, s.rrspUnusedContribution, "RRSP Unused Amount", "");
    if (!s.rrspUpdateDate.IsEmpty()) {
        toHtmlNewLine(out);
        toHtmlNewLine(out);
    }

    out += "<ul>";
    if (s.gstHstReturn) {
        out += "<li>- All future refunds will be held until all outstanding returns have been "
               "filed.This may include, but is not limited to, any outstanding GST/HST returns. "
               "For information on how to file your business GST/HST returns, visit ";
        out += kGstHstFilingUrl;
        out += ".";
        toHtmlNewLine(out);
    }
    if (s.manageOnlineMail) {
        out += "<li>- Manage Online Mail Elected";
        toHtmlNewLine(out);
    }
    if (s.returnedMail) {
        out += "<li>- Return Mail Elected";
        toHtmlNewLine(out);
    }
    if (s.foreignPropertyDeclared) {
        out += "<li>- Foreign Property Declared";
        toHtmlNewLine(out);
    }
    out += "</ul>";
    out += "</h3>";
    toHtmlNewLine(out);
}

// What the CRA knows of the client.
void clientInformation(CString& out, const TDDTaxDataOnePerson& p) {
    out += "<h3>Client Information</h3><br>";
    out += "<h3>";
    if (p.nonResidentAccount)
        out += "- Part XIII Non-Resident account is linked to this client.<br>";
    if (p.bankrupt)
        out += "- Maybe bankrupt.<br>";
    if (p.currentYearReturn)
        out += "- Current year return filed.<br>";
    if (p.onlineServiceRegistration)
        out += "- Client has full My Account access.<br>";
    add(out, QStringLiteral("- Receive WITB benefit: %1<br>").arg(yesNo(p.canadaWorkersBenefit)));
    add(out, QStringLiteral("- CRA may review tax return: %1<br>").arg(yesNo(p.refundExamination)));
    toHtmlOneLineItem(out, p.emigrationDate, "Emigrate date", "");
    toHtmlOneLineItem(out, p.immigrationDate, "Immigrate date", "");
    toHtmlOneLineItem(out, p.disabilityAmountEligibilityCode, "Disability Eligible code", "");
    toHtmlNewLine(out);
    out += "</h3>";
}

// Debts with other programs that a refund may be set off against.
void refundSetOffs(CString& out, const TDDTaxDataOnePerson& p) {
    if (p.setOffCount >= 1 || !p.refundSetoffCode.IsEmpty())
        out += "<h3>Client may have an outstanding debt with another federal, provincial,"
               "             or territorial government program. For more information about "
               "this debt, see Refund set-off</h3><br>\n";
    toHtmlOneLineItem(out, p.refundSetoffCode, "Refund Set-off", "");
    if (p.setOffCount >= 1) {
        add(out, QStringLiteral("<h3>Total records: %1 - Refund Set-off Codes</h3><br>\n")
                     .arg(p.setOffCount));
        for (int i = 0; i < p.setOffCount; ++i) {
            if (!p.setOffProgramID[i].IsEmpty())
                add(out, QStringLiteral("Refund Setoff Program :(%1)<br>")
                             .arg(raw(p.setOffProgramID[i])));
            if (!p.setOffPhone[i].IsEmpty()) {
                CString phone = p.setOffPhone[i];
                phone.Replace(" Ext", "");
                add(out, QStringLiteral("Code:(%1)  Amount:($%2) Phone:(%3)<br><br>")
                             .arg(raw(p.setOffProgramCode[i]), raw(p.setOffAmount[i]),
                                  htmlFromUtf8(phone)));
            } else {
                add(out, QStringLiteral("Code:(%1)  Amount:($%2)<br><br>")
                             .arg(raw(p.setOffProgramCode[i]), raw(p.setOffAmount[i])));
            }
        }
        toHtmlNewLine(out);
    }
    toHtmlNewLine(out);
}

// Re-assessments and the client's unfiled returns.
void reassessmentsAndUnfiled(CString& out, const TDDTaxDataOnePerson& p) {
    out += "<h3>Re-Assessment</h3>\n";
    toHtmlOneLineItem(out, yesNo(p.reassessmentInProgress), "Re-assessment in progress", "");
    if (p.reassessmentTaxYearCount >= 1) {
        add(out, QStringLiteral("Total records: %1 - Re-Assessment In Progress<br>\n")
                     .arg(p.reassessmentTaxYearCount));
        yearList(out, p.reassessmentTaxYears, p.reassessmentTaxYearCount);
    }
    if (p.reassessmentCount >= 1) {
        toHtmlNewLine(out);
        add(out,
            QStringLiteral("Total records: %1 - Re-Assessment<br>\n").arg(p.reassessmentCount));
        for (int i = 0; i < p.reassessmentCount; ++i) {
            toHtmlOneLineItem(out, p.reassessments[i].year, "Tax Year", "");
            toHtmlOneLineItem(out, p.reassessments[i].amount, "ReAssessment Date", "");
            toHtmlNewLine(out);
        }
        out += "<br><br>";
    }

    if (p.clientUnfiledCount >= 1) {
        toHtmlNewLine(out);
        add(out, QStringLiteral("<h3>Total records: %1 - Unfiled Returns</h3><br>\n")
                     .arg(p.clientUnfiledCount));
        yearList(out, p.clientUnfiledYears, p.clientUnfiledCount);
    }
}

// The carry-over amounts, one list each.
void carryOverAmounts(CString& out, const StructCarryOver& c) {
    toHtmlNewLine(out);
    out += "<h3>CarryOver Amounts</h3><br>";
    // One carry-over list: heading with the count, opening text, per entry its tax year and
    // lines and a break, closing text.
    auto list = [&](int count, const char* heading, const char* open, const char* close,
                    auto entryLines) {
        if (count < 1)
            return;
        toHtmlNewLine(out);
        add(out, QString::fromLatin1(heading).arg(count));
        out += open;
        for (int i = 0; i < count; ++i) {
            entryLines(i);
            toHtmlNewLine(out);
        }
        out += close;
    };
    list(c.nonCapitalLossCount, "<h3>Total records: %1 - Non-Capital Loss</h3><br>\n", "<h3>",
         "</h3>", [&](int i) {
             const StructNonCapitalLoss& e = *c.nonCapitalLosses[i];
             toHtmlOneLineItem(out, e.TaxYear, "Tax Year", "");
             toHtmlOneLineItem(out, e.CurrentYearNonCapitalLossAmount,
                               "Current Year Non-Capital Loss Amount", "");
             toHtmlOneLineItem(out, e.PriorYearNonCapitalLossAmount,
                               "Prior Year Non-Capital Loss Amount", "");
             toHtmlOneLineItem(out, e.SubsequentYearNonCapitalLossAmount,
                               "Subsequent Year Non-Capital Loss Amount", "");
         });
    list(c.capitalGainLossCount, "<h3>Total records: %1 - Capital Gain Loss</h3><br>\n", "<h3>",
         "</h3>", [&](int i) {
             const StructCapitalGainLoss& e = *c.capitalGainLosses[i];
             toHtmlOneLineItem(out, e.TaxYear, "Tax Year", "");
             toHtmlOneLineItem(out, e.InclusionRate, " Inclusion Rate %", "");
             toHtmlOneLineItem(out, e.TaxableCapitalGainAmount, " Taxable Capital Gain Amount", "");
             toHtmlOneLineItem(out, e.UnappliedNetLossAmount, "Unapplied Net Loss Amount", "");
             toHtmlOneLineItem(out, e.PriorYearNetLossAmount, "Prior Year Net Loss Amount", "");
             toHtmlOneLineItem(out, e.SubsequentYearNetLossAmount,
                               "Subsequent Year Net Loss Amount", "");
         });
    list(c.capitalGainDeductionCount, "<h3>Total records: %1 - Capital Gain Deduction</h3><br>\n",
         "<h3>", "</h3>", [&](int i) {
             const StructCapitalGainDeduction& e = *c.capitalGainDeductions[i];
             toHtmlOneLineItem(out, e.TaxYear, "Tax Year", "");
             toHtmlOneLineItem(out, e.CapitalGainDeductionAmount, "Capital Gain Deduction", "");
             toHtmlOneLineItem(out, e.NetCapitalGainLossAmount, "Net Capital Gain Loss", "");
             toHtmlOneLineItem(out, e.NetFarmPropertyDispositionAmount,
                               "Net Farm Property Disposition", "");
             toHtmlOneLineItem(out, e.NetSmallBusinessShareDispositionAmount,
                               "Net Small Business Share Disposition", "");
         });
    list(c.fedTuitionCount,
         "<h3>Total records: %1 - Federal Tuition Education Textbook Amounts</h3><br>\n", "<font>",
         "</font>", [&](int i) {
             toHtmlOneLineItem(out, c.fedTuitions[i]->TaxYear, "Tax Year", "");
             toHtmlOneLineItem(out, c.fedTuitions[i]->CarryForwardAvailableAmount,
                               "Carryforward Available Amount", "");
         });
    list(c.provTuitionCount,
         "<h3>Total records: %1 - Provincial Tuition Education Textbook Amounts</h3><br>\n",
         "<font color=\"#000000\">", "</font>", [&](int i) {
             toHtmlOneLineItem(out, c.provTuitions[i]->TaxYear, "Tax Year", "");
             toHtmlOneLineItem(out, c.provTuitions[i]->CarryForwardAvailableAmount,
                               "Carryforward Available Amount", "");
         });
    list(c.businessInvestmentLossCount,
         "<h3>Total records: %1 - Business Investment Loss Amounts</h3><br>\n",
         "<font color=\"#000000\">", "</font>", [&](int i) {
             toHtmlOneLineItem(out, c.businessInvestmentLosses[i]->year, "Tax Year", "");
             toHtmlOneLineItem(out, c.businessInvestmentLosses[i]->amount, "Loss Amount", "");
         });
}

} // namespace

int TDDTaxDataOnePerson::toHtml(CString& out, const char* sin, const char* updateTime) {
    out = "<body>\n";
    add(out, QStringLiteral("<h3>SIN: %1, update time: %2</h3>")
                 .arg(maskedSin(sin), htmlFromLatin1(updateTime)));
    toHtmlNewLine(out);

    summaryPart(out, summary);
    clientInformation(out, *this);
    refundSetOffs(out, *this);
    reassessmentsAndUnfiled(out, *this);
    carryOverAmounts(out, carryOver);

    out += "<br>";
    toHtmlNewLine(out);

    if (slipCount >= 1) {
        add(out,
            QStringLiteral("<h3>Tax Slips, number of slips = %1</h3><br><br>\n").arg(slipCount));
        for (int i = 0; i < slipCount; ++i) {
            slips[i]->toHtmlBasic(out, i + 1);
            slips[i]->toHtml(out, i + 1);
            slips[i]->toHtmlDefault(out);
            toHtmlNewLine(out);
        }
    }
    out += "</body>\n";
    return 0;
}
