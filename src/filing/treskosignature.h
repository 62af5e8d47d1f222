#pragma once

#include "cstring.h"

#include <QString>

class CFamilyTaxData;
class QWidget;

// The e-signature and e-delivery requests to the Tresko service: the account check, the login
// for a bearer token, the signature request, the delivery request and the status query of a
// signature request. Every request blocks behind a wait cursor and shows its outcome. The
// account password goes only into the Basic credential (or the login's form); the client's
// S.I.N. and its last four digits go only into the requests the service needs them in, and
// neither is ever written to a log.

// "T1135" (101), "T1134" (177), else "T1GEN" (the whole return included).
CString treskoDeliveryFormCode(int formType);
// "T183" (96), "T185" (181), "T1013" (117), else the catalogue's short code.
CString treskoSignatureFormCode(int formType);

// True with an account; otherwise tells the user (over parent) and answers false.
bool treskoReadyToSign(QWidget* parent);
// 0 with the bearer token; 99 on any failure (after telling the user, unless the account
// check already did).
int treskoLogin(QWidget* parent, QString& token);

// Sends the PDF for e-delivery to the client's address, after the user confirmed.
void treskoSubmitDocDelivery(QWidget* parent, int formType, const QString& email,
                             const CString& sin, const CString& firstName, const CString& pdfPath);
// Sends the PDF for e-signature, after the user confirmed; stores the request id in the T183
// (96) or the RC71 (53) of the family's current person. datePosition: the form carries a
// signing date, whose place the service is told.
void treskoSubmitSignature(QWidget* parent, CFamilyTaxData* family, int formType, bool datePosition,
                           const QString& email, const CString& sin, const CString& firstName,
                           const CString& pdfPath);
// Asks the service for the state of the signature request of the T183 (96) or the RC71 (53)
// and shows it; a completed T183 gets its signing time. True when the return changed.
bool treskoQuerySignatureStatus(QWidget* parent, CFamilyTaxData* family, int formType);
