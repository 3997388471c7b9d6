#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

// A real X server (Xvfb) on a display number of the test's own, for tests that run a program
// in a real window and drive it with xdotool as a person would.
namespace testsupport {

// How long a test waits for what should come (a window, a program's end) before it fails. Only a
// failing wait takes it: on a loaded machine a program may take half a minute to show a window.
constexpr int patientMs = 120000;

// Looks at the condition every tenth of a second until it holds; false when it still does not
// after `timeoutMs`. For conditions outside this process (windows, files, other programs).
bool pollUntil(const std::function<bool()> &condition, int timeoutMs = patientMs);

class XServer {
public:
    // A screen of this size in pixels; the default is tall enough for every window of the
    // program wherever its settings put it.
    explicit XServer(QSize screen = {1280, 1024});
    ~XServer();

    // Whether Xvfb and xdotool are there and the server came up (and has not been ended).
    bool running() const { return m_running; }
    // Ends the server, as logging out ends a session's: its clients lose their connection.
    void end();
    QString display() const { return m_display; } // ":N"
    // Why the server is not running, for the test's skip message.
    QString problem() const { return m_problem; }

    // Runs xdotool with these arguments on this display; returns its standard output, trimmed.
    QString xdotool(const QStringList &arguments, int *exitCode = nullptr) const;
    // The id of the first visible window whose title matches the regular expression, waiting up
    // to `timeoutMs` for it, and only while `shownBy` (the program that should show it) runs;
    // empty when none appeared. Between looks it waits on `shownBy`, so that its end is seen
    // without an event loop.
    QString waitForWindow(const QString &titlePattern, int timeoutMs = patientMs, QProcess *shownBy = nullptr) const;
    // Waits until no visible window's title matches; false when one still shows after `timeoutMs`.
    bool waitUntilGone(const QString &titlePattern, int timeoutMs = patientMs) const;
    // The id of the top-level window under the pointer (the root's when none).
    QString windowUnderPointer() const;
    // The top-level windows in stacking order, bottom first (ids as decimal texts).
    QStringList stackingOrder() const;
    // Whether the window is mapped and all its ancestors are: whether it shows.
    bool isViewable(const QString &id) const;
    // Writes a PNG of the whole screen, every viewable window as it shows; returns whether it
    // was written.
    bool screenshot(const QString &pngPath) const;
    // The window as it shows now, as the bytes of a PNG (empty when it could not be read): what a
    // program drew in it, which a test can wait to change.
    QByteArray windowPicture(const QString &id) const;

private:
    QString m_display;
    QString m_problem;
    QProcess m_server;
    bool m_running = false;
};

} // namespace testsupport
