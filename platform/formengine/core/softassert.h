#pragma once

#include <QString>

// A check of the program's own consistency whose failure must not take a user's work down,
// such as a field id that the form does not have. A running program logs each failed check
// once; a test run (VARNOOK_SOFT_ASSERT=fatal, which every test gets) aborts on it, so that a
// wrong id fails the test instead of silently skipping a value.
namespace SoftAssert {

using Handler = void (*)(const QString& what);

void fail(const QString& what);

// Tests of the check itself catch the failures here; null restores the default. Returns the
// handler it replaces.
Handler setHandler(Handler h);

} // namespace SoftAssert
