#pragma once

#include "calctrace.h"
#include "ctaxdata_form.h"

#include <cstdarg>
#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

// Short names for field tables.
namespace fld {
constexpr CField::Kind T = CField::Text, I = CField::Integer, B = CField::Boolean,
                       M = CField::Money, D = CField::Date;
constexpr int S = CField::Shared, C = CField::CarryForward, H = CField::Hidden,
              DESC = CField::Description, SEC = CField::Secret, CALC = CField::Calculated,
              SINNUM = CField::SocialInsuranceNumber, TICK = CField::Tick,
              SPOUSE = CField::FromSpouse;
} // namespace fld

// A field table put together from fixed rows and repeated patterns (slip boxes, rows of
// entries). Built once per class and kept for the life of the program.
class FieldTable {
public:
    FieldTable& add(int id, const char* line, const char* label, CField::Kind kind, int flags = 0);
    FieldTable& add(const FieldDef* defs, size_t n);
    template <size_t N> FieldTable& add(const FieldDef (&defs)[N]) { return add(defs, N); }
    // Money fields "Box N", id N; a box the captions list gets its caption as printed on the
    // slip instead.
    FieldTable& boxes(std::initializer_list<int> numbers, int flags = 0,
                      const FieldChoice* captions = nullptr);
    // Gives fields already added their list of values.
    FieldTable& choices(std::initializer_list<int> ids, const FieldChoice* list);
    // Starts a headed part of the form at a field already added.
    FieldTable& section(int id, const char* heading);
    // Marks fields already added as worked out by the calculation.
    FieldTable& calculated(std::initializer_list<int> ids);
    // Marks fields already added as kept off the pages and the print.
    FieldTable& hidden(std::initializer_list<int> ids);
    // One field whose line and label are made from printf formats.
    FieldTable& addf(int id, CField::Kind kind, int flags, const char* line, const char* fmt, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 6, 7)))
#endif
        ;

    const FieldDef* data() const {
        return m_defs.data();
    }
    size_t size() const {
        return m_defs.size();
    }

private:
    // Adds flags to fields already added.
    FieldTable& addFlags(std::initializer_list<int> ids, int flags);
    const char* keep(std::string text);
    std::vector<FieldDef> m_defs;
    std::deque<std::string> m_texts; // stable storage for made-up labels
};

// Value lists of code fields; each stores the numbers the field always held.
namespace choices {
extern const FieldChoice kYesNo[];     // 1 yes, 2 no
extern const FieldChoice kNoYes[];     // 0 no, 1 yes
extern const FieldChoice kProvinces[]; // the catalogue's province numbers
extern const FieldChoice kMaritalStatus[];
extern const FieldChoice kLanguage[];
extern const FieldChoice kT4EmploymentCode[];
} // namespace choices

namespace formhelp {
// Records "<short code>:<entry>" in the calculation trace when it is on.
void trace(const CTaxData_Form* form, const char* entry);
double sum(const CTaxData_Form& f, std::initializer_list<int> ids);
// A present amount: at least 0.009. A non-zero amount: at least 0.009 in magnitude. The only
// definitions of the two; every library above the forms uses these.
inline bool present(double v) {
    return v >= 0.009;
}
inline bool nonZero(double v) {
    return v >= 0.009 || v <= -0.009;
}
inline bool isZero(double v) {
    return !nonZero(v);
}
inline double atLeastZero(double v) {
    return v > 0.0 ? v : 0.0;
}
} // namespace formhelp

#define FORM_TRACE(entry)                                                                          \
    do {                                                                                           \
        if (CalcTrace::enabled())                                                                  \
            formhelp::trace(this, entry);                                                          \
    } while (0)
