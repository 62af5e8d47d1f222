// Compiled, never run, by the form type checks of this folder's CMakeLists: asking for a form by
// a type that has no class here, or for a shared class without naming its type, must not
// compile; the same requests made correctly must.
#include "calcutil.h"
#include "schedules.h"
#include "statements.h"

int formTypeCheck(IndividualTaxData& person) {
    int found = 0;
#if defined(CASE_RIGHT)
    found += calcutil::single<TaxData_Sch4>(person) != nullptr;
    found += calcutil::single<FormType::T2125Commission>(person) != nullptr;
    calcutil::forEach<FormType::T1255>(person, [&found](TaxData_T2091&) { ++found; });
#elif defined(CASE_NO_CLASS)
    // A provincial form: the province modules make it, this library has no class for it.
    found += calcutil::single<FormType::ON428>(person) != nullptr;
#elif defined(CASE_SHARED_CLASS)
    // The class serves two types; which one is meant must be said.
    found += calcutil::single<TaxData_T2125_New>(person) != nullptr;
#elif defined(CASE_BARE_NUMBER)
    found += calcutil::single<TaxData_Sch4>(person, 5) != nullptr;
#endif
    return found;
}
