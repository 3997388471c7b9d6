#pragma once

#include <QString>
#include <QVariantList>

namespace platform {

// Runs the numbered script <scriptsFolder>/<number> synchronously. Each value becomes one
// argument: an int (QMetaType::Int) as its decimal text, anything else as its text form; no
// value is ever spliced into a command line. Because the decimal text of an integer and a text
// that looks like one are the same argument, the script also gets
// TARNIVEL_SCRIPT_PARAMETER_TYPES: one word per argument, "integer" or "text", in order.
// Returns the script's standard output without its final line end; the empty text when the
// script is missing, not executable or fails to start.
QString runNumberedScript(const QString &scriptsFolder, int number, const QVariantList &values);

} // namespace platform
