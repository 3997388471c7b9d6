#pragma once

#include "process.h"
#include "xserver.h"

#include <QList>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>

#include <functional>
#include <string>

// The built settings application as a person starts it: a process of its own, in a real X
// server of the test's own, seen and clicked with xdotool. Every wait is bounded by `patientMs`,
// which only a failing wait reaches.
namespace testsupport {

// A window of the program as its control table lays it out: the height of its content area
// (below the menu bar and toolbar) and where its Close button stands in that area.
struct WindowLayout {
    int contentHeight;
    QRect closeButton;
};
inline const WindowLayout tigerSettingsLayout{600, {312, 566, 80, 20}};
inline const WindowLayout leopardSettingsLayout{591, {345, 551, 80, 20}};
inline const WindowLayout welcomeLayout{205, {206, 164, 100, 21}};

class SettingsProgram {
public:
    // `environment` is the run's (a Mac tree's, with its stand-ins; TARNIVEL_TRACE_WINDOWS there
    // makes the program announce each window it shows on standard error); the display is the
    // server's. `executable` is the built program, or one in a copy of its bundle.
    SettingsProgram(const XServer &x, QProcessEnvironment environment,
                    const QString &executable = QStringLiteral(TARNIVEL_APP_DIR "/Contents/MacOS/Tarnivel"));
    // A copy still running is killed (see kill()).
    ~SettingsProgram();

    bool start();
    // Before start(): standard error goes to this file (a FIFO of the test's, say) instead of the
    // pipe that errorOutput() reads, which then reads nothing.
    void sendErrorOutputTo(const QString &path) { m_process.setStandardErrorFile(path); }
    // The exit code once the program has ended by itself, within `timeoutMs`; -1 when it did not
    // end or crashed.
    int exitCode(int timeoutMs = patientMs);
    // What the program wrote on standard error so far.
    QString errorOutput();
    // For a failed wait's message: how the program ended, if it has, and its error output.
    std::string outcome();
    qint64 processId() const { return m_process.processId(); }
    // Kills the program and everything it started (a crontab listing of its Open event, which it
    // runs in a process group of its own), and waits until none of them runs.
    void kill();
    // Sends the program a signal, as a session that ends or a terminal does.
    void sendSignal(int signalNumber);
    // The same to the program's process group (Ctrl+C in the terminal that started it, that
    // terminal closed), and to every process the program started as well, whatever its group (a
    // logout that ends every process of the session).
    void sendSignalToGroup(int signalNumber);
    void sendSignalToEveryProcess(int signalNumber) const { m_tree.signalEach(signalNumber); }
    // How many of the program and the processes it started run (zombies aside).
    int processesRunning() const { return m_tree.signalEach(0); }

    // A window of the program on the screen: its id, where it stands (menu bar and toolbar
    // included) and the top left of its content area, which lies at its bottom.
    struct Placed {
        QString id;
        QRect frame;
        QPoint content;
    };
    // The first window whose title matches, once it shows, with a content area of this height;
    // an empty id when none showed while the program ran.
    Placed window(const QString &titlePattern, int contentHeight);
    // The settings window ("Tarnivel").
    Placed settingsWindow(int contentHeight) { return window(QStringLiteral("^Tarnivel$"), contentHeight); }
    // A window of the program on the screen other than those given, once one shows: a message
    // box, whose title is empty (X shows the program's name in its place). Its id alone; an empty
    // id when none showed while the program ran.
    Placed otherWindow(const QStringList &shownBefore);

    // Clicks the middle of a control given by its place in the window's content area.
    void click(const Placed &window, const QRect &control) const;
    // Clicks at a point of the screen that the window covers, once the pointer there is over it.
    void clickAt(const Placed &window, QPoint onScreen) const;
    // The same click in two steps, so that a test can wait between them for the press to be taken.
    void pressAt(const Placed &window, QPoint onScreen) const;
    void release() const;
    // Gives the window the keyboard focus and presses the keys (xdotool's names: "ctrl+q").
    void pressKeys(const Placed &window, const QString &keys) const;
    // Types the text, as keys pressed wherever the keyboard input goes now.
    void typeText(const QString &text) const;

private:
    // Moves the pointer to a point of the screen that the window covers, until it is over it.
    void pointAt(const Placed &window, QPoint onScreen) const;
    // Runs xdotool until it has sent what it is given.
    void send(const QStringList &xdotoolArguments) const;

    const XServer &m_x;
    ProcessTree m_tree;
    QProcess m_process;
    QString m_errorOutput;
};

// One way a session ends the program: what a test does to it.
struct SessionEnding {
    const char *how;
    std::function<void(SettingsProgram &)> end;
};
// A logout in the orders its parts come in, and a terminal's: SIGTERM to the program or to every
// process it started, SIGHUP and SIGINT, and its X server ending (`endTheXServer`) before or after
// them; Ctrl+C in its terminal, then the terminal closed.
QList<SessionEnding> logoutOrders(const std::function<void()> &endTheXServer);
// The signals that reach the commands the program runs as well as the program: Ctrl+C in its
// terminal and that terminal closed (SIGINT, SIGHUP to its process group), and a logout that stops
// every process of the session (SIGTERM to each).
QList<SessionEnding> signalsToItsCommandsToo();

} // namespace testsupport
