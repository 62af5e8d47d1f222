// Applying one person's downloaded tax data to the return. These are members of the model's
// classes; the model never calls them, so it does not link this library.

#include "cfamilytaxdata.h"
#include "dataafr.h"
#include "feutil.h"
#include "fieldtable.h"
#include "individualtaxdata.h"
#include "interviews.h"
#include "schedules.h"
#include "statements.h"
#include "taxdata_t1new.h"
#include "taxslipkinds.h"
#include "tddtaxdataoneperson.h"

#include <QDate>

#include <deque>
#include <vector>

namespace {

using formhelp::present;

using Sch3 = CTaxData_Schedule_3;

// Takes the rows an earlier auto-fill wrote out of the schedule: the rows after them move up
// and the freed rows at the end are cleared. A block that no longer fits the table (rows the
// user removed since) is left alone. Returns the number of rows in use afterwards.
int dropAutoFilledRows(Sch3& s) {
    const int rows = s.equityRowCount();
    const int first = s.getInt(Sch3::fAutoFillFirstRow);
    const int count = s.getInt(Sch3::fAutoFillRows);
    s.setInt(Sch3::fAutoFillFirstRow, 0);
    s.setInt(Sch3::fAutoFillRows, 0);
    if (count <= 0 || first < 0 || first + count > rows)
        return rows;
    for (int r = first; r + count < rows; ++r)
        for (int k = 0; k < Sch3::kRowValues; ++k)
            s.field(Sch3::equityId(r, k))->copyFrom(*s.field(Sch3::equityId(r + count, k)));
    for (int r = rows - count; r < rows; ++r)
        for (int k = 0; k < Sch3::kRowValues; ++k)
            s.field(Sch3::equityId(r, k))->clear();
    return rows - count;
}

} // namespace

// The steps of applying one record, in the order they run. A friend of the person: the
// business statements are replaced in place, which needs the person's own item handling.
class AutoFillSteps {
public:
    AutoFillSteps(IndividualTaxData& person, TDDTaxDataOnePerson& data, const DataAFR& opt)
        : p(person), data(data), opt(opt) {}

    void removeEarlierSlips();
    void applySlips();
    void scheduleThreeRows();
    void findT1AndLastYear();
    void instalments();
    void tuition();
    void rrspReceipts();
    void rrspLimit();
    void hbpAndLlp();
    void markAutoFilled();

private:
    using T1 = TaxData_T1New;
    using LY = TaxData_LastYearAmounts;

    // A fresh id for a new item.
    int newId() {
        int id = p.GetNextUniqueID();
        if (id < 1)
            id = p.GetNextUniqueID();
        return id;
    }
    // The business statement of a T1204 slip: an earlier auto-fill's one, its values replaced,
    // or a new one.
    void t1204Statement(TaxSlip* slip);
    // Schedule 7: the single one, made when there is none; none with several.
    CTaxData_Form* sch7();

    IndividualTaxData& p;
    TDDTaxDataOnePerson& data;
    const DataAFR& opt;
    // The business statements an earlier auto-fill made for T1204 slips are replaced in place
    // (their place and id kept); those left over afterwards go.
    std::deque<STRUCT_FORMDATA_ITEM_2004*> earlierT2125;
    std::vector<TaxSlipT5008*> t5008;
    double ownPrior = 0.0, ownCurrent = 0.0, spousePrior = 0.0, spouseCurrent = 0.0;
    TaxData_T1New* t1 = nullptr;
    TaxData_LastYearAmounts* lastYear = nullptr;
};

// 1. The slips of an earlier auto-fill, of the types this one may apply, go. The walk restarts
// from the first item after each removal.
void AutoFillSteps::removeEarlierSlips() {
    for (bool removed = true; removed;) {
        removed = false;
        for (STRUCT_SLIPDATA_ITEM_2004* item : p.m_slips) {
            if (item->slip && item->slip->isAutoFilled() && opt.allowApplySlip(item->slipType)) {
                p.RemoveSlipData(item->slip);
                removed = true;
                break;
            }
        }
    }
    if (opt.allowApplySlip(SlipType::T1204))
        for (STRUCT_FORMDATA_ITEM_2004* item : p.m_forms)
            if (item->formType == FormType::T2125 && item->form && item->form->isAutoFilled())
                earlierT2125.push_back(item);
}

// 2. The record's slips.
void AutoFillSteps::applySlips() {
    for (int i = 0; i < data.slipCount && i < TDDTaxDataOnePerson::kMaxSlips; ++i) {
        TaxSlip* slip = data.slips[i];
        if (!slip)
            continue;
        if (slip->slipType == SlipType::T5008) {
            if (auto* t = dynamic_cast<TaxSlipT5008*>(slip))
                t5008.push_back(t);
            continue;
        }
        if (slip->slipType == SlipType::RRSPReceipt) {
            if (auto* r = dynamic_cast<TaxSlipRRSPReceipt*>(slip)) {
                const double prior = myStringToDouble(r->priorYearContributionAmount);
                const double current = myStringToDouble(r->currentYearContributionAmount);
                if (myStringToDouble(r->spouseContributionIndicator) < 0.1) {
                    ownPrior += prior;
                    ownCurrent += current;
                } else {
                    spousePrior += prior;
                    spouseCurrent += current;
                }
            }
            continue;
        }
        if (!opt.allowApplySlip(slip->slipType))
            continue;
        int id = p.GetNextUniqueID();
        if (CTaxData_Form* object = IndividualTaxData::AllocSlipData(slip->slipType)) {
            if (id < 1)
                id = p.GetNextUniqueID();
            auto* item = new STRUCT_SLIPDATA_ITEM_2004;
            item->slipType = slip->slipType;
            item->id = id;
            item->sharedId = 0;
            item->slip = object;
            p.m_slips.push_back(item);
            slip->copyToSlipData(object);
            object->setAutoFilled(true);
        }
        if (slip->slipType == SlipType::T1204)
            t1204Statement(slip);
    }
    for (STRUCT_FORMDATA_ITEM_2004* item : earlierT2125)
        p.removeFormItem(item);
}

void AutoFillSteps::t1204Statement(TaxSlip* slip) {
    STRUCT_FORMDATA_ITEM_2004* t2125 = nullptr;
    if (!earlierT2125.empty()) {
        // A fresh statement's values over the earlier one's.
        t2125 = earlierT2125.front();
        earlierT2125.pop_front();
        if (STRUCT_FORMDATA_ITEM_2004* fresh =
                p.NewFormDataItem(FormType::T2125, t2125->id, false, 0, true)) {
            t2125->form->copyData(fresh->form);
            p.releaseFormObject(fresh->form);
            delete fresh;
        }
    } else {
        t2125 = p.NewFormDataItem(FormType::T2125, newId(), true, 0, true);
    }
    auto* statement = t2125 ? dynamic_cast<TaxData_T2125_New*>(t2125->form) : nullptr;
    auto* t1204 = dynamic_cast<TaxSlipT1204*>(slip);
    if (statement && t1204) {
        statement->setAutoFilled(true);
        statement->setText(TaxData_T2125_New::fBusiness, "Government Service Contract");
        statement->setInt(TaxData_T2125_New::fKind, 0);
        statement->setFloat(TaxData_T2125_New::L8299,
                            myStringToDouble(t1204->box82) + myStringToDouble(t1204->box84));
    }
}

// 3. Schedule 3 rows from the T5008 slips, in place of the rows an earlier auto-fill wrote.
void AutoFillSteps::scheduleThreeRows() {
    if (!opt.allowApplySlip(SlipType::T5008))
        return;
    std::list<STRUCT_FORMDATA_ITEM_2004*> sch3Items;
    p.GetFormDataList(FormType::Sch3, sch3Items);
    Sch3* s = nullptr;
    if (sch3Items.size() == 1) {
        s = dynamic_cast<Sch3*>(sch3Items.front()->form);
    } else if (sch3Items.empty() && !t5008.empty()) {
        if (STRUCT_FORMDATA_ITEM_2004* item =
                p.NewFormDataItem(FormType::Sch3, newId(), true, 0, true))
            s = dynamic_cast<Sch3*>(item->form);
    }
    if (!s)
        return;
    const int n = dropAutoFilledRows(*s);
    const int k = int(t5008.size());
    if (k == 0)
        return;
    s->setInt(Sch3::fEquitySelector, 0);
    s->AllocateMoreEquityEntries(n + k);
    s->setInt(Sch3::fEquityRows, s->equityRowCount());
    for (int j = 0; j < k && n + j < s->equityRowCount(); ++j) {
        const TaxSlipT5008& t = *t5008[j];
        const int r = n + j;
        s->setFloat(Sch3::equityId(r, Sch3::rUnits), myStringToDouble(t.box16));
        s->setFloat(Sch3::equityId(r, Sch3::rProceeds), myStringToDouble(t.box21));
        s->setFloat(Sch3::equityId(r, Sch3::rCost), myStringToDouble(t.box20));
        s->setText(Sch3::equityId(r, Sch3::rDescription), t.box17);
    }
    s->setInt(Sch3::fAutoFillFirstRow, n);
    s->setInt(Sch3::fAutoFillRows, k);
}

// 4. The T1 and last year's amounts, which the steps below fill.
void AutoFillSteps::findT1AndLastYear() {
    t1 = dynamic_cast<TaxData_T1New*>(p.singleForm(FormType::T1));
    for (STRUCT_WIZDATA_ITEM_2004* item : p.m_wizards) {
        if (item->wizType == WizardType::LastYearAmounts) {
            lastYear = dynamic_cast<TaxData_LastYearAmounts*>(item->data);
            break;
        }
    }
}

// 5. Instalments.
void AutoFillSteps::instalments() {
    if (opt.allowInstalment() && t1)
        t1->setFloat(T1::L476, myStringToDouble(data.summary.instalmentAmount));
}

// 6. Tuition carried forward from 2021.
void AutoFillSteps::tuition() {
    if (!opt.allowTuition())
        return;
    p.GetS11FormData();
    CTaxData_Form* s11 = p.singleForm(FormType::Sch11);
    const double fed = data.carryOver.getFedTuitionForTaxYear("2021");
    const double prov = data.carryOver.getProvTuitionForTaxYear("2021");
    if (lastYear) {
        lastYear->setFloat(LY::fUnusedFedTuition, fed);
        lastYear->setFloat(LY::fUnusedProvTuition, prov);
        if (t1) {
            t1->setFloat(T1::fUnusedFedTuition, fed);
            t1->setFloat(T1::fUnusedProvTuition, prov);
        }
    }
    p.m_provMgrs.setProvAmountClaimed(LY::kProvincialAmountId, prov);
    if (s11) {
        const CString& limit = data.summary.canadaTrainingCreditLimit;
        s11->setFloat(TaxData_Sch11::fTrainingLimit,
                      limit.IsEmpty() ? 0.0 : myStringToDouble(limit));
        s11->setFloat(TaxData_Sch11::fUnusedFed, fed);
    }
}

CTaxData_Form* AutoFillSteps::sch7() {
    std::list<STRUCT_FORMDATA_ITEM_2004*> items;
    p.GetFormDataList(FormType::Sch7, items);
    if (items.size() == 1)
        return items.front()->form;
    if (!items.empty())
        return nullptr;
    STRUCT_FORMDATA_ITEM_2004* item = p.NewFormDataItem(FormType::Sch7, newId(), true, 0, true);
    return item ? item->form : nullptr;
}

// 7. RRSP contribution receipts. The receipt's current-year amount is the schedule's
// March-to-December period, its prior-year amount the first months of the next year.
void AutoFillSteps::rrspReceipts() {
    if (!opt.allowRRSPContribution() || !(present(ownPrior) || present(ownCurrent) ||
                                          present(spousePrior) || present(spouseCurrent)))
        return;
    if (CTaxData_Form* s7 = sch7()) {
        s7->setFloat(TaxData_Sch7::fSpouseContribJanMar, spousePrior);
        s7->setFloat(TaxData_Sch7::fSpouseContribMarDec, spouseCurrent);
        s7->setFloat(TaxData_Sch7::fContribJanMar, ownPrior);
        s7->setFloat(TaxData_Sch7::fContribMarDec, ownCurrent);
    }
}

// 8. RRSP deduction limit and unused contributions.
void AutoFillSteps::rrspLimit() {
    if (!opt.allowRRSPLimit())
        return;
    const double limit = myStringToDouble(data.summary.rrspDeductionLimit);
    const double unused = myStringToDouble(data.summary.rrspUnusedContribution);
    if (!present(limit) && !present(unused))
        return;
    if (CTaxData_Form* s7 = sch7()) {
        s7->setFloat(TaxData_Sch7::fUnused, unused);
        s7->setFloat(TaxData_Sch7::fLimit, limit);
    }
    if (lastYear) {
        lastYear->setFloat(LY::fUnusedRRSP, unused);
        lastYear->setFloat(LY::fRRSPLimit, limit);
    }
}

// 9. HBP and LLP repayments required for 2022.
void AutoFillSteps::hbpAndLlp() {
    if (!opt.allowHBPLLP())
        return;
    const double hbp = data.summary.getHBPRequiredRepaymentForYear("2022");
    const double llp = data.summary.getLLPRequiredRepaymentForYear("2022");
    if ((present(hbp) || present(llp)) && lastYear) {
        lastYear->setFloat(LY::fHBPRequired, hbp);
        lastYear->setFloat(LY::fLLPRequired, llp);
        if (t1) {
            t1->setFloat(T1::fHBPMinimum, hbp);
            t1->setFloat(T1::fLLPMinimum, llp);
        }
    }
}

// 10. The return says it was auto-filled, and when.
void AutoFillSteps::markAutoFilled() {
    if (t1) {
        t1->setInt(T1::fAutoFillIndicator, 1);
        t1->setDate(T1::fAutoFillDate, QDate::currentDate());
    }
}

void IndividualTaxData::AutoFillReturn(TDDTaxDataOnePerson& data, DataAFR* options) {
    DataAFR everything;
    everything.fld_iFillOption.set(0);
    AutoFillSteps steps(*this, data, options ? *options : everything);
    steps.removeEarlierSlips();
    steps.applySlips();
    steps.scheduleThreeRows();
    steps.findT1AndLastYear();
    steps.instalments();
    steps.tuition();
    steps.rrspReceipts();
    steps.rrspLimit();
    steps.hbpAndLlp();
    steps.markAutoFilled();
}

int CFamilyTaxData::AutoFillReturn(TDDTaxDataOnePerson& data, DataAFR* options) {
    IndividualTaxData* cur = getCurIndvTaxData();
    if (!cur)
        return 0;
    cur->AutoFillReturn(data, options);
    Calculate(-1, nullptr);
    return 0;
}
