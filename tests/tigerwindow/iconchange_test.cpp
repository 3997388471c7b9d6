// Apply and restore through the 10.4 window's own controls: what the window adds to the icon
// engine (the choice from its radio buttons, pop-up and clock, the tidied time fields, the
// choose-iCal dialog as the last resort, the after-change radio buttons, the permissions window)
// on a temporary Mac tree. The copies run through the window's script wrappers, with recording
// stand-ins in a bundle of the test's own, or with the program's own scripts.
#include "engine/icallocation.h"
#include "platform/core/bundle.h"
#include "scriptwrappers/scriptwrappers.h"
#include "shell/appflags.h"
#include "shell/wpermissionswindow.h"
#include "support/mactree.h"
#include "support/overrides.h"
#include "support/press.h"
#include "support/qtprinters.h"
#include "support/recordingui.h"
#include "support/standinscripts.h"
#include "tiger/wprefs104.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace testsupport;

namespace {

const QString chooseMessage = u"A valid version of iCal was not selected. Please select the application 'iCal'."_s;
const QString iCalMessage =
    u"A valid version of iCal could not be located. Please ensure that iCal is in the 'Applications' folder."_s;
const QString iconsMessage = u"The required icons could no be found, please reinstall Tarnivel."_s;

// The window as it is made, without its Open event, on a fixed day and with an icon folder of the
// test's choosing (a test program's own executable lies in no bundle).
class IconWindow : public wPrefs104 {
public:
    QDate fixedToday{2024, 3, 7};
    QString icons;

protected:
    void Event_Open() override {}
    QDate today() const override { return fixedToday; }
    QString iconFolder() const override { return icons; }
};

class WindowIconChange : public ::testing::Test {
protected:
    WindowIconChange()
    {
        iCal = tree.makeICal();
        resources = iCal + u"/Contents/Resources"_s;
        bundle = tree.rootPath(u"Applications/Tarnivel.app"_s);
        iconFolder = bundle + u"/Contents/Resources"_s;
        writeFakeIcons(iconFolder);
        StandInScripts::settingsApplication().write(iconFolder + u"/Scripts"_s, logPath());

        // The program's bundle gives the pictures the window is made with.
        window = platform::Window::make<IconWindow>();
        window->icons = iconFolder;
        contents.set(bundle + u"/Contents"_s);
        // Quiet unless a test asks for more: no process walk, no Dock.
        window->setValue(u"cDoNotLoadiCalOrRefreshDock"_s, true);

        // The permissions window is modal: note it and press its Okay, as the user would.
        dismisser.callOnTimeout([this] {
            for (QWidget *shown : QApplication::topLevelWidgets()) {
                auto *permissions = qobject_cast<wPermissionsWindow *>(shown);
                if (permissions && permissions->isVisible()) {
                    ui.events << u"permissions window"_s;
                    EXPECT_TRUE(testsupport::press(permissions, u"PushButton1"_s));
                }
            }
        });
        dismisser.start(10);
    }
    ~WindowIconChange() override
    {
        delete window;
    }

    QString logPath() const { return scratch.path() + u"/scripts.log"_s; }
    QStringList roles() const { return scriptRoles(logPath()); }
    QByteArray installed(const QString &name) const { return readFile(resources + u'/' + name); }
    QByteArray icon(const QString &name) const { return readFile(iconFolder + u'/' + name); }

    void choose(const QString &closedRadio, const QString &openRadio)
    {
        window->setValue(closedRadio, true);
        window->setValue(openRadio, true);
    }
    void apply() { ASSERT_TRUE(testsupport::press(window, u"PushButton3"_s)); }
    void restore() { ASSERT_TRUE(testsupport::press(window, u"bResetToDefaultsButton"_s)); }

    // The three targets hold the closed icon, then the open icon twice.
    void expectInstalled(const QString &closedIcon, const QString &openIcon) const
    {
        EXPECT_EQ(installed(u"App.icns"_s), icon(closedIcon));
        EXPECT_EQ(installed(u"App-empty.icns"_s), icon(openIcon));
        EXPECT_EQ(installed(u"iCal-Empty.icns"_s), icon(openIcon));
    }
    void expectUntouched() const
    {
        EXPECT_EQ(installed(u"App.icns"_s), "placeholder App.icns");
        EXPECT_FALSE(roles().contains(u"copyWithoutNeedingPassword"_s));
    }

    MacTree tree;
    RecordingUi ui;
    testsupport::ContentsFolderOverride contents{QStringLiteral(TARNIVEL_APP_DIR "/Contents")};
    testsupport::FreshAppFlags flags;
    QTemporaryDir scratch;
    QTimer dismisser;
    QString iCal;
    QString resources;
    QString bundle;
    QString iconFolder;
    IconWindow *window = nullptr;
};

struct ChoiceCase {
    const char *name;
    const char *closedRadio;
    const char *openRadio;
    QDate today;
    int fixedDayRow; // -1: the fixed day off
    const char *closedIcon;
    const char *openIcon;
    const char *closedcolour;
    const char *opencolour;
};

void PrintTo(const ChoiceCase &c, std::ostream *out) { *out << c.name; }

class WindowChoice : public WindowIconChange, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(WindowChoice, ApplyInstallsTheIconsOfTheButtonsAndTheDay)
{
    const ChoiceCase &c = GetParam();
    window->fixedToday = c.today;
    choose(QString::fromLatin1(c.closedRadio), QString::fromLatin1(c.openRadio));
    if (c.fixedDayRow >= 0) {
        window->setValue(u"cSetDate"_s, true);
        window->popupMenu(u"pDatePopup"_s)->setCurrentIndex(c.fixedDayRow);
    }
    apply();

    expectInstalled(QString::fromLatin1(c.closedIcon), QString::fromLatin1(c.openIcon));
    EXPECT_EQ(window->closedcolour, QString::fromLatin1(c.closedcolour));
    EXPECT_EQ(window->opencolour, QString::fromLatin1(c.opencolour));
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowChoice,
    ::testing::Values(
        ChoiceCase{"TheSeventh", "closedredcheckbox", "openbluecheckbox", {2024, 3, 7}, -1,
                   "red7.icns", "blueblank.icns", "red", "blue"},
        ChoiceCase{"BlankStyleWhateverTheDay", "closedgreenblankcheckbox", "opengreencheckbox", {2024, 3, 7}, -1,
                   "greenblank.icns", "greenblank.icns", "greenblank", "green"},
        // The month goes to January before the day is set, so the 31st exists in February too.
        ChoiceCase{"FixedLastDayInFebruary", "closedredcheckbox", "openredcheckbox", {2024, 2, 10}, 30,
                   "red31.icns", "redblank.icns", "red", "red"},
        ChoiceCase{"FixedFirstDay", "closedbluecheckbox", "opengreencheckbox", {2023, 12, 25}, 0,
                   "blue1.icns", "greenblank.icns", "blue", "green"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(WindowIconChange, RestorePutsICalsOwnIconsBackWhateverTheChoices)
{
    choose(u"closedblueblankcheckbox"_s, u"openbluecheckbox"_s);
    window->setValue(u"cSetDate"_s, true);
    window->popupMenu(u"pDatePopup"_s)->setCurrentIndex(12);
    restore();

    expectInstalled(u"OriginalIcon.icns"_s, u"OriginalBlank.icns"_s);
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(u'\n').toStdString();
}

// The fields are tidied for the daily job that closing the window writes, silently.
TEST_F(WindowIconChange, ApplyAndRestoreTidyTheTimeFields)
{
    struct Case {
        bool reset;
        const char *hours, *minutes, *tidiedHours, *tidiedMinutes;
    };
    choose(u"closedredcheckbox"_s, u"openredcheckbox"_s);
    QLineEdit *hours = window->textField(u"eHoursField"_s);
    QLineEdit *minutes = window->textField(u"eMinutesField"_s);
    for (const Case &c : {Case{true, "7", "5", "07", "05"}, Case{false, "", "", "00", "00"},
                          Case{false, "23", "59", "23", "59"}}) {
        hours->setText(QString::fromLatin1(c.hours));
        minutes->setText(QString::fromLatin1(c.minutes));
        c.reset ? restore() : apply();
        EXPECT_EQ(hours->text(), QString::fromLatin1(c.tidiedHours)) << c.hours;
        EXPECT_EQ(minutes->text(), QString::fromLatin1(c.tidiedMinutes)) << c.minutes;
    }
    EXPECT_EQ(ui.beeps, 0);
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(u'\n').toStdString();
}

TEST_F(WindowIconChange, UntilAChoiceChangesTheColoursAsTheyStandAreUsed)
{
    choose(u"closedbluecheckbox"_s, u"openbluecheckbox"_s);
    window->selectionschanged = false;
    window->closedcolour = u"green"_s;
    window->opencolour = u"red"_s;
    apply();
    expectInstalled(u"green7.icns"_s, u"redblank.icns"_s);
    EXPECT_EQ(window->closedcolour, u"green"_s);
}

TEST_F(WindowIconChange, AColourRowWithNoButtonOnKeepsItsColour)
{
    window->closedcolour = u"blue"_s;
    window->opencolour = u"green"_s;
    window->setValue(u"closedredblankcheckbox"_s, true); // the open row has none on
    apply();
    EXPECT_EQ(window->closedcolour, u"redblank"_s);
    EXPECT_EQ(window->opencolour, u"green"_s);
    expectInstalled(u"redblank.icns"_s, u"greenblank.icns"_s);
}

TEST_F(WindowIconChange, WithNoColourSinceTheWindowWasMadeTheDayAloneNamesNoIcon)
{
    choose(u"closedredcheckbox"_s, u"openredcheckbox"_s);
    window->selectionschanged = false;
    apply(); // "7.icns", which the icon folder does not hold
    EXPECT_EQ(ui.messages, QStringList{iconsMessage});
    EXPECT_EQ(ui.beeps, 1);
    expectUntouched();
}

TEST_F(WindowIconChange, AStoredLocationThatIsGoneGivesWayToApplicationsWithoutAsking)
{
    window->iCalLocation = tree.rootPath(u"Users/Shared/iCal.app"_s);
    choose(u"closedredcheckbox"_s, u"openredcheckbox"_s);
    apply();
    EXPECT_TRUE(ui.dialogs.isEmpty());
    EXPECT_EQ(window->iCalLocation, iCal);
    EXPECT_EQ(window->DestinationLocation, resources);
    expectInstalled(u"red7.icns"_s, u"redblank.icns"_s);
}

// With no App.icns to test, the copy is one that asks for a password.
TEST_F(WindowIconChange, ABundleWithoutContentsGetsItsFoldersBeforeTheCopy)
{
    ASSERT_TRUE(QDir(iCal + u"/Contents"_s).removeRecursively());
    appFlags().pHidePermissionsWindow = true;
    choose(u"closedgreencheckbox"_s, u"opengreencheckbox"_s);
    apply();
    EXPECT_EQ(window->DestinationLocation, resources);
    EXPECT_TRUE(QFileInfo(resources).isDir());
    EXPECT_EQ(installed(u"App.icns"_s), icon(u"green7.icns"_s));
    EXPECT_TRUE(roles().contains(u"copyAndAskForPassword"_s));
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(u'\n').toStdString();
}

TEST_F(WindowIconChange, WithICalNowhereTheDialogComesBackAfterEachWrongPickUntilCancel)
{
    ASSERT_TRUE(QDir(iCal).removeRecursively());
    const QString calendar = tree.makeICalAt(tree.rootPath(u"Applications/Calendar.app"_s));
    ui.fileAnswers << calendar << tree.rootPath(u"Applications/iCal.app.zip"_s) << tree.rootPath(u"Applications"_s);
    choose(u"closedredcheckbox"_s, u"openredcheckbox"_s);
    apply();

    ASSERT_EQ(ui.dialogs.size(), 4); // three wrong picks, then Cancel
    EXPECT_EQ(ui.dialogs.first().title, u"Please locate iCal..."_s);
    EXPECT_EQ(ui.messages, QStringList({chooseMessage, chooseMessage, chooseMessage, iCalMessage}));
    EXPECT_EQ(window->iCalLocation, tiger::defaultiCalLocation());
    EXPECT_TRUE(window->DestinationLocation.isEmpty());
    EXPECT_TRUE(roles().isEmpty());
}

TEST_F(WindowIconChange, AnICalPickedInTheDialogTakesTheIcons)
{
    ASSERT_TRUE(QDir(iCal).removeRecursively());
    const QString picked = tree.makeICalAt(tree.rootPath(u"Users/Shared/iCal.app"_s));
    ui.fileAnswers << picked;
    choose(u"closedbluecheckbox"_s, u"openredcheckbox"_s);
    apply();

    EXPECT_EQ(ui.dialogs.size(), 1);
    EXPECT_EQ(window->iCalLocation, picked);
    EXPECT_EQ(readFile(picked + u"/Contents/Resources/App.icns"_s), icon(u"blue7.icns"_s));
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(u'\n').toStdString();
}

// After the copy and its bring-to-front, the after-change radio buttons decide.
TEST_F(WindowIconChange, TheAfterChangeRadioButtonsChooseWhatFollowsTheCopy)
{
    const QStringList copied{u"copyWithoutNeedingPassword"_s, u"bringSelfToFront"_s};
    struct Case {
        const char *radio;
        QStringList following;
    };
    const Case cases[] = {
        {"cKeepiCalOpenCheckbox", {u"launchDontHideiCal"_s}},
        {"cDoNotLoadiCalOrRefreshDock", {}},
        // The stand-ins' process list holds no iCal: the Dock is quit after the walk.
        {"cRefreshTheDock",
         {u"returnNumberOfProcesses"_s, u"returnNumberOfProcesses"_s, u"returnNameOfProcess"_s,
          u"returnNumberOfProcesses"_s, u"returnNameOfProcess"_s, u"returnNumberOfProcesses"_s, u"quitTheDock"_s}},
    };
    choose(u"closedredcheckbox"_s, u"openredcheckbox"_s);
    for (const Case &c : cases) {
        QFile::remove(logPath());
        window->setValue(QString::fromLatin1(c.radio), true);
        apply();
        EXPECT_EQ(roles(), copied + c.following) << c.radio;
    }
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(u'\n').toStdString();
}

// Root may write every file, and CI runs these tests as root; a missing App.icns is one no user
// may write, so it takes the copy to the password path whoever runs the test.
TEST_F(WindowIconChange, BeforeAPasswordTheAlertBringToFrontAndThePermissionsWindowUnlessHidden)
{
    struct Case {
        bool hidden;
        const char *refusal; // the password copy's answer; empty: done
        QStringList events;
    };
    const Case cases[] = {
        {false, "", {u"beep"_s, u"permissions window"_s}},
        {true, "", {u"beep"_s}},
        // A refusal is not reported, and nothing follows the copy.
        {true, "User canceled.", {u"beep"_s}},
    };
    choose(u"closedredcheckbox"_s, u"openbluecheckbox"_s);
    window->setValue(u"cKeepiCalOpenCheckbox"_s, true);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.hidden ? "hidden" : "shown");
        SCOPED_TRACE(c.refusal);
        QFile::remove(resources + u"/App.icns"_s);
        writeFile(iCal + u"/Icon\r"_s, "custom");
        QFile::remove(logPath());
        StandInScripts scripts = StandInScripts::settingsApplication();
        scripts.passwordRefusal = QString::fromLatin1(c.refusal);
        scripts.write(iconFolder + u"/Scripts"_s, logPath());
        appFlags().pHidePermissionsWindow = c.hidden;
        ui.events.clear();
        apply();

        EXPECT_EQ(ui.events, c.events);
        const QList<QStringList> calls = readScriptLog(logPath());
        ASSERT_GE(calls.size(), 3);
        EXPECT_EQ(calls[0].first(), u"bringSelfToFront"_s);
        EXPECT_EQ(calls[1].first(), u"copyAndAskForPassword"_s);
        EXPECT_EQ(calls[1].size(), 1 + 12);
        EXPECT_EQ(calls[2].first(), u"bringSelfToFront"_s);
        const bool done = *c.refusal == 0;
        EXPECT_EQ(calls.size(), done ? 4 : 3);
        if (done) {
            EXPECT_EQ(calls.value(3).value(0), u"launchDontHideiCal"_s);
        }
        EXPECT_EQ(installed(u"App.icns"_s), done ? icon(u"red7.icns"_s) : QByteArray());
        EXPECT_EQ(QFileInfo::exists(iCal + u"/Icon\r"_s), !done);
    }
}

// One Apply and one restore with the program's own icons and scripts.
TEST_F(WindowIconChange, ApplyAndRestoreWithTheProgramsOwnScripts)
{
    const QString builtIcons = QStringLiteral(TARNIVEL_APP_DIR "/Contents/Resources");
    contents.set(QStringLiteral(TARNIVEL_APP_DIR "/Contents"));
    window->icons = builtIcons;
    writeFile(iCal + u"/Icon\r"_s, "custom");
    const auto builtIcon = [&](const QString &name) { return readFile(builtIcons + u'/' + name); };
    const auto expectBuiltInstalled = [&](const QString &closedIcon, const QString &openIcon) {
        EXPECT_FALSE(builtIcon(closedIcon).isEmpty());
        EXPECT_EQ(installed(u"App.icns"_s), builtIcon(closedIcon));
        EXPECT_EQ(installed(u"App-empty.icns"_s), builtIcon(openIcon));
        EXPECT_EQ(installed(u"iCal-Empty.icns"_s), builtIcon(openIcon));
        for (const QString &target : {u"App.icns"_s, u"App-empty.icns"_s, u"iCal-Empty.icns"_s}) {
            EXPECT_EQ(QFileInfo(resources + u'/' + target).permissions(),
                      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup
                          | QFile::WriteGroup | QFile::ReadOther)
                << target.toStdString();
        }
    };

    choose(u"closedbluecheckbox"_s, u"opengreencheckbox"_s);
    apply();
    expectBuiltInstalled(u"blue7.icns"_s, u"greenblank.icns"_s);
    EXPECT_FALSE(QFileInfo::exists(iCal + u"/Icon\r"_s));

    restore();
    expectBuiltInstalled(u"OriginalIcon.icns"_s, u"OriginalBlank.icns"_s);

    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(u'\n').toStdString();
    // Apply saves nothing: only closing the window writes the settings.
    EXPECT_TRUE(QDir(tree.preferencesFolder()).isEmpty());
}

} // namespace
