#pragma once

// Helpers of the filing-record tests: a person built by hand (no calculation, no province
// managers) and one generation of field-code lines read back through an XML parser.

#include "ctaxdata_form.h"
#include "dependantinfostruct.h"
#include "formtypes.h"
#include "individualtaxdata.h"
#include "netfilegen.h"
#include "schedules.h"
#include "statements.h"
#include "taxdata_t1new.h"

#include <QBuffer>
#include <QStringList>
#include <QtTest>

#include <tinyxml.h>

#include <memory>

namespace filingtest {

inline std::unique_ptr<IndividualTaxData> emptyPerson(DependantInfoStruct* deps) {
    return std::make_unique<IndividualTaxData>(0, deps);
}

inline CTaxData_Form* addForm(IndividualTaxData& p, ENUMTYPE_FORM type) {
    STRUCT_FORMDATA_ITEM_2004* item = p.NewFormDataItem(type, p.GetNextUniqueID(), true, 0, false);
    return item ? item->form : nullptr;
}

// Applies "+TYPE" (adds a form of the type) and "TYPE.ID=VALUE" (sets a field of the person's
// single form of the type, as a page would).
inline bool applySetup(IndividualTaxData& p, const QStringList& steps) {
    for (const QString& step : steps) {
        if (step.startsWith('+')) {
            if (!addForm(p, step.mid(1).toInt()))
                return false;
            continue;
        }
        const int dot = step.indexOf('.');
        const int eq = step.indexOf('=');
        CTaxData_Form* f = p.GetFormData(step.left(dot).toInt(), false);
        CField* field = f ? f->field(step.mid(dot + 1, eq - dot - 1).toInt()) : nullptr;
        if (!field || !field->setText(step.mid(eq + 1)))
            return false;
    }
    return true;
}

namespace F = FormType;

// "TYPE.ID=VALUE".
inline QString set(ENUMTYPE_FORM type, int id, const QString& value) {
    return QStringLiteral("%1.%2=%3").arg(type).arg(id).arg(value);
}
inline QString set(ENUMTYPE_FORM type, int id, const char* value) {
    return set(type, id, QString::fromUtf8(value));
}
// "+TYPE".
inline QString add(ENUMTYPE_FORM type) {
    return QStringLiteral("+%1").arg(type);
}

// T1, T4, T5, Schedule 3 and 11, a T2125 and a T776, with the T1 amounts the calculation would
// have left.
inline std::unique_ptr<IndividualTaxData> fixturePerson(DependantInfoStruct* deps) {
    auto p = emptyPerson(deps);
    for (ENUMTYPE_FORM type : {F::T1, F::Sch3, F::Sch11, F::T2125, F::T776})
        addForm(*p, type);
    const bool ok = applySetup(*p, {set(F::T1, TaxData_T1New::fMaritalStatus, "5"),
                                    set(F::T1, TaxData_T1New::L101, "52000.40"),
                                    set(F::T1, TaxData_T1New::L120, "1380"),
                                    set(F::T1, TaxData_T1New::L121, "310.75"),
                                    set(F::T1, TaxData_T1New::L160, "14400"),
                                    set(F::T1, TaxData_T1New::L126, "3200.55"),
                                    set(F::T1, TaxData_T1New::L127, "1250.50"),
                                    set(F::T1, TaxData_T1New::L162, "48000"),
                                    set(F::T1, TaxData_T1New::L135, "20500.50"),
                                    set(F::T1, TaxData_T1New::L150, "78642.70"),
                                    set(F::T1, TaxData_T1New::L221, "150"),
                                    set(F::T1, TaxData_T1New::L323, "2400.99"),
                                    set(F::T1, TaxData_T1New::S68080, "-350.70"),
                                    set(F::Sch3, 15199, "2501"),
                                    set(F::Sch3, 19900, "2501"),
                                    set(F::Sch11, TaxData_Sch11::L32300, "2400.99"),
                                    set(F::T2125, TaxData_T2125_New::fIndustryCode, "541510"),
                                    set(F::T2125, TaxData_T2125_New::L8299, "48000"),
                                    set(F::T2125, TaxData_T2125_New::L9368, "27499.50"),
                                    set(F::T2125, TaxData_T2125_New::L9369, "20500.50"),
                                    set(F::T2125, TaxData_T2125_New::L9946, "20500.50"),
                                    set(F::T776, TaxData_T776New::L8141, "14400"),
                                    set(F::T776, TaxData_T776New::L8299, "14400"),
                                    set(F::T776, TaxData_T776New::L9281, "11199.45"),
                                    set(F::T776, TaxData_T776New::L9369, "3200.55"),
                                    set(F::T776, TaxData_T776New::L9946, "3200.55")});
    if (!ok)
        return nullptr;
    // Slips reach the return through the calculation only; they write no lines of their own.
    p->NewSlipData(SlipType::T4, p->GetNextUniqueID(), 0)->slip->setFloat(14, 52000.40);
    p->NewSlipData(SlipType::T5, p->GetNextUniqueID(), 0)->slip->setFloat(13, 310.75);
    return p;
}

struct Generation {
    QByteArray text;
    NetfileFieldMap map;
    int counter = 0;
};

enum What { FieldCodes = 1, Records = 2 };

inline Generation generate(IndividualTaxData& p, unsigned char kind, bool withFile,
                           int what = FieldCodes) {
    Generation g;
    QBuffer buf(&g.text);
    buf.open(QIODevice::WriteOnly);
    NetfileGenObjParamStru ctx;
    ctx.fileKind = kind;
    ctx.out = withFile ? &buf : nullptr;
    ctx.lineCounter = &g.counter;
    ctx.fieldMap = &g.map;
    if (what & FieldCodes)
        p.WriteNetfileFreeFormatData(kind, ctx);
    if (what & Records)
        p.WriteNetFileSFD(kind, ctx);
    return g;
}

inline void collectLines(const TiXmlElement* e, QStringList& out) {
    for (; e; e = e->NextSiblingElement()) {
        if (e->ValueStr() == "comm:ReturnLine") {
            const TiXmlElement* code = e->FirstChildElement("comm:FieldCode");
            const TiXmlElement* value = e->FirstChildElement("comm:FieldValue");
            const char* v = value ? value->GetText() : nullptr;
            out << QStringLiteral("%1=%2").arg(QString::fromUtf8(code ? code->GetText() : "?"),
                                               QString::fromUtf8(v ? v : ""));
        } else {
            collectLines(e->FirstChildElement(), out);
        }
    }
}

// The "code=value" of every line, in order, from a real XML parse of the text inside a wrapper
// element; fails the test when the text is not well-formed.
inline QStringList parsedLines(const QByteArray& text, bool* ok) {
    const QByteArray doc = "<Wrapper>\n" + text + "</Wrapper>\n";
    TiXmlDocument xml;
    xml.Parse(doc.constData(), nullptr, TIXML_ENCODING_UTF8);
    *ok = !xml.Error();
    QStringList out;
    if (*ok)
        collectLines(xml.RootElement()->FirstChildElement(), out);
    else
        qWarning("XML error: %s", xml.ErrorDesc());
    return out;
}

inline QStringList onlyCodes(const QStringList& lines, const QList<int>& codes) {
    QStringList out;
    for (const QString& l : lines)
        if (codes.contains(l.section('=', 0, 0).toInt()))
            out << l;
    return out;
}

// The text of a line as the writers put it.
inline QByteArray line(int code, const char* value) {
    return "<comm:ReturnLine>\n<comm:FieldCode>" + QByteArray::number(code) +
           "</comm:FieldCode>\n<comm:FieldValue>" + value +
           "</comm:FieldValue>\n</comm:ReturnLine>\n";
}

} // namespace filingtest
