#pragma once

#include "xserver.h"

#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>

// The built settings application as a person starts it: a process of its own, in a real X
// server of the test's own, seen and clicked with xdotool.
namespace testsupport {

class SettingsProgram {
public:
    // `environment` is the run's (a Mac tree's, with its stand-ins); the display is the server's,
    // and the program announces each window it shows on standard error.
    SettingsProgram(const XServer &x, QProcessEnvironment environment,
                    const QString &executable = QStringLiteral(TARNIVEL_APP_DIR "/Contents/MacOS/Tarnivel"));
    // A copy still running is killed.
    ~SettingsProgram();

    bool start();
    // The exit code once the program has ended by itself, within `timeoutMs`; -1 otherwise.
    int exitCode(int timeoutMs = 20000);
    // What the program wrote on standard error so far.
    QString errorOutput();
    qint64 processId() const { return m_process.processId(); }
    void kill();

    // A window of the program on the screen: its id, where it stands (menu bar and toolbar
    // included) and the top left of its content area, which lies at its bottom.
    struct Placed {
        QString id;
        QRect frame;
        QPoint content;
    };
    // The settings window ("Tarnivel") once it shows, with a content area of this height;
    // an empty id when none showed.
    Placed settingsWindow(int contentHeight);
    // Clicks the middle of a control given by its place in the window's content area.
    void click(const Placed &window, const QRect &control) const;

private:
    const XServer &m_x;
    QProcess m_process;
    QString m_errorOutput;
};

} // namespace testsupport
