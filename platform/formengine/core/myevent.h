#pragma once

#include "taxtypes.h"

#include <QEvent>

// A custom event that a form page posts to the return view; its type number says what the
// view is asked to do.
class MyEvent : public QEvent {
public:
    explicit MyEvent(int type) : QEvent(static_cast<QEvent::Type>(type)) {}
};

// Asks the return view to offer going to another form (event type 1235).
class EventForwardEdit : public MyEvent {
public:
    static constexpr int kType = 1235;
    explicit EventForwardEdit(ENUMTYPE_FORM formType) : MyEvent(kType), m_formType(formType) {}
    ENUMTYPE_FORM formType() const { return m_formType; }

private:
    ENUMTYPE_FORM m_formType;
};
