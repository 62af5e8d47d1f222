#pragma once

#include <QModelIndex>
#include <QWidget>

#include <functional>
#include <memory>

class MainWindow;
class TabWndApp;
class Ui_ViewIntroduction;

// The welcome page of the main window: the recent return files, newest first, with a name
// filter, and the common first steps. The list is the application's recent-return model; the
// commands that open or create a return are carried out by the main window through the signals
// below.
class ViewIntroduction : public QWidget {
    Q_OBJECT
public:
    // app holds the recent-return model; neither pointer is owned.
    ViewIntroduction(TabWndApp* app, MainWindow* mainWindow, QWidget* parent);
    ~ViewIntroduction() override;
    ViewIntroduction(const ViewIntroduction&) = delete;
    ViewIntroduction& operator=(const ViewIntroduction&) = delete;

    // Asked before a listed return is opened; false when no further return may be opened (it
    // has told the user why). Without one every opening goes ahead.
    void setCanOpenMoreReturn(std::function<bool()> canOpenMoreReturn);

signals:
    void newReturnRequested();
    // A listed return file to open, by button, double click or the Return key.
    void openReturnRequested(const QString& path);
    void importPriorYearRequested();
    void preferencesRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private slots:
    void on_newButton_clicked();
    void on_prefButton_clicked();
    void on_openButton_clicked();
    void on_delButton_clicked();
    void on_tableView_doubleClicked(const QModelIndex& index);
    void on_importButton_clicked();
    void on_edtFilter_textChanged(const QString& text);
    void on_resetFilterButton_clicked();

private:
    QModelIndexList selectedRows() const;
    // The return file of a row of the table.
    QString filePath(const QModelIndex& index) const;
    bool canOpenMoreReturn() const;

    bool firstShow = true;
    std::unique_ptr<Ui_ViewIntroduction> ui;
    MainWindow* mainWindow;
    TabWndApp* app;
    std::function<bool()> m_canOpenMoreReturn;
};
