#pragma once

#include "cstring.h"

#include <QString>

#include <map>
#include <string>
#include <vector>

class CField;
class MyDataStream;

// Base of the data objects of wizards and dialogs. A data class holds typed fields as members
// and registers each under its "fld_" name, the object name of the widget bound to it.
class CWSBaseData {
public:
    CWSBaseData() = default;
    virtual ~CWSBaseData();
    CWSBaseData(const CWSBaseData&) = delete;
    CWSBaseData& operator=(const CWSBaseData&) = delete;

    // Virtual operations, in slot order.
    // The data class's own rules; 0 when it has none.
    virtual int Calculate();
    // Copies every field of the same name and kind.
    virtual void copyFrom(const CWSBaseData& other);
    // Writes or reads the fields by name; 0, or -1 when the stream is damaged.
    virtual int Serialize(MyDataStream& s);
    virtual void ChangeToNewYearData();
    // "fld_name=value" lines.
    virtual void writeToString(CString& out) const;
    virtual void readFromStringMap(const std::map<std::string, std::string>& values);
    // Member declarations and assignments of a print-data class, one per field.
    virtual void WriteJavaFileDeclaration(CString& out) const;
    virtual void WriteJavaFileContruction(CString& out) const;

    CField* getField(const QString& name) const;
    const std::vector<CField*>& fields() const { return m_fields; }

protected:
    // Registers a member field under its "fld_" name (a string literal).
    void addField(CField& field, const char* name);

private:
    std::vector<CField*> m_fields;
};
