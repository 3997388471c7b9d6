#include "settingsprogram.h"

#include <QMap>

#include <signal.h>
#include <string.h>
#include <unistd.h>

namespace testsupport {

SettingsProgram::SettingsProgram(const XServer &x, QProcessEnvironment environment, const QString &executable)
    : m_x(x)
{
    environment.insert(QStringLiteral("DISPLAY"), x.display());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    m_process.setProcessEnvironment(m_tree.marked(environment));
    m_process.setProgram(executable);
    // As a desktop or a terminal starts it: in a process group of its own, with the
    // signals that end a session at their defaults, whatever this test process inherited (a
    // background job ignores SIGINT).
    m_process.setChildProcessModifier([] {
        ::setpgid(0, 0);
        for (const int signalNumber : {SIGTERM, SIGHUP, SIGINT})
            ::signal(signalNumber, SIG_DFL);
    });
    // A wait for something to read then ends as soon as the program writes a line there.
    m_process.setReadChannel(QProcess::StandardError);
}

SettingsProgram::~SettingsProgram() { kill(); }

bool SettingsProgram::start()
{
    m_process.start();
    return m_process.waitForStarted(patientMs);
}

int SettingsProgram::exitCode(int timeoutMs)
{
    if (!m_process.waitForFinished(timeoutMs))
        return -1;
    errorOutput();
    return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
}

QString SettingsProgram::errorOutput()
{
    // No event loop runs between a test's steps: the pipe is read only while this waits on it.
    if (m_process.state() == QProcess::Running)
        m_process.waitForReadyRead(50);
    m_errorOutput += QString::fromUtf8(m_process.readAllStandardError());
    return m_errorOutput;
}

std::string SettingsProgram::outcome()
{
    const QString output = errorOutput();
    QString ending = QStringLiteral("still running");
    if (m_process.state() == QProcess::NotRunning)
        ending = m_process.exitStatus() == QProcess::CrashExit
            // Qt gives the signal that ended it as the exit code.
            ? QStringLiteral("ended by signal %1 (%2)")
                  .arg(m_process.exitCode())
                  .arg(QString::fromLocal8Bit(::strsignal(m_process.exitCode())))
            : QStringLiteral("exited with %1").arg(m_process.exitCode());
    return (ending + QStringLiteral("; standard error:\n") + output).toStdString();
}

void SettingsProgram::kill()
{
    m_tree.end();
    m_process.waitForFinished(patientMs);
}

void SettingsProgram::sendSignal(int signalNumber)
{
    if (m_process.state() == QProcess::Running)
        ::kill(pid_t(m_process.processId()), signalNumber);
}

void SettingsProgram::sendSignalToGroup(int signalNumber)
{
    // The program leads its group (see the constructor).
    if (m_process.state() == QProcess::Running)
        ::kill(-pid_t(m_process.processId()), signalNumber);
}

SettingsProgram::Placed SettingsProgram::window(const QString &titlePattern, int contentHeight)
{
    Placed placed;
    // Once it shows, clicks and keys sent to it reach the program in their turn, even while the
    // program is still busy drawing it.
    placed.id = m_x.waitForWindow(titlePattern, patientMs, &m_process);
    if (placed.id.isEmpty())
        return placed;
    QMap<QString, int> values;
    // An xdotool that could not reach the server answers nothing; it is asked again.
    pollUntil([&] {
        const QString shell = m_x.xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), placed.id});
        for (const QString &line : shell.split(QLatin1Char('\n')))
            values[line.section(QLatin1Char('='), 0, 0)] = line.section(QLatin1Char('='), 1).toInt();
        return values.value(QStringLiteral("WIDTH")) > 0;
    });
    placed.frame = {values.value(QStringLiteral("X")), values.value(QStringLiteral("Y")),
                    values.value(QStringLiteral("WIDTH")), values.value(QStringLiteral("HEIGHT"))};
    placed.content = placed.frame.bottomLeft() + QPoint(0, 1 - contentHeight);
    return placed;
}

SettingsProgram::Placed SettingsProgram::otherWindow(const QStringList &shownBefore)
{
    Placed other;
    pollUntil([&] {
        const QString shown = m_x.xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                           QStringLiteral("--classname"), QStringLiteral("^Tarnivel$")});
        for (const QString &id : shown.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (!shownBefore.contains(id))
                other.id = id;
        }
        return !other.id.isEmpty() || m_process.state() == QProcess::NotRunning || m_process.waitForFinished(100);
    });
    return other;
}

void SettingsProgram::click(const Placed &window, const QRect &control) const
{
    clickAt(window, window.content + control.center());
}

void SettingsProgram::clickAt(const Placed &window, QPoint onScreen) const
{
    pointAt(window, onScreen);
    send({QStringLiteral("click"), QStringLiteral("1")});
}

void SettingsProgram::pressAt(const Placed &window, QPoint onScreen) const
{
    pointAt(window, onScreen);
    send({QStringLiteral("mousedown"), QStringLiteral("1")});
}

void SettingsProgram::release() const { send({QStringLiteral("mouseup"), QStringLiteral("1")}); }

void SettingsProgram::pointAt(const Placed &window, QPoint onScreen) const
{
    // A click goes to whatever is under the pointer: only once the window is there (shown at
    // that place, not behind another) does it reach the window.
    const QStringList move{QStringLiteral("mousemove"), QString::number(onScreen.x()), QString::number(onScreen.y())};
    pollUntil([&] {
        m_x.xdotool(move);
        return m_x.windowUnderPointer() == window.id;
    });
}

void SettingsProgram::pressKeys(const Placed &window, const QString &keys) const
{
    m_x.xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window.id});
    send({QStringLiteral("key"), keys});
}

void SettingsProgram::typeText(const QString &text) const
{
    send({QStringLiteral("type"), text});
}

void SettingsProgram::send(const QStringList &xdotoolArguments) const
{
    // An xdotool that could not reach the server sent nothing, so it is sent again.
    pollUntil([&] {
        int code = -1;
        m_x.xdotool(xdotoolArguments, &code);
        return code == 0;
    });
}

QList<SessionEnding> logoutOrders(const std::function<void()> &endTheXServer)
{
    return {
        {"SIGTERM, then the X server ending",
         [endTheXServer](SettingsProgram &program) {
             program.sendSignal(SIGTERM);
             endTheXServer();
         }},
        {"the X server ending, then SIGTERM",
         [endTheXServer](SettingsProgram &program) {
             endTheXServer();
             program.sendSignal(SIGTERM);
         }},
        {"SIGHUP, SIGINT and SIGTERM at once, then the X server ending",
         [endTheXServer](SettingsProgram &program) {
             for (const int number : {SIGHUP, SIGINT, SIGTERM})
                 program.sendSignal(number);
             endTheXServer();
         }},
        // As a desktop that stops every process of the session does.
        {"SIGTERM to every process it started, then the X server ending",
         [endTheXServer](SettingsProgram &program) {
             program.sendSignalToEveryProcess(SIGTERM);
             endTheXServer();
         }},
        {"SIGINT, then SIGHUP, to its process group",
         [](SettingsProgram &program) {
             program.sendSignalToGroup(SIGINT);
             program.sendSignalToGroup(SIGHUP);
         }},
    };
}

QList<SessionEnding> signalsToItsCommandsToo()
{
    return {
        {"SIGINT to its process group (Ctrl+C)", [](SettingsProgram &program) { program.sendSignalToGroup(SIGINT); }},
        {"SIGHUP to its process group (its terminal closed)",
         [](SettingsProgram &program) { program.sendSignalToGroup(SIGHUP); }},
        {"SIGTERM to every process it started (the session's processes stopped)",
         [](SettingsProgram &program) { program.sendSignalToEveryProcess(SIGTERM); }},
    };
}

} // namespace testsupport
