// The iCal-running test with the bundle's real process scripts, against its floor: starting an
// empty program as often as the test starts scripts. With N processes and none named iCal the test
// runs the count script N+2 times and the name script N times, so the floor is 2N+2 starts. The two
// are measured side by side and compared by their medians ("times floor"); the benchmark runs as
// process 1 of a namespace of its own, where the list holds exactly N processes (itself and idle
// children).
//
//   build/tests/engine/engine_benchmarks
#include "engine/icalrunning.h"
#include "platform/core/scriptrunner.h"
#include "platform/core/textnumber.h"
#include "scriptwrappers/scriptwrappers.h"
#include "support/idleprocesses.h"
#include "support/sidebyside.h"

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>

extern char **environ;

namespace {
const QString scriptsFolder = QStringLiteral(TARNIVEL_APP_DIR "/Contents/Resources/Scripts");

tiger::EngineScripts processScripts()
{
    tiger::EngineScripts scripts;
    scripts.returnNumberOfProcesses = [] {
        return platform::runNumberedScript(scriptsFolder, settingsAppScriptNumbers.returnNumberOfProcesses, {});
    };
    scripts.returnNameOfProcess = [](int position) {
        return platform::runNumberedScript(scriptsFolder, settingsAppScriptNumbers.returnNameOfProcess, {QVariant(position)});
    };
    return scripts;
}

int listedProcesses() { return platform::leadingInteger(processScripts().returnNumberOfProcesses()); }

void startEmptyProgram()
{
    char program[] = EMPTY_PROGRAM;
    char *argv[] = {program, nullptr};
    pid_t pid = 0;
    if (::posix_spawn(&pid, program, nullptr, nullptr, argv, environ) == 0)
        ::waitpid(pid, nullptr, 0);
}

void ICalRunningTestAgainstItsFloor(benchmark::State &state)
{
    const testsupport::IdleProcesses idle(qMax(0, int(state.range(0)) - listedProcesses()));
    const int processes = listedProcesses();
    const tiger::EngineScripts scripts = processScripts();
    testsupport::SideBySide timings;
    for (auto _ : state) {
        const double once = timings.time(
            [&] { benchmark::DoNotOptimize(tiger::mCheckIfiCalIsRunning(scripts)); }, // no iCal: the whole list is walked
            [&] {
                for (int i = 0; i < 2 * processes + 2; ++i)
                    startEmptyProgram();
            });
        state.SetIterationTime(once);
    }
    state.counters["processes"] = processes;
    state.counters["test ms"] = timings.measuredMs();
    state.counters["floor ms"] = timings.againstMs();
    state.counters["times floor"] = timings.ratio();
    state.counters["us per process"] = 1000 * timings.measuredMs() / processes;
}
} // namespace

BENCHMARK(ICalRunningTestAgainstItsFloor)->Arg(100)->Arg(300)->Arg(600)->Iterations(15)->UseManualTime()
    ->Unit(benchmark::kMillisecond);
