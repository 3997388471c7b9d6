// Scripts 176 (launch iCal) and 177 (bring the application to the front).
#include "scriptsupport.h"
#include "support/mactree.h"
#include "support/xserver.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <csignal>

using namespace scripttest;

namespace {

// Puts a folder of stand-in tools on PATH (alone, or before the system's) while it lives.
class ToolsOnPath {
public:
    explicit ToolsOnPath(bool alone)
        : m_oldPath(qgetenv("PATH"))
    {
        qputenv("PATH", alone ? folder().toUtf8() : folder().toUtf8() + ':' + m_oldPath);
    }
    ~ToolsOnPath() { qputenv("PATH", m_oldPath); }
    QString folder() const { return m_folder.path(); }
    // A tool that appends its arguments to <folder>/<name>.log and prints `output`.
    void add(const QString &name, const QByteArray &output = {}) const
    {
        writeScript(folder() + QLatin1Char('/') + name,
                    "printf '%s\\n' \"$*\" >> '" + logOf(name).toUtf8() + "'\nprintf '%s' '" + output + "'\n");
    }
    QString logOf(const QString &name) const { return folder() + QLatin1Char('/') + name + QStringLiteral(".log"); }

private:
    QTemporaryDir m_folder;
    QByteArray m_oldPath;
};

bool waitForFile(const QString &path)
{
    return testsupport::pollUntil([&] { return QFileInfo::exists(path); });
}

} // namespace

// Debian's "open" is openvt: the script must never take it for the Mac's "open -a". iCal starts
// as any program the user starts, with no signal ignored (a shell's background job would ignore
// SIGINT and SIGQUIT).
TEST(LaunchScript, StartsICalsExecutableDetachedAndNeverOpenvt)
{
    testsupport::MacTree tree;
    ToolsOnPath tools(false);
    tools.add(QStringLiteral("open"));
    // iCal runs until the test lets it end (or for as long as the test would wait for it), and
    // says when it ends: a script that waited for it returns only after that.
    const QString ended = tree.rootPath(QStringLiteral("ended"));
    const QString letEnd = tree.rootPath(QStringLiteral("let iCal end"));
    const QString ignored = tree.rootPath(QStringLiteral("ignored"));
    writeScript(tree.makeICal() + QStringLiteral("/Contents/MacOS/iCal"),
                "sed -n 's/^SigIgn:\\t//p' /proc/$$/status > '" + ignored.toUtf8() + "'\n"
                "i=0; while [ ! -e '" + letEnd.toUtf8() + "' ] && [ $i -lt "
                    + QByteArray::number(testsupport::patientMs / 50) + " ]; do sleep 0.05; i=$((i + 1)); done\n"
                    "echo ended > '" + ended.toUtf8() + "'\n");

    EXPECT_EQ(run(176), QString());
    EXPECT_FALSE(QFileInfo::exists(ended)) << "the script waited for iCal";
    testsupport::writeFile(letEnd, {});
    ASSERT_TRUE(waitForFile(ended)) << "iCal was not started";
    EXPECT_FALSE(QFileInfo::exists(tools.logOf(QStringLiteral("open"))));
    const quint64 ignoredSignals = testsupport::readFile(ignored).trimmed().toULongLong(nullptr, 16);
    for (const int signalNumber : {SIGHUP, SIGINT, SIGQUIT, SIGPIPE, SIGTERM})
        EXPECT_FALSE(ignoredSignals & (quint64(1) << (signalNumber - 1))) << "ignored: " << signalNumber;
}

// The program names the iCal it resolved in the environment; that one is launched, wherever it is.
TEST(LaunchScript, StartsTheICalTheProgramNames)
{
    testsupport::MacTree tree;
    const QString launched = tree.rootPath(QStringLiteral("launched"));
    // Each iCal writes its name beside the marker, then moves it there whole.
    auto iCalWriting = [&](const QByteArray &name) {
        const QByteArray marker = launched.toUtf8();
        return "echo " + name + " > '" + marker + ".new' && mv '" + marker + ".new' '" + marker + "'\n";
    };
    writeScript(tree.makeICal() + QStringLiteral("/Contents/MacOS/iCal"), iCalWriting("Applications"));
    const QString stored = tree.makeICalAt(tree.rootPath(QStringLiteral("Users/me/My Apps/iCal.app")));
    writeScript(stored + QStringLiteral("/Contents/MacOS/iCal"), iCalWriting("stored"));

    qputenv("TARNIVEL_ICAL_LOCATION", QFile::encodeName(stored));
    EXPECT_EQ(run(176), QString());
    qunsetenv("TARNIVEL_ICAL_LOCATION");
    ASSERT_TRUE(waitForFile(launched));
    EXPECT_EQ(testsupport::readFile(launched), QByteArray("stored\n"));
}

TEST(LaunchScript, WithoutICalNothingIsLaunched)
{
    testsupport::MacTree tree;
    ToolsOnPath tools(false);
    tools.add(QStringLiteral("open"));
    EXPECT_EQ(run(176), QString());
    EXPECT_FALSE(QFileInfo::exists(tools.logOf(QStringLiteral("open"))));
}

// The window to raise is the caller's: the tool is asked for the window of the caller's process.
TEST(FrontScript, ActivatesTheCallersWindowWithWmctrl)
{
    const QByteArray oldDisplay = qgetenv("DISPLAY");
    qputenv("DISPLAY", ":77");
    ToolsOnPath tools(true);
    const QByteArray me = QByteArray::number(QCoreApplication::applicationPid());
    tools.add(QStringLiteral("wmctrl"), "0x0a00001  0 1 host Other\n0x0b00002  0 " + me + " host Tarnivel\n");

    EXPECT_EQ(run(177), QString());
    EXPECT_EQ(testsupport::readFile(tools.logOf(QStringLiteral("wmctrl"))), QByteArray("-lp\n-i -a 0x0b00002\n"));

    tools.add(QStringLiteral("xdotool"));
    run(177);
    EXPECT_EQ(testsupport::readFile(tools.logOf(QStringLiteral("xdotool"))),
              "search --onlyvisible --pid " + me + " windowactivate\n");

    // Without a display there is no window to raise.
    qunsetenv("DISPLAY");
    QFile::remove(tools.logOf(QStringLiteral("xdotool")));
    run(177);
    EXPECT_FALSE(QFileInfo::exists(tools.logOf(QStringLiteral("xdotool"))));
    if (!oldDisplay.isNull())
        qputenv("DISPLAY", oldDisplay);
}
