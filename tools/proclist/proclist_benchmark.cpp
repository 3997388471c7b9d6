// How long the iCal-running test takes over many processes: script 169 once, then 169 and 170
// once per process, exactly as the settings window and the switcher run it through the script
// runner. programStart gives the machine's cost of starting any program, the floor of each
// script run. The benchmark tops the current user's processes up to 100, 300 and 600 with idle
// children (none named iCal, so every pass walks the whole list) and reports the real count.
//
//   build/tools/proclist/proclist_benchmark [--scripts=<Scripts folder>] [benchmark flags]
#include "platform/core/scriptrunner.h"
#include "platform/core/textnumber.h"

#include <QCoreApplication>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <csignal>
#include <fcntl.h>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char **environ;

namespace {

QString scriptsFolder = QStringLiteral(TARNIVEL_SCRIPTS_DIR);

int processCount() { return platform::leadingInteger(platform::runNumberedScript(scriptsFolder, 169, {})); }

// The iCal-running test: the count is asked again before every pass, never cached.
bool iCalRunning()
{
    if (processCount() <= 0)
        return false;
    for (int i = 1; i <= processCount(); ++i) {
        if (platform::runNumberedScript(scriptsFolder, 170, {i}) == QLatin1String("iCal"))
            return true;
    }
    return false;
}

// Idle children that add to the current user's processes while the object lives.
class IdleProcesses {
public:
    explicit IdleProcesses(int count)
    {
        char sleep[] = "sleep";
        char seconds[] = "3600";
        char *argv[] = {sleep, seconds, nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        for (int fd = 0; fd < 3; ++fd)
            posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
        for (int i = 0; i < count; ++i) {
            pid_t pid = 0;
            if (posix_spawnp(&pid, "sleep", &actions, nullptr, argv, environ) == 0)
                m_pids.push_back(pid);
        }
        posix_spawn_file_actions_destroy(&actions);
    }
    ~IdleProcesses()
    {
        for (pid_t pid : m_pids)
            kill(pid, SIGTERM);
        for (pid_t pid : m_pids)
            waitpid(pid, nullptr, 0);
    }

private:
    std::vector<pid_t> m_pids;
};

void iCalRunningTest(benchmark::State &state)
{
    const int wanted = int(state.range(0));
    IdleProcesses children(qMax(0, wanted - processCount()));
    const int processes = processCount();
    for (auto _ : state) {
        const bool running = iCalRunning();
        benchmark::DoNotOptimize(running);
    }
    state.counters["processes"] = processes;
    state.counters["script_runs"] = 1 + 2 * processes;
    state.counters["per_run"] = benchmark::Counter(double(1 + 2 * processes) * double(state.iterations()),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The machine's floor: starting and waiting for a program that does nothing, the same way.
void programStart(benchmark::State &state)
{
    for (auto _ : state) {
        QProcess process;
        process.start(QStringLiteral("/bin/true"), {});
        process.waitForFinished(-1);
    }
}

} // namespace

BENCHMARK(programStart)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(iCalRunningTest)->Arg(100)->Arg(300)->Arg(600)->Iterations(3)->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--scripts=", 10) == 0)
            scriptsFolder = QString::fromLocal8Bit(argv[i] + 10);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
