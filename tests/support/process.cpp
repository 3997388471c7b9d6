/*
 * Runs child programs for tests and cleans up after them. runProcess gives each child a fresh
 * ProcessTree mark in its environment, which its descendants inherit, and on timeout kills every
 * process in /proc carrying that mark, including those that left the child's process group.
 * Command prefixes (unshare, setpriv) are chosen by trying each on /bin/true, and
 * expectPassedAgainUnder reruns the current GoogleTest test alone under such a prefix, turning the
 * child's output into a pass, failure or skip here. The rest spawns and reaps process groups,
 * adopts orphans, and opens folders to every user.
 */
#include "process.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace testsupport {

void useOwnProcessGroup(QProcess &process)
{
    // Run in the child before exec, this makes it the leader of a new group whose id is its own,
    // so signals sent to the test's group, such as a terminal's interrupt, do not reach it.
    process.setChildProcessModifier([] { ::setpgid(0, 0); });
}

ProcessTree::ProcessTree()
    : m_variable("TARNIVEL_TEST_PROCESS_TREE_" + QByteArray::number(QRandomGenerator::global()->generate64(), 16))
{
}

QProcessEnvironment ProcessTree::marked(QProcessEnvironment environment) const
{
    environment.insert(QString::fromLatin1(m_variable), QStringLiteral("1"));
    return environment;
}

bool ProcessTree::carriesMark(pid_t pid) const
{
    // Another user's environment cannot be read, and a zombie's is empty.
    QFile file(QStringLiteral("/proc/%1/environ").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Whole entries are compared, so a variable whose name merely starts the same, or with another
    // value, does not count.
    const QByteArray entry = m_variable + "=1";
    for (const QByteArray &variable : file.readAll().split('\0')) {
        if (variable == entry)
            return true;
    }
    return false;
}

int ProcessTree::signalEach(int signalNumber) const
{
    int signalled = 0;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool isNumber = false;
        // Only numeric entries of /proc are processes; others such as "self" are skipped.
        const pid_t pid = pid_t(entry.toInt(&isNumber));
        if (!isNumber)
            continue;
        // Opened before the environment is read, the descriptor names that process even when
        // it ends and its id is taken by another before the signal.
        const int process = int(::syscall(SYS_pidfd_open, pid, 0));
        if (process < 0)
            continue;
        if (carriesMark(pid) && ::syscall(SYS_pidfd_send_signal, process, signalNumber, nullptr, 0) == 0)
            ++signalled;
        ::close(process);
    }
    return signalled;
}

void ProcessTree::end(int timeoutMs) const
{
    // Scans repeat because a marked process may start another between scans; the loop ends at the
    // first scan that signals nobody, or reports a failure once the deadline has passed.
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        const int killed = signalEach(SIGKILL);
        if (killed == 0)
            return;
        if (deadline.hasExpired()) {
            ADD_FAILURE() << killed << " processes of a program the test ended still run after " << timeoutMs << " ms";
            return;
        }
        QThread::msleep(10);
    }
}

ProcessResult runProcess(const QString &program, const QStringList &arguments,
                         const QProcessEnvironment &environment, int timeoutMs)
{
    ProcessResult result;
    QProcess process;
    const ProcessTree tree;
    process.setProcessEnvironment(tree.marked(environment));
    useOwnProcessGroup(process);
    process.start(program, arguments);
    result.started = process.waitForStarted();
    // When the program cannot start, only started=false is set and the other fields keep their
    // defaults.
    if (!result.started)
        return result;
    // With its input closed, a child that reads standard input sees its end instead of waiting.
    process.closeWriteChannel();
    if (!process.waitForFinished(timeoutMs)) {
        result.timedOut = true;
        tree.end();
        // After the tree is killed this waits again, so exit status and output are those of the
        // ended process.
        process.waitForFinished();
    }
    // A child killed by a signal counts as a crash, so a timed-out run reports crashed as well.
    result.crashed = process.exitStatus() == QProcess::CrashExit;
    result.exitCode = process.exitCode();
    result.standardOutput = QString::fromUtf8(process.readAllStandardOutput());
    result.standardError = QString::fromUtf8(process.readAllStandardError());
    return result;
}

bool runningAsRoot()
{
    if (::geteuid() != 0)
        return false;
    // Each line maps a range: the inside's first id, the outside's, and how many. The machine's own
    // namespace maps every id; one made with --map-root-user maps one.
    QFile map(QStringLiteral("/proc/self/uid_map"));
    // An unreadable map is taken as the machine's own namespace; otherwise "0 0 4294967295" sums
    // to more than one and means real root, while "0 1000 1" sums to 1, root only inside a user
    // namespace.
    if (!map.open(QIODevice::ReadOnly))
        return true;
    qint64 mapped = 0;
    for (const QByteArray &line : map.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() == 3)
            mapped += fields[2].toLongLong();
    }
    return mapped > 1;
}

QStringList unprivilegedPrefix(const QStringList &groups)
{
    // Empty unless really root, so the command runs unchanged as the current user; as root it runs
    // as nobody:nogroup with the given supplementary groups or none, and "--" ends setpriv's
    // options.
    if (!runningAsRoot())
        return {};
    return {QStringLiteral("setpriv"), QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
            groups.isEmpty() ? QStringLiteral("--clear-groups") : QStringLiteral("--groups=") + groups.join(QLatin1Char(',')),
            QStringLiteral("--")};
}

// Mode 01777 lets any user write here while the sticky bit keeps each to their own files, so a
// program run as nobody can make its temporary files.
UnprivilegedTemp::UnprivilegedTemp() { ::chmod(QFile::encodeName(m_folder.path()).constData(), 01777); }

QProcessEnvironment UnprivilegedTemp::environment(QProcessEnvironment environment) const
{
    environment.insert(QStringLiteral("TMPDIR"), m_folder.path());
    // The tests' runtime folder is mode 0700 of the running user, which another user cannot enter.
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    return environment;
}

QStringList isolatedProcessesPrefix()
{
    // --fork makes the command process 1 of the new namespace, and --mount-proc gives it a /proc
    // listing only that namespace's processes.
    static const QStringList prefix = firstWorkingPrefix({
        {QStringLiteral("unshare"), QStringLiteral("--pid"), QStringLiteral("--fork"), QStringLiteral("--mount-proc")},
        {QStringLiteral("unshare"), QStringLiteral("--user"), QStringLiteral("--map-root-user"), QStringLiteral("--pid"),
         QStringLiteral("--fork"), QStringLiteral("--mount-proc")},
    });
    return prefix;
}

QStringList firstWorkingPrefix(const QList<QStringList> &candidates)
{
    for (const QStringList &candidate : candidates) {
        QStringList trial = candidate;
        trial << QStringLiteral("/bin/true");
        // {"unshare", "--pid", ..., "/bin/true"} runs program "unshare" with the rest as its
        // arguments.
        const QString program = trial.takeFirst();
        if (runProcess(program, trial, QProcessEnvironment::systemEnvironment()).exitCode == 0)
            return candidate;
    }
    return QStringList();
}

namespace {
constexpr char ownNamespaceVariable[] = "TARNIVEL_TEST_IN_OWN_PROCESS_NAMESPACE";
} // namespace

// The variable is inherited by every program the rerun starts, but only the rerun itself is
// process 1 of the namespace.
bool insideOwnProcessNamespace() { return ::getpid() == 1 && qEnvironmentVariableIsSet(ownNamespaceVariable); }

void expectPassedAgainUnder(const QStringList &prefix, const char *variable)
{
    QStringList arguments = prefix;
    const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
    arguments << QCoreApplication::applicationFilePath()
              << QStringLiteral("--gtest_filter=%1.%2").arg(QLatin1String(test->test_suite_name()),
                                                            QLatin1String(test->name()));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(variable), QStringLiteral("1"));
    const QString program = arguments.takeFirst();
    const ProcessResult result = runProcess(program, arguments, environment);
    const QString output = result.standardOutput;
    // GoogleTest writes "<file>:<line>: Skipped", then the reason, before the summary.
    static const QString skipped = QStringLiteral(": Skipped\n");
    const qsizetype reason = output.indexOf(skipped);
    // A skip inside is reported here with its reason, the text after ": Skipped\n" up to the next
    // line starting with "[": "t.cpp:9: Skipped\nno tmpfs\n[  SKIPPED ] 1 test" gives "no tmpfs".
    if (result.exitCode == 0 && reason >= 0 && output.contains(QLatin1String("[  SKIPPED ] 1 test"))) {
        const qsizetype from = reason + skipped.size();
        GTEST_SKIP() << output.mid(from, output.indexOf(QLatin1String("\n["), from) - from).trimmed().toStdString();
    }
    EXPECT_EQ(result.exitCode, 0) << output.toStdString() << result.standardError.toStdString();
    // Exit code 0 alone is not enough, since a filter matching no test also exits 0, without this
    // line.
    EXPECT_TRUE(output.contains(QLatin1String("[  PASSED  ] 1 test.")))
        << output.toStdString() << result.standardError.toStdString();
}

void expectPassedInOwnProcessNamespace()
{
    const QStringList prefix = isolatedProcessesPrefix();
    if (prefix.isEmpty())
        GTEST_SKIP() << "no process-id namespace can be made here";
    expectPassedAgainUnder(prefix, ownNamespaceVariable);
}

void rerunInOwnProcessNamespace(char **argv)
{
    const QStringList prefix = isolatedProcessesPrefix();
    // Without a prefix the caller goes on in the current namespace.
    if (prefix.isEmpty())
        return;
    QList<QByteArray> words;
    for (const QString &word : prefix)
        words << word.toLocal8Bit();
    // The running program's own path from /proc, so the rerun finds it whatever argv[0] holds.
    words << QFile::encodeName(QFile::symLinkTarget(QStringLiteral("/proc/self/exe")));
    std::vector<char *> arguments;
    for (QByteArray &word : words)
        arguments.push_back(word.data());
    for (char **argument = argv + 1; *argument; ++argument)
        arguments.push_back(*argument);
    arguments.push_back(nullptr);
    // Set before exec so the new program inherits it; execvp returns only on failure, and then the
    // variable is taken back and the caller runs here.
    qputenv(ownNamespaceVariable, "1");
    ::execvp(arguments[0], arguments.data());
    qunsetenv(ownNamespaceVariable);
}

ProcessResult runBesideNamedProcesses(const QStringList &names, const QStringList &command,
                                      const QProcessEnvironment &environment, const QStringList &awaitEnd)
{
    QStringList arguments = isolatedProcessesPrefix();
    // With no namespace this returns a default result whose started is false.
    if (arguments.isEmpty())
        return {};
    QTemporaryDir dir;
    // Starts each named program and waits until /proc shows it under its name, runs the command,
    // then tells which named processes are still alive (one reaped already, or a zombie, has
    // ended), looking at an awaited one every 50 ms until it ends or the patience is spent.
    arguments << QStringLiteral("/bin/sh") << QStringLiteral("-c")
              << QStringLiteral(
                     "awaited=$1; looks=$2; shift 2; started=\n"
                     "while [ \"$1\" != -- ]; do\n"
                     "  \"$1\" 600 & pid=$!; name=${1##*/}; started=\"$started $pid:$name\"\n"
                     "  until { read -r c < /proc/$pid/comm; } 2>/dev/null && [ \"$c\" = \"$name\" ]; do :; done\n"
                     "  shift\n"
                     "done\n"
                     "shift\n"
                     "\"$@\"\n"
                     "for entry in $started; do\n"
                     "  pid=${entry%%:*}; name=${entry#*:}\n"
                     "  tries=0; limit=0\n"
                     "  case $awaited in */\"$name\"/*) limit=$looks ;; esac\n"
                     "  while state=; { read -r stat < /proc/$pid/stat; } 2>/dev/null; do\n"
                     "    rest=${stat##*) }; state=${rest%% *}\n"
                     "    [ \"$state\" = Z ] || [ $tries -ge $limit ] && break\n"
                     "    tries=$((tries + 1)); sleep 0.05\n"
                     "  done\n"
                     "  if [ -z \"$state\" ] || [ \"$state\" = Z ]; then echo \"$name: ended\";\n"
                     "  else echo \"$name: running\"; kill $pid; fi\n"
                     "done\n")
              << QStringLiteral("sh") << QLatin1Char('/') + awaitEnd.join(QLatin1Char('/')) + QLatin1Char('/')
              << QString::number(patientMs / 50);
    for (const QString &name : names) {
        const QString program = dir.path() + QLatin1Char('/') + name;
        // Each copy carries the requested name, so its process's comm shows that name.
        QFile::copy(QStringLiteral("/bin/sleep"), program);
        arguments << program;
    }
    arguments << QStringLiteral("--") << command;
    const QString program = arguments.takeFirst();
    return runProcess(program, arguments, environment, 2 * patientMs); // outlasts the patient wait
}

pid_t startInOwnProcessGroup(const QStringList &command, const QProcessEnvironment &environment)
{
    std::vector<QByteArray> words;
    for (const QString &word : command)
        words.push_back(QFile::encodeName(word));
    std::vector<QByteArray> variables;
    for (const QString &variable : environment.toStringList())
        variables.push_back(variable.toLocal8Bit());
    std::vector<char *> argv;
    std::vector<char *> envp;
    for (QByteArray &word : words)
        argv.push_back(word.data());
    for (QByteArray &variable : variables)
        envp.push_back(variable.data());
    argv.push_back(nullptr);
    // Each environment entry is "NAME=value", as posix_spawnp wants.
    envp.push_back(nullptr);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Signal mask and ignored signals pass across exec, so the child gets an empty mask and
    // default handling of the four signals, whatever the test set.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    posix_spawnattr_setpgroup(&attributes, 0);
    sigset_t mask;
    sigemptyset(&mask);
    posix_spawnattr_setsigmask(&attributes, &mask);
    // The empty mask was copied into the attributes before these signals are added, so they change
    // only the default-handling set.
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT})
        sigaddset(&mask, signal);
    posix_spawnattr_setsigdefault(&attributes, &mask);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    if (::posix_spawnp(&pid, argv[0], &files, &attributes, argv.data(), envp.data()) != 0)
        pid = 0;
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attributes);
    return pid;
}

void reapProcessGroup(pid_t group)
{
    // Waits for any child in the group until none is left, retrying calls cut short by a signal;
    // only this process's own or adopted children can be reaped.
    while (::waitpid(-group, nullptr, 0) > 0 || errno == EINTR) {
    }
}

// Orphaned descendants are reparented to this process rather than to init while the object lives,
// so they can be waited for here.
AdoptingOrphans::AdoptingOrphans() { ::prctl(PR_SET_CHILD_SUBREAPER, 1); }

AdoptingOrphans::~AdoptingOrphans() { ::prctl(PR_SET_CHILD_SUBREAPER, 0); }

void openToEveryone(const QString &folder)
{
    const auto all = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::WriteGroup
                   | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    QFile::setPermissions(folder, all);
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        // Links are skipped, since setting permissions through one would change what it names.
        if (info.isSymLink())
            continue;
        if (info.isDir())
            QFile::setPermissions(info.filePath(), all);
        else
            QFile::setPermissions(info.filePath(), info.permissions() | QFile::ReadOther | QFile::ReadGroup);
    }
}

} // namespace testsupport
