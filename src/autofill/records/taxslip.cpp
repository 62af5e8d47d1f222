#include "taxslip.h"

#include "feutil.h"
#include "formcatalogue.h"
#include "tddxml.h"

#include <tinyxml.h>

QString htmlFromUtf8(const char* text) {
    return QString::fromUtf8(text ? text : "").toHtmlEscaped();
}

QString htmlFromLatin1(const char* text) {
    return QString::fromLatin1(text ? text : "").toHtmlEscaped();
}

namespace {

bool shown(const char* value, const char* skipValue) {
    if (!value || !*value)
        return false;
    return !(skipValue && stricmp(value, skipValue) == 0);
}

void append(CString& out, const QString& text) {
    out += CString(text);
}

} // namespace

void toHtmlOneLineItem(CString& out, const char* value, const char* label, const char* skipValue) {
    if (!shown(value, skipValue))
        return;
    append(out, QString::fromUtf8(label) + QStringLiteral(": ") + htmlFromUtf8(value) +
                    QStringLiteral("<br>\n"));
}

void toHtmlNewLine(CString& out) {
    out += "<br>\n";
}

void toHtmlTableStart(CString& out) {
    out += "<table>\n";
}

void toHtmlTableEnd(CString& out) {
    out += "</table>\n";
}

void toHtmlOneTableRow(CString& out, const char* value, const char* label, const char* skipValue) {
    if (!shown(value, skipValue))
        return;
    append(out, QStringLiteral("<tr><td>") + QString::fromUtf8(label) +
                    QStringLiteral("</td><td>") + htmlFromUtf8(value) +
                    QStringLiteral("</td></tr>\n"));
}

const char* TaxSlip::getName() {
    const SLIP_INFO* info = nullptr;
    if (slipType > 0 && slipType < ENUMTYPE_SLIP(SLIP_TYPE_COUNT) &&
        Global_Slips_Info[slipType].type != 0)
        info = &Global_Slips_Info[slipType];
    return info ? info->name : fallbackName();
}

int TaxSlip::parseNoneBoxTagValue(const char* tagName, const char* text) {
    if (tddxml::endsWith(tagName, "IssuerName"))
        issuerName = text;
    return 0;
}

int TaxSlip::parseXMLData(TiXmlElement*) {
    return 0;
}

const char* TaxSlip::getNumberedBoxStrValue(const char* boxNumber) {
    const auto it = boxValues.find(CString(boxNumber));
    return it == boxValues.end() ? m_emptyValue.GetString() : it->second.GetString();
}

double TaxSlip::getNumberedBoxValue(const char* boxNumber) {
    const auto it = boxValues.find(CString(boxNumber));
    return it == boxValues.end() ? 0.0 : myStringToDouble(it->second);
}

int TaxSlip::parseXMLDataBasic(TiXmlElement* slipElement) {
    for (const TiXmlElement* e = tddxml::firstChild(slipElement); e; e = tddxml::nextSibling(e)) {
        const CString text = tddxml::text(e);
        if (text.IsEmpty())
            continue;
        const CString name = tddxml::name(e);
        if (tddxml::endsWith(name, "TaxYear"))
            taxYear = text;
        if (const char* box = e->Attribute("boxNumber"))
            boxValues[CString(box)] = text;
        else
            parseNoneBoxTagValue(name, text);
    }
    slipVersionDescription = tddxml::childText(slipElement, "SlipVersionDescription");
    return 0;
}

int TaxSlip::toHtmlBasic(CString& out, int position) {
    append(out, QStringLiteral("<b><font color='red'>%1 - %2</font></b><br>")
                    .arg(position)
                    .arg(htmlFromLatin1(getName())));
    toHtmlOneLineItem(out, taxYear, "Tax Year", "");
    toHtmlOneLineItem(out, slipVersionDescription, "Version", "");
    return 0;
}

int TaxSlip::toHtmlDefault(CString& out) {
    int walked = 0;
    for (const auto& box : boxValues) {
        ++walked;
        const auto label = boxLabels.find(box.first);
        if (label != boxLabels.end())
            toHtmlOneLineByKey(out, box.first, label->second, "");
    }
    return walked;
}

int TaxSlip::toHtmlOneLineByKey(CString& out, const char* boxNumber, const char* label,
                                const char* skipValue) {
    toHtmlOneLineItem(out, getNumberedBoxStrValue(boxNumber), label, skipValue);
    return 0;
}

void TaxSlip::setLabels(std::initializer_list<std::pair<const char*, const char*>> labels) {
    for (const auto& l : labels)
        boxLabels[CString(l.first)] = CString(l.second);
}

void TaxSlip::readBoxMembers(TiXmlElement* slipElement, std::initializer_list<BoxMember> boxes) {
    for (const TiXmlElement* e = tddxml::firstChild(slipElement); e; e = tddxml::nextSibling(e)) {
        const CString text = tddxml::text(e);
        const char* box = e->Attribute("boxNumber");
        if (text.IsEmpty() || !box)
            continue;
        for (const BoxMember& b : boxes) {
            if (CString(box).Compare(b.box) == 0)
                *b.member = text;
        }
    }
}

void TaxSlip::readTagMembers(TiXmlElement* slipElement, std::initializer_list<TagMember> tags,
                             bool everyElement) {
    for (const TiXmlElement* e = tddxml::firstChild(slipElement); e; e = tddxml::nextSibling(e)) {
        const CString text = tddxml::text(e);
        if (text.IsEmpty() || (!everyElement && e->Attribute("boxNumber")))
            continue;
        const CString name = tddxml::name(e);
        for (const TagMember& t : tags) {
            if (tddxml::endsWith(name, t.tag)) {
                *t.member = text;
                break;
            }
        }
    }
}

void TaxSlip::writeOwnLines(CString& out, std::initializer_list<OwnLine> lines, bool inHeading) {
    if (inHeading)
        out += "<h3>";
    for (const OwnLine& l : lines)
        toHtmlOneLineItem(out, *l.value, l.label, l.skipValue);
    if (inHeading)
        out += "</h3>";
}
