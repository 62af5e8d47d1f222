#pragma once

#include "cstring.h"
#include "formtypes.h"
#include "taxtypes.h"

#include <initializer_list>
#include <map>

class CTaxData_Form;
class TiXmlElement;

// One downloaded information slip. The kinds (taxslipkinds.h) set the slip type and box
// labels; every numbered box of the slip element is kept in boxValues as the text the reply
// holds, keyed by the "boxNumber" attribute exactly as written. Both maps order their keys as
// byte strings, so "104" comes before "16".
class TaxSlip {
public:
    explicit TaxSlip(ENUMTYPE_SLIP type) : slipType(type) {}
    virtual ~TaxSlip() = default;
    TaxSlip(const TaxSlip&) = delete;
    TaxSlip& operator=(const TaxSlip&) = delete;

    // The slip type's long name from the slip catalogue.
    virtual const char* getName();
    // Offered every child element with text and no box number.
    virtual int parseNoneBoxTagValue(const char* tagName, const char* text);
    // The kind's own reading of the slip element, after parseXMLDataBasic.
    virtual int parseXMLData(TiXmlElement* slipElement);
    // Appends the kind's own lines.
    virtual int toHtml(CString& out, int position) = 0;
    virtual const char* getNumberedBoxStrValue(const char* boxNumber);
    virtual double getNumberedBoxValue(const char* boxNumber);
    // Writes the record's values into a new slip object of the kind's slip class; anything
    // else (null included) is left alone. The record does not change. 0.
    virtual int copyToSlipData(CTaxData_Form* slip);

    int parseXMLDataBasic(TiXmlElement* slipElement);
    // The red numbered heading and the tax year and version lines.
    int toHtmlBasic(CString& out, int position);
    // The labelled boxes in key order; returns the number of stored boxes walked.
    int toHtmlDefault(CString& out);
    int toHtmlOneLineByKey(CString& out, const char* boxNumber, const char* label,
                           const char* skipValue);

    CString taxYear;
    CString slipVersionDescription;
    const ENUMTYPE_SLIP slipType;
    CString issuerName;
    std::map<CString, CString> boxValues;
    std::map<CString, CString> boxLabels;

protected:
    struct BoxMember {
        const char* box;
        CString* member;
    };
    struct TagMember {
        const char* tag;
        CString* member;
    };
    struct OwnLine {
        const CString* value;
        const char* label;
        const char* skipValue;
    };
    // Name used when the slip catalogue has no row for the type.
    virtual const char* fallbackName() const { return ""; }
    void setLabels(std::initializer_list<std::pair<const char*, const char*>> labels);
    // Members taken from elements with that exact box number; a later element wins.
    static void readBoxMembers(TiXmlElement* slipElement, std::initializer_list<BoxMember> boxes);
    // Members taken from elements whose name ends with the tag; the first tag listed that
    // matches wins. Without everyElement only elements without a box number are tested.
    static void readTagMembers(TiXmlElement* slipElement, std::initializer_list<TagMember> tags,
                               bool everyElement);
    // "<h3>", the lines under the line rule, "</h3>" (the heading tags only with the flag).
    static void writeOwnLines(CString& out, std::initializer_list<OwnLine> lines,
                              bool inHeading = true);

private:
    CString m_emptyValue;
};

// The line rule: nothing when the value is empty or equals the skip value ignoring case;
// otherwise "label: value<br>\n". The value is HTML-escaped.
void toHtmlOneLineItem(CString& out, const char* value, const char* label, const char* skipValue);
void toHtmlNewLine(CString& out);
void toHtmlTableStart(CString& out);
void toHtmlTableEnd(CString& out);
void toHtmlOneTableRow(CString& out, const char* value, const char* label, const char* skipValue);
// A downloaded text for an HTML page: decoded from UTF-8, or from Latin-1 where the page
// takes raw bytes, and escaped.
QString htmlFromUtf8(const char* text);
QString htmlFromLatin1(const char* text);
