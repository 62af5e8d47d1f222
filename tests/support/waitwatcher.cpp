#include "waitwatcher.h"

#include "requestwaitdialog.h"

#include <QApplication>
#include <QPushButton>

WaitWatcher::WaitWatcher(Action action, QObject* parent) : QObject(parent), m_action(action) {
    connect(&m_timer, &QTimer::timeout, this, &WaitWatcher::poll);
    m_timer.start(50);
}

void WaitWatcher::poll() {
    RequestWaitDialog* wait = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<RequestWaitDialog*>(w); d && d->isVisible())
            wait = d;
    if (!wait) {
        m_current = nullptr;
        return;
    }
    if (wait == m_current)
        return;
    m_current = wait;
    ++m_shown;
    m_text = wait->text();
    m_title = wait->windowTitle();
    if (m_onShown)
        m_onShown(wait);
    if (m_action == PressCancel)
        wait->cancelButton()->click();
}
