#pragma once

#include "platform/gui/menu.h"

#include <QApplication>

#include <functional>
#include <memory>

namespace platform {

// The framework's application object: raises Open once the event loop runs, quits with an
// exit code and holds the menu bar that every window shows.
class Application : public QApplication {
    Q_OBJECT
public:
    Application(int &argc, char **argv);
    ~Application() override;

    // Runs the event loop, raising Open first; returns the exit code given to quit().
    int run();
    void quit(int exitCode);

    // Runs `step` once the event being handled now has returned, with every event handled
    // inside it (at once when none is): what a handler was in the middle of, a question it waits
    // on included, goes on to its end first. One step at a time; a later one replaces it.
    void afterCurrentEvent(std::function<void()> step);

    void setMenuBar(std::shared_ptr<MenuBar> menuBar) { m_menuBar = std::move(menuBar); }
    MenuBar *menuBar() const { return m_menuBar.get(); }

    // Whether a real display is there; without one the Ui writes to standard error.
    static bool hasDisplay();
    // Call before the Application is made: picks the offscreen platform when no display is
    // there, so the windowless programs run from cron; and when a display is named, makes the
    // offscreen platform the fallback should it not open (a crontab's DISPLAY=:0 while nobody is
    // logged in), so that no run aborts. Names the user's runtime folder where the session does
    // not. Picks Qt's own event loop over GLib's (see SessionEnd).
    static void prepareEnvironment();
    // For a program that needs a display: false, after one line on standard error, when a display
    // was named but could not be opened; true otherwise.
    static bool requireDisplay();

    static Application *instance();

protected:
    virtual void Event_Open() {}
    bool notify(QObject *receiver, QEvent *event) override;

private:
    std::shared_ptr<MenuBar> m_menuBar;
    // Events of the main thread being handled now, inside one another.
    int m_eventsHandled = 0;
    std::function<void()> m_afterEvents;
};

} // namespace platform
