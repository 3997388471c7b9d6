#pragma once

#include "platform/gui/menu.h"

#include <QApplication>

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

    void setMenuBar(std::shared_ptr<MenuBar> menuBar) { m_menuBar = std::move(menuBar); }
    MenuBar *menuBar() const { return m_menuBar.get(); }

    // Whether a real display is there; without one the Ui writes to standard error.
    static bool hasDisplay();
    // Call before the Application is made: picks the offscreen platform when no display is
    // there, so the windowless programs run from cron; and when a display is named, makes the
    // offscreen platform the fallback should it not open (a crontab's DISPLAY=:0 while nobody is
    // logged in), so that no run aborts. Names the user's runtime folder where the session does
    // not.
    static void prepareEnvironment();
    // For a program that needs a display: false, after one line on standard error, when a display
    // was named but could not be opened; true otherwise.
    static bool requireDisplay();

    static Application *instance();

protected:
    virtual void Event_Open() {}

private:
    std::shared_ptr<MenuBar> m_menuBar;
};

} // namespace platform
