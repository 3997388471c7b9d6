#include "scriptrunner.h"

#include "commandgroup.h"
#include "processsnapshot.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace platform {

namespace {

constexpr char parameterTypesName[] = "TARNIVEL_SCRIPT_PARAMETER_TYPES=";
constexpr char snapshotName[] = "TARNIVEL_PROCESS_SNAPSHOT=";

// A script's environment is the program's own without the variables the runner sets per run,
// then those. The list is built once (pointers into the program's environment, no copies) and
// built again only when the program changes its environment; each run fills the runner's own
// slots at its end.
class ScriptEnvironment {
public:
    char **withRunVariables(char *parameterTypes, char *snapshot)
    {
        if (changed())
            rebuild();
        m_entries[m_inherited] = parameterTypes;
        m_entries[m_inherited + 1] = snapshot;
        m_entries[m_inherited + 2] = nullptr;
        return m_entries.data();
    }

private:
    bool changed() const
    {
        size_t i = 0;
        for (; environ && environ[i]; ++i) {
            if (i >= m_seen.size() || m_seen[i] != environ[i])
                return true;
        }
        return i != m_seen.size() || m_entries.empty();
    }

    void rebuild()
    {
        m_seen.clear();
        m_entries.clear();
        for (size_t i = 0; environ && environ[i]; ++i) {
            m_seen.push_back(environ[i]);
            if (!startsWith(environ[i], parameterTypesName) && !startsWith(environ[i], snapshotName))
                m_entries.push_back(environ[i]);
        }
        m_inherited = m_entries.size();
        m_entries.resize(m_inherited + 3, nullptr);
    }

    template<size_t N> static bool startsWith(const char *entry, const char (&name)[N])
    {
        return qstrncmp(entry, name, N - 1) == 0;
    }

    std::vector<char *> m_seen;
    std::vector<char *> m_entries;
    size_t m_inherited = 0;
};

ScriptEnvironment &scriptEnvironment()
{
    static ScriptEnvironment environment;
    return environment;
}

struct ProgramRun {
    QByteArray output;
    bool succeeded = false; // started, not killed by a signal, exited with 0
};

// Starts `script` with `arguments` the cheapest way there is (posix_spawn: no copy of this
// program's memory), standard input empty, standard error shared with this program, and
// returns what it wrote to standard output once it has ended.
ProgramRun runProgram(const QByteArray &script, const QList<QByteArray> &arguments, QByteArray parameterTypes)
{
    std::vector<char *> argv;
    QByteArray program = script;
    QList<QByteArray> argumentCopies = arguments;
    argv.push_back(program.data());
    for (QByteArray &argument : argumentCopies)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    const ProcessListSnapshot *snapshot = ProcessListSnapshot::current();
    char **environment = scriptEnvironment().withRunVariables(
        parameterTypes.data(), snapshot ? const_cast<char *>(snapshot->environmentEntry().constData()) : nullptr);

    ProgramRun run;
    int output[2];
    if (::pipe2(output, O_CLOEXEC) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    if (snapshot)
        posix_spawn_file_actions_adddup2(&actions, snapshot->fd(), ProcessListSnapshot::childFd);

    // A script starts with no signal blocked or ignored, whatever this program did with them
    // (a shell cannot undo a signal ignored at its start). It runs in the command group, where
    // a signal to the program's group does not reach it and which ends when the program ends.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setpgroup(&attributes, commandGroup());
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

    pid_t pid = 0;
    int failed = ::posix_spawn(&pid, program.constData(), &actions, &attributes, argv.data(), environment);
    if (failed == EPERM) {
        // The group ended just now (its keeper killed): once more, in a new one.
        posix_spawnattr_setpgroup(&attributes, commandGroup());
        failed = ::posix_spawn(&pid, program.constData(), &actions, &attributes, argv.data(), environment);
    }
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(output[1]);

    if (!failed) {
        char buffer[4096];
        for (;;) {
            const ssize_t got = ::read(output[0], buffer, sizeof buffer);
            if (got > 0)
                run.output.append(buffer, got);
            else if (got == 0 || errno != EINTR)
                break;
        }
        int status = 0;
        pid_t waited = 0;
        while ((waited = ::waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
        }
        run.succeeded = waited == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    ::close(output[0]);
    return run;
}

} // namespace

ScriptRun runNumberedScriptToEnd(const QString &scriptsFolder, int number, const QVariantList &values)
{
    return runNumberedScriptToEnd(QFile::encodeName(scriptsFolder), number, values);
}

ScriptRun runNumberedScriptToEnd(const QByteArray &scriptsFolder, int number, const QVariantList &values)
{
    if (scriptsFolder.isEmpty())
        return {};
    const QByteArray script = scriptsFolder + '/' + QByteArray::number(number);
    struct stat status {};
    if (::stat(script.constData(), &status) != 0 || !S_ISREG(status.st_mode) || ::access(script.constData(), X_OK) != 0)
        return {};

    QList<QByteArray> arguments;
    QByteArray types = parameterTypesName;
    for (const QVariant &value : values) {
        if (!arguments.isEmpty())
            types += ' ';
        if (value.metaType().id() == QMetaType::Int) {
            arguments << QByteArray::number(value.toInt());
            types += "integer";
        } else if (value.metaType().id() == QMetaType::QByteArray) {
            arguments << value.toByteArray();
            types += "text";
        } else {
            arguments << value.toString().toLocal8Bit();
            types += "text";
        }
    }

    const ProgramRun program = runProgram(script, arguments, types);
    ScriptRun run;
    run.output = QString::fromUtf8(program.output);
    if (run.output.endsWith(QLatin1Char('\n')))
        run.output.chop(1);
    if (run.output.endsWith(QLatin1Char('\r')))
        run.output.chop(1);
    run.succeeded = program.succeeded;
    return run;
}

QString runNumberedScript(const QString &scriptsFolder, int number, const QVariantList &values)
{
    return runNumberedScriptToEnd(scriptsFolder, number, values).output;
}

QString runNumberedScript(const QByteArray &scriptsFolder, int number, const QVariantList &values)
{
    return runNumberedScriptToEnd(scriptsFolder, number, values).output;
}

} // namespace platform
