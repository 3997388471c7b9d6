#include "settingsprogram.h"

#include <QDeadlineTimer>
#include <QMap>
#include <QThread>

namespace testsupport {

SettingsProgram::SettingsProgram(const XServer &x, QProcessEnvironment environment, const QString &executable)
    : m_x(x)
{
    environment.insert(QStringLiteral("DISPLAY"), x.display());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("TARNIVEL_TRACE_WINDOWS"), QStringLiteral("1"));
    m_process.setProcessEnvironment(environment);
    m_process.setProgram(executable);
}

SettingsProgram::~SettingsProgram() { kill(); }

bool SettingsProgram::start()
{
    m_process.start();
    return m_process.waitForStarted(10000);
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
    m_errorOutput += QString::fromUtf8(m_process.readAllStandardError());
    return m_errorOutput;
}

void SettingsProgram::kill()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.kill();
    m_process.waitForFinished(5000);
}

SettingsProgram::Placed SettingsProgram::settingsWindow(int contentHeight)
{
    Placed placed;
    placed.id = m_x.waitForWindow(QStringLiteral("^Tarnivel$"));
    if (placed.id.isEmpty())
        return placed;
    // The program takes clicks once it has seen its window mapped and drawn it.
    QThread::msleep(300);
    QMap<QString, int> values;
    const QString shell = m_x.xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), placed.id});
    for (const QString &line : shell.split(QLatin1Char('\n')))
        values[line.section(QLatin1Char('='), 0, 0)] = line.section(QLatin1Char('='), 1).toInt();
    placed.frame = {values.value(QStringLiteral("X")), values.value(QStringLiteral("Y")),
                    values.value(QStringLiteral("WIDTH")), values.value(QStringLiteral("HEIGHT"))};
    placed.content = placed.frame.bottomLeft() + QPoint(0, 1 - contentHeight);
    return placed;
}

void SettingsProgram::click(const Placed &window, const QRect &control) const
{
    const QPoint at = window.content + control.center();
    m_x.xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()), QStringLiteral("click"),
                 QStringLiteral("1")});
}

} // namespace testsupport
