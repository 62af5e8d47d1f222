#pragma once

#include <QString>
#include <QWidget>

class CField;
class CTaxData_Form;

// One page of a form, slip, note or interview object. The return view shows each page in a tab
// (wrapped in a ScrollTaxForm) and recalculates when a page emits signalCalc.
class BaseTaxPage : public QWidget {
    Q_OBJECT
public:
    BaseTaxPage(CTaxData_Form* form, QWidget* parent = nullptr);
    ~BaseTaxPage() override;

    CTaxData_Form* form() const { return m_form; }

    virtual QString getTitle() const;
    // First fill of the widgets after the page is placed.
    virtual void syncData();
    // Reloads every widget from the object.
    virtual void refreshDataFromDoc();
    // Stores every widget into the object, without signalling.
    virtual void saveDataToDoc();

signals:
    // The user changed a value of the object; field may be null.
    void signalCalc(CTaxData_Form* form, CField* field);

private:
    CTaxData_Form* m_form;
};
