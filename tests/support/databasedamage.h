#pragma once

#include <QString>

// Overwrites whole pages of an SQLite file (closed by every connection) with bytes no page
// starts with, as a failing disk leaves them: the root pages of the table and of its indexes,
// or, for "sqlite_master", the schema page after the file header. False when the pages could
// not be found or written.
bool damageDatabaseTable(const QString& file, const QString& table);
