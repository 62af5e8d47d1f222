#pragma once

#include <QDialog>

namespace Ui {
class PreferenceDlg;
}

// The preferences of the settings table: folders, the tax preparer's business and EFILE
// details, default contacts, the default T1013 representative and the Tresko account. Fills its
// widgets from the application object's configuration when built and writes them back (and
// saves the settings table) only on Apply. Callers run it with promptExec and destroy it
// afterwards.
class PreferenceDlg : public QDialog {
    Q_OBJECT
public:
    explicit PreferenceDlg(QWidget* parent);
    ~PreferenceDlg() override;

    // Each opened dialog sends at most this many account checks.
    static constexpr int kMaxAccountChecks = 3;
    // The note shown beside each password field when no keychain service answers.
    static QString passwordNotKeptText();

private slots:
    void on_btnBrowseRetFilesFolder_clicked();
    void on_btnApply_clicked();
    void on_btnCancel_clicked();
    void on_btnBrowsePdfFilesFolder_clicked();
    // Asks the Tresko service for the points of the account typed in the dialog.
    void onBtnCheckPointsClicked();

private:
    void loadFromConfig();
    void storeToConfig();

    Ui::PreferenceDlg* ui;
    int checkCount = 0;
};
