#pragma once

#include "cstring.h"

#include <QString>

#include <cstdio>
#include <string>

class QSqlDatabase;
class RequestCancel;
class TiXmlElement;

// One person's downloaded notice of assessment. With a T1 notice, the product web server
// renders the notice into an HTML page kept in the notice folder; without one, a one-line
// message takes the page's place. The notice's masked account number is replaced by the
// masked SIN before the notice is sent or stored.
class NOATaxDataOnePerson {
public:
    NOATaxDataOnePerson(const CString& resourcesNoaFolder, const CString& noaFolder, int taxYear);
    virtual ~NOATaxDataOnePerson() = default;

    // 0, or -1 when the item has no IndividualTaxpayerIdentifier.
    int parseXMLData(TiXmlElement* item);
    // Masks the notice XML in place, renders or words the page and stores the row: 1 when it
    // was stored; 0 when not, with storeFailure saying why. A notice whose page could not be
    // made is not stored, so no row points at a missing page.
    int saveToSqliteDB(QSqlDatabase* db, FILE* log, const char* sin, std::string& noticeXml);
    // Posts the notice to the rendering service and writes the reply to the page path, whole
    // or not at all; rendered tells whether it did, renderFailure why not. The two unnamed
    // texts and the log are not used. Always 0.
    int toHtmlFileXslt2(CString& pagePath, const char*, const char*, const char* time,
                        std::string& noticeXml, FILE* log);

    // "xxxxx" followed by what comes after the SIN's fifth character.
    static CString maskSin(const char* sin);
    // Replaces the text of the first element named MaskedAccountNumber (any namespace
    // prefix) with the masked SIN; the XML is unchanged when it has no such element or does
    // not parse. True when it was changed.
    static bool maskAccountNumber(std::string& xml, const CString& maskedSin);
    // The page file of a taxpayer and tax year in the notice folder.
    CString pagePath(int taxpayerId) const;

    CString noaFolder;
    CString resourcesNoaFolder;
    int taxYear;
    CString taxpayerIdentifier;
    CString englishSummary;
    bool hasT1Notice = false;
    // A token that stops the rendering request (not owned; null for none).
    void setCancel(RequestCancel* cancel) { m_cancel = cancel; }

    // Outcome of the last rendering: true when the service answered and the page was written.
    bool rendered = false;
    QString renderFailure;
    // Why the last saveToSqliteDB stored nothing; empty after it stored the notice.
    QString storeFailure;

private:
    RequestCancel* m_cancel = nullptr;
};
