#pragma once

#include "templateexpander.h"

#include <QByteArray>

// The SOAP requests that carry a filed document. Each is built in memory only: the EFILE
// request holds the EFILER password, so it is never written to a file or a log; hand it to
// the web client and drop it.
namespace requestenvelope {

// The text from "<t1:T1Return" to "</t1:T1Return>" of a work file's content; empty when it
// holds no such element.
QByteArray extractT1Return(const QByteArray& workFileContent);

// "ewspart1.xmt", the document, "ewspartend.xmt" expanded with the keys (those of
// CFamilyTaxData::getEfileDataInfo and the caller's "testid"); "origip" is set to "0.0.0.0"
// when missing. rc receives 0, or the expander's code (the result is then empty).
QByteArray buildEfileRequest(TemplateKeys keys, const QByteArray& document, int* rc = nullptr);

// "nwspart1.xmt", the document, "nwspartend.xmt", encoded as the envelope declares
// (ISO-8859-1; characters outside it as character references).
QByteArray buildNetfileRequest(TemplateKeys keys, const QByteArray& document, int* rc = nullptr);

// UTF-8 text as ISO-8859-1, a character outside it written as "&#N;".
QByteArray utf8ToLatin1Xml(const QByteArray& utf8);

} // namespace requestenvelope
