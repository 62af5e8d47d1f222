#pragma once

#include "cfield.h"
#include "cstring.h"

#include <QDate>
#include <QList>

#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

class BaseTaxPage;
class DependantInfoStruct;
class MyDataStream;
class QWidget;
struct NetfileGenObjParamStru;

// One row of a form class's field table.
struct FieldDef {
    int id;
    const char* line; // CRA line or box; "" where none
    const char* label;
    CField::Kind kind;
    int flags;                            // CField::Flag
    const FieldChoice* choices = nullptr; // code fields: the values and their texts
    const char* section = nullptr;        // heading of the part of the form this field begins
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

    // The CRA code a field's line or box stands for; 0 when it carries none.
    static int fieldCode(const CField& f);

    // The field table.
    const std::vector<std::unique_ptr<CField>>& fields() const { return m_fields; }
    // Null when the object has no such field.
    CField* field(int id) const;
    // The typed accessors take only ids of the object's own fields: another id is a fault of
    // the caller and fails a soft assertion; the getters then give the empty value and the
    // setters change nothing.
    double getFloat(int id) const;
    void setFloat(int id, double v);
    int getInt(int id) const;
    void setInt(int id, int v);
    bool getBool(int id) const;
    void setBool(int id, bool v);
    CString getText(int id) const;
    void setText(int id, const CString& v);
    QDate getDate(int id) const;
    void setDate(int id, const QDate& v);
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
    void addFields(const FieldDef* defs, size_t n);
    CField* knownField(int id) const;
    template <size_t N> void addFields(const FieldDef (&defs)[N]) { addFields(defs, N); }

private:
    int m_type;
    int m_kind;
    PageFactory m_pageFactory = nullptr;
    bool m_mandatory = false;
    bool m_autoFilled = false;
    bool m_coupled = false;
    int m_mainProvince = 0;
    std::vector<std::unique_ptr<CField>> m_fields;
    // Field look-up: ids below kSmallIds through a table of positions in m_fields (plus one;
    // 0 for none), the others, and any that do not fit the table, sorted by id.
    static constexpr int kSmallIds = 2048;
    using IdEntry = std::pair<int, CField*>;
    std::vector<quint16> m_small;
    std::vector<IdEntry> m_byId;
};
