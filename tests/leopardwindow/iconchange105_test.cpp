// Apply and restore through the 10.5 window's own controls: what the window hands the 10.5 icon
// engine (the colours of its radio rows at every call, "Do not open iCal or refresh the dock",
// its icon folder, the choose-iCal dialog as the last resort, the older LaunchAgent's removal)
// and the message it shows, on a temporary Mac tree with recording stand-ins for its scripts.
#include "leopard/wprefs105.h"
#include "platform/core/bundle.h"
#include "shell/appflags.h"
#include "support/mactree.h"
#include "support/qtprinters.h"
#include "support/recordingui.h"
#include "support/standinscripts.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace testsupport;

namespace {

// The window as made, without its Open event, with an icon folder of the test's own (a test
// program's executable lies in no bundle).
class IconWindow : public wPrefs105 {
public:
    QString icons;

protected:
    void Event_Open() override {}
    QString iconFolder() const override { return icons; }
};

class LeopardWindowIconChange : public ::testing::Test {
protected:
    LeopardWindowIconChange()
    {
        iCal = tree.makeLeopardICalAt(tree.rootPath(u"Applications/iCal.app"_s));
        resources = iCal + u"/Contents/Resources"_s;
        bundle = tree.rootPath(u"Applications/Tarnivel.app"_s);
        iconFolder = bundle + u"/Contents/Resources"_s;
        writeFakeIcons(iconFolder);
        StandInScripts::settingsApplication().write(iconFolder + u"/Scripts"_s, logPath());

        // The program's bundle gives the pictures the window is made with; the scripts are the
        // stand-ins.
        platform::setContentsFolderOverride(QStringLiteral(TARNIVEL_APP_DIR "/Contents"));
        window = platform::Window::make<IconWindow>();
        window->icons = iconFolder;
        platform::setContentsFolderOverride(bundle + u"/Contents"_s);
    }
    ~LeopardWindowIconChange() override
    {
        delete window;
        platform::setContentsFolderOverride(QString());
        appFlags() = AppFlags();
    }

    QString logPath() const { return scratch.path() + u"/scripts.log"_s; }
    QStringList roles() const { return scriptRoles(logPath()); }
    QByteArray installed(const QString &relative) const { return readFile(resources + u'/' + relative); }
    QByteArray icon(const QString &name) const { return readFile(iconFolder + u'/' + name); }
    void press(const QString &button) { window->pushButton(button)->click(); }

    // The Dock extra's icon shows while iCal is closed, iCal's own while it is open.
    void expectInstalled(const QString &closedIcon, const QString &openIcon) const
    {
        EXPECT_EQ(installed(u"iCalDockExtra.bundle/Contents/Resources/App-empty.icns"_s), icon(closedIcon));
        EXPECT_EQ(installed(u"App-empty.icns"_s), icon(openIcon));
    }

    MacTree tree;
    RecordingUi ui;
    QTemporaryDir scratch;
    QString iCal;
    QString resources;
    QString bundle;
    QString iconFolder;
    IconWindow *window = nullptr;
};

TEST_F(LeopardWindowIconChange, EachApplyTakesTheColoursTheRowsShowThen)
{
    window->setValue(u"cDoNotLoadiCalOrRefreshDock"_s, true);
    const struct {
        const char *closedRadio;
        const char *openRadio;
        const char *closed;
        const char *open;
    } steps[] = {
        {"closedredcheckbox", "openredcheckbox", "red", "red"},
        {"closedpinkcheckbox", "openblackcheckbox", "pink", "black"},
        {"closedgreencheckbox", "openpurplecheckbox", "green", "purple"},
        {"closedredcheckbox", "openorangecheckbox", "red", "orange"},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.closed);
        window->setValue(QString::fromLatin1(step.closedRadio), true);
        window->setValue(QString::fromLatin1(step.openRadio), true);
        press(u"bApplyButton"_s);
        expectInstalled(QLatin1String(step.closed) + u"blank.icns"_s, QLatin1String(step.open) + u"blank.icns"_s);
        EXPECT_EQ(window->closedcolour, QLatin1String(step.closed));
        EXPECT_EQ(window->opencolour, QLatin1String(step.open));
    }
    EXPECT_EQ(window->iCalLocation, iCal);
    EXPECT_EQ(window->DestinationLocation, resources);
    EXPECT_EQ(roles().count(u"copyWithoutNeedingPassword"_s), 4);
    EXPECT_FALSE(roles().contains(u"quitTheDock"_s));
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(u'\n').toStdString();
}

TEST_F(LeopardWindowIconChange, TheDockIsQuitUnlessTheWindowSaysDoNothing)
{
    for (const bool doNothing : {true, false, true}) {
        QFile::remove(logPath());
        window->setValue(doNothing ? u"cDoNotLoadiCalOrRefreshDock"_s : u"cRefreshTheDock"_s, true);
        press(u"bApplyButton"_s);
        EXPECT_EQ(roles().contains(u"quitTheDock"_s), !doNothing) << doNothing;
    }
}

TEST_F(LeopardWindowIconChange, RestorePutsICalsOwnIconsBackAndRemovesTheOlderLaunchAgent)
{
    const QString agent = tree.homePath(u"Library/LaunchAgents/com.kestrivan.tarnivel.plist"_s);
    writeFile(agent, "<plist/>");
    window->setValue(u"closedbluecheckbox"_s, true);
    press(u"bResetToDefaultsButton"_s);
    expectInstalled(u"OriginalBlank.icns"_s, u"OriginalBlank.icns"_s);
    EXPECT_EQ(installed(u"App.icns"_s), icon(u"OriginalIcon512.icns"_s));
    EXPECT_EQ(roles().first(), u"copyWithoutNeedingPasswordRestore"_s);
    EXPECT_FALSE(QFile::exists(agent));
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(u'\n').toStdString();
}

// No iCal at the stored place or in Applications: the user is asked; Cancel leaves nothing to
// copy into, which the window says.
TEST_F(LeopardWindowIconChange, WithoutICalTheDialogComesAndCancelGivesTheWindowsMessage)
{
    QDir(iCal).removeRecursively();
    window->iCalLocation = tree.rootPath(u"Elsewhere/iCal.app"_s);
    press(u"bApplyButton"_s);
    ASSERT_EQ(ui.dialogs.size(), 1);
    EXPECT_EQ(ui.dialogs.first().title, u"Please locate iCal..."_s);
    EXPECT_EQ(ui.messages, QStringList{u"A valid version of iCal could not be located. Please ensure that iCal is in "
                                       u"the 'Applications' folder."_s});
    EXPECT_EQ(ui.beeps, 1);
    EXPECT_FALSE(roles().contains(u"copyWithoutNeedingPassword"_s));

    // A bundle picked in the dialog is where the next Apply copies to.
    const QString picked = tree.makeLeopardICalAt(tree.rootPath(u"Picked/iCal.app"_s));
    ui.fileAnswers.enqueue(picked);
    ui.messages.clear();
    window->setValue(u"openpinkcheckbox"_s, true);
    press(u"bApplyButton"_s);
    EXPECT_EQ(window->iCalLocation, picked);
    EXPECT_EQ(readFile(picked + u"/Contents/Resources/App-empty.icns"_s), icon(u"pinkblank.icns"_s));
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(u'\n').toStdString();
}

TEST_F(LeopardWindowIconChange, AMissingClosedIconIsTheWindowsMessageAndNothingIsCopied)
{
    QFile::remove(iconFolder + u"/blackblank.icns"_s);
    window->setValue(u"closedblackcheckbox"_s, true);
    press(u"bApplyButton"_s);
    EXPECT_EQ(ui.messages, QStringList{u"The required icons could no be found, please reinstall Tarnivel."_s});
    EXPECT_EQ(installed(u"App-empty.icns"_s), QByteArray("placeholder App-empty.icns"));
    EXPECT_FALSE(roles().contains(u"copyWithoutNeedingPassword"_s));
}

} // namespace
