#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

namespace platform {

// When TARNIVEL_TRACE_WINDOWS is set, writes "window: <className>" to standard error as the
// window is made, so tests that run a program as a process can tell which window it showed.
void announceShown(QWidget *window, const QString &className);

} // namespace platform
