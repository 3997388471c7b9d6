// One Apply or restore of the 10.5 window, from the colour rows to the steps after the copy, with
// recording scripts: which script gets which command lines, and what happens around the copy.
#include "engine/enginefixture.h"
#include "leopard/engine/iconchoice105.h"
#include "leopard/engine/iconinstall105.h"
#include "engine/icallocation.h"
#include "platform/core/shellrunner.h"
#include "support/qtprinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cctype>
#include <string>

using namespace leopard;
using testsupport::readFile;
using testsupport::writeFile;

// Each row lists the radio buttons that are on and the colour expected for the closed and the open
// row; the pink-and-blue row expects blue, so blue comes before pink in the order colourOfRow
// checks, and red counts as no choice at all.
TEST(ColourRows, FirstColourOnAfterRedElseRed)
{
    // One table row: on names the radio buttons that are on, closed and open are the colours
    // colourOfRow must return for each row.
    const struct {
        QStringList on;
        const char *closed;
        const char *open;
    } cases[] = {
        {{}, "red", "red"},
        {{"closedredcheckbox", "openredcheckbox"}, "red", "red"},
        {{"closedgreencheckbox", "openbluecheckbox"}, "green", "blue"},
        {{"closedorangecheckbox", "openpinkcheckbox"}, "orange", "pink"},
        {{"closedpurplecheckbox", "openblackcheckbox"}, "purple", "black"},
        {{"closedblackcheckbox", "opengreencheckbox"}, "black", "green"},
        // Red is never read: with red and another on, the other wins; the first in row order leads.
        {{"closedredcheckbox", "closedpinkcheckbox", "closedbluecheckbox"}, "blue", "red"},
        // A row reads only its own buttons.
        {{"openpurplecheckbox"}, "red", "purple"},
    };
    for (const auto &c : cases) {
        // colourOfRow asks about one radio name at a time; the row answers by list membership, and
        // on failure the joined list names the failing row.
        const auto isOn = [&c](const QString &radio) { return c.on.contains(radio); };
        EXPECT_EQ(colourOfRow(ColourRow::Closed, isOn), QLatin1String(c.closed)) << c.on.join(' ').toStdString();
        EXPECT_EQ(colourOfRow(ColourRow::Open, isOn), QLatin1String(c.open)) << c.on.join(' ').toStdString();
    }
}

namespace {
// A path as the copy commands write it; the paths of these tests hold no other special character.
QString shellWord(QString path) { return path.replace(QLatin1Char(' '), QLatin1String("\\ ")); }

// One parameter row of the Apply or restore test: the fields before "Expected" shape the tree, the
// recorder and the request, the rest are compared after the single call.
struct Case {
    const char *what;
    // True asks for a restore; the folder row shows that Apply also becomes a restore when the
    // icon folder lies below "Original Apps".
    bool reset = false;
    QStringList radiosOn;
    bool iconFolderBelowOriginal = false; // the icon folder lies below ".../Original Apps/..."
    bool openTargetWritable = true;       // iCal's own App-empty.icns
    bool mainIconWritable = true;         // iCal's App.icns
    // Returned by the hidden predicate given to settingsWindowHooks; when true the "permissions
    // window" event is missing from the events, while the beep and the front still come.
    bool permissionsHidden = false;
    // Goes into the ChangeRequest; its row drops only the quitTheDock event, while the custom-icon
    // file and the cache are still removed.
    bool doNotRefreshDock = false;
    bool iCalRunning = false;
    bool iCalNowhere = false;             // no iCal, and the choose-iCal dialog cancelled
    QString missingIcon;                  // an icon file taken out of the icon folder
    // Given to both the plain and the restore password answers; the rows with a non-empty answer
    // expect no Dock quit and no after-steps, and an empty message.
    QString copyAnswer;                   // what every copy script with a result answers

    // Expected:
    QString closedIcon;                   // file names in the icon folder
    QString openIcon;
    // Space-separated labels that expand() turns into command lines; empty means no copy script
    // may run at all.
    QString commands;                     // the labels of the command lines, in order
    // The UI and script events in the order they must happen, compared with events().
    QStringList events;
    bool afterStepsRan = false;           // the custom-icon file and the Dock icon cache gone
    // The string mChangeIconPart1 must return; empty in every row where the copy is attempted.
    QString message;
};

// Lets gtest print a failing row by its description rather than by its raw bytes.
void PrintTo(const Case &c, std::ostream *os) { *os << c.what; }

// Event logged by the second window routine, which every row expects before anything else the
// engine logs.
const QString midnight = QStringLiteral("mRemoveMidnightScript");
const QString front = QStringLiteral("bringSelfToFront");
const QString beep = QStringLiteral("beep");
// Event logged by the settings-window action in the hooks, only when the permissions window is not
// hidden.
const QString permissions = QStringLiteral("permissions window");
const QString quitDock = QStringLiteral("quitTheDock");
const QString without = QStringLiteral("copyWithoutNeedingPassword");
const QString withPassword = QStringLiteral("copyAndAskForPassword");
const QString withoutRestore = QStringLiteral("copyWithoutNeedingPasswordRestore");
const QString withPasswordRestore = QStringLiteral("copyAndAskForPasswordRestore");
// The answer of a cancelled password dialog; its row keeps the custom-icon file and the cache.
const QString refusal = QStringLiteral("User canceled.");
} // namespace

class LeopardChange : public EngineTest, public ::testing::WithParamInterface<Case> {
protected:
    // Every row starts from a fresh 10.5 iCal at the fixture's iCal path; check() then takes parts
    // of it away.
    LeopardChange() { tree.makeLeopardICalAt(iCal); }

    QString customIcon() const { return iCal + QStringLiteral("/Icon\r"); }
    QString cacheItem() const { return tree.cachesFolder() + QStringLiteral("/com.apple.dock.iconcache.501"); }

    // The command lines that the labels of the copy tables name.
    QStringList expand(const QString &labels, const QString &folder, const QString &closed, const QString &open) const
    {
        // e is iCal's own App-empty.icns, x the Dock extra's, a iCal's App.icns, s the original
        // icon the restore copies over App.icns.
        const QString e = shellWord(resources + QStringLiteral("/App-empty.icns"));
        const QString x = shellWord(resources + QStringLiteral("/iCalDockExtra.bundle/Contents/Resources/App-empty.icns"));
        const QString a = shellWord(resources + QStringLiteral("/App.icns"));
        const QString s = shellWord(folder + QStringLiteral("/OriginalIcon512.icns"));
        // Label 1 puts the open colour in iCal, 2 the closed colour in the Dock extra, the odd and
        // even labels after them set mode, group and owner of each; for example "1 2 3 R1 4 5 6 R2
        // R3" is the nine-line restore, with the App.icns copy fourth, and the twelve-line one
        // adds 7, 8 and R4.
        const QMap<QString, QString> lines = {
            {"1", "ditto " + shellWord(folder + '/' + open) + ' ' + e},
            {"2", "ditto " + shellWord(folder + '/' + closed) + ' ' + x},
            {"3", "chmod 664 " + e}, {"4", "chmod 664 " + x},
            {"5", "chgrp 80 " + e},  {"6", "chgrp 80 " + x},
            {"7", "chown 0 " + e},   {"8", "chown 0 " + x},
            {"R1", "ditto " + s + ' ' + a},
            {"R2", "chmod 664 " + a}, {"R3", "chgrp 80 " + a}, {"R4", "chown 0 " + a},
        };
        QStringList commands;
        for (const QString &label : labels.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            commands << lines.value(label, QStringLiteral("unknown label ") + label);
        return commands;
    }

    // Shapes the tree and the recorder from the row, runs one Apply or restore, then checks the
    // message, the event order, the one copy script's command list and whether the after-steps
    // removed their two files.
    void check(const Case &c)
    {
        // Both files exist before the call, so afterStepsRan can be checked in either direction.
        writeFile(customIcon(), "custom");
        writeFile(cacheItem(), "cache");
        QString folder = iconFolder;
        if (c.iconFolderBelowOriginal) {
            folder = tree.rootPath(QStringLiteral("Original Apps/Tarnivel.app/Contents/Resources"));
            // The Original Apps folder needs its own icons, since the copy lines are built from
            // this folder.
            testsupport::writeFakeIcons(folder);
        }
        if (!c.missingIcon.isEmpty())
            QFile::remove(folder + QLatin1Char('/') + c.missingIcon);
        if (!c.openTargetWritable) // root may write every file there is: only a missing one is not writable
            QFile::remove(resources + QStringLiteral("/App-empty.icns"));
        if (!c.mainIconWritable)
            QFile::remove(resources + QStringLiteral("/App.icns"));
        // Without a bundle the engine logs the choose-iCal dialog before anything else; the test's
        // routine leaves storediCal empty, so the row ends in the iCal message.
        if (c.iCalNowhere)
            QDir(iCal).removeRecursively();
        if (c.iCalRunning)
            recorded.processes = {QStringLiteral("Finder"), QStringLiteral("iCal")};
        // The same answer for the plain and the restore copies, so whichever one the engine picks
        // answers as the row says.
        recorded.passwordAnswer = c.copyAnswer;
        recorded.restoreAnswer = c.copyAnswer;

        const tiger::EngineScripts scripts = recorded.scripts();
        const bool hidden = c.permissionsHidden;
        const tiger::InstallHooks hooks = tiger::settingsWindowHooks(
            scripts, [hidden] { return hidden; }, [this] { ui.events << permissions; });
        // The first routine asks for a new iCal location into storediCal, the second only logs the
        // midnight event.
        const WindowRoutines routines{[this] { tiger::chooseNewiCalLocation(storediCal); },
                                      [this] { ui.events << midnight; }};
        const auto isOn = [&c](const QString &radio) { return c.radiosOn.contains(radio); };
        // The request is built from the radio buttons as the window would build it, so the colour
        // rules of colourOfRow apply here too.
        const ChangeRequest request{c.reset, colourOfRow(ColourRow::Closed, isOn), colourOfRow(ColourRow::Open, isOn),
                                    c.doNotRefreshDock, folder};

        EXPECT_EQ(mChangeIconPart1(request, storediCal, destination, routines, hooks, scripts), c.message);

        EXPECT_EQ(events(), c.events);
        // The four copy scripts together must be called exactly once: the engine chooses one and
        // never falls back to another.
        const QList<QStringList> copies = recorded.copiesWithoutPassword + recorded.copiesWithPassword
            + recorded.restoreCopiesWithoutPassword + recorded.restoreCopiesWithPassword;
        if (c.commands.isEmpty()) {
            EXPECT_TRUE(copies.isEmpty());
        } else {
            ASSERT_EQ(copies.size(), 1);
            EXPECT_EQ(copies.first(), expand(c.commands, folder, c.closedIcon, c.openIcon));
        }
        // The Dock is quit or not by the radio button alone: the running processes are never asked.
        EXPECT_EQ(recorded.countCalls, 0);
        if (!c.iCalNowhere) { // otherwise the custom-icon file went with the bundle
            EXPECT_EQ(QFileInfo::exists(customIcon()), !c.afterStepsRan);
        }
        EXPECT_EQ(QFileInfo::exists(cacheItem()), !c.afterStepsRan);
    }

    // Both start empty in each test and are passed to mChangeIconPart1 as its stored iCal location
    // and destination.
    QString storediCal;
    QString destination;
};

// One test per row of the table below, named by caseName.
TEST_P(LeopardChange, OneApplyOrRestore) { check(GetParam()); }

namespace {
// The rows, in the order the test list shows them.
const Case cases[] = {
    {.what = "red in both rows: the red blank to both targets, six lines without a password",
     .radiosOn = {"closedredcheckbox", "openredcheckbox"},
     .closedIcon = "redblank.icns", .openIcon = "redblank.icns", .commands = "1 2 3 4 5 6",
     .events = {midnight, without, front, quitDock}, .afterStepsRan = true},
    {.what = "no colour set in either row is red",
     .closedIcon = "redblank.icns", .openIcon = "redblank.icns", .commands = "1 2 3 4 5 6",
     .events = {midnight, without, front, quitDock}, .afterStepsRan = true},
    {.what = "the closed colour goes to the Dock extra, the open one to iCal",
     .radiosOn = {"closedpinkcheckbox", "openblackcheckbox"},
     .closedIcon = "pinkblank.icns", .openIcon = "blackblank.icns", .commands = "1 2 3 4 5 6",
     .events = {midnight, without, front, quitDock}, .afterStepsRan = true},
    {.what = "restore: the original blank to both, nine lines, the fourth over App.icns",
     .reset = true, .radiosOn = {"closedgreencheckbox", "openorangecheckbox"},
     .closedIcon = "OriginalBlank.icns", .openIcon = "OriginalBlank.icns", .commands = "1 2 3 R1 4 5 6 R2 R3",
     .events = {midnight, withoutRestore, front, quitDock}, .afterStepsRan = true},
    {.what = "an icon folder below a path holding Original makes Apply a restore",
     .radiosOn = {"closedbluecheckbox"}, .iconFolderBelowOriginal = true,
     .closedIcon = "blueblank.icns", .openIcon = "redblank.icns", .commands = "1 2 3 R1 4 5 6 R2 R3",
     .events = {midnight, withoutRestore, front, quitDock}, .afterStepsRan = true},
    {.what = "iCal's App-empty.icns writable, App.icns not: no alert, no password, no chown",
     .mainIconWritable = false,
     .closedIcon = "redblank.icns", .openIcon = "redblank.icns", .commands = "1 2 3 4 5 6",
     .events = {midnight, without, front, quitDock}, .afterStepsRan = true},
    {.what = "not writable: alert, front, permissions window, eight lines with a password",
     .radiosOn = {"closedpurplecheckbox", "openpinkcheckbox"}, .openTargetWritable = false,
     .closedIcon = "purpleblank.icns", .openIcon = "pinkblank.icns", .commands = "1 2 3 4 5 6 7 8",
     .events = {midnight, beep, front, permissions, withPassword, front, quitDock}, .afterStepsRan = true},
    {.what = "not writable with the permissions window hidden: alert and front, no window",
     .openTargetWritable = false, .permissionsHidden = true,
     .closedIcon = "redblank.icns", .openIcon = "redblank.icns", .commands = "1 2 3 4 5 6 7 8",
     .events = {midnight, beep, front, withPassword, front, quitDock}, .afterStepsRan = true},
    {.what = "restore not writable: twelve lines with a password",
     .reset = true, .openTargetWritable = false, .mainIconWritable = false,
     .closedIcon = "OriginalBlank.icns", .openIcon = "OriginalBlank.icns",
     .commands = "1 2 3 R1 4 5 6 7 8 R2 R3 R4",
     .events = {midnight, beep, front, permissions, withPasswordRestore, front, quitDock}, .afterStepsRan = true},
    {.what = "a missing open icon is not caught: the copy runs",
     .radiosOn = {"opengreencheckbox"}, .missingIcon = "greenblank.icns",
     .closedIcon = "redblank.icns", .openIcon = "greenblank.icns", .commands = "1 2 3 4 5 6",
     .events = {midnight, without, front, quitDock}, .afterStepsRan = true},
    {.what = "do not refresh the dock: no Dock quit, but the custom icon and the cache still go",
     .doNotRefreshDock = true,
     .closedIcon = "redblank.icns", .openIcon = "redblank.icns", .commands = "1 2 3 4 5 6",
     .events = {midnight, without, front}, .afterStepsRan = true},
    {.what = "the Dock is quit while iCal runs",
     .iCalRunning = true,
     .closedIcon = "redblank.icns", .openIcon = "redblank.icns", .commands = "1 2 3 4 5 6",
     .events = {midnight, without, front, quitDock}, .afterStepsRan = true},
    {.what = "a refused password copy leaves everything and says nothing",
     .openTargetWritable = false, .copyAnswer = refusal,
     .closedIcon = "redblank.icns", .openIcon = "redblank.icns", .commands = "1 2 3 4 5 6 7 8",
     .events = {midnight, beep, front, permissions, withPassword, front}},
    {.what = "a failed restore copy without a password leaves everything and says nothing",
     .reset = true, .copyAnswer = "command 5 failed: chgrp 80 ...",
     .closedIcon = "OriginalBlank.icns", .openIcon = "OriginalBlank.icns", .commands = "1 2 3 R1 4 5 6 R2 R3",
     .events = {midnight, withoutRestore, front}},
    {.what = "the closed icon missing: alert and the icons message, nothing copied",
     .radiosOn = {"closedorangecheckbox"}, .missingIcon = "orangeblank.icns",
     .events = {midnight, beep}, .message = "The required icons could no be found, please reinstall Tarnivel."},
    {.what = "iCal nowhere and the dialog cancelled: alert and the iCal message, nothing copied",
     .iCalNowhere = true,
     .events = {"dialog: Please locate iCal...", midnight, beep}, .message = "A valid version of iCal could not be located. "
                 "Please ensure that iCal is in the 'Applications' folder."},
};

// "red in both rows: ..." becomes RedInBothRows, the row's name in the test list.
std::string caseName(const ::testing::TestParamInfo<Case> &info)
{
    // For example "iCal's App-empty.icns writable, App.icns not: ..." becomes
    // ICalSAppEmptyIcnsWritableAppIcnsNot: each run of letters and digits starts with a capital,
    // and everything else is dropped.
    std::string name;
    bool capital = true;
    // Only the text before the first colon counts, so descriptions must differ there to give
    // distinct test names.
    for (const char *p = info.param.what; *p && *p != ':'; ++p) {
        // The cast keeps isalnum and toupper defined for bytes above 127, which a plain char would
        // pass as negative values.
        if (std::isalnum(static_cast<unsigned char>(*p))) {
            name += capital ? char(std::toupper(static_cast<unsigned char>(*p))) : *p;
            capital = false;
        } else {
            capital = true;
        }
    }
    return name;
}
} // namespace

// Instantiates one LeopardChange test per row, with gtest names made by caseName.
INSTANTIATE_TEST_SUITE_P(Table, LeopardChange, ::testing::ValuesIn(cases), caseName);
