#pragma once

#include <QString>

namespace platform {

// Runs one command line through /bin/sh (so "~" expands), waits for it and returns its
// standard output with its error output included.
QString runShell(const QString &commandLine);

} // namespace platform
