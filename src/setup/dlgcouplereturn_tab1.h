#pragma once

#include "ppgwizardpage.h"

#include <QString>
#include <memory>

class TabWndApp;
class Ui_DlgCoupleReturn_tab1;

// The one page of the couple wizard: the two single return files to join. The paths are kept
// when the page is left with Finish, for the command to read.
class DlgCoupleReturn_tab1 : public PpgWizardPage {
    Q_OBJECT
public:
    DlgCoupleReturn_tab1(TabWndApp* app, QWidget* parent);
    ~DlgCoupleReturn_tab1() override;
    DlgCoupleReturn_tab1(const DlgCoupleReturn_tab1&) = delete;
    DlgCoupleReturn_tab1& operator=(const DlgCoupleReturn_tab1&) = delete;

    bool validatePage() override;
    void AssociateFormData() override;

    // Lets the user choose a return file; true when one was chosen (then in path).
    bool browseToGetFilename(QString& path);

    QString m_strFile1;
    QString m_strFile2;

private slots:
    void on_btnBtn1_clicked();
    void on_btnBtn2_clicked();

private:
    TabWndApp* m_app;
    std::unique_ptr<Ui_DlgCoupleReturn_tab1> ui;
};
