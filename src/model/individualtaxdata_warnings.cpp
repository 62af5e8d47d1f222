// The pre-filing warnings of one person: situations that are legal but often point to something
// overlooked, asked one at a time before a return goes out; the first one declined stops.

#include "individualtaxdata.h"

#include "cfield.h"
#include "creditforms.h"
#include "ctaxdata_form.h"
#include "dependantinfostruct.h"
#include "fieldtable.h"
#include "questions.h"
#include "schedules.h"
#include "taxdata_t1new.h"

#include <QString>

#include <list>

namespace {

using T1 = TaxData_T1New;

const QString kWarningTitle = QStringLiteral("Varnook Warning Message");

// The government's direct deposit enrolment form. A fixed address: the question never builds
// a link from the return's data.
const QString kDirectDepositEnrolmentUrl =
    QStringLiteral("https://www.tpsgc-pwgsc.gc.ca/recgen/form/inscription-enrolment-eng.html");

using formhelp::isZero;
using formhelp::nonZero;

bool isLoss(double v) {
    return v <= -0.009;
}

bool ask(const QString& text) {
    return Questions::current().warnYesNo(Questions::Over::MainWindow, kWarningTitle, text);
}

bool askAll(const std::list<CString>& texts) {
    for (const CString& text : texts)
        if (!ask(text.toQString()))
            return false;
    return true;
}

using Line = Questions::Line;

// A question of up to four lines; 0 x 0 keeps the dialog's own size.
bool askComposed(std::initializer_list<Line> lines, int width = 0, int height = 0) {
    return Questions::current().continueOrCancel(Questions::Over::MainWindow, kWarningTitle, lines,
                                                 QSize(width, height));
}

bool accessCodeBlank(const TaxData_T1New& t1) {
    const auto* code = dynamic_cast<const CStringField*>(t1.field(T1::fAccessCode));
    return !code || code->IsEmptyIfRemoveBlank();
}

} // namespace

bool IndividualTaxData::AnyMsgBeforeNetfile(unsigned char fileKind, bool /*refile*/) {
    TaxData_T1New* t1 = GetMainFormData();
    if (!t1)
        return false;

    // 1: each slip's own warnings, one slip at a time.
    for (STRUCT_SLIPDATA_ITEM_2004* item : m_slips) {
        if (!item->slip)
            continue;
        std::list<CString> texts;
        item->slip->anyMsgBeforeNetfile(fileKind, texts);
        if (!askAll(texts))
            return false;
    }

    // 2: changes reported on page 1.
    if (t1->getInt(T1::fChangesAnswer) != 0) {
        const QString advice =
            (fileKind & 2)
                ? QStringLiteral(
                      "You cannot change your name or direct deposit information using NETFILE. "
                      "Your name or direct deposit information will not be transmitted with your "
                      "return. Please visit the CRA Web site or contact CRA by phone at "
                      "1-800-959-8281 prior to using NETFILE.\n\nYou cannot change your address "
                      "or phone number using NETFILE. Your address will not be transmitted with "
                      "your return. To change your address and phone number, please visit the "
                      "CRA Web site or contact CRA by phone at 1-800-714-7257 prior to using "
                      "NETFILE.")
                : QStringLiteral("Please make sure that tax payer's new address, and/or direct "
                                 "deposit information are updated in form T183 and T1DD.");
        if (!askComposed({{2, QStringLiteral("According to the answer to question 4 on page 1 of "
                                             "T1, tax payer's name, address, phone number or "
                                             "direct deposit information have changed.")},
                          {3, advice}}))
            return false;
    }

    // 3a / 3b: direct deposit (EFILE) or the access code (otherwise).
    if (fileKind & 1) {
        if (!singleForm(FormType::T1DD) &&
            !askComposed(
                {{1, kWarningTitle},
                 {2, QStringLiteral("Direct Deposit enrolment is available to be transmitted by "
                                    "EFile. Taxpayers will still be able to register through the "
                                    "following methods;")},
                 {3, QStringLiteral(
                         "My Account online, My CRA mobile application, by phone, select "
                         "financial institution, or by completing and mailing a direct deposit "
                         "enrolment form from the following link. If the Direct Deposit form is "
                         "printed from the link, the form needs to be signed, and a void cheque "
                         "should be attached.")},
                 {4, kDirectDepositEnrolmentUrl, true}},
                700, 400))
            return false;
    } else if (accessCodeBlank(*t1) &&
               !askComposed(
                   {{1, QStringLiteral("NetFile Access Code")},
                    {2, QStringLiteral("Your unique Access code can be found on your Notice of "
                                       "Assessment (NOA) for a previous tax year. This "
                                       "eight-character Access code is made up of numbers and "
                                       "letters.")},
                    {3, QStringLiteral("Are you sure you want to file your tax return without "
                                       "entering your Access code? If you do not enter your "
                                       "Access code, you will not be able to use information "
                                       "from your 2022 tax return when confirming your identity "
                                       "with the CRA.")},
                    {4, QStringLiteral("You can enter NetFile Access Code on page 1 of T1, under "
                                       "tax payer's name.")}},
                   600, 400)) {
        return false;
    }

    // 4: specified foreign property. The T1 keeps the answer as a tick: ticked is 'Yes'.
    if (t1->getBool(T1::fForeignProperty) &&
        !askComposed(
            {{1, kWarningTitle},
             {2, QStringLiteral(
                     "You answered 'Yes' to the question 'Did you own or hold specified foreign "
                     "property where the total cost amount of all such property, at any time in "
                     "the year, was more than CAN$100,000?' Therefore, you are required to file "
                     "form T1135, Foreign Income Verification Statement, if you have not already "
                     "done so.")},
             {3, QStringLiteral(
                     "There are substantial penalties for not completing and filing Form T1135 by "
                     "the due date. If you have provided incomplete information, omitted "
                     "information, or have not filed form T1135 in prior years, the Canada "
                     "Revenue Agency (CRA) encourages you to come forward and correct your tax "
                     "affairs through the Voluntary Disclosures Program (VDP).")},
             {4, QStringLiteral("For more information, see Form T1135.")}},
            700, 500))
        return false;

    // 5
    if (t1->IsAgeNotUnder65() && isZero(t1->getFloat(T1::L113)) &&
        !ask(QStringLiteral(
            "Please confirm that you did not receive the old age security (OAS) pension.")))
        return false;

    // 6, 7: the UCCB, only with young children.
    const bool youngChildren = m_dependants && m_dependants->GetDepNumberBetweenAges(0, 6) > 0;
    if (isZero(t1->getFloat(T1::fSpouseUCCB)) && isZero(t1->getFloat(T1::L117)) && youngChildren &&
        isZero(t1->getFloat(T1::L11701)) &&
        !ask(QStringLiteral("Press 'OK' button to confirm you and your spouse (if applicable), "
                            "didn't receive Universal Child Care Benefit (UCCB) in the tax year.")))
        return false;
    if (isZero(t1->getFloat(T1::fSpouseUCCBRepayment)) && youngChildren &&
        isZero(t1->getFloat(T1::L213)) &&
        !ask(QStringLiteral("Press 'OK' button to confirm you and your spouse(if applicable), "
                            "didn't have any repayment for Universal Child Care Benefit (UCCB) "
                            "in the tax year.")))
        return false;

    // 8
    if ((isLoss(t1->getFloat(T1::L122)) || isLoss(t1->getFloat(T1::L126))) &&
        isZero(t1->getFloat(T1::S5354)) &&
        !ask(QStringLiteral("You reported an amount at field 12200/12600 in T1. If you have any "
                            "limited partnership loss carry forward amount as supporting field "
                            "5354, please enter it in box 31 of T5013 slip; or supporting fields "
                            "in form T776 or form T5013.")))
        return false;

    // 9, 10: the restricted farm loss.
    const double farmResult = t1->getFloat(T1::fFarmingLoss);
    const int farmClaim = t1->getInt(T1::fRestrictedFarming);
    if (-2500.0 - farmResult >= 0.009 && farmClaim == 0 &&
        !ask(QStringLiteral("Please confirm you don't want to claim restricted farm loss (section "
                            "31) on page 2 of form T1.")))
        return false;
    if (farmClaim != 0 && isZero(t1->getFloat(T1::L141) - farmResult) &&
        !ask(QStringLiteral("You made a claim of restricted farm loss (section 31) on page 2 of "
                            "form T1. However it doesn't make difference if you don't claim it.")))
        return false;

    // 11
    if (isZero(t1->getFloat(T1::L150)) &&
        !ask(QStringLiteral("Please confirm that you reported no income in tax return.")))
        return false;

    // 12, 12b: the spouse's income, one question at most.
    if (t1->CanClaimSpouse()) {
        if (isZero(t1->getFloat(T1::fSpouseNetIncome))) {
            if (!ask(QStringLiteral("Please confirm that there is no income reported from your "
                                    "spouse or common-law partner. Spouse net-income should be "
                                    "entered on page 1 of form T1.")))
                return false;
        } else if (isZero(t1->getFloat(T1::fSpouseTaxableIncome)) &&
                   !ask(QStringLiteral("Please confirm spouse's taxable income is zero. Click "
                                       "spouse's income field on page 1 of T1, there are both "
                                       "spouse's net income and taxable income fields."))) {
            return false;
        }
    }

    // 13
    if (t1->HasSpouse()) {
        const auto* sch5 = dynamic_cast<const TaxData_Sch5*>(singleForm(FormType::Sch5));
        const bool noClaim = !sch5 || (sch5->getInt(TaxData_Sch5::fClaimSpouse) == 0 &&
                                       sch5->getInt(TaxData_Sch5::fClaim30400) == 0);
        if (noClaim &&
            !ask(QStringLiteral("You have a spouse, however not claiming spouse amount at field "
                                "30300, maybe you choose to claim the \nequivalent-to-spouse "
                                "amount at field 30400, or your spouse already claimed this "
                                "amount for you.")))
            return false;
    }

    // 14
    if (nonZero(t1->getFloat(T1::L207)) && isZero(t1->getFloat(T1::L206)) &&
        !ask(QStringLiteral("Please confirm you have claimed RPP deduction at field 20700 of T1, "
                            "however there is no pension adjustment amount at field 206. It comes "
                            "from box 52 of T4 slip.")))
        return false;

    // 15
    if (nonZero(t1->getFloat(T1::L210)) &&
        (GetCountOfSlip(SlipType::T4AP) > 0 || GetCountOfSlip(SlipType::T4AOAS) > 0) &&
        !ask(QStringLiteral("Please confirm Old Age Security Pension from T4A(OAS) slip and "
                            "CPP/QPP benefits from T4A(P) slip are not included for pension split "
                            "purpose, e.g. in field 11500, 12900 of T1 and Field 68020 of T1032.")))
        return false;

    // 16
    if (const auto* t936 = dynamic_cast<const TaxData_T936New*>(singleForm(FormType::T936))) {
        if (nonZero(t936->getFloat(TaxData_T936New::fAccumulatedCapitalLoss)) &&
            isZero(t1->getFloat(T1::L253)) &&
            !ask(QStringLiteral("You might be able to claim capital loss at line 25300 on page 3 "
                                "of T1, since you have accumulated capital loss in form T936, and "
                                "you have capital gain in this year.")))
            return false;
    }

    // 17
    if (t1->HasSpouse() && !singleForm(FormType::Sch2) &&
        !ask(QStringLiteral("You don't have Schedule 2 Amounts Transferred From Your Spouse in tax "
                            "return. You might want to include it to optimize your tax return "
                            "result.")))
        return false;

    // 18: each form's own warnings, one form at a time.
    for (STRUCT_FORMDATA_ITEM_2004* item : m_forms) {
        if (!item->form)
            continue;
        std::list<CString> texts;
        item->form->anyMsgBeforeNetfile(fileKind, texts);
        if (!askAll(texts))
            return false;
    }

    // 19
    if (!singleForm(FormType::Sch6) && MaySchedule6Needed_v2() &&
        !ask(QStringLiteral("According to your work income, you may qualify CWB (Canada Workers "
                            "Benefit) by adding schedule 6 into return; otherwise confirm "
                            "schedule 6 is not needed.")))
        return false;

    // 20
    if (const auto* sch7 = dynamic_cast<const TaxData_Sch7*>(singleForm(FormType::Sch7))) {
        if (isZero(sch7->getFloat(TaxData_Sch7::L24600)) &&
            isZero(sch7->getFloat(TaxData_Sch7::L24620)) &&
            isZero(t1->getFloat(T1::fHBPRepayment)) && isZero(t1->getFloat(T1::fLLPRepayment)) &&
            !ask(QStringLiteral("Please confirm that there is no requirement for HBP or LLP "
                                "repayment. If you withdrew RRSP for HBP or LLP in prior year, you "
                                "need to check and verify.")))
            return false;
    }

    // 21
    if (!singleForm(FormType::T691) &&
        (nonZero(t1->getFloat(T1::S67820)) || nonZero(t1->getFloat(T1::S67830)) ||
         nonZero(t1->getFloat(T1::S67840)) || nonZero(t1->getFloat(T1::S67860))) &&
        !ask(QStringLiteral("Alternative minimum tax may apply since supporting field 67820, "
                            "67830, 67840 and 67860 are being claimed in the tax return. Please "
                            "add form T691 to calculate minimum tax.")))
        return false;

    // 22: the province managers ask their own.
    if (!m_provMgrs.AnyMsgBeforeNetfile(t1,
                                        dynamic_cast<TaxData_Sch11*>(singleForm(FormType::Sch11))))
        return false;

    // 23
    if (const auto* cpt20 = dynamic_cast<const TaxData_CPT20_New*>(singleForm(FormType::CPT20))) {
        if (!cpt20->hadElectedIncomeToPayCPP() &&
            !ask(QStringLiteral("Please remove form CPT20 if you don't elect any income to make "
                                "CPP contribution at line 11 or 12 on page 1 of the form.")))
            return false;
    }

    // 24 to 26: gathered from the slip totals, then asked.
    STRU_SLIPDATA_CALCULATION totals;
    std::set<ENUMTYPE_FORM> requiredForms;
    PrepareSlipsBeforeCalculate(totals, requiredForms);
    std::list<CString> last;
    if (nonZero(totals.t4Box85))
        last.push_back("Please confirm that medical expense is claimed for box 85 of T4 slip.");
    if (nonZero(totals.t4aBox135))
        last.push_back("Please confirm that medical expense is claimed for box 135 of T4A slip.");
    if (totals.t1204Count > 0)
        last.push_back("Can you confirm that T2125 is completed properly to report government "
                       "contract income from T1204 tax slip?");
    return askAll(last);
}
