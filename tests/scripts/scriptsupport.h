#pragma once

#include "support/namedprocesses.h"
#include "support/qtprinters.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace scripttest {

using testsupport::NamedProcesses;

// The settings application's and the switcher's Scripts folders in the build.
QString settingsScripts();
QString switcherScripts();

// Runs a numbered script of the settings application the way the wrappers do.
QString run(int number, const QVariantList &values = {});

// A user id nobody else on the machine runs processes as, one per test that needs it, so that
// the counts the process scripts give are exact while other tests run beside.
int privateUserId(int offset);

// Runs a program as another user (setpriv); returns its standard output.
QString runAs(const QString &user, const QString &group, const QString &program,
              const QStringList &arguments, int *exitCode = nullptr);
// Runs a program as a user without administrator rights: nobody where the tests run as root, the
// tests' own user otherwise; returns its standard output.
QString runUnprivileged(const QString &program, const QStringList &arguments, int *exitCode = nullptr);

// A folder that every user may write to, as a temporary folder.
void openToEveryone(const QString &path);

// Writes an executable /bin/sh script.
void writeScript(const QString &path, const QByteArray &body);

} // namespace scripttest
