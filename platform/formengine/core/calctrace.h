#pragma once

#include <QString>
#include <QStringList>

// Process-wide record of calculation entry points, switched on by tests that check the order in
// which the driver calls forms and province managers. Off, it costs one branch per call.
namespace CalcTrace {
void setEnabled(bool on);
bool enabled();
void record(const QString& entry);
QStringList take();
void clear();
} // namespace CalcTrace

#define CALC_TRACE(text)                                                                           \
    do {                                                                                           \
        if (CalcTrace::enabled())                                                                  \
            CalcTrace::record(text);                                                               \
    } while (0)
