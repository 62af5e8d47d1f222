#pragma once

#include "cstring.h"

#include <QString>

class CFamilyTaxData;
class CT1AppConfig;
class QWebClient;

// What every request to the Tresko e-signature service shares (the address, the Basic
// credential and the request digest) and the filing report sent after each CRA reply.

// Result codes of sendFilingRecord.
enum TreskoFilingResult {
    TreskoReportSent = 0,
    TreskoNoAccount = -1,
    TreskoReplyTooLong = -99,
    TreskoNoReply = -100
};

// "https://" + the service host in use + path.
CString treskoServiceUrl(const CT1AppConfig& config, const char* path);

// The service's domain name as users know it: the production host without an "api." label.
QString treskoDomainName();
// "https://" + the domain name.
QString treskoWebAddress();

// Base64 of the UTF-8 bytes of "e-mail:password". The caller wipes it after use.
CString treskoBasicCredential(const CT1AppConfig& config);

// The "msg1" digest text: the lower-case SHA-256 hex of the UTF-8 bytes of
// "T1QB2022" + func + "T1QB2022_" + form + data + the configured digest key.
void _formDocServiceMsg1(const char* func, const CString& form, const CString& data, CString& text);

// The code a filing report names the filed form by: "T1" (type 1), "T183PAD" (181), "T1013"
// (117), else the catalogue's short code of the type.
CString treskoFilingFormCode(int formType);

// Why the client's last request got no reply, written to the run log with what names the
// request ("filing report", ...); no secret is in either.
QString treskoRequestFailed(const char* what, const QWebClient& client);

// The S.I.N. with its second to sixth characters replaced by "*****".
CString treskoMaskedSin(const CString& sin);

// Reports one CRA filing of the family's current person to the service (when filing reports
// are switched on). 0 when sent or switched off, -1 without an account (after telling the
// user), -99 for a reply longer than 200 characters, -100 when no reply came.
int sendTreskoFilingRecord(CFamilyTaxData* family, int formType, bool filed,
                           const QString& confirmation, const QString& message);
