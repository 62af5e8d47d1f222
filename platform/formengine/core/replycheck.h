#pragma once

#include <QByteArray>
#include <QString>

#include <string>

// The check every reply passes before the XML library reads it. That library recurses once per
// nesting level and trusts its input: a deeply nested or malformed reply could end the program.
// A reply is taken when it is at most maxBytes long, nests at most maxDepth elements, holds no
// document type declaration and is well-formed XML (read with QXmlStreamReader, which does not
// recurse). Leading white space is allowed, as the library allows it, and so are bytes that do
// not suit the declared encoding: the CRA writes some texts in Latin-1.
struct ReplyLimits {
    qint64 maxBytes = 64 * 1024 * 1024;
    int maxDepth = 256;
};

// True when the reply may be parsed; otherwise false and, when reason is given, why (the reader's
// words, with at most a name of the reply's markup).
bool checkXmlReply(const QByteArray& reply, QString* reason = nullptr,
                   const ReplyLimits& limits = ReplyLimits());
bool checkXmlReply(const std::string& reply, QString* reason = nullptr,
                   const ReplyLimits& limits = ReplyLimits());
// True when the bytes are valid UTF-8 text.
bool replyIsUtf8(const QByteArray& bytes);
