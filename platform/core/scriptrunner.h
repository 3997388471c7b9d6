#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantList>

namespace platform {

// How a numbered script's run ended.
struct ScriptRun {
    // Standard output without its final line end.
    QString output;
    // Whether the script ran to a good end: it was there and executable, started, was not killed
    // by a signal and exited with status 0.
    bool succeeded = false;
};

// Runs the numbered script <scriptsFolder>/<number> synchronously, in the command group
// (commandgroup.h): a signal to the program's group does not reach it. Each value becomes one
// argument: an int (QMetaType::Int) as its decimal text, a QByteArray as its bytes (a path in its
// file name's own bytes), anything else as its text form; no value is ever spliced into a command
// line. Because the decimal text of an integer and a text that looks like one are the same
// argument, the script also gets TARNIVEL_SCRIPT_PARAMETER_TYPES: one word per argument,
// "integer" or "text", in order.
ScriptRun runNumberedScriptToEnd(const QString &scriptsFolder, int number, const QVariantList &values);
// The same with the folder in its file name's own bytes; an empty folder has no scripts.
ScriptRun runNumberedScriptToEnd(const QByteArray &scriptsFolder, int number, const QVariantList &values);

// The same, the output alone: the empty text also when the script did not run at all.
QString runNumberedScript(const QString &scriptsFolder, int number, const QVariantList &values);
QString runNumberedScript(const QByteArray &scriptsFolder, int number, const QVariantList &values);

} // namespace platform
