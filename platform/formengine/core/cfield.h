#pragma once

#include "cstring.h"

#include <QDate>
#include <QString>

class MyDataStream;

// One value of a code field and the text a user picks it by. A list of them ends with an entry
// whose text is null.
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
    // Description: the text that names this object in lists (payer, business, property).
    // Secret: shown masked on a page.
    // How an amount with a CRA code is filed: by default truncated and only when present;
    // CodeRounded rounded and at least 1, CodeAtLeastOne truncated and at least 1.
    // CodeDerived: the person's return files the code under its own conditions, never the
    // form's writer.
    // Calculated: the calculation works the value out; a page shows it read-only.
    // SocialInsuranceNumber: a page takes only text that passes the SIN check (or none).
    // TickAnswer: an integer answer stored 1 yes, 2 no, 0 not answered that files of earlier
    // versions kept as a tick box; a stored tick reads as yes, no tick as not answered.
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
        TickAnswer = 1024
    };

    CField(int id, const char* line, const char* label, int flags)
        : m_id(id), m_line(line ? line : ""), m_label(label ? label : ""), m_flags(flags) {}
    virtual ~CField() = default;
    CField(const CField&) = delete;
    CField& operator=(const CField&) = delete;

    int id() const { return m_id; }
    const char* line() const { return m_line; }
    const char* label() const { return m_label; }
    int flags() const { return m_flags; }
    bool isShared() const { return m_flags & Shared; }
    bool isCarried() const { return m_flags & CarryForward; }
    bool isHidden() const { return m_flags & Hidden; }
    bool isCalculated() const { return m_flags & Calculated; }
    bool isSocialInsuranceNumber() const { return m_flags & SocialInsuranceNumber; }
    bool isTickAnswer() const { return m_flags & TickAnswer; }
    // The "fld_" name of a field of a wizard or dialog data object; empty on form fields.
    const char* name() const { return m_name; }
    void setName(const char* name) { m_name = name ? name : ""; }
    // The values a code field takes, shown as a list on pages; null for other fields.
    const FieldChoice* choices() const { return m_choices; }
    void setChoices(const FieldChoice* choices) { m_choices = choices; }
    // The heading of the part of the form this field begins (a CRA step or part); null when
    // the field continues the part before it.
    const char* section() const { return m_section; }
    void setSection(const char* heading) { m_section = heading; }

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
    int m_id;
    const char* m_line;
    const char* m_label;
    int m_flags;
    const char* m_name = "";
    const FieldChoice* m_choices = nullptr;
    const char* m_section = nullptr;
};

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
    void set(const CString& v) { m_value = v; }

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
