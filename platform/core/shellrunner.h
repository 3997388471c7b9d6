#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>

namespace platform {

// Runs one command line through /bin/sh (so "~" expands), waits for it and returns its
// standard output with its error output included. The command runs in the command group
// (commandgroup.h), and a termination signal sent to it, not only to the program, leaves it to
// finish, as the program finishes the event that runs it.
QString runShell(const QString &commandLine);

// How a command line ended, for a caller that must tell the output from the error output and
// a good end from a failure.
struct ShellResult {
    bool exited = false; // started and ended by itself, neither killed nor unable to start
    int exitCode = -1;
    QByteArray standardOutput;
    QByteArray standardError;

    bool succeeded() const { return exited && exitCode == 0; }
};

// As runShell, with the output kept as bytes, the two streams apart and the exit status. With a
// `standardInput`, an open file of ours, the command reads it from where it stands: a command
// handed a file we wrote reads what we wrote, whatever takes the file's name meanwhile.
ShellResult runShellForResult(const QString &commandLine, int standardInput = -1);

// Every command is waited for 30 s at most: one that never ends (a hung network home, a broken
// wrapper) is then ended with every program it started, and counts as killed. Tests shorten the
// limit; a zero or negative one brings the 30 s back. A command and every program it started also
// end when this program ends while it runs, killed or not.
void setCommandTimeLimit(std::chrono::milliseconds limit);

} // namespace platform
