#include "dependantinfostruct.h"

#include "ctaxdata_form.h"
#include "feutil.h"
#include "mydatastream.h"

namespace {
constexpr qint32 kMaxDependants = 64;
}

bool DependantInfo::operator==(const DependantInfo& o) const {
    return firstName == o.firstName && lastName == o.lastName && sin == o.sin &&
           birthDate == o.birthDate && relationship == o.relationship && infirm == o.infirm &&
           netIncome == o.netIncome;
}

void DependantInfoStruct::AllocData(int n) {
    if (n < 0)
        n = 0;
    m_entries.resize(size_t(n));
}

bool DependantInfoStruct::serilize(int version, MyDataStream& s) {
    Q_UNUSED(version);
    if (!s.IsLoading()) {
        s << qint32(m_entries.size());
        for (const auto& d : m_entries) {
            s.writeCString(d.firstName);
            s.writeCString(d.lastName);
            s.writeCString(d.sin);
            s.writeDate(d.birthDate);
            s << qint32(d.relationship) << qint8(d.infirm ? 1 : 0) << d.netIncome;
        }
        return s.ok();
    }
    m_valueOutOfRange = false;
    qint32 n = 0;
    s >> n;
    if (!s.ok() || n < 0 || n > kMaxDependants) {
        s.setStatus(QDataStream::ReadCorruptData);
        return false;
    }
    std::vector<DependantInfo> read{size_t(n)};
    bool outOfRange = false;
    for (auto& d : read) {
        QDate birthDate;
        qint64 birthDay = 0;
        qint32 rel = 0;
        qint8 infirm = 0;
        double netIncome = 0.0;
        if (!s.readCString(d.firstName, 4096) || !s.readCString(d.lastName, 4096) ||
            !s.readCString(d.sin, 256) || !s.readDate(birthDate, &birthDay))
            return false;
        s >> rel >> infirm >> netIncome;
        if (!s.ok())
            return false;
        // As a form's values: one no return holds is left out (no date, no income).
        if (CTaxData_Form::readableDay(birthDay))
            d.birthDate = birthDate;
        else
            outOfRange = true;
        if (CTaxData_Form::readableAmount(netIncome))
            d.netIncome = netIncome;
        else
            outOfRange = true;
        d.relationship = rel;
        d.infirm = infirm != 0;
    }
    m_entries = std::move(read);
    m_valueOutOfRange = outOfRange;
    return true;
}

int DependantInfoStruct::ageAtYearEnd(const DependantInfo& d) {
    if (!d.birthDate.isValid())
        return -1;
    return kTaxYear - dateYear(d.birthDate);
}

int DependantInfoStruct::GetDepNumberBetweenAges(int from, int to) const {
    int n = 0;
    for (const auto& d : m_entries) {
        const int age = ageAtYearEnd(d);
        if (d.isUsed() && age >= from && age <= to)
            ++n;
    }
    return n;
}

int DependantInfoStruct::GetDepChildrenNumberBetweenAges(int from, int to) const {
    int n = 0;
    for (const auto& d : m_entries) {
        const int age = ageAtYearEnd(d);
        if (d.isUsed() && d.isChild() && age >= from && age <= to)
            ++n;
    }
    return n;
}

int DependantInfoStruct::GetDepChildrenNumberBetweenAges_Infirm(int from, int to,
                                                                bool infirmOnly) const {
    int n = 0;
    for (const auto& d : m_entries) {
        const int age = ageAtYearEnd(d);
        if (d.isUsed() && d.isChild() && age >= from && age <= to && (!infirmOnly || d.infirm))
            ++n;
    }
    return n;
}

int DependantInfoStruct::GetInfirmDependantsNumberNotUnderAge(int minAge) const {
    int n = 0;
    for (const auto& d : m_entries) {
        if (!d.isUsed() || !d.infirm)
            continue;
        if (minAge < 0 || ageAtYearEnd(d) >= minAge)
            ++n;
    }
    return n;
}

int DependantInfoStruct::GetDepChildrenNumberForLine305() const {
    return GetDepChildrenNumberBetweenAges(0, 17);
}

int DependantInfoStruct::GetDepOtherThanChildrenNumberForLine305() const {
    int n = 0;
    for (const DependantInfo& d : m_entries) {
        const int age = ageAtYearEnd(d);
        if (d.isUsed() && !d.isChild() && d.relationship != 0 && age >= 0 && (age < 18 || d.infirm))
            ++n;
    }
    return n;
}

int DependantInfoStruct::GetInfirmDependentNumberUnderAge18() const {
    int n = 0;
    for (const DependantInfo& d : m_entries) {
        const int age = ageAtYearEnd(d);
        if (d.isUsed() && d.infirm && age >= 0 && age < 18)
            ++n;
    }
    return n;
}
