#pragma once

#include "support/qtprinters.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantList>

#include <memory>
#include <vector>

namespace scripttest {

// The settings application's and the switcher's Scripts folders in the build.
QString settingsScripts();
QString switcherScripts();

// Runs a numbered script of the settings application the way the wrappers do.
QString run(int number, const QVariantList &values = {});

bool isRoot();
// A user id nobody else on the machine runs processes as, one per test that needs it, so that
// the counts the process scripts give are exact while other tests run beside.
int privateUserId(int offset);

// Copies of /bin/sleep under chosen names (a process's name is its executable's), in a folder
// anyone may run them from; optionally started as another user. Ends them all when it goes.
class NamedProcesses {
public:
    NamedProcesses();
    ~NamedProcesses();
    // Starts one; returns its process id (0 when it did not start).
    qint64 start(const QString &name, int userId = -1);
    QProcess &process(int index) { return *m_processes[size_t(index)]; }

private:
    QTemporaryDir m_folder;
    std::vector<std::unique_ptr<QProcess>> m_processes;
};

// Runs a program as another user (setpriv); returns its standard output.
QString runAs(const QString &user, const QString &group, const QString &program,
              const QStringList &arguments, int *exitCode = nullptr);

// A folder that every user may write to, as a temporary folder.
void openToEveryone(const QString &path);

// Writes an executable /bin/sh script.
void writeScript(const QString &path, const QByteArray &body);

} // namespace scripttest
