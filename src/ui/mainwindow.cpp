#include "mainwindow.h"

#include "tabwndapp.h"

MainWindow* MainWindow::s_instance = nullptr;

MainWindow* MainWindow::getInstance(QWidget* parent) {
    if (!s_instance)
        s_instance = new MainWindow(parent);
    return s_instance;
}

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(TabWndApp::s_appTitle);
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    TabWndApp::getMainApp()->checkLatestVersion();
}
