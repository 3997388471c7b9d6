#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Running a built program as a process, as cron or a login would.
namespace testsupport {

struct ProcessResult {
    bool started = false;
    bool crashed = false;
    bool timedOut = false;
    int exitCode = -1;
    QString standardOutput;
    QString standardError;
};

ProcessResult runProcess(const QString &program, const QStringList &arguments,
                         const QProcessEnvironment &environment, int timeoutMs = 30000);

// Whether the tests run as root, for whom every file is writable (as on CI).
bool runningAsRoot();
// The command prefix that runs a program as an unprivileged user: setpriv to nobody/nogroup when
// the tests run as root, nothing otherwise (the tests already run unprivileged then).
QStringList unprivilegedPrefix();
// Lets every user reach a folder and everything below it: folders get rwx for all (so an
// unprivileged program can read and write there), files keep their modes but get read for all.
void openToEveryone(const QString &folder);

} // namespace testsupport
