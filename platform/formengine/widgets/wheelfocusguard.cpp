#include "wheelfocusguard.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QPointer>

namespace {

QPointer<WheelFocusGuard> s_guard;

// The fields whose value the wheel turns.
bool turnsWithWheel(const QObject* o) {
    return qobject_cast<const QComboBox*>(o) || qobject_cast<const QAbstractSpinBox*>(o);
}

} // namespace

void WheelFocusGuard::install(QCoreApplication* app) {
    if (!app || s_guard)
        return;
    s_guard = new WheelFocusGuard(app);
    app->installEventFilter(s_guard);
}

bool WheelFocusGuard::eventFilter(QObject* watched, QEvent* event) {
    if (!watched->isWidgetType() || !turnsWithWheel(watched))
        return false;
    auto* field = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::Polish) {
        // Qt gives such fields the focus on a wheel turn before they see it; only a click or
        // Tab may.
        if (field->focusPolicy() == Qt::WheelFocus)
            field->setFocusPolicy(Qt::StrongFocus);
        return false;
    }
    if (event->type() != QEvent::Wheel)
        return false;
    const QWidget* focused = QApplication::focusWidget();
    if (focused && (focused == field || field->isAncestorOf(focused)))
        return false;
    // Ignored and held back here, the event goes on to the widgets around the field.
    event->ignore();
    return true;
}
