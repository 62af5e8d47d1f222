#pragma once

#include "cstring.h"

#include <QDate>

#include <vector>

class MyDataStream;

// One dependant of the family.
struct DependantInfo {
    CString firstName;
    CString lastName;
    CString sin;
    QDate birthDate;
    int relationship = 0; // 0 none, 1 child, 2 grandchild, 3 parent, 4 other relative
    bool infirm = false;
    double netIncome = 0.0;

    bool isUsed() const {
        return !firstName.IsEmpty() || !lastName.IsEmpty() || birthDate.isValid();
    }
    bool isChild() const { return relationship == 1 || relationship == 2; }
    bool operator==(const DependantInfo& o) const;
};

// The family's dependant record: a fixed number of entries, unused ones left empty.
class DependantInfoStruct {
public:
    static constexpr int kTaxYear = 2022;

    void AllocData(int n);
    void FreeData() { m_entries.clear(); }
    int GetCount() const { return int(m_entries.size()); }
    DependantInfo* GetAt(int i) {
        return i >= 0 && i < GetCount() ? &m_entries[size_t(i)] : nullptr;
    }
    const DependantInfo* GetAt(int i) const {
        return i >= 0 && i < GetCount() ? &m_entries[size_t(i)] : nullptr;
    }
    bool operator==(const DependantInfoStruct& o) const { return m_entries == o.m_entries; }
    bool operator!=(const DependantInfoStruct& o) const { return !(*this == o); }

    // Writes or reads the record; false when the stream is damaged.
    bool serilize(int version, MyDataStream& s);
    // True when the record last read held a net income or a birth date that a form's body may
    // not hold either (CTaxData_Form's read rules): the record was read to its end, but that
    // value was left out.
    bool valueOutOfRangeRead() const { return m_valueOutOfRange; }

    // Age at the end of the tax year; -1 without a birth date.
    static int ageAtYearEnd(const DependantInfo& d);
    int GetDepNumberBetweenAges(int from, int to) const;
    int GetDepChildrenNumberBetweenAges(int from, int to) const;
    // Children aged from..to; with the flag only the infirm ones.
    int GetDepChildrenNumberBetweenAges_Infirm(int from, int to, bool infirmOnly) const;
    // Infirm dependants aged at least minAge; -1 counts every infirm dependant.
    int GetInfirmDependantsNumberNotUnderAge(int minAge) const;
    int GetDepChildrenNumberForLine305() const;
    // Dependants other than children who count for line 30400: under 18 or infirm.
    int GetDepOtherThanChildrenNumberForLine305() const;
    int GetInfirmDependentNumberUnderAge18() const;

private:
    std::vector<DependantInfo> m_entries;
    bool m_valueOutOfRange = false;
};
