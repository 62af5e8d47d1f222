#include "netfilegen.h"

#include <QIODevice>

#include <cmath>

namespace netfile {
namespace {

void writeLine(NetfileGenObjParamStru& ctx, int code, const QByteArray& value) {
    if (!ctx.out)
        return;
    QByteArray line("<comm:ReturnLine>\n<comm:FieldCode>");
    line += QByteArray::number(code);
    line += "</comm:FieldCode>\n<comm:FieldValue>";
    line += value;
    line += "</comm:FieldValue>\n</comm:ReturnLine>\n";
    // A failed write is the caller's to find on the file.
    ctx.out->write(line);
}

void record(NetfileGenObjParamStru& ctx, int code, const STRUCT_NETFILE_TIA_FIELD_TYPE& v) {
    if (ctx.fieldMap)
        ctx.fieldMap->emplace(code, v);
    if (ctx.lineCounter)
        ++*ctx.lineCounter;
}

void produceAmount(NetfileGenObjParamStru& ctx, int code, qint64 line, double mapValue) {
    writeLine(ctx, code, QByteArray::number(line));
    STRUCT_NETFILE_TIA_FIELD_TYPE v;
    v.type = STRUCT_NETFILE_TIA_FIELD_TYPE::WholeDollars;
    v.dValue = mapValue;
    record(ctx, code, v);
}

} // namespace

bool nearlyZero(double x) {
    return std::fabs(x) <= 0.99999999;
}

qint64 rounded(double x) {
    return x >= 0.0 ? qint64(x + 0.5) : qint64(x - 0.5);
}

qint64 truncated(double x) {
    return x >= 0.0 ? qint64(x + 0.000001) : qint64(x - 0.000001);
}

void writeRounded(NetfileGenObjParamStru& ctx, int code, double x) {
    if (nearlyZero(x))
        produceAmount(ctx, code, 1, 1.0);
    else
        produceAmount(ctx, code, rounded(x), x);
}

void writeTruncated(NetfileGenObjParamStru& ctx, int code, double x, bool whenPresent) {
    if (!nearlyZero(x))
        produceAmount(ctx, code, truncated(x), x);
    else if (!whenPresent)
        produceAmount(ctx, code, 1, 1.0);
}

void writeIndicator(NetfileGenObjParamStru& ctx, int code, int n) {
    writeLine(ctx, code, QByteArray::number(n));
    STRUCT_NETFILE_TIA_FIELD_TYPE v;
    v.type = STRUCT_NETFILE_TIA_FIELD_TYPE::Integer;
    v.iValue = n;
    record(ctx, code, v);
}

void writeOne(NetfileGenObjParamStru& ctx, int code) {
    produceAmount(ctx, code, 1, 1.0);
}

void writeWholeDollars(NetfileGenObjParamStru& ctx, int code, qint64 value) {
    produceAmount(ctx, code, value, double(value));
}

void writeText(NetfileGenObjParamStru& ctx, int code, const CString& text) {
    const QByteArray& raw = text.bytes();
    writeLine(ctx, code, xmlEscaped(raw));
    STRUCT_NETFILE_TIA_FIELD_TYPE v;
    v.type = STRUCT_NETFILE_TIA_FIELD_TYPE::Text;
    v.text = raw.toStdString();
    record(ctx, code, v);
}

void writeMarkup(NetfileGenObjParamStru& ctx, const char* text) {
    if (ctx.out)
        ctx.out->write(text);
}

QByteArray xmlEscaped(const QByteArray& text) {
    QByteArray out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace netfile
