#pragma once

#include "cstring.h"

#include <QDate>
#include <QString>

class MyDataStream;
struct FieldDef;

// One value of a code field and the text a user picks it by. A list of them ends with an entry
// whose text is null. An entry with an empty text names the value that stands for no answer yet,
// where that is not 0; without one, 0 is that value.
struct FieldChoice {
    int value;
    const char* text;
};

// One typed value of a form, slip or interview object. A field knows its numeric id, the CRA
// line or box it stands for (may be empty), its label, and whether it belongs to the part a
// form shares with the spouse or carries into next year.
class CField {
public:
    enum Kind { Text = 0, Integer = 1, Boolean = 2, Money = 3, Date = 4 };
    // How many kinds there are: a new kind comes after Date and moves this with it (the field
    // index packs a kind into a few bits and checks that it fits).
    static constexpr int kKindCount = Date + 1;
    // Description: the text that names this object in lists (payer, business, property).
    // Secret: shown masked on a page.
    // How an amount with a CRA code is filed: by default truncated and only when present;
    // CodeRounded rounded and at least 1, CodeAtLeastOne truncated and at least 1.
    // CodeDerived: the person's return files the code under its own conditions, never the
    // form's writer.
    // Calculated: the calculation works the value out; a page shows it read-only.
    // FromSpouse: on a coupled return the calculation takes the value from the spouse's return
    // (on a return of its own the preparer enters it); a page shows it read-only there.
    // SocialInsuranceNumber: a page takes only text that passes the SIN check (or none).
    // TickAnswer: an integer answer stored 1 yes, 2 no, 0 not answered that files of earlier
    // versions kept as a tick box; a stored tick reads as yes, no tick as not answered.
    // Tick: an integer switch, 0 off and any other value on, shown as a tick box and printed
    // "Yes" when on.
    enum Flag {
        None = 0,
        Shared = 1,
        CarryForward = 2,
        Hidden = 4,
        Description = 8,
        Secret = 16,
        CodeRounded = 32,
        CodeAtLeastOne = 64,
        CodeDerived = 128,
        Calculated = 256,
        SocialInsuranceNumber = 512,
        TickAnswer = 1024,
        Tick = 2048,
        FromSpouse = 4096
    };

    // A field of its own (a member of a wizard or dialog data object).
    CField(int id, const char* line, const char* label, int flags);
    // A field of a form: its row of the form's field table, shared by every form of the table
    // and kept while the field lives.
    explicit CField(const FieldDef* row) : m_def(row) {}
    virtual ~CField();
    CField(const CField&) = delete;
    CField& operator=(const CField&) = delete;

    inline int id() const;
    inline const char* line() const;
    inline const char* label() const;
    inline int flags() const;
    bool isShared() const { return flags() & Shared; }
    bool isCarried() const { return flags() & CarryForward; }
    bool isHidden() const { return flags() & Hidden; }
    bool isCalculated() const { return flags() & Calculated; }
    bool isFromSpouse() const { return flags() & FromSpouse; }
    bool isSocialInsuranceNumber() const { return flags() & SocialInsuranceNumber; }
    bool isTickAnswer() const { return flags() & TickAnswer; }
    // Shown as a tick box: a boolean, or an integer switch.
    bool isTick() const { return kind() == Boolean || (kind() == Integer && (flags() & Tick)); }
    // The "fld_" name of a field of a wizard or dialog data object; empty on form fields.
    inline const char* name() const;
    void setName(const char* name);
    // The values a code field takes, shown as a list on pages; null for other fields.
    inline const FieldChoice* choices() const;
    void setChoices(const FieldChoice* choices);
    // The heading of the part of the form this field begins (a CRA step or part); null when
    // the field continues the part before it.
    inline const char* section() const;
    void setSection(const char* heading);

    virtual Kind kind() const = 0;
    virtual void clear() = 0;
    virtual bool isEmpty() const = 0;
    virtual void write(MyDataStream& s) const = 0;
    virtual bool read(MyDataStream& s) = 0;
    // Same kind is assumed: fields are matched by id within one class's table.
    virtual void copyFrom(const CField& other) = 0;
    virtual bool sameValue(const CField& other) const = 0;
    // Text for a page input and back; setText reports whether the text was taken.
    virtual QString toText() const = 0;
    virtual bool setText(const QString& text) = 0;

private:
    // The row a setter changes: a copy of the shared one, made once.
    FieldDef& ownRow();

    const FieldDef* m_def;
    FieldDef* m_own = nullptr;
};

// One row of a field table: what a field is, shared by every object of the table.
struct FieldDef {
    int id;
    const char* line; // CRA line or box; "" where none
    const char* label;
    CField::Kind kind;
    int flags;                            // CField::Flag
    const FieldChoice* choices = nullptr; // code fields: the values and their texts
    const char* section = nullptr;        // heading of the part of the form this field begins
    const char* name = "";                // "fld_" name of a wizard or dialog data field
};

inline CField::~CField() {
    delete m_own;
}
int CField::id() const {
    return m_def->id;
}
const char* CField::line() const {
    return m_def->line;
}
const char* CField::label() const {
    return m_def->label;
}
int CField::flags() const {
    return m_def->flags;
}
const char* CField::name() const {
    return m_def->name;
}
const FieldChoice* CField::choices() const {
    return m_def->choices;
}
const char* CField::section() const {
    return m_def->section;
}

class CStringField : public CField {
public:
    // A stored text longer than this is damage.
    static constexpr int kMaxStoredLength = 1024 * 1024;

    using CField::CField;
    Kind kind() const override { return Text; }
    void clear() override { m_value.Empty(); }
    bool isEmpty() const override { return m_value.IsEmpty(); }
    void write(MyDataStream& s) const override;
    bool read(MyDataStream& s) override;
    void copyFrom(const CField& other) override;
    bool sameValue(const CField& other) const override;
    QString toText() const override { return m_value.toQString(); }
    bool setText(const QString& text) override;

    const CString& get() const { return m_value; }
    void set(const CString& v) {
        // The calculation sets many texts to what they hold already.
        if (!m_value.bytes().isSharedWith(v.bytes()))
            m_value = v;
    }

    // Whether typed text may be taken: no line break, tab or other control character, none of
    // which a filing document can carry.
    static bool isTypedTextAllowed(const QString& text);

    // True when the text holds nothing but blanks.
    bool IsEmptyIfRemoveBlank() const;
    // The text without leading and trailing blanks.
    CString GetTrimedString() const;
    // The most characters setText keeps; 0 (the default) keeps any length.
    void setMaxLength(int n) { m_maxLength = n; }
    int maxLength() const { return m_maxLength; }

    // Files from the given version on may hold texts longer than the given size.
    static void setLargeSizeSerializeOption(int fromVersion, int size);
    static int largeSizeVersion();
    static int largeSizeLimit();

private:
    CString m_value;
    int m_maxLength = 0;
};

class CIntField : public CField {
public:
    using CField::CField;
    Kind kind() const override { return Integer; }
    void clear() override { m_value = 0; }
    bool isEmpty() const override { return m_value == 0; }
    void write(MyDataStream& s) const override;
    bool read(MyDataStream& s) override;
    void copyFrom(const CField& other) override;
    bool sameValue(const CField& other) const override;
    QString toText() const override { return QString::number(m_value); }
    bool setText(const QString& text) override;

    int get() const { return m_value; }
    void set(int v) { m_value = v; }

private:
    int m_value = 0;
};

class CBoolField : public CField {
public:
    using CField::CField;
    Kind kind() const override { return Boolean; }
    void clear() override { m_value = false; }
    bool isEmpty() const override { return !m_value; }
    void write(MyDataStream& s) const override;
    bool read(MyDataStream& s) override;
    void copyFrom(const CField& other) override;
    bool sameValue(const CField& other) const override;
    QString toText() const override { return m_value ? "1" : "0"; }
    bool setText(const QString& text) override;

    bool get() const { return m_value; }
    void set(bool v) { m_value = v; }

private:
    bool m_value = false;
};

// Money and other amounts, held as doubles.
class CFloatField : public CField {
public:
    using CField::CField;
    Kind kind() const override { return Money; }
    void clear() override { m_value = 0.0; }
    bool isEmpty() const override;
    void write(MyDataStream& s) const override;
    bool read(MyDataStream& s) override;
    void copyFrom(const CField& other) override;
    bool sameValue(const CField& other) const override;
    QString toText() const override;
    bool setText(const QString& text) override;

    double get() const { return m_value; }
    void set(double v) { m_value = v; }

    // Global switch of the engine; start-up clears it before any return is read.
    static bool p_for_belmarch;

private:
    double m_value = 0.0;
};

class CDateField : public CField {
public:
    using CField::CField;
    Kind kind() const override { return Date; }
    void clear() override { m_value = QDate(); }
    bool isEmpty() const override { return !m_value.isValid(); }
    void write(MyDataStream& s) const override;
    bool read(MyDataStream& s) override;
    void copyFrom(const CField& other) override;
    bool sameValue(const CField& other) const override;
    QString toText() const override {
        return m_value.isValid() ? m_value.toString(Qt::ISODate) : QString();
    }
    bool setText(const QString& text) override;

    QDate get() const { return m_value; }
    void set(const QDate& v) { m_value = v; }

private:
    QDate m_value;
};
