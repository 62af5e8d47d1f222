#pragma once

#include "cfield.h"
#include "cstring.h"
#include "fieldlayout.h"

#include <QDate>
#include <QList>

#include <cstddef>
#include <iterator>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

class BaseTaxPage;
class DependantInfoStruct;
class MyDataStream;
class QWidget;
struct NetfileGenObjParamStru;

// A field as a form's list gives it: used like the owning pointer the list once held.
class FieldRef {
public:
    FieldRef(CField* f) : m_f(f) {}
    CField* get() const { return m_f; }
    CField* operator->() const { return m_f; }
    CField& operator*() const { return *m_f; }
    operator CField*() const { return m_f; }

private:
    CField* m_f;
};

// The fields of a form in table order (a view; valid while the form keeps its fields).
class FieldList {
public:
    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = FieldRef;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = FieldRef;

        explicit const_iterator(CField* const* p = nullptr) : m_p(p) {}
        FieldRef operator*() const { return FieldRef(*m_p); }
        CField* operator->() const { return *m_p; }
        FieldRef operator[](difference_type i) const { return FieldRef(m_p[i]); }
        const_iterator& operator++() {
            ++m_p;
            return *this;
        }
        const_iterator operator++(int) { return const_iterator(m_p++); }
        const_iterator& operator--() {
            --m_p;
            return *this;
        }
        const_iterator& operator+=(difference_type n) {
            m_p += n;
            return *this;
        }
        const_iterator operator+(difference_type n) const { return const_iterator(m_p + n); }
        const_iterator operator-(difference_type n) const { return const_iterator(m_p - n); }
        difference_type operator-(const const_iterator& o) const { return m_p - o.m_p; }
        bool operator==(const const_iterator& o) const { return m_p == o.m_p; }
        bool operator!=(const const_iterator& o) const { return m_p != o.m_p; }
        bool operator<(const const_iterator& o) const { return m_p < o.m_p; }

    private:
        CField* const* m_p;
    };
    using iterator = const_iterator;

    FieldList(CField* const* first, size_t n) : m_slots(first), m_n(n) {}
    const_iterator begin() const { return const_iterator(m_slots); }
    const_iterator end() const { return const_iterator(m_slots + m_n); }
    size_t size() const { return m_n; }
    bool empty() const { return m_n == 0; }
    FieldRef operator[](size_t i) const { return FieldRef(m_slots[i]); }

private:
    CField* const* m_slots;
    size_t m_n;
};

// A command a form's page offers as a button: its text, and the custom event type (MyEvent)
// the page posts to the return view when the button is pressed.
struct FormPageCommand {
    const char* text;
    int eventType;
};

// Base of every form, slip, note and interview object. A class declares its fields once in a
// table; serialisation, copying, comparison, carry-forward, the shared part and the generic
// page all work from that table.
class CTaxData_Form {
public:
    // What an object is: a form, an information slip, interview data or a tax note.
    enum Kind { KindForm = 0, KindSlip = 1, KindWizard = 2, KindNote = 3 };
    // A body holds: int8 auto-fill mark, int32 field count, then per field int32 id, int8 kind
    // and the value. Readers match fields by id so a body from an older table still loads; a
    // body with more fields than this is damage.
    static constexpr int kMaxFieldsInBody = 100000;
    // The largest amount a body read from a file may hold: a quadrillion dollars, far beyond
    // any return's figures. A larger one, or one that is not finite, can only be damage and is
    // not taken.
    static constexpr double kMaxReadAmount = 1e15;
    // The days a date read from a file may fall on: those of the years 1 to 9999, the
    // four-digit years a date is entered, shown and printed with. They hold every date of a
    // return (the oldest birth dates, the tax year, filing and signing dates years later); any
    // other day is damage and is not taken. A date that is none (day 0) is no damage.
    static constexpr qint64 kFirstReadDay = 1721426; // 1 January 1
    static constexpr qint64 kLastReadDay = 5373484;  // 31 December 9999
    // Whether a value read from a file may be taken, by the rules above; the dependant record
    // keeps them too.
    static bool readableAmount(double v);
    static bool readableDay(qint64 day) {
        return day == 0 || (day >= kFirstReadDay && day <= kLastReadDay);
    }
    // Builds the pages of an object; see setPageFactory.
    using PageFactory = int (*)(CTaxData_Form* form, QList<BaseTaxPage*>& pages, QWidget* parent);

    explicit CTaxData_Form(int type, int kind = KindForm);
    virtual ~CTaxData_Form();
    CTaxData_Form(const CTaxData_Form&) = delete;
    // Copies the values (copyData); the type stays.
    CTaxData_Form& operator=(const CTaxData_Form& other);

    int getFormType() const { return m_type; }
    int getKind() const { return m_kind; }
    bool isMandatory() const { return m_mandatory; }
    void setMandatory(bool m) { m_mandatory = m; }
    // Set on slips made from downloaded data.
    bool isAutoFilled() const { return m_autoFilled; }
    void setAutoFilled(bool a) { m_autoFilled = a; }
    void setCoupledReturn(bool c) { m_coupled = c; }
    bool isCoupledReturn() const { return m_coupled; }
    int getMainTaxProvince() const { return m_mainProvince; }
    void setMainTaxProvince(int p) { m_mainProvince = p; }

    // Virtual operations, in slot order.
    virtual int createTaxPages(QList<BaseTaxPage*>& pages, QWidget* parent);
    virtual void copyData(const CTaxData_Form* other);
    virtual bool isDataDifferent(const CTaxData_Form* other) const;
    virtual bool canCarryForward() const;
    virtual void carryForward(const CTaxData_Form* lastYear);
    virtual void copySharedFromPartner(const CTaxData_Form* partner);
    virtual bool hasSharedComponent() const;
    // Writes or reads the body; returns 0, or -1 when the body could not be read.
    virtual int serialize(int version, const CString& key, MyDataStream& s);
    // True when the body last read held an amount or a date that may not be taken (above): the
    // body was read to its end, but that value was left out.
    bool valueOutOfRangeRead() const { return m_valueOutOfRange; }
    virtual CString getDescription() const;
    virtual int calculate();
    virtual void prepareBeforeCalc();
    virtual bool anyMsgBeforeNetfile(unsigned char fileKind, std::list<CString>& msgs);
    virtual int validate(unsigned char fileKind, std::list<CString>& msgs);
    virtual void onCalculationStart();
    virtual int writeNetfileData(std::map<std::string, std::string>& keys);
    // Writes the field-code lines of every field that carries a CRA line or box code, in table
    // order, with its encoding; 0.
    virtual int writeNetfileData(unsigned char fileKind, NetfileGenObjParamStru& ctx);
    virtual void setDependantInfo(DependantInfoStruct* deps);
    // The report engine's files about this object, from its field table: the layout XML of the
    // second folder, the Java source the engine is compiled with (0 when written), and the
    // layout XML of the engine's XML folder. A file that cannot be written is skipped.
    virtual void writeBFormXmlFile(const CString& folder, const CString& javaId,
                                   const CString& fileName, int fileVersion);
    virtual int writeJavaFile(const CString& folder, const CString& javaId, int reserved);
    virtual void writeXmlFile(const CString& folder, const CString& javaId, const CString& fileName,
                              int fileVersion);
    // Fills the fields with test values for print tests.
    virtual void fillTestData();
    // The commands the object's page offers; none by default.
    virtual std::vector<FormPageCommand> pageCommands() const;
    // Why the value a field holds cannot be filed as it stands, in words for its page (which
    // shades the input and shows them); empty when it can, and by default.
    virtual CString entryProblem(int fieldId) const;
    // Whether the calculation writes the field as the object stands, so that its page shows the
    // value read-only and never stores into it: a Calculated field, and on a coupled return a
    // FromSpouse one. An object whose own answers decide (an election, amounts entered by hand)
    // says so here.
    virtual bool isFieldCalculated(const CField& f) const;

    // The CRA code a field's line or box stands for; 0 when it carries none.
    static int fieldCode(const CField& f);

    // The fields, in table order.
    FieldList fields() const { return FieldList(m_slots, m_count); }
    // Null when the object has no such field.
    CField* field(int id) const {
        const int slot = m_layout ? m_layout->slotOf(id) : -1;
        return slot >= 0 ? m_slots[slot] : nullptr;
    }
    // The typed accessors take only ids of the object's own fields: another id is a fault of
    // the caller and fails a soft assertion; the getters then give the empty value and the
    // setters change nothing. A number read from or written to a field of another kind is
    // converted (an integer or yes/no field read as an amount, an amount set into one).
    double getFloat(int id) const {
        if (CField* f = typedField(id, CField::Money))
            return static_cast<const CFloatField*>(f)->get();
        return otherFloat(id);
    }
    void setFloat(int id, double v) {
        if (CField* f = typedField(id, CField::Money))
            static_cast<CFloatField*>(f)->set(v);
        else
            setOtherFloat(id, v);
    }
    int getInt(int id) const {
        if (CField* f = typedField(id, CField::Integer))
            return static_cast<const CIntField*>(f)->get();
        return int(otherFloat(id));
    }
    void setInt(int id, int v) {
        if (CField* f = typedField(id, CField::Integer))
            static_cast<CIntField*>(f)->set(v);
        else
            setOtherFloat(id, v);
    }
    bool getBool(int id) const {
        if (CField* f = typedField(id, CField::Boolean))
            return static_cast<const CBoolField*>(f)->get();
        return otherFloat(id) != 0.0;
    }
    void setBool(int id, bool v) {
        if (CField* f = typedField(id, CField::Boolean))
            static_cast<CBoolField*>(f)->set(v);
        else
            setOtherFloat(id, v ? 1.0 : 0.0);
    }
    CString getText(int id) const {
        if (CField* f = typedField(id, CField::Text))
            return static_cast<const CStringField*>(f)->get();
        return otherText(id);
    }
    void setText(int id, const CString& v) {
        if (CField* f = typedField(id, CField::Text))
            static_cast<CStringField*>(f)->set(v);
        else
            setOtherText(id, v);
    }
    QDate getDate(int id) const {
        if (CField* f = typedField(id, CField::Date))
            return static_cast<const CDateField*>(f)->get();
        knownField(id);
        return QDate();
    }
    void setDate(int id, const QDate& v) {
        if (CField* f = typedField(id, CField::Date))
            static_cast<CDateField*>(f)->set(v);
        else
            knownField(id);
    }
    // Copies the value of the id's field from the other object's field of that id when both
    // have it and it is of one kind; nothing otherwise.
    void copyField(const CTaxData_Form& from, int id);
    // The same for every field with an id from firstId up to (not including) endId; fields the
    // other lacks keep their values. Which field matches which is worked out once per pair of
    // tables.
    void copyFields(const CTaxData_Form& from, int firstId, int endId);
    void clearFields();
    // The field flagged Description, or null.
    CField* descriptionField() const;

    // The generic page built from the field table. The core knows no widgets: the widgets
    // library installs the builder (GenericFormPage::install); until then no page is built.
    static int buildGenericPages(CTaxData_Form* form, QList<BaseTaxPage*>& pages, QWidget* parent);
    static void setGenericPageBuilder(PageFactory f);
    // Objects made inside a province module are given the program's own page builder, so that
    // their pages are the program's widgets and never code of a module that may be unloaded.
    void setPageFactory(PageFactory f) { m_pageFactory = f; }

protected:
    // Adds the fields of a table after those the object has. Objects of one table share its
    // layout (made once); each object holds its fields in one block.
    void addFields(const FieldDef* defs, size_t n);
    CField* knownField(int id) const;
    template <size_t N> void addFields(const FieldDef (&defs)[N]) { addFields(defs, N); }

private:
    // The field of the id when it is of the kind; null otherwise.
    CField* typedField(int id, CField::Kind kind) const {
        if (!m_layout)
            return nullptr;
        const int slot = m_layout->slotOf(id, kind);
        return slot >= 0 ? m_slots[slot] : nullptr;
    }
    // A number from a field of another kind than the accessor's, or of an id the object lacks.
    double otherFloat(int id) const;
    void setOtherFloat(int id, double v);
    CString otherText(int id) const;
    void setOtherText(int id, const CString& v);
    int readFields(MyDataStream& s);
    void writeFields(MyDataStream& s) const;
    void freeFields();

    int m_type;
    int m_kind;
    PageFactory m_pageFactory = nullptr;
    bool m_mandatory = false;
    bool m_autoFilled = false;
    bool m_valueOutOfRange = false;
    bool m_coupled = false;
    int m_mainProvince = 0;
    // The fields: the table's layout, and the field of each slot. The slot array and the fields
    // sit in one block; fields added later get a block of their own (with a longer slot array),
    // so a field never moves while the object lives.
    struct FieldBlock;
    const FieldLayout* m_layout = nullptr;
    CField** m_slots = nullptr;
    size_t m_count = 0;
    FieldBlock* m_blocks = nullptr;
};

// The object as a T, or null when it is none: a run-time type check that answers an object of
// exactly that class by its type alone and walks the class tree only for the others.
template <class T> T* formCast(CTaxData_Form* f) {
    if (!f)
        return nullptr;
    if (typeid(*f) == typeid(T))
        return static_cast<T*>(f);
    return dynamic_cast<T*>(f);
}
template <class T> const T* formCast(const CTaxData_Form* f) {
    return formCast<T>(const_cast<CTaxData_Form*>(f));
}
