// The whole switcher process from start to exit, as cron starts it, on a 10.4 tree with a Tiger
// settings file and the built bundle with its real scripts and icons, each against what it should
// cost, measured side by side and compared by their medians ("times that"):
// - the run that refreshes the Dock (the usual case: the process list is walked, the Dock quit)
//   against the same run that does nothing after the copy, with 300 processes of the user;
// - the run that does nothing after the copy against a bare QGuiApplication that starts and quits.
// The benchmark runs as process 1 of a namespace of its own, where the list holds exactly the
// processes it starts. Reports the peak resident memory of the runs too (the largest of the
// program and the scripts it waited for).
//
//   build/tests/switcher/switcher_benchmarks
#include "support/idleprocesses.h"
#include "support/mactree.h"
#include "support/process.h"
#include "support/sidebyside.h"

#include <benchmark/benchmark.h>

#include <QFile>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char **environ;

namespace {
QByteArray settingsFile(const char *loadOrRefresh)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n"
           "\t<key>ClosedColour</key>\n\t<string>green</string>\n"
           "\t<key>OpenColour</key>\n\t<string>blue</string>\n"
           "\t<key>LoadOrRefresh</key>\n\t<string>" + QByteArray(loadOrRefresh) + "</string>\n"
           "</dict>\n</plist>\n";
}

// A 10.4 tree (HOME and TARNIVEL_SYSTEM_ROOT point at it for the runs) with iCal and the settings.
class SwitcherTree {
public:
    SwitcherTree()
    {
        m_tree.writeSystemVersion(QStringLiteral("10.4.11"));
        m_tree.makeICal();
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    void setAfterChange(const char *loadOrRefresh)
    {
        testsupport::writeFile(m_tree.preferencesFolder() + QStringLiteral("/com.kestrivan.tarnivel-tiger-preferences.plist"),
                               settingsFile(loadOrRefresh));
    }

private:
    testsupport::MacTree m_tree;
};

// Runs a program to its end; its peak resident memory into `peakKb`.
void run(const QByteArray &program, long &peakKb, benchmark::State &state)
{
    QByteArray name = program;
    char *argv[] = {name.data(), nullptr};
    pid_t pid = 0;
    if (::posix_spawn(&pid, program.constData(), nullptr, nullptr, argv, environ) != 0) {
        state.SkipWithError("the program did not start");
        return;
    }
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    peakKb = std::max(peakKb, usage.ru_maxrss);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        state.SkipWithError("the program did not exit with 0");
}

const QByteArray switcher = QFile::encodeName(testsupport::switcherExecutable(QStringLiteral(TARNIVEL_APP_DIR)));

void report(benchmark::State &state, const testsupport::SideBySide &timings, const char *againstName, long peakKb)
{
    state.counters["ms"] = timings.measuredMs();
    state.counters[againstName] = timings.againstMs();
    state.counters["times that"] = timings.ratio();
    state.counters["peak RSS (KiB)"] = double(peakKb);
}

void RefreshingTheDockAgainstDoingNothing(benchmark::State &state)
{
    // The Dock script ends every Dock of the user: only where no one else's can be seen.
    if (!testsupport::insideOwnProcessNamespace()) {
        state.SkipWithError("no process-id namespace of its own can be made here");
        return;
    }
    SwitcherTree tree;
    const testsupport::IdleProcesses idle(int(state.range(0)) - 1); // this program is one of them
    testsupport::SideBySide timings;
    long peakKb = 0;
    for (auto _ : state) {
        state.SetIterationTime(timings.time(
            [&] {
                tree.setAfterChange("RefreshDock");
                run(switcher, peakKb, state);
            },
            [&] {
                tree.setAfterChange("DoNothing");
                run(switcher, peakKb, state);
            }));
    }
    report(state, timings, "doing nothing ms", peakKb);
}

void DoingNothingAgainstABareGuiApplication(benchmark::State &state)
{
    SwitcherTree tree;
    tree.setAfterChange("DoNothing");
    testsupport::SideBySide timings;
    long peakKb = 0;
    long bareKb = 0;
    for (auto _ : state)
        state.SetIterationTime(timings.time([&] { run(switcher, peakKb, state); },
                                            [&] { run(BARE_GUI_APPLICATION, bareKb, state); }));
    report(state, timings, "bare QGuiApplication ms", peakKb);
}
} // namespace

BENCHMARK(RefreshingTheDockAgainstDoingNothing)->ArgName("processes")->Arg(300)->Iterations(15)->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(DoingNothingAgainstABareGuiApplication)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);
