// Validation, pre-filing warnings, barcode and filing data of a person. Only what the return
// model itself needs is here so far; the rest answers "nothing to report".

#include "individualtaxdata.h"

#include "ctaxdata_form.h"
#include "mydatastream.h"
#include "taxdata_t1ksnew.h"
#include "taxdata_t1new.h"

#include <QIODevice>

int IndividualTaxData::Validate(unsigned char, std::list<_STRUCT_FORM_VALIDATE_INFO*>& records) {
    return int(records.size());
}

int IndividualTaxData::ValidateWithCoupled(unsigned char, std::list<CString>& texts,
                                           IndividualTaxData*) {
    return int(texts.size());
}

bool IndividualTaxData::AnyMsgBeforeNetfile(unsigned char, bool) {
    return true;
}

int IndividualTaxData::IsEligibleForElectronicFile(unsigned char) {
    return 0;
}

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

int IndividualTaxData::prepareForReFile() {
    auto* summary = dynamic_cast<TaxData_T1KSNew*>(GetFormData(93, false));
    if (!summary)
        return -1;
    auto* copy = dynamic_cast<TaxData_T1KSNew*>(GetFormData(159, true));
    if (!copy)
        return -1;
    copy->copyData(summary);
    if (TaxData_T1New* t1 = GetMainFormData())
        t1->setInt(TaxData_T1New::fAmended, 1);
    updateFilingStatus(1, 2, CString());
    return 0;
}

void IndividualTaxData::CreateTestPrintFile() {}

void IndividualTaxData::AutoFillReturn(TDDTaxDataOnePerson&, DataAFR*) {}
