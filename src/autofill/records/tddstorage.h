#pragma once

#include "cstring.h"

class QSqlDatabase;
class QString;

// Writers of downloaded data: taxpayer rows by SIN, a person's tax-data row and a person's
// notice row of one tax year. Each replaces the old row(s) and inserts the new one in one
// transaction, so a failed insert keeps what was stored before. A writer given why says there,
// on failure, what the database answered.

// Id of the taxpayer row with that SIN (name set from it); 0 when none or on failure.
int locateIDForSIN(QSqlDatabase* db, const char* sin, CString& name);
// Id of a new taxpayer row for the SIN; 0 on failure.
int saveSINReturnID(QSqlDatabase* db, const char* sin, QString* why = nullptr);
// Replaces every tax-data row of the taxpayer: 2 when stored, 0 when nothing changed.
int updateDataForSIN(QSqlDatabase* db, int uid, const char* time, const char* itemXml,
                     const char* html, int taxYear, QString* why = nullptr);
// Replaces the taxpayer's notice row of that tax year: 1 when stored, otherwise 0.
int updateNOADataForSIN(QSqlDatabase* db, int uid, const char* time, const char* noticeXml,
                        const char* pathOrMessage, int taxYear, QString* why = nullptr);
