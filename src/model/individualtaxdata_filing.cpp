// The barcode section and filing data of a person. Only what the return
// model itself needs is here; the rest answers "nothing to report". Validation, eligibility,
// re-filing and the barcode texts live in the filing_records library.

#include "individualtaxdata.h"

#include "cprovincialtaxmanager.h"
#include "ctaxdata_form.h"
#include "formcatalogue.h"
#include "mydatastream.h"
#include "returnfileformat.h"
#include "taxdata_t1ksnew.h"
#include "taxdata_t1new.h"

#include <QIODevice>

namespace {
IndividualTaxData::BarcodeWriter s_barcodeWriter = nullptr;

// Old blocks carry no lengths: the reader looks this far ahead for the section's end mark.
constexpr int kLookAhead = 3100;

// A length read from the file that the bytes left can hold.
bool lengthFits(MyDataStream& s, qint32 length) {
    return qint64(length) <= s.bytesLeft();
}
} // namespace

void IndividualTaxData::setBarcodeWriter(BarcodeWriter writer) {
    s_barcodeWriter = writer;
}

void IndividualTaxData::WriteBarcode(bool, MyDataStream& s) {
    if (s_barcodeWriter)
        s_barcodeWriter(*this, s);
    else
        s << qint32(0);
}

bool IndividualTaxData::ReadBarcode(MyDataStream& s) {
    qint32 length = 0;
    s >> length;
    if (!s.ok())
        return false;
    if (length < 1)
        return true;
    if (!lengthFits(s, length) || s.skipRawData(length) != length)
        return false;
    qint32 count = 0;
    s >> count;
    if (!s.ok())
        return false;
    if (count < 1)
        return true;
    if (m_fileVersion >= unsigned(ReturnFileFormat::kWithBlockLengths)) {
        for (qint32 i = 0; i < count; ++i) {
            qint32 m = 0;
            s >> m;
            if (!s.ok())
                return false;
            if (m > 0 && (!lengthFits(s, m) || s.skipRawData(m) != m))
                return false;
        }
        return true;
    }
    // Older blocks: the stream is placed on the section's end mark, which must lie within the
    // next bytes with at least one byte after it. Without it the rest of the block cannot be
    // found, and reading on would take the barcode text for the next records.
    const qint64 start = s.pos();
    const QByteArray ahead = s.peek(kLookAhead);
    const QByteArray mark(8, 'b');
    for (int i = 0; i + 8 < ahead.size(); ++i) {
        if (ahead.at(i) == 'b' && ahead.mid(i, 8) == mark)
            return s.seek(start + i);
    }
    return false;
}

void IndividualTaxData::CreateTestPrintFile() {
    // Every supported province's manager, so that each province's forms can be made; they stay
    // loaded. A module that does not load leaves its province without forms.
    CProvincialTaxManager* managers[PROVINCE_COUNT] = {};
    for (ENUMTYPE_PROVINCE p = 1; p < ENUMTYPE_PROVINCE(PROVINCE_COUNT); ++p)
        if (IsProvinceSupported(p))
            managers[p] = m_provMgrs.getProvMgr(p, false);

    // One form of every catalogue type (expired ones too, for their print layouts), filled with
    // test values, appended in type order. Each item takes an id of its own, so that the print
    // of one form of it names a single form.
    for (ENUMTYPE_FORM type = 1; type <= kLastTestPrintType; ++type) {
        if (type == FormType::Sch8Old || type == FormType::Retired46 || !getFormInfo(type))
            continue;
        CTaxData_Form* form = nullptr;
        for (ENUMTYPE_PROVINCE p = 1; !form && p < ENUMTYPE_PROVINCE(PROVINCE_COUNT); ++p)
            if (managers[p])
                form = managers[p]->NewFormData(type, true);
        if (!form)
            form = AllocFedFormData(type);
        if (!form)
            continue;
        form->setCoupledReturn(m_coupled);
        if (FormNeedsDependants(type))
            form->setDependantInfo(m_dependants);
        form->fillTestData();
        auto* item = new STRUCT_FORMDATA_ITEM_2004;
        item->formType = type;
        item->id = GetNextUniqueID();
        item->form = form;
        m_forms.push_back(item);
    }
}
