#include "replycheck.h"

#include <QTextCodec>
#include <QXmlStreamReader>

bool replyIsUtf8(const QByteArray& bytes) {
    QTextCodec* utf8 = QTextCodec::codecForMib(106);
    QTextCodec::ConverterState state;
    utf8->toUnicode(bytes.constData(), bytes.size(), &state);
    return state.invalidChars == 0 && state.remainingChars == 0;
}

namespace {

bool refuse(QString* reason, const QString& why) {
    if (reason)
        *reason = why;
    return false;
}

bool tooLong(qint64 size, QString* reason, const ReplyLimits& limits) {
    if (size <= limits.maxBytes)
        return false;
    refuse(reason, QStringLiteral("the reply is longer than %1 bytes (%2 bytes)")
                       .arg(limits.maxBytes)
                       .arg(size));
    return true;
}

} // namespace

bool checkXmlReply(const QByteArray& reply, QString* reason, const ReplyLimits& limits) {
    if (tooLong(reply.size(), reason, limits))
        return false;
    int start = 0;
    while (start < reply.size() && (reply[start] == ' ' || reply[start] == '\t' ||
                                    reply[start] == '\r' || reply[start] == '\n'))
        ++start;
    const QByteArray text = reply.mid(start);
    if (text.isEmpty())
        return refuse(reason, QStringLiteral("the reply is empty"));

    QXmlStreamReader xml;
    // Elements are read by their written names; an undeclared prefix is no fault here.
    xml.setNamespaceProcessing(false);
    if (replyIsUtf8(text))
        xml.addData(text);
    else
        // Read as Latin-1 text: the declared encoding is then not looked at.
        xml.addData(QString::fromLatin1(text));
    int depth = 0;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > limits.maxDepth)
                return refuse(reason, QStringLiteral("the reply nests more than %1 elements deep")
                                          .arg(limits.maxDepth));
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        case QXmlStreamReader::DTD:
            return refuse(reason, QStringLiteral("the reply holds a document type declaration"));
        default:
            break;
        }
    }
    if (xml.hasError())
        return refuse(reason, QStringLiteral("the reply is not well-formed XML (line %1, column "
                                             "%2: %3)")
                                  .arg(xml.lineNumber())
                                  .arg(xml.columnNumber())
                                  .arg(xml.errorString()));
    return true;
}

bool checkXmlReply(const std::string& reply, QString* reason, const ReplyLimits& limits) {
    if (tooLong(qint64(reply.size()), reason, limits))
        return false;
    return checkXmlReply(QByteArray::fromRawData(reply.data(), int(reply.size())), reason, limits);
}
