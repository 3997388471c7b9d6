// The 10.4 window's Open and Close events on a real window offscreen, in a temporary home and Mac
// tree: the program's real login-item scripts over a temporary autostart folder, a recording
// crontab first on PATH, silent update checks sent to a server of the test's own.
#include "windowsurroundings.h"
#include "../update/requestcounter.h"
#include "platform/core/bundle.h"
#include "shell/appflags.h"
#include "shell/macpadversionchecksocket.h"
#include "shell/startwin.h"
#include "shell/toptoolbar.h"
#include "support/appledouble.h"
#include "support/autostartfolder.h"
#include "support/mactree.h"
#include "support/plistdocument.h"
#include "support/qtmessages.h"
#include "support/qtprinters.h"
#include "support/recordingui.h"
#include "support/standinpath.h"
#include "tiger/wprefs104.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

const QString sleepNote = u"The icon will not update if your computer is turned off or in Sleep mode at the scheduled time."_s;
const QString noICalNote = u"This option is not available because iCal could not be found."_s;
// A line of the user's own crontab, and the job line a close at 07:30 writes for the built bundle.
const QString userLine = u"0 5 * * * backup\n"_s;
const QString job = u"30\t07\t*\t*\t*\t"_s
                    + QStringLiteral(TARNIVEL_APP_DIR
                                     "/Contents/Resources/Tarnivel Icon Switcher.app/Contents/MacOS/Tarnivel Icon Switcher")
                          .replace(u" "_s, u"\\ "_s)
                    + u'\n';

// The window, opened for real, running from the built bundle (whose switcher the job line and
// the login item name), with each request of the update checks it starts counted.
class OpenedWindow : public wPrefs104 {
public:
    int checksStarted() const { return m_checks ? m_checks->requests() : -1; }

protected:
    void CreateControls() override
    {
        wPrefs104::CreateControls();
        m_checks.emplace(versionSocket());
    }
    QByteArray runningExecutable() const override { return TARNIVEL_APP_DIR "/Contents/MacOS/Tarnivel"; }

private:
    std::optional<updatetest::RequestCounter> m_checks;
};

using testsupport::plistBoolean;
using testsupport::plistDocument;
using testsupport::plistInteger;
using testsupport::plistString;

class OpenCloseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        bin.addRecordingCrontab();
        iCal = tree.makeICal();
    }
    void TearDown() override
    {
        closeWelcome();
        delete window;
    }

    // Settings that show no welcome window, with these keys besides.
    void writeSettings(QList<std::pair<QString, QString>> entries = {}) const
    {
        entries.prepend({u"DoNotShowReminder"_s, plistBoolean(true)});
        entries.prepend({u"VersionLastUsed"_s, plistInteger(191)});
        testsupport::writeFile(settingsPath(), plistDocument(entries));
    }
    QString settingsPath() const
    {
        return tree.preferencesFolder() + u"/com.kestrivan.tarnivel-tiger-preferences.plist"_s;
    }

    void open()
    {
        delete window;
        window = platform::Window::make<OpenedWindow>();
        QApplication::processEvents(); // the welcome window, when due, comes once the window shows
    }
    void close()
    {
        closeWelcome();
        window->close();
    }
    static startwin *welcome()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *shown = qobject_cast<startwin *>(widget); shown && shown->isVisible())
                return shown;
        }
        return nullptr;
    }
    static void closeWelcome()
    {
        if (startwin *shown = welcome())
            shown->close();
    }

    bool checked(const QString &name) const { return window->value(name); }
    bool enabled(const QString &name) const { return window->control(name)->isEnabled(); }
    QString note() const { return window->staticText(u"tOpenTarnivelAtMidnight"_s)->text(); }

    void writeItems(const QStringList &names) const { autostart.writeItems(names); }
    QStringList items() const { return autostart.items(); }

    std::optional<QString> crontab() const
    {
        if (!QFile::exists(bin.path(u"installed"_s)))
            return std::nullopt;
        return QString::fromUtf8(testsupport::readFile(bin.path(u"installed"_s)));
    }

    testsupport::MacTree tree;
    testsupport::RecordingUi ui;
    testsupport::StandInPath bin;
    WindowSurroundings surroundings;
    AppFlags &flags = surroundings.flags;
    testsupport::AutostartFolder autostart;
    QString iCal;
    // Closing deletes the window later, as closing any window does.
    QPointer<OpenedWindow> window;
};

TEST_F(OpenCloseTest, OpenShowsTheSettingsPanelWithItsToolbarItemPushed)
{
    writeSettings();
    open();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->controlPosition(u"rSettings"_s), QPoint(0, 0));
    EXPECT_EQ(window->controlPosition(u"rAbout"_s).y(), SettingsWindow::HiddenPanelTop);
    EXPECT_TRUE(window->topToolBar()->Settings->pushed());
    EXPECT_FALSE(window->topToolBar()->About->pushed());
    EXPECT_EQ(window->iCalLocation, iCal);
    EXPECT_EQ(window->DestinationLocation, iCal + u"/Contents/Resources"_s);
    EXPECT_EQ(welcome(), nullptr);
    EXPECT_TRUE(ui.events.isEmpty());
}

TEST_F(OpenCloseTest, TheLoginBoxShowsWhetherAnItemOfTheProgramWasThereAndClosingLeavesOneOfTheSwitcher)
{
    struct Case {
        const char *name;
        QStringList before;
        bool boxChecked;
        QStringList afterOpen;
        QStringList afterClose; // in file-name order: the switcher's entry comes first
    };
    const QString switcher = u"Tarnivel Icon Switcher"_s;
    const QList<Case> cases = {
        {"the switcher first", {switcher, u"Mail"_s}, true, {u"Mail"_s}, {switcher, u"Mail"_s}},
        {"the switcher between others", {u"Mail"_s, switcher, u"Notes"_s}, true, {u"Mail"_s, u"Notes"_s},
         {switcher, u"Mail"_s, u"Notes"_s}},
        {"the switcher last", {u"Mail"_s, u"Notes"_s, switcher}, true, {u"Mail"_s, u"Notes"_s},
         {switcher, u"Mail"_s, u"Notes"_s}},
        {"two of the program side by side", {u"Mail"_s, u"Tarnivel"_s, switcher, u"Notes"_s}, true,
         {u"Mail"_s, u"Notes"_s}, {switcher, u"Mail"_s, u"Notes"_s}},
        {"none of the program", {u"Mail"_s}, false, {u"Mail"_s}, {u"Mail"_s}},
        {"a name in another case is not the program's", {u"tarnivel"_s}, false, {u"tarnivel"_s}, {u"tarnivel"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeSettings();
        writeItems(c.before);
        open();
        EXPECT_EQ(checked(u"cAddToLoginItems"_s), c.boxChecked);
        EXPECT_EQ(items(), c.afterOpen);
        close();
        EXPECT_EQ(items(), c.afterClose);
    }
}

TEST_F(OpenCloseTest, UncheckingTheLoginBoxLeavesNoItemOfTheProgram)
{
    writeSettings();
    writeItems({u"Tarnivel Icon Switcher"_s, u"Mail"_s});
    open();
    window->setValue(u"cAddToLoginItems"_s, false);
    close();
    EXPECT_EQ(items(), QStringList{u"Mail"_s});
}

TEST_F(OpenCloseTest, WithTheFileTheSettingsLoadTwiceAndTheOlderFileIsNotRead)
{
    testsupport::writeOldPreferences(tree.preferencesFolder(), {{100, "True"}, {103, "blue"}, {112, "09"}});
    writeSettings({{u"AutoVersionCheck"_s, plistBoolean(true)}, {u"ClosedColour"_s, plistString(u"green"_s)},
                   {u"HoursField"_s, plistString(u"07"_s)}});
    open();
    EXPECT_TRUE(checked(u"closedgreencheckbox"_s));
    EXPECT_FALSE(checked(u"closedbluecheckbox"_s));
    EXPECT_EQ(window->textField(u"eHoursField"_s)->text(), u"07"_s);
    EXPECT_EQ(window->checksStarted(), 2);
    // The second check's result came, and being silent it showed nothing.
    ASSERT_TRUE(updatetest::waitUntil([this] { return !window->versionSocket()->isBusy(); }, 60000));
    EXPECT_TRUE(ui.events.isEmpty());
}

TEST_F(OpenCloseTest, WithoutTheFileTheDefaultsLoadOnceAndTheOlderFileIsImported)
{
    testsupport::writeOldPreferences(tree.preferencesFolder(),
                                     {{99, "191"}, {100, "False"}, {103, "blue"}, {112, "09"}});
    flags.pDoNotShowReminder = true; // the defaults clear it
    open();
    EXPECT_TRUE(checked(u"closedbluecheckbox"_s));
    EXPECT_EQ(window->textField(u"eHoursField"_s)->text(), u"09"_s);
    EXPECT_FALSE(checked(u"cAutoversioncheck"_s));
    EXPECT_EQ(flags.pVersionLastUsed, 191);
    // The defaults' automatic check started one; the imported "False" starts none.
    EXPECT_EQ(window->checksStarted(), 1);
    // The import keeps no reminder choice: the welcome window shows.
    EXPECT_NE(welcome(), nullptr);
}

// Whether the daily option may be used depends on iCal's icons being writable; a fixed day keeps
// it disabled, as the fixed-day box does.
TEST_F(OpenCloseTest, TheDailyOptionIsOfferedWhenICalsIconsAreWritableAndNoDayIsFixed)
{
    struct Case {
        const char *name;
        QList<std::pair<QString, QString>> settings;
        bool enabled;
        bool checked;
    };
    const QList<Case> cases = {
        {"daily on", {{u"OpenTarnivelAtSetTime"_s, plistBoolean(true)}}, true, true},
        {"daily off", {{u"OpenTarnivelAtSetTime"_s, plistBoolean(false)}}, true, false},
        // The second load checks the box again behind the fixed day; disabled, it schedules nothing.
        {"daily on and a fixed day", {{u"OpenTarnivelAtSetTime"_s, plistBoolean(true)}, {u"SetDate"_s, plistString(u"4"_s)}},
         false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeSettings(c.settings);
        open();
        EXPECT_TRUE(window->pCrontabavailable);
        EXPECT_EQ(enabled(u"cOpenTarnivelAtSetTime"_s), c.enabled);
        EXPECT_EQ(checked(u"cOpenTarnivelAtSetTime"_s), c.checked);
        EXPECT_EQ(note(), sleepNote);
    }
    // Switching the fixed day off offers the daily option again.
    window->setValue(u"cSetDate"_s, false);
    EXPECT_TRUE(enabled(u"cOpenTarnivelAtSetTime"_s));
}

TEST_F(OpenCloseTest, ClosingWritesTheJobLineOnlyForAnEnabledCheckedDailyOption)
{
    struct Case {
        const char *name;
        QList<std::pair<QString, QString>> settings;
        std::optional<QString> after;
    };
    const QList<Case> cases = {
        {"daily on", {{u"OpenTarnivelAtSetTime"_s, plistBoolean(true)}}, userLine + u'\n' + job},
        {"daily off", {{u"OpenTarnivelAtSetTime"_s, plistBoolean(false)}}, userLine},
        {"daily on and a fixed day", {{u"OpenTarnivelAtSetTime"_s, plistBoolean(true)}, {u"SetDate"_s, plistString(u"4"_s)}},
         userLine},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // An older version's job line is there already.
        testsupport::writeFile(bin.path(u"installed"_s),
                               (userLine + u"1\t2\t*\t*\t*\t/Old/Tarnivel.app/Contents/MacOS/Tarnivel\n"_s).toUtf8());
        QList<std::pair<QString, QString>> settings = c.settings;
        settings << std::pair{u"HoursField"_s, plistString(u"07"_s)} << std::pair{u"MinutesField"_s, plistString(u"30"_s)};
        writeSettings(settings);
        open();
        close();
        EXPECT_EQ(crontab(), c.after);
        EXPECT_TRUE(ui.messages.isEmpty());
    }
}

// However the window is closed, and whichever way the login and daily boxes send the close
// event, the settings are saved.
TEST_F(OpenCloseTest, ClosingSavesTheSettingsOnceHoweverTheWindowIsClosed)
{
    const QList<std::pair<const char *, std::function<void(OpenedWindow *)>>> ways = {
        {"the Close button", [](OpenedWindow *w) { w->pushButton(u"PushButton1"_s)->click(); }},
        {"the Close Window item", [](OpenedWindow *w) { w->menuHandlers().invoke(u"FileCloseWindow"_s); }},
        {"the close box", [](OpenedWindow *w) { w->windowHandle()->close(); }},
    };
    for (const auto &[way, closeIt] : ways) {
      for (const bool boxesTicked : {false, true}) {
        SCOPED_TRACE(testing::Message() << way << (boxesTicked ? ", login and daily boxes ticked" : ", boxes unticked"));
        writeSettings({{u"ClosedColour"_s, plistString(u"green"_s)}});
        open();
        window->setValue(u"closedbluecheckbox"_s, true);
        window->setValue(u"cAddToLoginItems"_s, boxesTicked);
        window->setValue(u"cOpenTarnivelAtSetTime"_s, boxesTicked);
        ASSERT_TRUE(enabled(u"cOpenTarnivelAtSetTime"_s));
        QFile::remove(settingsPath());
        closeIt(window);
        ASSERT_TRUE(window);
        EXPECT_FALSE(window->isVisible());
        const QByteArray saved = testsupport::readFile(settingsPath());
        EXPECT_TRUE(saved.contains("<string>blue</string>")) << saved.toStdString();
        EXPECT_EQ(saved.contains("<key>OpenTarnivelAtSetTime</key>\n\t<true/>"), boxesTicked) << saved.toStdString();
        EXPECT_EQ(items().contains(u"Tarnivel Icon Switcher"_s), boxesTicked);

        // A second close request finds the window closed: nothing runs again.
        QFile::remove(settingsPath());
        window->close();
        EXPECT_FALSE(QFile::exists(settingsPath()));
      }
    }
}

// Closing brings the crontab and the login items in line with the boxes as they are then, not
// as the window found them: a job line or login item of the program that appeared while the
// window was open (a second copy closing, or the user's own hand) goes like any other.
TEST_F(OpenCloseTest, ClosingTidiesJobLinesAndLoginItemsThatAppearedWhileTheWindowWasOpen)
{
    const QString switcher = u"Tarnivel Icon Switcher"_s;
    const QString linesAddedMeanwhile = u"15\t06\t*\t*\t*\t/Other/Tarnivel.app/Contents/MacOS/Tarnivel\n"_s
                                        + userLine
                                        + u"45\t23\t*\t*\t*\t/Copy/Tarnivel.app/Contents/MacOS/Tarnivel\n"_s;
    struct Case {
        const char *name;
        bool ticked; // the login box and the daily option
        QStringList itemsMeanwhile;
        std::optional<QString> crontabAfter;
        QStringList itemsAfter;
    };
    const QList<Case> cases = {
        {"boxes unticked", false, {u"Mail"_s, switcher, u"Tarnivel"_s}, userLine, {u"Mail"_s}},
        // One item of the program is there already, so closing adds none.
        {"boxes ticked", true, {u"Mail"_s, switcher}, userLine + u'\n' + job, {u"Mail"_s, switcher}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::writeFile(bin.path(u"installed"_s), userLine.toUtf8());
        writeItems({u"Mail"_s});
        writeSettings({{u"OpenTarnivelAtSetTime"_s, plistBoolean(c.ticked)}, {u"HoursField"_s, plistString(u"07"_s)},
                       {u"MinutesField"_s, plistString(u"30"_s)}});
        open();
        window->setValue(u"cAddToLoginItems"_s, c.ticked);
        ASSERT_EQ(checked(u"cOpenTarnivelAtSetTime"_s), c.ticked);
        ASSERT_EQ(crontab(), userLine);

        testsupport::writeFile(bin.path(u"installed"_s), linesAddedMeanwhile.toUtf8());
        writeItems(c.itemsMeanwhile);
        close();
        EXPECT_EQ(crontab(), c.crontabAfter);
        EXPECT_EQ(items(), c.itemsAfter);
    }
}

// iCal is neither where the settings say nor in Applications, and the user cancels the search.
TEST_F(OpenCloseTest, WithoutICalTheOpenEventCompletesAndTheDailyOptionIsNotAvailable)
{
    QDir(iCal).removeRecursively();
    writeSettings({{u"OpenTarnivelAtSetTime"_s, plistBoolean(true)}});
    open();
    EXPECT_EQ(ui.dialogs.size(), 1);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->DestinationLocation.isEmpty());
    EXPECT_FALSE(window->pCrontabavailable);
    EXPECT_FALSE(enabled(u"cOpenTarnivelAtSetTime"_s));
    EXPECT_FALSE(checked(u"cOpenTarnivelAtSetTime"_s));
    EXPECT_EQ(note(), noICalNote);
    EXPECT_TRUE(window->topToolBar()->Settings->pushed());
}

// Shown on a first start offscreen too, the welcome window makes Qt say nothing (there is no
// window to raise there).
TEST_F(OpenCloseTest, TheWelcomeWindowShowsForOlderSettingsAndUntilTheUserDeclinesIt)
{
    const testsupport::QtMessages qtMessages;
    struct Case {
        int marker;
        bool declined;
        bool shown;
        bool declinedAfter;
    };
    const QList<Case> cases = {
        {190, true, true, false},
        {190, false, true, false},
        {191, true, false, true},
        {191, false, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.marker << (c.declined ? " declined" : " not declined"));
        testsupport::writeFile(settingsPath(), plistDocument({{u"VersionLastUsed"_s, plistInteger(c.marker)},
                                                      {u"DoNotShowReminder"_s, plistBoolean(c.declined)}}));
        open();
        EXPECT_EQ(welcome() != nullptr, c.shown);
        EXPECT_EQ(flags.pDoNotShowReminder, c.declinedAfter);
        closeWelcome();
    }
    EXPECT_EQ(qtMessages.lines(), QStringList());
}

} // namespace
