#pragma once

#include "cstring.h"

#include <QString>

// T1 return XML helpers that the document writers share with the filing side.
namespace returnxml {

// Result of a document whose taxpayer SIN is not nine digits: nothing is written.
constexpr int kInvalidSin = -110;
// Result of a person without a T1.
constexpr int kNoForm = -100;

// The host of the namespace names that the filing templates declare.
extern const char* const kXmlnsHost;

// The resource path of a filing template: ":/net/net/" and the name.
QString templatePath(const char* name);
// Makes the filing templates reachable as resources (once per process).
void initTemplates();

// Amount of the bankruptcy part: an amount not below 1 by 0.009 rounds half up; an amount
// below -0.5 by 0.009 rounds half down; anything between is written 1.
long long oneFloorRounded(double x);

// The SIN as its nine digits when the text holds nine digits (blanks and hyphens between
// them allowed); empty otherwise.
CString nineDigitSin(const CString& text);

} // namespace returnxml
