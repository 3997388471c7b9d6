#pragma once

#include "support/mactree.h"
#include "support/process.h"
#include "support/standinscripts.h"

#include <QDate>
#include <QVariantMap>
#include <gtest/gtest.h>

// A copy of the built bundle on a temporary Mac tree (10.4.11, iCal in Applications, a home with
// Preferences and Caches), with small fake icons and recording stand-ins for the switcher's
// scripts; the switcher runs as a process on it, on a date the test chooses.
class SwitcherRun : public ::testing::Test {
protected:
    SwitcherRun();

    // Runs the copied switcher; on `today` when valid (through faketime), else on the real date.
    testsupport::ProcessResult run(const QDate &today = {}, const QStringList &arguments = {},
                                   const QStringList &prefix = {});

    // The Tiger settings file, written by python3's plistlib (a writer of its own): texts, booleans
    // and integers.
    void writeTigerPreferences(const QVariantMap &values) const;

    QString icon(const QString &name) const { return iconFolder + QLatin1Char('/') + name; }
    QString target(const QString &name) const { return resources + QLatin1Char('/') + name; }
    QByteArray iconBytes(const QString &name) const { return testsupport::readFile(icon(name)); }
    QByteArray targetBytes(const QString &name) const { return testsupport::readFile(target(name)); }
    // Whether iCal's three targets hold that closed and open icon.
    void expectInstalled(const QString &closedIcon, const QString &openIcon) const;
    void expectUntouched() const;
    // The lines the run wrote to standard error (the headless message boxes and alerts).
    static QStringList lines(const QString &text);
    QStringList roles() const { return testsupport::scriptRoles(logPath); }

    testsupport::MacTree tree;
    testsupport::UnprivilegedTemp unprivilegedTemp; // for a run as another user
    QString bundle;
    QString iconFolder;
    QString switcherScripts;
    QString logPath;
    testsupport::StandInScripts standIns = testsupport::StandInScripts::switcher();
    QString iCal;
    QString resources;
};
