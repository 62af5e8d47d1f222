/*
 * Creates form, slip and interview objects by type number from three catalogue macro lists. At
 * compile time it checks that every row's class fits its number and that no form number is listed
 * twice. Each list expands into a std::map from number to a make<C> function pointer, built once
 * on first use. The Alloc functions look up a number, call its maker, or return null. The type
 * lists are each map's keys, which are ascending because std::map is ordered.
 */
#include "fedformsfactory.h"

#include "authforms.h"
#include "creditforms.h"
#include "formtypes.h"
#include "interviews.h"
#include "schedules.h"
#include "slips.h"
#include "statements.h"
#include "taxdata_t1ksnew.h"
#include "taxdata_t1new.h"

#include <iterator>
#include <map>
#include <type_traits>

namespace {
using Maker = CTaxData_Form* (*)(unsigned type);

template <class C, class = void> struct HasOwnType : std::false_type {};
// Becomes true exactly when C::kType is a valid expression, selected through void_t SFINAE.
template <class C> struct HasOwnType<C, std::void_t<decltype(C::kType)>> : std::true_type {};

// A class with its own type is made with its constructor; a class that serves several types is
// told which one.
template <class C> CTaxData_Form* make(unsigned type) {
    // if constexpr discards the branch not taken. So a class without kType needs no default
    // constructor, and a class with kType needs no int constructor.
    if constexpr (HasOwnType<C>::value)
        return new C();
    else
        return new C(int(type));
}

// Each row's class either carries the row's type or takes its type when constructed, so a
// class listed under the wrong number fails to compile.
template <class C> constexpr bool rowFits(unsigned type) {
    if constexpr (HasOwnType<C>::value)
        return C::kType == type;
    else
        return std::is_constructible_v<C, int>;
}
// Expands into one static_assert per row of the form, slip and interview lists.
#define VN_CHECK_ROW(n, name, cls)                                                                 \
    static_assert(rowFits<cls>(n), #cls " is listed under another type than its own");
VN_FORM_CLASSES(VN_CHECK_ROW)
VN_SLIP_CLASSES(VN_CHECK_ROW)
VN_INTERVIEW_CLASSES(VN_CHECK_ROW)
#undef VN_CHECK_ROW

// No number is listed twice, whether with a class or without.
constexpr unsigned kAllFormTypes[] = {
#define VN_NUMBER(n, ...) n,
    VN_FORM_CLASSES(VN_NUMBER) VN_FORMS_ELSEWHERE(VN_NUMBER)
#undef VN_NUMBER
};
// A pairwise comparison evaluated at compile time. Only form numbers are compared, including those
// in VN_FORMS_ELSEWHERE that have no class here. Slip and interview numbers are not part of this
// check.
constexpr bool allDistinct() {
    for (size_t i = 0; i < std::size(kAllFormTypes); ++i)
        for (size_t j = i + 1; j < std::size(kAllFormTypes); ++j)
            if (kAllFormTypes[i] == kAllFormTypes[j])
                return false;
    return true;
}
static_assert(allDistinct(), "a form type number is listed twice");

#define VN_MAKER_ROW(n, name, cls) {n, make<cls>},

const std::map<ENUMTYPE_FORM, Maker>& formMakers() {
    // A function-local static, built on the first call and shared afterwards. Duplicate form keys
    // are ruled out by the assertion above.
    static const std::map<ENUMTYPE_FORM, Maker> m = {VN_FORM_CLASSES(VN_MAKER_ROW)};
    return m;
}

const std::map<ENUMTYPE_SLIP, Maker>& slipMakers() {
    static const std::map<ENUMTYPE_SLIP, Maker> m = {VN_SLIP_CLASSES(VN_MAKER_ROW)};
    return m;
}

const std::map<ENUMTYPE_TAXWIZARD, Maker>& interviewMakers() {
    static const std::map<ENUMTYPE_TAXWIZARD, Maker> m = {VN_INTERVIEW_CLASSES(VN_MAKER_ROW)};
    return m;
}
#undef VN_MAKER_ROW

template <class Map> std::vector<unsigned> keysOf(const Map& m) {
    std::vector<unsigned> v;
    for (const auto& kv : m)
        v.push_back(kv.first);
    return v;
}
} // namespace

CTaxData_Form* AllocFederalForm(ENUMTYPE_FORM type) {
    const auto& m = formMakers();
    auto it = m.find(type);
    // The maker receives the type so that classes without kType learn which form they are. The new
    // object belongs to the caller.
    return it == m.end() ? nullptr : it->second(type);
}

CTaxData_Form* AllocSlipObject(ENUMTYPE_SLIP type) {
    const auto& m = slipMakers();
    auto it = m.find(type);
    return it == m.end() ? nullptr : it->second(type);
}

CTaxData_Form* AllocInterviewObject(ENUMTYPE_TAXWIZARD type) {
    const auto& m = interviewMakers();
    auto it = m.find(type);
    return it == m.end() ? nullptr : it->second(type);
}

const std::vector<ENUMTYPE_FORM>& FederalFormTypes() {
    // Copied once from the map's keys, so it stays ascending and matches what AllocFederalForm
    // accepts.
    static const std::vector<ENUMTYPE_FORM> v = keysOf(formMakers());
    return v;
}

const std::vector<ENUMTYPE_SLIP>& SlipTypes() {
    static const std::vector<ENUMTYPE_SLIP> v = keysOf(slipMakers());
    return v;
}
