#pragma once

#include "engine/enginescripts.h"
#include "support/mactree.h"
#include "support/process.h"
#include "support/recordingui.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The mode the copy scripts give every icon file they install.
inline constexpr QFile::Permissions mode664 = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser
                                            | QFile::WriteUser | QFile::ReadGroup | QFile::WriteGroup
                                            | QFile::ReadOther;

// Scripts that record each call into one event list (shared with the Ui's alerts and messages, so
// tests see the whole order) and answer as the test sets them.
struct RecordedScripts {
    explicit RecordedScripts(QStringList &events) : events(events) {}

    QStringList &events;
    QList<QStringList> copiesWithoutPassword;
    QList<QStringList> copiesWithPassword;
    QList<QStringList> restoreCopiesWithoutPassword;
    QList<QStringList> restoreCopiesWithPassword;
    QString passwordAnswer;            // the password copies' result; empty: done
    QString restoreAnswer;             // the restore copy without a password's result; empty: done
    QStringList processes;             // what the process scripts report
    QStringList countAnswers;          // when set, the count script answers these in turn (then the last)
    int countCalls = 0;
    QList<int> namePositions;

    tiger::EngineScripts scripts();
};

// A Mac tree with iCal's bundle, an icon folder of fake icons, a recording Ui and recorded scripts.
class EngineTest : public ::testing::Test {
protected:
    EngineTest();

    QString icon(const QString &name) const { return iconFolder + QLatin1Char('/') + name; }
    // The events of the Ui and the scripts, in order.
    const QStringList &events() const { return ui.events; }

    testsupport::MacTree tree;
    testsupport::RecordingUi ui;
    RecordedScripts recorded{ui.events};
    QString iCal;
    QString resources;
    QString iconFolder;
};

// For the paths where a file is not writable: the tests themselves run as root on CI, and root
// may write every file, so the engine runs in the probe program (engine_probe) as an unprivileged
// user, on this fixture's tree, with a scratch folder for stand-in scripts and their log.
class Unprivileged : public EngineTest {
protected:
    // Opens the tree to everyone, then runs the probe as the unprivileged user.
    testsupport::ProcessResult probe(const QStringList &arguments);
    void openTree();
    // As the unprivileged user, in no group but `groups`.
    testsupport::ProcessResult runProbe(const QStringList &arguments, const QStringList &groups = {});
    // The two ways a user here has no administrator rights, whatever the machine offers: pkexec
    // refuses (a stand-in first on PATH answers as a dismissed password dialog does, and logs the
    // call to pkexecLog()), or there is no pkexec at all (PATH holds `id` alone, which the copy
    // scripts ask who runs them). Runs the probe so, as probe() does.
    enum class NoRights { PkexecRefuses, NoPkexec };
    testsupport::ProcessResult probeWithoutRights(NoRights how, const QStringList &arguments);
    QString pkexecLog() const { return scratch.path() + QStringLiteral("/pkexec.log"); }
    static QStringList probeLines(const testsupport::ProcessResult &result);
    // What the probe prints for a copy that asks for a password and is refused: the alert,
    // bring-to-front, the permissions window unless it is hidden, the copy script `role`,
    // bring-to-front again, and no message.
    static QStringList refusedPasswordCopyLines(const QString &role, bool permissionsWindowShown);
    static void makeReadOnly(const QString &path);
    static void makeWritableForAll(const QString &path);

    QTemporaryDir scratch;
    testsupport::UnprivilegedTemp unprivilegedTemp;

private:
    testsupport::ProcessResult runProbeIn(const QProcessEnvironment &environment, const QStringList &arguments,
                                          const QStringList &groups = {});
};
