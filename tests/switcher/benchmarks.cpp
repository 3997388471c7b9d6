// The whole switcher process from start to exit, as cron starts it: a 10.4 tree with a Tiger
// settings file, the built bundle with its real scripts and icons, and about 300 processes of the
// user running. The settings refresh the Dock (so the process list is walked, the usual case) or,
// for comparison, do nothing after the copy. Reports the wall time and the peak resident memory of
// the run (the largest of the switcher and the scripts it waited for).
#include "support/idleprocesses.h"
#include "support/mactree.h"

#include <benchmark/benchmark.h>

#include <QFile>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char **environ;

namespace {
QByteArray settingsFile(bool refreshDock)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n"
           "\t<key>ClosedColour</key>\n\t<string>green</string>\n"
           "\t<key>OpenColour</key>\n\t<string>blue</string>\n"
           "\t<key>LoadOrRefresh</key>\n\t<string>" + QByteArray(refreshDock ? "RefreshDock" : "DoNothing") + "</string>\n"
           "</dict>\n</plist>\n";
}

void SwitcherRun(benchmark::State &state)
{
    testsupport::MacTree tree; // points HOME and TARNIVEL_SYSTEM_ROOT at itself for the children
    tree.writeSystemVersion(QStringLiteral("10.4.11"));
    tree.makeICal();
    testsupport::writeFile(tree.preferencesFolder() + QStringLiteral("/com.kestrivan.tarnivel-tiger-preferences.plist"),
                           settingsFile(state.range(1) == 1));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const testsupport::IdleProcesses idle(int(state.range(0)));

    QByteArray program = QFile::encodeName(testsupport::switcherExecutable(QStringLiteral(TARNIVEL_APP_DIR)));
    char *argv[] = {program.data(), nullptr};
    long peakKb = 0;
    for (auto _ : state) {
        pid_t pid = 0;
        if (::posix_spawn(&pid, program.constData(), nullptr, nullptr, argv, environ) != 0) {
            state.SkipWithError("the switcher did not start");
            return;
        }
        int status = 0;
        rusage usage{};
        ::wait4(pid, &status, 0, &usage);
        peakKb = std::max(peakKb, usage.ru_maxrss);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            state.SkipWithError("the switcher did not exit with 0");
    }
    state.counters["peak RSS (KiB)"] = double(peakKb);
}
} // namespace

BENCHMARK(SwitcherRun)->ArgNames({"processes", "refresh"})->Args({300, 1})->Args({300, 0})->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
