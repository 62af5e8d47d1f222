#include "tddxml.h"

#include "feutil.h"

namespace tddxml {

CString text(const TiXmlElement* element) {
    if (!element)
        return CString();
    const char* t = element->GetText();
    return t ? CString(t) : CString();
}

const TiXmlElement* child(const TiXmlElement* element, const char* name) {
    return element ? element->FirstChildElement(name) : nullptr;
}

const TiXmlElement* firstChild(const TiXmlElement* element) {
    return element ? element->FirstChildElement() : nullptr;
}

const TiXmlElement* nextSibling(const TiXmlElement* element) {
    return element ? element->NextSiblingElement() : nullptr;
}

CString childText(const TiXmlElement* element, const char* name) {
    return text(child(element, name));
}

bool childFlag(const TiXmlElement* element, const char* name) {
    const CString t = childText(element, name);
    if (t.IsEmpty())
        return false;
    if (t.CompareNoCase("true") == 0)
        return true;
    return myStringToDouble(t) > 0.9;
}

CString attribute(const TiXmlElement* element, const char* name) {
    if (!element)
        return CString();
    const char* a = element->Attribute(name);
    return a ? CString(a) : CString();
}

bool endsWith(const char* name, const char* suffix) {
    return QByteArray(name ? name : "").endsWith(QByteArray(suffix ? suffix : ""));
}

CString name(const TiXmlElement* element) {
    return element ? CString(element->Value()) : CString();
}

} // namespace tddxml
