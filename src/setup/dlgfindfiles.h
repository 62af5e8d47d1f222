#pragma once

#include <QDialog>
#include <QStandardItemModel>
#include <QString>
#include <memory>

class ThreadFindFiles;

namespace Ui {
class DlgFindFiles;
}

// Searches the user's folders for return files of one tax year on a worker thread, lists the
// paths found, keeps that list in a file between runs, and hands the chosen file to the opener:
// a current-year file to open, an older one to import. It always closes with Rejected.
class DlgFindFiles : public QDialog {
    Q_OBJECT
public:
    // saveFile: the found-files list, read at opening and written after each search.
    DlgFindFiles(const QString& title, const QString& saveFile, QWidget* mainWnd);
    ~DlgFindFiles() override;

    // The buttons that are not connected by name.
    void on_btnOpenReturn();
    void on_btnClose();
    void on_btnClearResult();

signals:
    // The chosen file, before the dialog closes; the receiver opens or imports it.
    void openReturnRequested(const QString& path);
    void importReturnRequested(const QString& path);

private slots:
    void on_btnSearch_clicked();
    void on_btnStop_clicked();
    void onProgressChanged(int nSeconds);
    void onThreadFinished();
    void onFileFound(const QString& path);
    void onStatusChanged(const QString& status);

private:
    // True when no search runs; else tells the user to stop it first.
    bool continueIfSearchStopped();
    void loadFromSaveFile();
    void saveToSaveFile();
    // Closing during a search: the worker is cancelled and has ended before the dialog goes on,
    // and its late reports are ignored, so the found-files list is not rewritten.
    void abandonSearch();
    // Whether a report comes from the search that is running now.
    bool fromRunningSearch() const;

    std::unique_ptr<Ui::DlgFindFiles> ui;
    QStandardItemModel m_model;
    QString m_strStatus;
    ThreadFindFiles* m_pThread = nullptr;
    QString m_strSaveFile;
};
