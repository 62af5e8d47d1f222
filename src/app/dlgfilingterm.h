#pragma once

#include <QDialog>
#include <QString>
#include <memory>

class QAbstractButton;
class Ui_DlgFilingTerm;

// The terms-and-conditions dialog in front of every action that needs the user's agreement.
// Ok closes it with Accepted only while the agreement box is ticked; Cancel, Esc and closing
// the window reject it. It records nothing.
class DlgFilingTerm : public QDialog {
    Q_OBJECT
public:
    // kind: the form type of the use (117 for a T1013, 1 for NETFILE terms of a re-filing, 0
    // otherwise); kept, nothing depends on it.
    DlgFilingTerm(int kind, QWidget* parent);
    ~DlgFilingTerm() override;

    int kind() const { return m_kind; }

    // Fills the dialog for one use: the title, a link (address and visible text; empty shows
    // nothing), the terms from a UTF-8 resource, and the caption of the agreement box.
    void setMsg(const QString& prompt, const QString& link, const QString& title,
                const char* resourcePath);
    // Replaces the heading and the sub-heading; an empty text leaves its label as it is.
    void setHeader(const QString& heading, const QString& subheading);

    // Runs modally through the prompter.
    int exec() override;

private slots:
    void on_buttonBox_clicked(QAbstractButton* button);

private:
    int m_kind;
    std::unique_ptr<Ui_DlgFilingTerm> ui;
};
