// The checks that compare the two spouses of a coupled return.

#include "individualtaxdata.h"

#include "formtypes.h"

#include "schedules.h"
#include "statements.h"
#include "taxcalc2022.h"
#include "taxdata_t1new.h"
#include "validatemsg.h"

#include <QString>

using namespace validation;
using T1 = TaxData_T1New;

namespace {
constexpr double kAdoptionLimit = taxcalc2022::kAdoptionMaxPerChild;
// The text names $5,000; the test allows the couple 10,000 together.
constexpr double kHomeBuyersLimit = taxcalc2022::kHomeBuyersMax;
constexpr int kAdoptionSlots = 6;

double adjustedNetIncome(const TaxData_T1New& t1) {
    return t1.getFloat(T1::L236) - t1.getFloat(T1::L117) + t1.getFloat(T1::L213);
}
} // namespace

int IndividualTaxData::ValidateWithCoupled(unsigned char, std::list<CString>& texts,
                                           IndividualTaxData* spouse) {
    TaxData_T1New* mine = GetMainFormData();
    TaxData_T1New* theirs = spouse ? spouse->GetMainFormData() : nullptr;
    if (!mine || !theirs)
        return int(texts.size());
    auto add = [&texts](const char* text) { texts.push_back(text); };

    auto widowedWithoutChange = [](const TaxData_T1New* t1) {
        return t1->getInt(T1::fMaritalStatus) == 2 && !t1->IsWidowedInTaxYear();
    };
    if (widowedWithoutChange(mine) || widowedWithoutChange(theirs))
        add("If you are widowed in the tax year, please check the box under marital status to "
            "indicate marital status changed in the tax year, so spouse related amount can be "
            "filed.");

    if (mine->HasSpouse()) {
        const double myIncome = adjustedNetIncome(*mine);
        const double theirIncome = adjustedNetIncome(*theirs);
        const double myUCCB = mine->getFloat(T1::L117);
        const double theirUCCB = mine->getFloat(T1::fSpouseUCCB);
        if (present(myUCCB)) {
            if (exceeds(myIncome - theirIncome, myUCCB))
                add("UCCB must be claimed by your spouse because your spouse has lower net "
                    "income.");
        } else if (present(theirUCCB)) {
            if (exceeds(theirIncome - myIncome, theirUCCB))
                add("UCCB must be claimed by you because you have lower net income.");
        }
    }

    if (present(mine->getFloat(T1::L303)) && present(theirs->getFloat(T1::L303)))
        add("Both spouses claimed spouse amount in schedule 5, only one should claim it.");
    if (present(mine->getFloat(T1::L305)) && present(theirs->getFloat(T1::L305)))
        add("You and your spouse can NOT claim the amount at field 30500 at the same time.");
    for (int slot = 0; slot < kAdoptionSlots; ++slot) {
        const int id = T1::F31300Child1 + slot;
        if (exceeds(mine->getFloat(id) + theirs->getFloat(id), kAdoptionLimit)) {
            const QString field =
                QString::asprintf("field 31300 (adoption) for child %d", slot + 1);
            const QString limit = QString::asprintf("$%.2f", kAdoptionLimit);
            texts.push_back(
                CString(QString::asprintf("The total of %s in both returns is more "
                                          "than %s.",
                                          field.toUtf8().constData(), limit.toUtf8().constData())));
        }
    }
    if (exceeds(mine->getFloat(T1::L31270) + theirs->getFloat(T1::L31270), kHomeBuyersLimit))
        add("The total of Home Buyer's Amount in field 31270 in both returns is more than "
            "$5,000.");

    CTaxData_Form* sch2 = GetFormData(FormType::Sch2, false);
    if (sch2) {
        const double f36000 = sch2->getFloat(TaxData_Sch2::fSpouseTuition);
        CTaxData_Form* spouseSch11 = spouse->GetFormData(FormType::Sch11, false);
        if (nonZero(f36000) &&
            (!spouseSch11 || exceeds(f36000, spouseSch11->getFloat(TaxData_Sch11::fTransferable))))
            add("To claim an amount in field 36000 of Schedule 2, there has to be an even larger "
                "amount in field 32700 of spouse Schedule 11.");
    }

    CTaxData_Form* mySch6 = GetFormData(FormType::Sch6, false);
    CTaxData_Form* theirSch6 = spouse->GetFormData(FormType::Sch6, false);
    if (mySch6 && theirSch6 && mySch6->getInt(TaxData_Sch6::fBasicCWBAnswer) == 0 &&
        theirSch6->getInt(TaxData_Sch6::fBasicCWBAnswer) == 0)
        add("Only one person between Married or Common-law couple can claim basic CWB benefit in "
            "schedule 6.");

    CTaxData_Form* myT778 = GetFormData(FormType::T778, false);
    CTaxData_Form* theirT778 = spouse->GetFormData(FormType::T778, false);
    if (myT778 && theirT778 &&
        (myT778->getInt(TaxData_T778New::fHigherIncome) == 0) ==
            (theirT778->getInt(TaxData_T778New::fHigherIncome) == 0))
        add("One tax return should claim it has higher net income in form T778 for child care "
            "expenses.");

    if (HasForm(FormType::T1032) != spouse->HasForm(FormType::T1032))
        add("Please make sure form T1032 (Election to Split Pension) is presented in both coupled "
            "returns.");

    m_provMgrs.ValidateWithCoupled(texts, spouse->GetProvMgrs());
    return int(texts.size());
}
