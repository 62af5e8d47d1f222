#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

// Watches for the modal wait a request shows while its reply is slow, as a user would see it:
// records that it showed and its text, and presses Cancel on it when asked. Runs on the GUI
// thread's timers, so it works inside the request's own wait.
class WaitWatcher : public QObject {
    Q_OBJECT
public:
    enum Action { Watch, PressCancel };

    explicit WaitWatcher(Action action = Watch, QObject* parent = nullptr);

    // Times the wait was seen shown (once per wait).
    int shown() const { return m_shown; }
    QString text() const { return m_text; }
    QString title() const { return m_title; }
    // Called once each time a wait shows, before Cancel is pressed (for a picture of it).
    void onShown(std::function<void(QWidget*)> f) { m_onShown = std::move(f); }

private:
    void poll();

    Action m_action;
    QTimer m_timer;
    QWidget* m_current = nullptr;
    int m_shown = 0;
    QString m_text;
    QString m_title;
    std::function<void(QWidget*)> m_onShown;
};
