// The 10.5 window's Open and Close events and its About menu item, inside the program's own App
// (its menu bar, its quit) on a temporary home: which settings it loads and how often (each load
// with the automatic check on starts one silent check, counted as the window starts it), whether the
// welcome window follows, and that every way of closing saves and ends the program with 0.
#include "leopardfixture.h"
#include "leopard/wprefs105.h"
#include "platform/core/bundle.h"
#include "platform/gui/application.h"
#include "prefstore/xmlpreferences.h"
#include "shell/appflags.h"
#include "shell/macpadversionchecksocket.h"
#include "shell/startwin.h"
#include "shell/toptoolbar.h"
#include "support/appledouble.h"
#include "support/mactree.h"
#include "support/plistdocument.h"
#include "support/qtprinters.h"
#include "support/recordingui.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

const QString fileName = u"com.kestrivan.tarnivel-leopard-preferences.plist"_s;
const QString launchAgent = u"Library/LaunchAgents/com.kestrivan.tarnivel.plist"_s;

using testsupport::plistBoolean;
using testsupport::plistDocument;
using testsupport::plistInteger;
using testsupport::plistString;

// Which settings routines the window's events ran, in order.
QStringList routineRuns;

class NotingWindow : public wPrefs105 {
public:
    // The update checks started since the window was made, its Open event's included.
    int checksStarted() const { return m_checks->requests(); }
    void mLoadPreferences() override
    {
        routineRuns << u"load"_s;
        wPrefs105::mLoadPreferences();
    }
    void mOldLoadPreferences() override
    {
        routineRuns << u"import"_s;
        wPrefs105::mOldLoadPreferences();
    }
    void mWritePreferences() override
    {
        routineRuns << u"save"_s;
        wPrefs105::mWritePreferences();
    }

protected:
    void CreateControls() override
    {
        wPrefs105::CreateControls();
        m_checks.emplace(versionSocket());
    }

private:
    std::optional<updatetest::RequestCounter> m_checks;
};

bool welcomeShown()
{
    for (QWidget *shown : QApplication::topLevelWidgets()) {
        if (qobject_cast<startwin *>(shown) && shown->isVisible())
            return true;
    }
    return false;
}

// Closes it as its Close button does; it goes once the event loop has run.
void closeWelcome()
{
    if (!welcomeShown())
        return;
    startwin::instance()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class LeopardOpenCloseTest : public LeopardWindowFixture {
protected:
    void SetUp() override
    {
        LeopardWindowFixture::SetUp();
        appFlags() = AppFlags();
    }
    void TearDown() override
    {
        delete window;
        closeWelcome();
        appFlags() = AppFlags();
        LeopardWindowFixture::TearDown();
    }

    // Makes the window, which runs its Open event, and lets the event loop show what follows.
    void open()
    {
        routineRuns.clear();
        window = platform::Window::make<NotingWindow>();
        updatetest::spin(300);
    }
    QStringList runs() const { return routineRuns; }
    QPoint at(const QString &name) const { return window->controlPosition(name); }
    bool settingsInView() const { return at(u"rSettings"_s) == QPoint(0, 0) && at(u"rAbout"_s).y() == 1000; }
    bool aboutInView() const { return at(u"rAbout"_s) == QPoint(0, 0) && at(u"rSettings"_s).y() == 1000; }
    QAction *menuItem(const QString &name) const { return window->menuBar()->findChild<QAction *>(name); }

    // Closing the window deletes it.
    QPointer<NotingWindow> window;
};

struct OpenCase {
    const char *name;
    std::function<void(const QString &preferencesFolder)> files;
    QStringList runs; // the settings routines the Open event runs
    bool checks;      // whether a silent update check went out
    bool welcome;
    std::function<void(wPrefs105 *)> check = {};
};

void writeLeopardSettings(const QString &folder, const testsupport::PlistEntries &entries)
{
    testsupport::writeFile(folder + u'/' + fileName, plistDocument(entries));
}

TEST_F(LeopardOpenCloseTest, LoadsOnceOrTwiceAndShowsTheWelcomeWindowWhenDue)
{
    const QString marker193 = plistInteger(193);
    const QStringList loadAndImport{u"load"_s, u"import"_s};
    const QStringList twoLoads{u"load"_s, u"load"_s};
    const QList<OpenCase> cases = {
        {"no files", [](const QString &) {},
         loadAndImport, true, true,
         [](wPrefs105 *w) {
             EXPECT_EQ(appFlags().pVersionLastUsed, 0);
             EXPECT_TRUE(w->value(u"closedredcheckbox"_s));
             EXPECT_TRUE(w->value(u"cRefreshTheDock"_s));
         }},
        {"marker 193, not reminded again",
         [&](const QString &folder) {
             writeLeopardSettings(folder, {{u"VersionLastUsed"_s, marker193}, {u"DoNotShowReminder"_s, plistBoolean(true)},
                                           {u"ClosedColour"_s, plistString(u"orange"_s)}});
         },
         twoLoads, true, false, [](wPrefs105 *w) { EXPECT_TRUE(w->value(u"closedorangecheckbox"_s)); }},
        {"marker 193, reminded",
         [&](const QString &folder) {
             writeLeopardSettings(folder, {{u"VersionLastUsed"_s, marker193}, {u"DoNotShowReminder"_s, plistBoolean(false)}});
         },
         twoLoads, true, true},
        {"marker 190, not reminded again",
         [](const QString &folder) {
             writeLeopardSettings(folder, {{u"VersionLastUsed"_s, plistInteger(190)},
                                           {u"DoNotShowReminder"_s, plistBoolean(true)}});
         },
         twoLoads, true, true, [](wPrefs105 *) { EXPECT_FALSE(appFlags().pDoNotShowReminder); }},
        {"no marker, not reminded again",
         [](const QString &folder) { writeLeopardSettings(folder, {{u"DoNotShowReminder"_s, plistBoolean(true)}}); },
         twoLoads, true, true, [](wPrefs105 *) { EXPECT_FALSE(appFlags().pDoNotShowReminder); }},
        {"automatic check off",
         [&](const QString &folder) {
             writeLeopardSettings(folder, {{u"VersionLastUsed"_s, marker193}, {u"DoNotShowReminder"_s, plistBoolean(true)},
                                           {u"AutoVersionCheck"_s, plistBoolean(false)}});
         },
         twoLoads, false, false},
        // Imported over the defaults: the load's check has started, the older file turns the box
        // off; its marker counts for the welcome rule.
        {"the older file",
         [](const QString &folder) {
             testsupport::writeOldPreferences(folder, {{99, "192"}, {100, "False"}, {103, "pink"}, {107, "DoNothing"}});
         },
         loadAndImport, true, true,
         [](wPrefs105 *w) {
             EXPECT_EQ(appFlags().pVersionLastUsed, 192);
             EXPECT_FALSE(w->value(u"cAutoversioncheck"_s));
             EXPECT_TRUE(w->value(u"closedpinkcheckbox"_s));
             EXPECT_TRUE(w->value(u"cDoNotLoadiCalOrRefreshDock"_s));
         }},
        // The 10.4 file holds no settings of this window's.
        {"only the 10.4 file",
         [&](const QString &folder) {
             testsupport::writeFile(folder + u"/com.kestrivan.tarnivel-tiger-preferences.plist"_s,
                                    plistDocument({{u"VersionLastUsed"_s, plistInteger(191)},
                                           {u"DoNotShowReminder"_s, plistBoolean(true)},
                                           {u"ClosedColour"_s, plistString(u"blue"_s)}}));
         },
         loadAndImport, true, true,
         [](wPrefs105 *w) {
             EXPECT_EQ(appFlags().pVersionLastUsed, 0);
             EXPECT_TRUE(w->value(u"closedredcheckbox"_s));
         }},
    };
    for (const OpenCase &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::MacTree caseTree; // a home of its own
        appFlags() = AppFlags();
        appFlags().pDoNotShowReminder = true;
        c.files(caseTree.preferencesFolder());
        open();
        EXPECT_EQ(runs(), c.runs);
        EXPECT_EQ(window->checksStarted() > 0, c.checks);
        EXPECT_EQ(welcomeShown(), c.welcome);
        EXPECT_TRUE(settingsInView());
        EXPECT_TRUE(window->topToolBar()->Settings->pushed());
        EXPECT_FALSE(window->topToolBar()->About->pushed());
        if (c.check)
            c.check(window);
        EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(u'|').toStdString();
        // Opening writes nothing.
        EXPECT_EQ(QFile::exists(caseTree.preferencesFolder() + u'/' + fileName), c.runs == twoLoads);

        delete window;
        window = nullptr;
        closeWelcome();
    }
}

TEST_F(LeopardOpenCloseTest, TheAboutMenuItemBringsTheAboutPanelIntoViewAndPushesAbout)
{
    open();
    ASSERT_TRUE(menuItem(u"HelpAboutTarnivel"_s));
    menuItem(u"HelpAboutTarnivel"_s)->trigger();
    EXPECT_TRUE(aboutInView());
    EXPECT_TRUE(window->topToolBar()->About->pushed());
    EXPECT_FALSE(window->topToolBar()->Settings->pushed());
    EXPECT_TRUE(window->isVisible());

    // Again, with the About panel in view: it stays.
    EXPECT_FALSE(window->_helpabouttarnivel_Action());
    EXPECT_TRUE(aboutInView());
    EXPECT_EQ(window->controlPosition(u"closedblackcheckbox"_s), QPoint(599, 1182));

    menuItem(u"FilePreferences"_s)->trigger();
    EXPECT_TRUE(settingsInView());
    EXPECT_TRUE(window->topToolBar()->Settings->pushed());
}

// Each way of closing the window, and the session manager's end of the session: the older
// LaunchAgent goes, the settings file is written and the program's event loop ends with exit code 0.
TEST_F(LeopardOpenCloseTest, ClosingInAnyWaySavesAndEndsTheProgramWith0)
{
    platform::Application *application = platform::Application::instance();
    ASSERT_TRUE(application);
    const QList<std::pair<const char *, std::function<void()>>> ways = {
        {"the Close button", [this] { QTest::mouseClick(window->pushButton(u"bCloseButton"_s), Qt::LeftButton); }},
        {"Close Window", [this] { menuItem(u"FileCloseWindow"_s)->trigger(); }},
        {"the close box", [this] { window->close(); }},
        {"Quit", [this] { menuItem(u"FileQuit"_s)->trigger(); }},
        // What Qt makes of the session manager's end of the session (its Die message).
        {"the session's end",
         [application] {
             QEvent quit(QEvent::Quit);
             QCoreApplication::sendEvent(application, &quit);
         }},
    };
    for (const auto &[way, close] : ways) {
        SCOPED_TRACE(way);
        testsupport::MacTree caseTree;
        appFlags() = AppFlags();
        open();
        routineRuns.clear();
        window->setValue(u"closedblackcheckbox"_s, true);
        window->setValue(u"cDoNotLoadiCalOrRefreshDock"_s, true);
        testsupport::writeFile(caseTree.homePath(launchAgent), "<plist/>");

        QTimer::singleShot(0, application, close);
        QTimer guard;
        guard.callOnTimeout(application, [] { QCoreApplication::exit(99); });
        guard.start(10000);
        EXPECT_EQ(application->exec(), 0);
        guard.stop();

        EXPECT_EQ(runs(), QStringList{u"save"_s});
        EXPECT_FALSE(QFile::exists(caseTree.homePath(launchAgent)));
        XMLPreferences::InitPrefFile(fileName);
        EXPECT_EQ(XMLPreferences::GetPrefInteger(u"VersionLastUsed"_s, 0), 193);
        EXPECT_EQ(XMLPreferences::GetPrefString(u"ClosedColour"_s, QString()), u"black"_s);
        EXPECT_EQ(XMLPreferences::GetPrefString(u"LoadOrRefresh"_s, QString()), u"DoNothing"_s);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull());
        closeWelcome();
    }
}

TEST_F(LeopardOpenCloseTest, OpeningRemovesTheOlderLaunchAgent)
{
    testsupport::writeFile(tree.homePath(launchAgent), "<plist/>");
    open();
    EXPECT_FALSE(QFile::exists(tree.homePath(launchAgent)));
}

} // namespace
