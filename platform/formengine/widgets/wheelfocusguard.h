#pragma once

#include <QObject>

class QCoreApplication;

// Keeps the mouse wheel from changing a choice list or a spin field it merely passes over
// while a page scrolls: such a field takes the wheel only while it has the keyboard focus (a
// click or Tab gives it), and the wheel no longer gives it the focus. Otherwise the wheel goes
// on to the page around it, which scrolls.
class WheelFocusGuard : public QObject {
    Q_OBJECT
public:
    // Watches every widget of the application; once is enough, a second call does nothing.
    static void install(QCoreApplication* app);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};
