/*
 * Builds a form's list of field definitions through chained calls that each return the table. add,
 * addf and boxes append definitions. choices, section, calculated and hidden then edit definitions
 * already appended, found by id, so they must come after the adds. Text made at runtime goes
 * through keep, which stores it in the table and hands back its characters. The file also holds
 * small formhelp helpers and fixed choice lists, each ending in a null-text entry.
 */
#include "fieldtable.h"

#include "formcatalogue.h"

FieldTable& FieldTable::add(int id, const char* line, const char* label, CField::Kind kind,
                            int flags) {
    m_defs.push_back(FieldDef{id, line, label, kind, flags});
    return *this;
}

FieldTable& FieldTable::add(const FieldDef* defs, size_t n) {
    m_defs.insert(m_defs.end(), defs, defs + n);
    return *this;
}

// Stores the string in the table and returns its characters, so a label built in a temporary, such
// as "Box 7", is not lost when the call ends.
const char* FieldTable::keep(std::string text) {
    m_texts.push_back(std::move(text));
    return m_texts.back().c_str();
}

// Each number becomes a Money field whose id is the number and whose line text is its digits. The
// captions are scanned up to the null-text terminator, and a later match overrides an earlier one.
// For example, numbers {14, 16} with captions {{14, "Wages"}, {0, nullptr}} give "Wages" for 14
// and "Box 16" for 16. A null captions pointer labels every box "Box n".
FieldTable& FieldTable::boxes(std::initializer_list<int> numbers, int flags,
                              const FieldChoice* captions) {
    for (int n : numbers) {
        const char* label = nullptr;
        for (const FieldChoice* c = captions; c && c->text; ++c)
            if (c->value == n)
                label = c->text;
        m_defs.push_back(FieldDef{n, keep(std::to_string(n)),
                                  label ? label : keep("Box " + std::to_string(n)), CField::Money,
                                  flags});
    }
    return *this;
}

// Sets the list on every definition carrying each id. An id that is not found changes nothing.
FieldTable& FieldTable::choices(std::initializer_list<int> ids, const FieldChoice* list) {
    for (int id : ids)
        for (FieldDef& d : m_defs)
            if (d.id == id)
                d.choices = list;
    return *this;
}

// Unlike choices and addFlags, only the first definition with the id gets the heading.
FieldTable& FieldTable::section(int id, const char* heading) {
    for (FieldDef& d : m_defs)
        if (d.id == id) {
            d.section = heading;
            break;
        }
    return *this;
}

FieldTable& FieldTable::calculated(std::initializer_list<int> ids) {
    return addFlags(ids, CField::Calculated);
}

FieldTable& FieldTable::hidden(std::initializer_list<int> ids) {
    return addFlags(ids, CField::Hidden);
}

// Flags are ORed in, so repeated calls accumulate and nothing here clears a flag.
FieldTable& FieldTable::addFlags(std::initializer_list<int> ids, int flags) {
    for (int id : ids)
        for (FieldDef& d : m_defs)
            if (d.id == id)
                d.flags |= flags;
    return *this;
}

// The label is formatted into 256 bytes, and vsnprintf truncates anything longer. A null line is
// stored as an empty kept string.
FieldTable& FieldTable::addf(int id, CField::Kind kind, int flags, const char* line,
                             const char* fmt, ...) {
    char buf[256];
    va_list args;
    va_start(args, fmt);
    vsnprintf(buf, sizeof buf, fmt, args);
    va_end(args);
    m_defs.push_back(FieldDef{id, keep(line ? line : ""), keep(buf), kind, flags});
    return *this;
}

void formhelp::trace(const CTaxData_Form* form, const char* entry) {
    // Records the form's catalogue short code and the entry name joined as "code:entry".
    CalcTrace::record(QStringLiteral("%1:%2").arg(QString::fromUtf8(catalogueShortCode(form)),
                                                  QString::fromUtf8(entry)));
}

double formhelp::sum(const CTaxData_Form& f, std::initializer_list<int> ids) {
    // An empty id list gives 0.0.
    double s = 0.0;
    for (int id : ids)
        s += f.getFloat(id);
    return s;
}

namespace choices {
// Every list ends with {0, nullptr}, the terminator boxes stops on. kYesNo uses 1 and 2 while
// kNoYes uses 0 and 1, so the two lists do not store the same values.
const FieldChoice kYesNo[] = {{1, "Yes"}, {2, "No"}, {0, nullptr}};
const FieldChoice kNoYes[] = {{0, "No"}, {1, "Yes"}, {0, nullptr}};
// The numbers of the province catalogue, in its order.
const FieldChoice kProvinces[] = {{1, "Alberta"},
                                  {2, "British Columbia"},
                                  {3, "Manitoba"},
                                  {4, "New Brunswick"},
                                  {5, "Newfoundland and Labrador"},
                                  {6, "Nova Scotia"},
                                  {7, "Northwest Territories"},
                                  {8, "Nunavut"},
                                  {9, "Ontario"},
                                  {10, "Prince Edward Island"},
                                  {11, "Quebec"},
                                  {12, "Saskatchewan"},
                                  {13, "Yukon"},
                                  {0, nullptr}};
// Married is 0, so a field left at 0 shows as Married.
const FieldChoice kMaritalStatus[] = {{0, "Married"},  {1, "Living common-law"}, {2, "Widowed"},
                                      {3, "Divorced"}, {4, "Separated"},         {5, "Single"},
                                      {0, nullptr}};
const FieldChoice kLanguage[] = {{0, "English"}, {1, "French"}, {0, nullptr}};
// Each value is the code printed at the start of its text.
const FieldChoice kT4EmploymentCode[] = {
    {11, "11 Placement or employment agency workers"},
    {12, "12 Taxi drivers and drivers of other passenger-carrying vehicles"},
    {13, "13 Barbers or hairdressers"},
    {14, "14 Withdrawal from a prescribed salary deferral arrangement plan"},
    {15, "15 Seasonal agricultural workers program"},
    {16, "16 Detached employee \u2013 Social security agreement"},
    {17, "17 Fishers \u2013 Self-employed"},
    {0, nullptr}};
} // namespace choices
