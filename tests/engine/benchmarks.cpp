// How long the iCal-running test takes with the bundle's real process scripts, against 100, 300 and
// 600 idle processes of its own: the count script runs before every pass, so the cost grows with
// the number of processes.
#include "platform/core/scriptrunner.h"
#include "platform/core/textnumber.h"
#include "scriptwrappers/scriptwrappers.h"
#include "support/idleprocesses.h"
#include "tiger/engine/icalrunning.h"

#include <benchmark/benchmark.h>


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

void CheckIfiCalIsRunning(benchmark::State &state)
{
    const testsupport::IdleProcesses idle(int(state.range(0)));
    const tiger::EngineScripts scripts = processScripts();
    const double listed = platform::leadingNumber(scripts.returnNumberOfProcesses());
    for (auto _ : state)
        benchmark::DoNotOptimize(tiger::mCheckIfiCalIsRunning(scripts)); // no iCal: the whole list is walked
    state.counters["processes listed"] = listed;
}
} // namespace

BENCHMARK(CheckIfiCalIsRunning)->Arg(100)->Arg(300)->Arg(600)->Iterations(1)->Repetitions(3)
    ->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
