#pragma once

#include "cstring.h"

#include <map>
#include <string>

class QWidget;

// The outcome of a NETFILE reply, and also of the terms reply (then the confirmation holds the
// terms link's text, the message the terms and the result code the link's target or an error
// word). The caller owns it; it starts not accepted with empty texts.
struct StructNetfileSoapResult {
    bool m_bAccepted = false;
    CString m_strConfirmation;
    CString m_strMessage;
    CString m_strResultCode;
    // Why no reply could be read (the post failed or the reply was refused); no secret.
    CString m_strFailReason;
};

// Fetches the current NETFILE (or ReFILE) terms and lets the user accept them. agreement
// becomes 1 when accepted, 2 when declined (unchanged when the terms could not be fetched).
// 0 accepted, 10 declined, otherwise the code of NetfileSOAP_request1_internal (after an
// information box that shows it).
int NetfileSOAP_request1(int& agreement, bool reFile, QWidget* parent);
// The terms request: 0, -9 request not built, -50 post failed, 51 no terms in the reply.
int NetfileSOAP_request1_internal(StructNetfileSoapResult* result, bool reFile);
// Reads a terms reply: 0, or -1 (not XML, or no terms).
int parseNetfileTermSoapResponseResult(const std::string& reply, StructNetfileSoapResult* result);

// Files the T1 return of the NETFILE work file; sets "origip" in keys. 0 parsed, 1 reply not
// XML, -10 request not built, -20 post failed.
int NetfileSOAP_request2(std::map<std::string, std::string>& keys, const char* workFilePath,
                         StructNetfileSoapResult* result);
// The request of the work file's T1 return (t1Return true): 0, -1 file unreadable or no body
// or head not expanded, -10 end not expanded.
int GetNetfileRequest(bool t1Return, const std::map<std::string, std::string>& keys,
                      const char* workFilePath, CString& request);
// Head, body and end of the request, as UTF-8 text whose characters outside ISO-8859-1 are
// character references, so that the web client can send it in the declared ISO-8859-1.
int ComposeNetfileRequest(CString& request, const std::map<std::string, std::string>& keys,
                          const CString& body);
// Reads a NETFILE reply into result and writes its message to log (when not null). 0, or 1
// when the reply is not XML.
int parseNetfileSoapResponseResult(FILE* log, int kind, const std::string& reply,
                                   StructNetfileSoapResult* result);
