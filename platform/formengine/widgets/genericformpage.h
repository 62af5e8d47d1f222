#pragma once

#include "basetaxpage.h"
#include "cfield.h"
#include "ctaxdata_form.h"

#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;

// A page built from an object's field table: one labelled input per visible field, in table
// order. A change the user makes is written into its field at once and signalled once. A field
// the calculation writes (CTaxData_Form::isFieldCalculated) is shown read-only, shaded and out of
// the tab order; the page asks again each time it shows the values. Text its field cannot
// take stays in the input, marked, with the reason in its tooltip and the status bar; the
// stored value is kept until the input is valid. A social insurance number must pass its check
// digit test. A value taken that cannot be filed as it stands (a postal code that is none) is
// marked the same way while it is shown.
class GenericFormPage : public BaseTaxPage {
    Q_OBJECT
public:
    // Fields per page before the table continues on the next page.
    static constexpr int kFieldsPerPage = 60;

    // Appends the pages of the object to the list; returns their number.
    static int createPages(CTaxData_Form* form, QList<BaseTaxPage*>& pages, QWidget* parent);
    // Makes createPages the builder of every form that has no pages of its own.
    static void install();

    // A page that starts inside a headed part of the form repeats its heading, marked as
    // continued.
    GenericFormPage(CTaxData_Form* form, const std::vector<CField*>& fields, const QString& title,
                    QWidget* parent = nullptr, const char* continuedSection = nullptr);

    QString getTitle() const override { return m_title; }
    void refreshDataFromDoc() override;
    void saveDataToDoc() override;

    // The input of a field on this page, for tests and focus handling.
    QWidget* inputFor(int fieldId) const;
    // Why the text in a field's input cannot be taken; empty when it can (or is not shown).
    QString inputProblem(int fieldId) const;

    // Adds the object's commands as buttons at the top of the page; a button posts its event
    // to the nearest enclosing widget whose property kPageEventTarget is true (the return
    // view).
    void addCommands(const std::vector<FormPageCommand>& commands);
    static constexpr const char* kPageEventTarget = "receivesPageEvents";

    // The reason shown when text cannot be taken by a field of the given kind.
    static QString rejectionText(CField::Kind kind);
    // The reason shown when the typed social insurance number fails its check: a wrong check
    // digit when it has nine digits, else what a number looks like.
    static QString sinRejectionText(const QString& typed);

private:
    struct Input {
        CField* field;
        QLineEdit* line = nullptr;
        QCheckBox* check = nullptr;
        QComboBox* combo = nullptr; // a code field: its values as a list
    };
    // Writes the input into its field; true when the stored value changed.
    bool store(const Input& in);
    void show(const Input& in);
    // Whether the calculation writes the input's field now (the object decides).
    bool calculated(const Input& in) const;
    // Shows the input read-only, shaded and out of the tab order, or as an entry.
    void showCalculated(const Input& in, bool on);
    static bool shownCalculated(const Input& in);
    static QWidget* widgetOf(const Input& in);
    void markProblem(const Input& in, const QString& problem);
    // Shades a shown value that its field took but that cannot be filed as it stands (the
    // object's entryProblem), with the reason in its tooltip and the status bar.
    void markEntry(const Input& in);
    void onEdited(size_t index);

    QString m_title;
    std::vector<Input> m_inputs;
};
