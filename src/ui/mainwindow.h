#pragma once

#include <QMainWindow>

// The program's single main window.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // The one instance, created on the first call with the given parent.
    static MainWindow* getInstance(QWidget* parent);

protected:
    // Each show (also after a restore from the minimised state) runs the release check.
    void showEvent(QShowEvent* event) override;

private:
    explicit MainWindow(QWidget* parent);

    static MainWindow* s_instance;
};
