// Barcode and filing data of a person. Only what the return model itself
// needs is here so far; the rest answers "nothing to report". Validation, eligibility and
// re-filing live in the filing_records library.

#include "individualtaxdata.h"

#include "cprovincialtaxmanager.h"
#include "ctaxdata_form.h"
#include "formcatalogue.h"
#include "mydatastream.h"
#include "taxdata_t1ksnew.h"
#include "taxdata_t1new.h"

#include <QIODevice>

void IndividualTaxData::WriteBarcode(bool, MyDataStream& s) {
    // No barcode data yet: the section holds the "not eligible" mark alone.
    s << qint32(0);
}

void IndividualTaxData::ReadBarcode(MyDataStream& s) {
    qint32 length = 0;
    s >> length;
    if (length < 1 || s.status() != QDataStream::Ok)
        return;
    if (s.skipRawData(length) != length)
        return;
    qint32 count = 0;
    s >> count;
    if (count < 1 || s.status() != QDataStream::Ok)
        return;
    if (m_fileVersion > 66063) {
        for (qint32 i = 0; i < count; ++i) {
            qint32 m = 0;
            s >> m;
            if (s.status() != QDataStream::Ok)
                return;
            if (m > 0 && s.skipRawData(m) != m)
                return;
        }
        return;
    }
    // Older blocks carry no lengths: look for the section's end mark within the next bytes.
    QIODevice* dev = s.device();
    if (!dev)
        return;
    const qint64 start = dev->pos();
    const QByteArray ahead = dev->peek(3100);
    if (ahead.size() < 9)
        return;
    const QByteArray mark(8, 'b');
    for (int i = 0; i + 8 < ahead.size(); ++i) {
        if (ahead.mid(i, 8) == mark) {
            dev->seek(start + i);
            return;
        }
    }
}

void IndividualTaxData::getEfileDataInfo(std::map<std::string, std::string>&, ENUMTYPE_FORM) {}

void IndividualTaxData::getNetfileDataInfo(std::map<std::string, std::string>&, int, CString&,
                                           double&, int) {}

void IndividualTaxData::CreateTestPrintFile() {
    // Every supported province's manager, so that each province's forms can be made; they stay
    // loaded. A module that does not load leaves its province without forms.
    CProvincialTaxManager* managers[PROVINCE_COUNT] = {};
    for (ENUMTYPE_PROVINCE p = 1; p < ENUMTYPE_PROVINCE(PROVINCE_COUNT); ++p)
        if (IsProvinceSupported(p))
            managers[p] = m_provMgrs.getProvMgr(p, false);

    // One form of every catalogue type (expired ones too, for their print layouts), filled with
    // test values, appended in type order. The items keep id 0: this return is never opened.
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
        item->form = form;
        m_forms.push_back(item);
    }
}

void IndividualTaxData::AutoFillReturn(TDDTaxDataOnePerson&, DataAFR*) {}
