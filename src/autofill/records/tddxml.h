#pragma once

#include "cstring.h"

#include <tinyxml.h>

// Null-safe reading of downloaded XML. Names are matched exactly as written, namespace prefix
// included; a missing element, text or attribute reads as an empty text.
namespace tddxml {

// The element's own text, empty when there is none.
CString text(const TiXmlElement* element);
// The first child element of that name; null for a null element or when there is none.
const TiXmlElement* child(const TiXmlElement* element, const char* name);
// The first child element whatever its name.
const TiXmlElement* firstChild(const TiXmlElement* element);
const TiXmlElement* nextSibling(const TiXmlElement* element);
// The text of the named child.
CString childText(const TiXmlElement* element, const char* name);
// The named child's text read as a flag: "true" (any case) or a number above 0.9.
bool childFlag(const TiXmlElement* element, const char* name);
// The attribute's value, empty when absent.
CString attribute(const TiXmlElement* element, const char* name);
// Plain byte suffix test of an element name.
bool endsWith(const char* name, const char* suffix);
// The element's name, prefix included.
CString name(const TiXmlElement* element);

} // namespace tddxml
