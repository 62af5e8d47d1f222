#pragma once

#include <QWizardPage>

#include <vector>

class CField;
class CT1ComboBox;
class CTaxData_Form;
class CWSBaseData;
class DoubleLineEdit;
class QButtonGroup;
class StringLineEdit;
class StyledCheckBox;
class StyledDateEdit;

// Base of wizard pages whose widgets are bound by "fld_" name to the fields of a data object.
// A page binds its widgets in AssociateFormData; the base then moves values both ways: a change
// signal stores that widget, validatePage stores the whole page.
class PpgWizardPage : public QWizardPage {
    Q_OBJECT
public:
    PpgWizardPage(CWSBaseData* data, CTaxData_Form* form, QWidget* parent);
    ~PpgWizardPage() override;

    bool validatePage() override;

    // Virtual operations of this base, in slot order.
    virtual void AssociateFormData();
    // Fields into widgets.
    virtual void GetDataFromDoc();
    // Widgets into fields.
    virtual void PutDataToDoc();

    // Binds the page once (AssociateFormData, then GetDataFromDoc). The wizard calls it from
    // initUI; a page shown another way binds itself before it is first shown.
    void ensureAssociated();

    CWSBaseData* data() const { return m_data; }
    CTaxData_Form* taxForm() const { return m_form; }

protected:
    enum Kind { AmountLine, CheckBox, RadioGroup, ComboBox, DateEdit, TextLine };

    // Each binds the widget to the data object's field named like the widget's object name (for
    // a radio group: the given name) and connects its change signal. False when the data object
    // has no such field.
    bool bindFloat(DoubleLineEdit* w);
    bool bindBool(StyledCheckBox* w);
    bool bindRadio(QButtonGroup* group, const QString& name);
    bool bindCombo(CT1ComboBox* w);
    bool bindDate(StyledDateEdit* w);
    bool bindString(StringLineEdit* w);

    bool event(QEvent* e) override;

    // Marks an input whose text the page cannot take, with the reason in its tooltip and the
    // status bar (as form pages do); an empty problem takes the mark away.
    static void markInput(QWidget* input, const QString& problem);
    // True for a social insurance number that is blank or passes its check digit test.
    static bool isAcceptableSin(const CField& field);

protected slots:
    void onFloatEditFinished();
    void onBoolChanged(int);
    void onRadioIdClicked(int);
    void onCmbCurIndexChanged(int);
    void onDateChanged(const QDate&);
    void onStringEditFinished();

private:
    struct Binding {
        Kind kind;
        QString name;
        QObject* widget;
        CField* field;
    };
    bool bind(Kind kind, const QString& name, QObject* widget);
    const Binding* bindingOf(QObject* widget) const;
    void put(const Binding& b);
    void get(const Binding& b);

    CWSBaseData* m_data;
    CTaxData_Form* m_form;
    std::vector<Binding> m_bindings;
    bool m_associated = false;
};
