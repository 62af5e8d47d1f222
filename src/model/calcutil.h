#pragma once

#include "ctaxdata_form.h"
#include "fieldtable.h"
#include "formtypes.h"
#include "individualtaxdata.h"
#include "taxdataitems.h"

#include <QDate>

// Small helpers shared by the person's calculation steps, the spouse exchange and the summary
// update.
namespace calcutil {

constexpr int kTaxYear = 2022;

// Days of the given year.
inline int GetDaysInYear(int year) {
    // QDate has no year 0: it has no days.
    return year == 0 ? 0 : QDate::isLeapYear(year) ? 366 : 365;
}

// Days of the year spent in Canada: from the date of entry (or the first day of the year) to the
// date of departure (or the last day), both counted. A date outside the year is ignored.
inline int DaysInCanadaInTaxYear(int year, const QDate& entry, const QDate& departure) {
    QDate from(year, 1, 1), to(year, 12, 31);
    if (entry.isValid() && entry.year() == year)
        from = entry;
    if (departure.isValid() && departure.year() == year)
        to = departure;
    const qint64 days = from.daysTo(to) + 1;
    return days > 0 ? int(days) : 0;
}

// The form engine's division: the result when dividing by zero is given.
inline double div(double a, double b, double whenZero) {
    return b == 0.0 ? whenZero : a / b;
}

using formhelp::atLeastZero;
using formhelp::nonZero;
using formhelp::present;

// The single form of a class that has one type, or null (none, or several).
template <class F> F* single(IndividualTaxData& person) {
    return formCast<F>(person.GetFormData(F::kType, false));
}
// The single form of a type that shares its class with other types.
template <ENUMTYPE_FORM N> FormClass<N>* single(IndividualTaxData& person) {
    return formCast<FormClass<N>>(person.GetFormData(N, false));
}

// Calls fn(form) on every form of the type, in list order.
template <class F, class Fn>
void forEachOfType(IndividualTaxData& person, ENUMTYPE_FORM type, Fn fn) {
    for (STRUCT_FORMDATA_ITEM_2004* item : person.GetFormList())
        if (item && item->formType == type)
            if (F* f = formCast<F>(item->form))
                fn(*f);
}
template <class F, class Fn> void forEach(IndividualTaxData& person, Fn fn) {
    forEachOfType<F>(person, F::kType, fn);
}
template <ENUMTYPE_FORM N, class Fn> void forEach(IndividualTaxData& person, Fn fn) {
    forEachOfType<FormClass<N>>(person, N, fn);
}

} // namespace calcutil
