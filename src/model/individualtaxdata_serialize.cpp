// One person block of a return file: writing, reading with every version threshold, and the
// completion of a person after reading.
#include "individualtaxdata.h"

#include "ctaxdata_form.h"
#include "formcatalogue.h"
#include "interviews.h"
#include "mydatastream.h"
#include "questions.h"
#include "returnfileformat.h"
#include "returnfilekey.h"
#include "slips.h"
#include "statements.h"

#include <algorithm>
#include <memory>
#include <unordered_set>

namespace {
using namespace ReturnFileFormat;

// Result codes of a person block besides its version.
constexpr int kRefused = -1;
// The stream ended or holds values no writer makes; nothing after it can be trusted.
constexpr int kDamaged = -2;
constexpr int kFormNotCreated = -3;
constexpr int kSlipNotCreated = -4;
constexpr int kNoteNotCreated = -5;

// Ids are handed out one per item made; no return comes near these. An item id above the
// first is damage; a stored counter above the second is recomputed, which leaves room for the
// ids made afterwards, so the counter never overflows.
constexpr qint32 kMaxUniqueId = 1 << 30;
constexpr qint32 kMaxNextId = 1 << 29;

void writeBarcodeMarker(MyDataStream& s) {
    for (int i = 0; i < kMarkerLength; ++i)
        s << qint8(kBarcodeMarker);
}

// A record count is believable when the bytes left can hold that many record headers and it
// stays under the per-person maximum.
bool plausibleCount(MyDataStream& s, qint32 count, int headerBytes) {
    if (count < 0 || count > kMaxRecordsPerList)
        return false;
    return qint64(count) * headerBytes <= s.bytesLeft();
}

bool plausibleId(qint32 id) {
    return id <= kMaxUniqueId;
}

bool readBarcodeMarker(MyDataStream& s) {
    char bytes[kMarkerLength];
    if (s.readRawData(bytes, kMarkerLength) != kMarkerLength) {
        s.setStatus(QDataStream::ReadPastEnd);
        return false;
    }
    return std::all_of(bytes, bytes + kMarkerLength, [](char c) { return c == kBarcodeMarker; });
}

void versionMessage(const char* text) {
    Questions::current().inform(Questions::Over::NoWindow, QStringLiteral("Varnook 2020"),
                                QString::fromUtf8(text));
}

const char* const kDamagedText =
    "The file being opened may be damaged, please verify the data after opening.";

void damagedMessage() {
    versionMessage(kDamagedText);
}
} // namespace

void IndividualTaxData::AdjustT1KSToFrontPage() {
    auto it = std::find_if(m_forms.begin(), m_forms.end(), [](const STRUCT_FORMDATA_ITEM_2004* i) {
        return i->formType == FormType::Summary;
    });
    if (it == m_forms.end() || it == m_forms.begin())
        return;
    STRUCT_FORMDATA_ITEM_2004* summary = *it;
    m_forms.erase(it);
    m_forms.push_front(summary);
}

bool IndividualTaxData::isDataTypeSerializationSkipped(ENUMTYPE_FORM type) const {
    switch (type) {
    case FormType::Sch8Old:
    case FormType::Retired100:
    case FormType::Retired114:
    case FormType::Retired115:
    case FormType::Retired120:
    case FormType::Retired134:
    case FormType::Retired141:
        return true;
    case FormType::OldSelfEmployment19:
    case FormType::OldSelfEmployment22:
    case FormType::OldSelfEmployment33:
        if (m_taxYear > 2007)
            return true;
        break;
    default:
        break;
    }
    return IsFormExpired(type);
}

void IndividualTaxData::DoSthAfterReading(unsigned char edition) {
    // Files from before slips had a share: a slip linked with the spouse's was claimed by both
    // in full; it is now split evenly, as a newly shared slip is.
    for (STRUCT_SLIPDATA_ITEM_2004* item : m_slips)
        if (auto* sharable = dynamic_cast<CSharableSlip*>(item->slip);
            sharable && sharable->shareMissingInFile()) {
            if (item->sharedId > 0)
                sharable->setShare(CSharableSlip::kNewlyShared);
            sharable->clearShareMissing();
        }
    if (!GetMainFormData())
        return;
    MakeSureSomeFormsExist(edition, m_province);
    for (ENUMTYPE_TAXWIZARD row = 1; row <= 6; ++row) {
        const TAXWIZARD_INFO& info = Global_TaxWizard_Info[row];
        if (info.autoCreate && !GetWizData(info.type, false))
            NewWizData(info.type);
    }
    restoreProvincialAmount();
}

int IndividualTaxData::serialize(unsigned char edition, MyDataStream& s) {
    if (!s.IsLoading()) {
        // The summary leads the form records.
        AdjustT1KSToFrontPage();
        m_fileVersion = kFileVersion;
        m_taxYear = kTaxYear;
        const CString key = ReturnFileKey::text();
        const qint32 v = qint32(m_fileVersion);

        s << v << qint32(m_taxYear);
        s << qint32(1);
        s << qint32(m_reserved);
        m_reservedArea.setString(1, m_readPassword);
        m_reservedArea.setString(2, key);
        m_reservedArea.writeToArchive(s);
        s << qint32(m_nextId) << qint32(m_province);

        // An item without an object (left by a province move) has no body to write.
        auto withForm = [](const STRUCT_FORMDATA_ITEM_2004* i) { return i->form != nullptr; };
        s << qint32(std::count_if(m_forms.begin(), m_forms.end(), withForm));
        for (STRUCT_FORMDATA_ITEM_2004* item : m_forms) {
            if (!item->form)
                continue;
            s << qint32(item->formType) << qint32(item->id) << qint32(item->sharedId);
            item->form->serialize(v, key, s);
        }
        auto withSlip = [](const STRUCT_SLIPDATA_ITEM_2004* i) { return i->slip != nullptr; };
        s << qint32(std::count_if(m_slips.begin(), m_slips.end(), withSlip));
        for (STRUCT_SLIPDATA_ITEM_2004* item : m_slips) {
            if (!item->slip)
                continue;
            s << qint32(item->slipType) << qint32(item->id) << qint32(item->sharedId);
            item->slip->serialize(v, key, s);
        }
        auto withNote = [](const STRUCT_NOTEDATA_ITEM_2004* i) { return i->note != nullptr; };
        s << qint32(std::count_if(m_notes.begin(), m_notes.end(), withNote));
        for (STRUCT_NOTEDATA_ITEM_2004* item : m_notes) {
            if (!item->note)
                continue;
            s << qint32(1) << qint32(item->id);
            item->note->serialize(v, key, s);
        }
        writeBarcodeMarker(s);
        WriteBarcode(true, s);
        writeBarcodeMarker(s);
        return v;
    }

    // ---- Reading ----
    m_readIncomplete = false;
    qint32 v = 0, year = 0;
    s >> v >> year;
    if (!s.ok())
        return kDamaged;
    m_fileVersion = unsigned(v);
    m_taxYear = unsigned(year);
    if ((quint32(v) >> 16) != 1) {
        damagedMessage();
        return kRefused;
    }
    if (v > qint32(kFileVersion)) {
        versionMessage("The tax return file is prepared by a much later version of Varnook. "
                       "Please use the right version of Varnook to open the tax return file.");
        return kRefused;
    }

    if (v >= kWithMarker) {
        qint32 marker = 0;
        s >> marker;
    }
    if (v >= kWithReserved) {
        qint32 reserved = 0;
        s >> reserved;
        m_reserved = reserved;
    } else {
        m_reserved = kNewReserved;
    }
    if (!s.ok() || !m_reservedArea.readFromArchive(s))
        return kDamaged;
    m_readPassword = v >= kWithPassword ? m_reservedArea.getString(1) : CString();
    const CString key = m_reservedArea.getString(2);

    qint32 nextId = 0, province = 0;
    s >> nextId >> province;
    if (!s.ok())
        return kDamaged;
    // A counter out of range is replaced once every id is known; until then ids made here
    // (forms of old versions) start at the first id.
    const bool nextIdInRange = nextId >= kFirstUniqueID && nextId <= kMaxNextId;
    m_nextId = nextIdInRange ? nextId : kFirstUniqueID;
    // However the block ends, the counter is settled against the ids read, so the items made
    // afterwards take ids above every id read and the counter cannot overflow.
    bool settled = false;
    struct Settle {
        IndividualTaxData* person;
        bool inRange;
        const bool& done;
        ~Settle() {
            if (!done)
                person->settleNextId(inRange);
        }
    } settle{this, nextIdInRange, settled};
    m_province = ENUMTYPE_PROVINCE(province);
    m_provMgrs.setMainProvince(m_province);
    const bool provinceMissing = m_provMgrs.getProvMgr(m_province, true) == nullptr;

    // Item ids are what links, copies and removes find a form or slip by: a record whose id
    // an earlier form or slip of the person holds is damage. The first keeps the id, the
    // later record is read past and left out, and the person is then not what the file holds.
    std::unordered_set<qint32> ids;
    auto idTaken = [&ids](qint32 id) { return id > 0 && ids.count(id) > 0; };

    // Forms.
    const int formHeader = v >= kWithFormIds ? 12 : 4;
    qint32 count = 0;
    s >> count;
    if (!s.ok() || !plausibleCount(s, count, formHeader))
        return kDamaged;
    const qint32 formRecords = count;
    bool summarySeen = false;
    for (qint32 i = 0; i < count; ++i) {
        qint32 rawType = 0, id = 0, sharedId = 0;
        s >> rawType;
        if (v >= kWithFormIds) {
            s >> id >> sharedId;
        } else {
            id = GetNextUniqueID();
            sharedId = 0;
        }
        if (!s.ok() || !plausibleId(id))
            return kDamaged;
        const ENUMTYPE_FORM type = ENUMTYPE_FORM(rawType);
        const bool duplicate = idTaken(id);
        if (duplicate)
            m_readIncomplete = true;
        bool dropped = duplicate || provinceMissing || isDataTypeSerializationSkipped(type);
        if (type == FormType::Summary) {
            dropped = dropped || summarySeen;
            summarySeen = true;
        }

        CTaxData_Form* target = nullptr;
        STRUCT_FORMDATA_ITEM_2004* item = nullptr;
        std::unique_ptr<CTaxData_Form> scratch;
        if (!dropped && !IsMultipleForm(type) && GetCountOfForm(type) == 1) {
            // A repeated record of a single form fills the form already read.
            target = GetFormData(type, false);
        }
        if (!target) {
            item = NewFormDataItem(type, id, !dropped, sharedId, false);
            if (item) {
                target = item->form;
            } else if (dropped) {
                // A record that is dropped anyway is read past even when nothing can hold it
                // (a provincial form whose province module is missing).
                scratch = std::make_unique<CTaxData_Form>(int(type));
                target = scratch.get();
            } else {
                return kFormNotCreated;
            }
        }

        const bool bodyRead = target->serialize(v, key, s) == 0 && s.ok();
        if (bodyRead && !dropped && target->valueOutOfRangeRead())
            m_readIncomplete = true;
        if (bodyRead && type == FormType::T1M) {
            if (auto* t1m = dynamic_cast<TaxData_T1MNew*>(target))
                m_t1mCarryAmount = t1m->getFloat(TaxData_T1MNew::fCarryForward);
        }
        if (item && (dropped || !bodyRead)) {
            // A dropped record, or a form only half read: neither stays in the return.
            if (!dropped)
                m_forms.remove(item);
            releaseFormObject(item->form);
            delete item;
        }
        if (!bodyRead)
            return kDamaged;
        if (item && !dropped)
            ids.insert(item->id);
    }

    // Slips.
    s >> count;
    if (!s.ok() || !plausibleCount(s, count, v >= kWithSlipSharedIds ? 12 : 8))
        return kDamaged;
    for (qint32 i = 0; i < count; ++i) {
        qint32 type = 0, id = 0, sharedId = 0;
        s >> type >> id;
        if (v >= kWithSlipSharedIds)
            s >> sharedId;
        if (!s.ok() || !plausibleId(id))
            return kDamaged;
        STRUCT_SLIPDATA_ITEM_2004* item = NewSlipData(ENUMTYPE_SLIP(type), id, sharedId);
        if (!item)
            return kSlipNotCreated;
        if (item->slip->serialize(v, key, s) != 0 || !s.ok()) {
            RemoveSlipData(item->slip);
            return kDamaged;
        }
        if (item->slip->valueOutOfRangeRead())
            m_readIncomplete = true;
        if (idTaken(item->id)) {
            m_readIncomplete = true;
            RemoveSlipData(item->slip);
            continue;
        }
        ids.insert(item->id);
    }

    // Notes.
    if (v >= kWithNotes) {
        s >> count;
        if (!s.ok() || !plausibleCount(s, count, 8))
            return kDamaged;
        for (qint32 i = 0; i < count; ++i) {
            qint32 lead = 0, id = 0;
            s >> lead >> id;
            if (!s.ok() || !plausibleId(id))
                return kDamaged;
            STRUCT_NOTEDATA_ITEM_2004* item = NewNoteData(id);
            if (!item || !item->note)
                return kNoteNotCreated;
            if (item->note->serialize(v, key, s) != 0 || !s.ok()) {
                RemoveNoteData(item->note);
                return kDamaged;
            }
            if (item->note->valueOutOfRangeRead())
                m_readIncomplete = true;
        }
    }

    // The barcode section between its two markers.
    if (v >= kWithBarcode) {
        if (!readBarcodeMarker(s))
            return kDamaged;
        if (!ReadBarcode(s) || !s.ok()) {
            damagedMessage();
            return kDamaged;
        }
        // The mark after the data tells that the data had the length its counts promised.
        if (!readBarcodeMarker(s))
            return kDamaged;
    }

    // Every record of a person whose province module is missing was dropped: the person is
    // not what the file holds. So is a person with data but not exactly one T1 (a damaged
    // type byte turns the T1 into another form). Only the empty spouse block of a single
    // return has province 0 and nothing in it.
    const bool emptyBlock =
        m_province == 0 && formRecords == 0 && m_slips.empty() && m_notes.empty();
    if (!emptyBlock && (provinceMissing || GetCountOfForm(FormType::T1) != 1))
        m_readIncomplete = true;

    settleNextId(nextIdInRange);
    settled = true;
    DoSthAfterReading(edition);
    return v;
}

void IndividualTaxData::settleNextId(bool storedInRange) {
    int highest = 0;
    for (const STRUCT_FORMDATA_ITEM_2004* i : m_forms)
        highest = std::max(highest, i->id);
    for (const STRUCT_SLIPDATA_ITEM_2004* i : m_slips)
        highest = std::max(highest, i->id);
    for (const STRUCT_NOTEDATA_ITEM_2004* i : m_notes)
        highest = std::max(highest, i->id);
    if (!storedInRange || m_nextId <= highest)
        m_nextId = std::max(highest + 1, kFirstUniqueID);
}
