#pragma once

#include "xserver.h" // testsupport::patientMs

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <sys/types.h>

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
                         const QProcessEnvironment &environment, int timeoutMs = patientMs);

// For a QProcess that runs one of our programs: the program starts in a process group of its own,
// as a desktop or a terminal starts it.
void useOwnProcessGroup(QProcess &process);

// A program a test starts and everything it starts in turn: a mark in the program's environment,
// which each of them inherits whatever process group, session or parent it has by then (the
// settings application runs each shell command in a group of its own; iCal is launched detached),
// unless one clears its environment. A test that ends a program ends all of them with end(), so
// that none (a crontab stand-in still writing down its call) outlives the folders the test removes
// next, or reaches the machine's own program of that name.
class ProcessTree {
public:
    ProcessTree();
    // The environment with this tree's mark.
    QProcessEnvironment marked(QProcessEnvironment environment) const;
    // Sends the signal once to every process that carries the mark now, as a logout that stops the
    // session's processes does; returns how many there were.
    int signalEach(int signalNumber) const;
    // Kills every process that carries the mark and waits until none runs: what is left of one is
    // at most a zombie, which holds no file. A test fails when one still runs after `timeoutMs`.
    void end(int timeoutMs = patientMs) const;

private:
    bool carriesMark(pid_t pid) const;

    QByteArray m_variable;
};

// Whether the tests run as root of the machine, for whom every file is writable and who may run a
// program as any user (as on CI). Root of a user namespace that maps only the tests' own user (a
// test run again in namespaces of its own) is not.
bool runningAsRoot();
// The command prefix that runs a program as an unprivileged user: setpriv to nobody/nogroup when
// the tests run as root, nothing otherwise (the tests already run unprivileged then). The user is
// in no further group, or in the `groups` given (such as "80", the group a password copy sets).
QStringList unprivilegedPrefix(const QStringList &groups = {});
// A temporary folder every user may write (mode 1777, as /tmp), for a program run with
// unprivilegedPrefix(): the test's own TMPDIR may be one that user cannot write, and the runtime
// folder of a test's tree is the test's. Qt wants a runtime folder of the user's own; without one
// named, our programs (and Qt) make <TMPDIR>/runtime-<user>, here. Removed, with what the program
// left in it, when the object goes.
class UnprivilegedTemp {
public:
    UnprivilegedTemp();
    // The environment with TMPDIR here and no XDG_RUNTIME_DIR, as cron gives it.
    QProcessEnvironment environment(QProcessEnvironment environment) const;

private:
    QTemporaryDir m_folder;
};
// The command prefix that runs a program in a process-id namespace of its own (with its own
// /proc), so walks over "the current user's processes" see only what the test started and no
// test running beside it: unshare as root, or with a user namespace where the system allows one;
// nothing when neither works (the program then sees every process of the user).
QStringList isolatedProcessesPrefix();
// The first of these command prefixes (each a command that runs the program after it) with which
// /bin/true runs here; empty when none works.
QStringList firstWorkingPrefix(const QList<QStringList> &candidates);

// Runs the current test again, alone, with `prefix` in front of this program (a command that makes
// namespaces of its own) and `variable` set in its environment, and expects it to pass there. Where
// it skips there, it skips here with the same reason.
void expectPassedAgainUnder(const QStringList &prefix, const char *variable);

// For a test that must see only the processes it starts: the current test runs again, alone, as
// process 1 of a process-id namespace of its own (isolatedProcessesPrefix), where
// insideOwnProcessNamespace() is true. A test body starts with
//     if (!insideOwnProcessNamespace()) return expectPassedInOwnProcessNamespace();
// and is skipped where no namespace can be made.
bool insideOwnProcessNamespace();
void expectPassedInOwnProcessNamespace();
// The same for a benchmark's main: runs this program again with the same arguments as process 1
// of a namespace of its own, in place of this one. Returns only when no namespace can be made (the
// benchmark then runs among every process of the user).
void rerunInOwnProcessNamespace(char **argv);

// Runs `command` after starting an idle process under each of `names` (copies of sleep, so /proc
// shows those names), isolated as above. Standard output ends with one line per named process:
// "<name>: running" or "<name>: ended". A process named in `awaitEnd` that still runs after the
// command is given the test's patience to end (a signal the command sent may still be on its way
// on a loaded machine); the others are looked at once.
// The command may end processes by name (the Dock script does), so without a namespace nothing
// runs (the result is not started): a test skips first when isolatedProcessesPrefix() is empty.
ProcessResult runBesideNamedProcesses(const QStringList &names, const QStringList &command,
                                      const QProcessEnvironment &environment, const QStringList &awaitEnd = {});

// A program started in a process group of its own (as cron and a login session start the
// switcher, so that a signal to the group reaches every program it started), its output dropped,
// with the termination signals at their defaults. Returns its process id, which is the group's,
// or 0 when it did not start.
pid_t startInOwnProcessGroup(const QStringList &command, const QProcessEnvironment &environment);
// Waits until every process of the group that is this process's child has ended: the group's
// leader, and, while an AdoptingOrphans lives, what the leader left behind.
void reapProcessGroup(pid_t group);
// While it lives, processes whose parent ends before them (the programs a killed program had
// started) become children of this process, so that reapProcessGroup waits for them too.
class AdoptingOrphans {
public:
    AdoptingOrphans();
    ~AdoptingOrphans();
    AdoptingOrphans(const AdoptingOrphans &) = delete;
    AdoptingOrphans &operator=(const AdoptingOrphans &) = delete;
};

// Lets every user reach a folder and everything below it: folders get rwx for all (so an
// unprivileged program can read and write there), files keep their modes but get read for all.
void openToEveryone(const QString &folder);

} // namespace testsupport
