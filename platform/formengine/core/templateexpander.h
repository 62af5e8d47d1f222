#pragma once

// Template expander of the filing documents and request envelopes.
//
// A template is a text, usually a resource (":/net/net/<name>"), holding placeholders
// "$$(name)", where a name is made of letters, digits and '_'. It is expanded with a key map
// (key text to value text, both UTF-8) line by line, in one pass:
//
//   - "$$(key)" is replaced by the key's value; an absent key gives empty text.
//   - "$$(key0)", a name ending in the digit 0, stands for "key" and marks an optional line:
//     when "key" is present (even with an empty or blank value) the placeholder is replaced by
//     its value; when "key" is absent the whole line, with its line end, is left out. Put the
//     same optional placeholder on the opening and the closing line of a container element to
//     make the container optional; set the key to "" or " " to keep it. No key ends in 0.
//   - Every substituted value is XML-escaped (& < > " '), except the values of the keys the
//     caller names as markup (XML that the caller built itself with escaped texts).
//   - A substituted value is never scanned again: a value holding "$$(efpasd)" stays literal.
//   - Everything else, line ends included (CR LF in the resource templates), is copied as it is.
//
// Results: 0 when written; kTemplateNotFound when the template cannot be read;
// kTemplateWriteFailed when the output refuses the text.
//
// Typical use:
//     TemplateKeys keys{{"sin", sin.toStdString()}, {"name", name.toStdString()}};
//     int rc = processTemplatePart(":/net/net/t1013part1.xmt", keys, &file);
//     CString body;
//     rc = processTemplatePartInString(":/net/net/ewspart1.xmt", keys, body);

#include "cstring.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <set>
#include <string>

class QIODevice;

using TemplateKeys = std::map<std::string, std::string>;
// Keys whose values are XML built by the caller: inserted without escaping.
using TemplateMarkupKeys = std::set<std::string>;

constexpr int kTemplateNotFound = -201;
constexpr int kTemplateWriteFailed = -202;

// Expands the text of a template (the rules above).
QByteArray expandTemplateText(const QByteArray& templateText, const TemplateKeys& keys,
                              const TemplateMarkupKeys& markupKeys = {});

// Reads the template (a resource path or a file path) and writes its expansion to out.
int processTemplatePart(const QString& templatePath, const TemplateKeys& keys, QIODevice* out,
                        const TemplateMarkupKeys& markupKeys = {});

// Reads the template and appends its expansion to out.
int processTemplatePartInString(const QString& templatePath, const TemplateKeys& keys, CString& out,
                                const TemplateMarkupKeys& markupKeys = {});

// The whole content of a file or resource; false when it cannot be read.
bool loadFileToQStr(const QString& path, QByteArray& content);
