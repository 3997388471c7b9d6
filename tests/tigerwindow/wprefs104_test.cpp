/*
 * Tests the 10.4 settings window in the test's own process, built as MadeWindow: CreateControls
 * and the controls' Open handlers run, but the window's Open event does nothing, so no settings
 * are loaded. Each test gets a fresh window from the fixture's SetUp, which TearDown deletes. A
 * temporary Mac tree, a RecordingUi that counts alert sounds, and the built bundle's Contents
 * folder surround it. The tests compare the made controls with the wprefs104controls tables for
 * frames, order, events, fonts and tab order. They then drive the controls through setValue,
 * presses and key clicks to check the window's rules: radio groups, the daily option and the time
 * fields, range checks, and the fixed day. Two parameterised suites list typed keys and left texts
 * with the expected text and beep counts.
 */
#include "platform/core/bundle.h"
#include "shell/macpadversionchecksocket.h"
#include "shell/namedpictures.h"
#include "shell/toptoolbar.h"
#include "support/mactree.h"
#include "support/overrides.h"
#include "support/press.h"
#include "support/qtprinters.h"
#include "support/recordingui.h"
#include "tiger/wprefs104.h"
#include "tiger/wprefs104controls.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using platform::ControlKind;
using platform::ControlSpec;

namespace {

// The window as it is made: its controls built and their Open handlers run, but not the
// window's own Open event (which loads the settings and touches the system).
class MadeWindow : public wPrefs104 {
public:
    // Stays -1 unless CreateControls runs. Once it runs, it holds the day pop-up's item count
    // straight after the base class built the controls. The test expects 0 there and 31 later, so
    // the days come from the pop-up's Open handler.
    int daysBeforeControlOpens = -1;

protected:
    void CreateControls() override
    {
        wPrefs104::CreateControls();
        daysBeforeControlOpens = popupMenu(u"pDatePopup"_s)->count();
    }
    // Left empty so the window's own Open event neither loads the settings nor touches the system.
    void Event_Open() override {}
};

// The settings panel's rows in table order, head then tail, as the made controls and their
// positions are compared with them.
QList<ControlSpec> settingsPanelRows()
{
    return wprefs104controls::settingsPanelHead() + wprefs104controls::settingsPanelTail();
}

// The six closed-colour radios share one container and the three open-colour radios another. A
// choice in one row leaves the other row's choice alone.
const QStringList closedRadios{u"closedredcheckbox"_s, u"closedgreencheckbox"_s, u"closedbluecheckbox"_s,
                               u"closedredblankcheckbox"_s, u"closedgreenblankcheckbox"_s,
                               u"closedblueblankcheckbox"_s};
const QStringList openRadios{u"openredcheckbox"_s, u"opengreencheckbox"_s, u"openbluecheckbox"_s};

class TigerWindowTest : public ::testing::Test {
protected:
    // The program's bundle gives the version, the maker's addresses and the pictures.
    void SetUp() override { window = platform::Window::make<MadeWindow>(); }
    // The fixture owns the raw window pointer and deletes it after each test.
    void TearDown() override { delete window; }

    QLineEdit *field(const QString &name) const { return window->textField(name); }
    QComboBox *days() const { return window->popupMenu(u"pDatePopup"_s); }
    bool enabled(const QString &name) const { return window->control(name)->isEnabled(); }

    // Focus only moves in an active window.
    void activate()
    {
        // The settings panel is moved into view first, so its fields lie in the content area where
        // they can take focus.
        window->showSettingsPanel();
        window->activateWindow();
        // QApplication::setActiveWindow is called as well as activateWindow, so that the
        // application itself counts the window as the active one.
        QApplication::setActiveWindow(window);
    }

    testsupport::MacTree tree;
    // Counts the alert sounds the window makes; the time-field tests compare its beeps with their
    // cases.
    testsupport::RecordingUi ui;
    testsupport::ContentsFolderOverride contents{QStringLiteral(TARNIVEL_APP_DIR "/Contents")};
    // Made in SetUp and deleted in TearDown.
    MadeWindow *window = nullptr;
};

TEST_F(TigerWindowTest, IsMadeWithEveryControlOfItsTablesAndBothPanelsOutOfView)
{
    EXPECT_EQ(window->windowTitle(), u"Tarnivel"_s);
    EXPECT_EQ(window->contentArea()->size(), QSize(616, 600));
    EXPECT_TRUE(window->isVisible());
    // Minimum, maximum and current size are equal, so the window cannot be resized.
    EXPECT_EQ(window->size(), window->minimumSize()); // not resizable
    EXPECT_EQ(window->size(), window->maximumSize());
    EXPECT_TRUE(window->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(window->contentArea()->palette().color(QPalette::Window), QColor(0xF0, 0xF0, 0xF0));

    using namespace wprefs104controls;
    QStringList tableOrder;
    // Records every row's name for the order check. Objects and toolbars have no frame, so they
    // are skipped. Panel rows are expected at their table frame shifted by the panel's start.
    const auto expectAt = [&](const QList<ControlSpec> &rows, QPoint start) {
        for (const ControlSpec &row : rows) {
            tableOrder << row.name;
            if (row.kind == ControlKind::Object || row.kind == ControlKind::Toolbar)
                continue;
            const QRect made = window->control(row.name)->geometry();
            EXPECT_EQ(made, row.frame.translated(start)) << row.name.toStdString();
            // Only the panels are given a start; head and tail pass a null point, so only panel
            // controls must lie outside the 616×600 content area.
            if (!start.isNull()) { // panel controls lie wholly outside the content area
                EXPECT_FALSE(made.intersects(QRect(0, 0, 616, 600))) << row.name.toStdString();
            }
        }
    };
    expectAt(windowHead(), {});
    expectAt(aboutPanel(), aboutPanelStart);
    expectAt(settingsPanelRows(), settingsPanelStart);
    expectAt(windowTail(), {});
    // All four tables together hold 60 rows, and controlNames must list them in exactly this
    // order.
    EXPECT_EQ(tableOrder.size(), 60);
    EXPECT_EQ(window->controlNames(), tableOrder);
    const auto *socket = qobject_cast<MacPADVersionCheckSocket *>(window->object(u"versionsocket"_s));
    ASSERT_TRUE(socket);
    // The version-check socket is made with its startup check off.
    EXPECT_FALSE(socket->pStartupCheck);
    // The window's toolbar is the same object as the table's TopToolBar1 row, not a second
    // toolbar.
    EXPECT_EQ(static_cast<QObject *>(window->toolbar()), window->object(u"TopToolBar1"_s));
    const auto *toolbar = dynamic_cast<TopToolBar *>(window->toolbar());
    ASSERT_TRUE(toolbar);
    EXPECT_EQ(toolbar->items().size(), 4);
}

TEST_F(TigerWindowTest, ShowsTheNamedPicturesOfItsTables)
{
    // The restore button shows no text, only the icaloriginal picture at that picture's own size.
    const QPushButton *restore = window->pushButton(u"bResetToDefaultsButton"_s);
    EXPECT_TRUE(restore->text().isEmpty());
    ASSERT_TRUE(icaloriginal());
    EXPECT_FALSE(restore->icon().isNull());
    EXPECT_EQ(restore->iconSize(), icaloriginal()->size());

    // A canvas shows its picture, not the bare window behind it.
    const QColor background(0xF0, 0xF0, 0xF0);
    int canvases = 0;
    for (const QString &name : window->controlNames()) {
        if (window->specOf(name)->kind != ControlKind::Canvas)
            continue;
        ++canvases;
        // Grabs each canvas and counts the pixels that differ from the window's background. More
        // than a quarter must be drawn; a 100×40 canvas, for example, needs over 1000.
        const QImage shown = window->control(name)->grab().toImage();
        int drawn = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                drawn += shown.pixelColor(x, y) != background;
        EXPECT_GT(drawn, shown.width() * shown.height() / 4) << name.toStdString();
    }
    // Exactly 13 rows of the tables are canvases.
    EXPECT_EQ(canvases, 13);
}

TEST_F(TigerWindowTest, EveryEventOfItsTablesHasAHandler)
{
    QStringList handlers;
    // The names of all methods in the window's meta-object, inherited ones included, stand for the
    // handlers that exist.
    const QMetaObject *meta = window->metaObject();
    for (int i = 0; i < meta->methodCount(); ++i)
        handlers << QString::fromLatin1(meta->method(i).name());
    int bindings = 0;
    for (const QString &name : window->controlNames()) {
        for (const platform::EventBinding &binding : window->specOf(name)->events) {
            // A handler's name must begin with the control's name, an underscore and the event. A
            // binding of the Open event on control X, for example, needs a handler starting
            // "X_Open".
            EXPECT_TRUE(binding.handler.startsWith(name + u'_' + binding.event)) << binding.handler.toStdString();
            EXPECT_TRUE(handlers.contains(binding.handler)) << binding.handler.toStdString();
            ++bindings;
        }
    }
    // The tables hold 25 event bindings in all.
    EXPECT_EQ(bindings, 25);
}

TEST_F(TigerWindowTest, StartsWithTheDefaultChoicesBeforeItsOpenEvent)
{
    // No colour radio is chosen until settings are loaded; the colour strings and iCal's location
    // are empty too.
    for (const QString &radio : closedRadios + openRadios)
        EXPECT_FALSE(window->value(radio)) << radio.toStdString();
    EXPECT_TRUE(window->value(u"cRefreshTheDock"_s));
    EXPECT_FALSE(window->value(u"cKeepiCalOpenCheckbox"_s));
    EXPECT_FALSE(window->value(u"cDoNotLoadiCalOrRefreshDock"_s));
    EXPECT_TRUE(window->value(u"cAutoversioncheck"_s));
    EXPECT_TRUE(window->value(u"cAddToLoginItems"_s));
    EXPECT_TRUE(window->value(u"cOpenTarnivelAtSetTime"_s));
    EXPECT_FALSE(window->value(u"cSetDate"_s));
    EXPECT_EQ(field(u"eHoursField"_s)->text(), u"00"_s);
    EXPECT_EQ(field(u"eMinutesField"_s)->text(), u"00"_s);
    EXPECT_TRUE(enabled(u"eHoursField"_s));

    EXPECT_FALSE(window->selectionschanged);
    // pCrontabavailable starts false; the tests that need it on set it themselves.
    EXPECT_FALSE(window->pCrontabavailable);
    EXPECT_TRUE(window->closedcolour.isEmpty());
    EXPECT_TRUE(window->opencolour.isEmpty());
    EXPECT_TRUE(window->iCalLocation.isEmpty());
    EXPECT_TRUE(window->DestinationLocation.isEmpty());
}

TEST_F(TigerWindowTest, TheDayPopupIsEmptyUntilItsOpenHandlerAddsTheDaysWithNoneChosen)
{
    // Zero at the end of CreateControls, so the days are added by the pop-up's Open handler.
    EXPECT_EQ(window->daysBeforeControlOpens, 0);
    // Disabled because the fixed-day option starts off.
    EXPECT_FALSE(days()->isEnabled());
    ASSERT_EQ(days()->count(), 31);
    for (int i = 0; i < 31; ++i)
        EXPECT_EQ(days()->itemText(i), QString::number(i + 1));
    // Index -1: the days are offered but none is chosen.
    EXPECT_EQ(days()->currentIndex(), -1);
    EXPECT_TRUE(days()->currentText().isEmpty());
    // Filling the pop-up is its starting state, not a change of day.
    EXPECT_FALSE(window->selectionschanged);
}

TEST_F(TigerWindowTest, TheVersionLabelShowsTheBundleVersion)
{
    ASSERT_FALSE(platform::shortVersionString().isEmpty());
    EXPECT_EQ(window->staticText(u"StaticText1"_s)->text(), u"v"_s + platform::shortVersionString());
}

TEST_F(TigerWindowTest, TheContactTextShowsOneLinePerLine)
{
    // The contact text holds five lines separated by newlines, and the last two come from the
    // bundle's values.
    const QStringList lines = window->staticText(u"registrationtext111"_s)->text().split(u'\n');
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines[0].startsWith(u"Top Tip: "_s));
    EXPECT_EQ(lines[1], u" "_s);
    EXPECT_EQ(lines[2], u"Kestrivan"_s);
    EXPECT_EQ(lines[3], platform::contactMail());
    EXPECT_EQ(lines[4], platform::homePageUrl());
}

TEST_F(TigerWindowTest, EveryTextFitsItsControl)
{
    for (const QString &name : window->controlNames()) {
        const ControlSpec *row = window->specOf(name);
        // Rows without text are skipped, as are widgets that are neither labels nor buttons.
        if (row->text.isEmpty())
            continue;
        const QWidget *widget = window->control(name);
        const QSize size = row->frame.size();
        // A word-wrapped label must fit the frame's height at the frame's width. Any other label
        // must fit its text's advance in the frame's width. A button must fit its size hint's
        // width.
        if (const auto *label = qobject_cast<const QLabel *>(widget)) {
            if (label->wordWrap())
                EXPECT_LE(label->heightForWidth(size.width()), size.height()) << name.toStdString();
            else
                EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), size.width()) << name.toStdString();
        } else if (qobject_cast<const QAbstractButton *>(widget)) {
            EXPECT_LE(widget->sizeHint().width(), size.width()) << name.toStdString();
        }
    }
    // The description ends before the tip below it starts.
    const QLabel *description = window->staticText(u"registrationtext11"_s);
    // The description starts at 101. At width 480 its height must not carry its bottom past 337,
    // where the tip begins.
    EXPECT_LE(101 + description->heightForWidth(480), 337);
}

TEST_F(TigerWindowTest, UsesTheSystemFontsOfItsTables)
{
    // Three reference labels: StaticText2 holds the system font, StaticText1 the small one and
    // StaticText15 the bold one.
    const QFont system = window->control(u"StaticText2"_s)->font();
    const QFont small = window->control(u"StaticText1"_s)->font();
    const QFont bold = window->control(u"StaticText15"_s)->font();
    EXPECT_LT(small.pixelSize(), system.pixelSize());
    EXPECT_FALSE(system.bold());
    EXPECT_TRUE(bold.bold());
    EXPECT_EQ(bold.pixelSize(), system.pixelSize());
    EXPECT_TRUE(window->control(u"registrationtext111"_s)->font().bold());
    // The note under the daily option uses the small size.
    EXPECT_EQ(window->control(u"tOpenTarnivelAtMidnight"_s)->font().pixelSize(), small.pixelSize());
}

TEST_F(TigerWindowTest, TabFollowsTheTablesTabIndices)
{
    QStringList chain;
    // Walks the focus chain from PushButton1 and keeps only the named widgets that take Tab focus.
    QWidget *start = window->control(u"PushButton1"_s);
    QWidget *next = start;
    do {
        if (next->focusPolicy() & Qt::TabFocus && !next->objectName().isEmpty())
            chain << next->objectName();
        next = next->nextInFocusChain();
    } while (next != start && chain.size() < 100);
    // The closed radios appear in the tables' tab indices, not in their row order; green comes
    // before red.
    const QStringList expected{u"PushButton1"_s, u"PushButton3"_s, u"PushButton4"_s, u"cAutoversioncheck"_s,
                               u"howtobutton1"_s, u"opengreencheckbox"_s, u"openredcheckbox"_s,
                               u"openbluecheckbox"_s, u"cAddToLoginItems"_s, u"cDoNotLoadiCalOrRefreshDock"_s,
                               u"cRefreshTheDock"_s, u"cKeepiCalOpenCheckbox"_s, u"cOpenTarnivelAtSetTime"_s,
                               u"eHoursField"_s, u"eMinutesField"_s, u"closedgreencheckbox"_s,
                               u"closedbluecheckbox"_s, u"closedredblankcheckbox"_s,
                               u"closedgreenblankcheckbox"_s, u"closedredcheckbox"_s,
                               u"closedblueblankcheckbox"_s, u"cSetDate"_s, u"pDatePopup"_s};
    EXPECT_EQ(chain, expected);
}

// Showing a panel puts its controls at their table frames. Hiding it leaves each control 1000
// below its frame, at y 600 or more, outside the 600-high content area.
TEST_F(TigerWindowTest, PanelsSwitchByMovingWithAllTheirControls)
{
    window->showSettingsPanel();
    EXPECT_EQ(window->controlPosition(u"eHoursField"_s), QPoint(250, 507));
    for (const ControlSpec &row : settingsPanelRows())
        EXPECT_EQ(window->controlPosition(row.name), row.frame.topLeft()) << row.name.toStdString();
    // The About panel's container goes 1000 down, to y 1000, while the Settings panel shows.
    EXPECT_EQ(window->controlPosition(u"rAbout"_s), QPoint(0, 1000));

    window->showAboutPanel();
    EXPECT_EQ(window->controlPosition(u"PushButton4"_s), QPoint(461, 506));
    for (const ControlSpec &row : wprefs104controls::aboutPanel())
        EXPECT_EQ(window->controlPosition(row.name), row.frame.topLeft()) << row.name.toStdString();
    for (const ControlSpec &row : settingsPanelRows()) {
        EXPECT_EQ(window->controlPosition(row.name), row.frame.topLeft() + QPoint(0, 1000)) << row.name.toStdString();
        EXPECT_GE(window->control(row.name)->y(), 600) << row.name.toStdString();
    }
    // The window's own controls stay where they are.
    EXPECT_EQ(window->controlPosition(u"PushButton1"_s), QPoint(312, 566));
}

// A panel is made at its own left, Settings at 622. Hiding changes only its top, so a panel never
// shown keeps 622, and its controls sit at 622 plus their own left.
TEST_F(TigerWindowTest, AHiddenPanelKeepsItsLeft)
{
    window->showAboutPanel(); // the Settings panel still stands where it was made, at Left 622
    EXPECT_EQ(window->controlPosition(u"rSettings"_s), QPoint(622, 1000));
    // eHoursField's frame is at (250, 507), so it is expected at (872, 1507).
    EXPECT_EQ(window->controlPosition(u"eHoursField"_s), QPoint(622 + 250, 1000 + 507));
}

// Each container forms its own radio group. cKeepiCalOpenCheckbox being ticked turns off
// cRefreshTheDock, so those two share a group.
TEST_F(TigerWindowTest, RadioButtonsFormOneGroupPerContainer)
{
    window->setValue(u"closedredcheckbox"_s, true);
    window->setValue(u"openbluecheckbox"_s, true);
    window->setValue(u"cKeepiCalOpenCheckbox"_s, true);
    EXPECT_FALSE(window->value(u"cRefreshTheDock"_s));

    // Another closed radio clears closedredcheckbox but leaves the open row's and the dock group's
    // choices as they were.
    window->setValue(u"closedgreenblankcheckbox"_s, true);
    for (const QString &radio : closedRadios)
        EXPECT_EQ(window->value(radio), radio == u"closedgreenblankcheckbox"_s) << radio.toStdString();
    EXPECT_TRUE(window->value(u"openbluecheckbox"_s));
    EXPECT_TRUE(window->value(u"cKeepiCalOpenCheckbox"_s));
}

TEST_F(TigerWindowTest, EveryColourChoiceAndDayChangeIsNoted)
{
    for (const QStringList &row : {closedRadios, openRadios}) {
        for (qsizetype i = 0; i < row.size(); ++i) {
            // Another button of the row is on before, as after loading the settings.
            window->setValue(row[(i + 1) % row.size()], true);
            window->selectionschanged = false;
            ASSERT_TRUE(testsupport::press(window, row[i]));
            EXPECT_TRUE(window->selectionschanged) << row[i].toStdString();
        }
    }
    window->selectionschanged = false;
    // A day chosen in the pop-up also counts as a change.
    days()->setCurrentIndex(4);
    EXPECT_TRUE(window->selectionschanged);
}

TEST_F(TigerWindowTest, TheDailyOptionEnablesTheTimeFieldsAndSelectsTheHours)
{
    field(u"eHoursField"_s)->setText(u"07"_s);
    // Unticking the daily option disables both time fields but keeps the text typed in them.
    window->setValue(u"cOpenTarnivelAtSetTime"_s, false);
    EXPECT_FALSE(enabled(u"eHoursField"_s));
    EXPECT_FALSE(enabled(u"eMinutesField"_s));
    EXPECT_EQ(field(u"eHoursField"_s)->text(), u"07"_s);

    // Set before the window shows (the settings loading in its Open event): the focus stays put.
    window->hide();
    // Ticked while the window is hidden: the fields are enabled and the hours are selected, but
    // the focus does not move into them.
    window->setValue(u"cOpenTarnivelAtSetTime"_s, true);
    window->show();
    EXPECT_TRUE(enabled(u"eHoursField"_s));
    EXPECT_TRUE(enabled(u"eMinutesField"_s));
    EXPECT_EQ(field(u"eHoursField"_s)->selectionStart(), 0);
    EXPECT_EQ(field(u"eHoursField"_s)->selectedText(), u"07"_s);
    EXPECT_NE(window->focusWidget(), field(u"eHoursField"_s));
}

// Whether or not the window was the active one: the first click on a window need not have made
// it active yet.
TEST_F(TigerWindowTest, TickingTheDailyOptionLetsTheHourBeTypedAtOnce)
{
    // A second top-level widget that takes the active state, for the case where the window is not
    // active yet.
    QWidget elsewhere; // the window that was active before
    for (const bool activeBefore : {true, false}) {
        SCOPED_TRACE(activeBefore ? "the window active" : "the window not active yet");
        field(u"eHoursField"_s)->setText(u"07"_s);
        window->setValue(u"cOpenTarnivelAtSetTime"_s, false);
        if (activeBefore) {
            activate();
        } else {
            elsewhere.show();
            elsewhere.activateWindow();
            QApplication::setActiveWindow(&elsewhere);
        }
        ASSERT_TRUE(testsupport::press(window, u"cOpenTarnivelAtSetTime"_s));
        // Lets any queued activation and focus events arrive before the focus is checked.
        QCoreApplication::processEvents();

        // In both cases the hours field holds the focus with its text selected, so typing "09"
        // replaces "07".
        ASSERT_EQ(QApplication::focusWidget(), field(u"eHoursField"_s));
        QTest::keyClicks(QApplication::focusWidget(), u"09"_s);
        EXPECT_EQ(field(u"eHoursField"_s)->text(), u"09"_s);
        EXPECT_EQ(ui.beeps, 0);
    }
}

struct TypingCase {
    const char *field;
    const char *keys;
    const char *text;     // after the last key
    // Cumulative beep counts, one entry per key, taken right after that key.
    QList<int> beeps;     // alert sounds so far, after each key
};

struct LeavingCase {
    const char *field;
    const char *text; // in the field when it loses focus
    const char *after;
    int beeps;
};

void PrintTo(const TypingCase &c, std::ostream *out) { *out << c.field << " typed " << c.keys; }
void PrintTo(const LeavingCase &c, std::ostream *out) { *out << c.field << " left with " << c.text; }

// Builds a test name from the field and its text, such as "eHoursField_24". Empty text becomes
// "empty", as in "eHoursField_empty".
std::string caseName(const char *field, const char *text)
{
    std::string name = field;
    name += '_';
    name += *text ? text : "empty";
    return name;
}

class TimeFieldTyping : public TigerWindowTest, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(TimeFieldTyping, ChecksTheRangeAtTheSecondDigit)
{
    const TypingCase &c = GetParam();
    QLineEdit *edit = field(QString::fromLatin1(c.field));
    edit->clear();
    QList<int> beeps;
    // Keys are clicked one at a time, and the beep count is taken after each one.
    for (const char key : std::string_view(c.keys)) {
        QTest::keyClick(edit, key);
        beeps << ui.beeps;
    }
    EXPECT_EQ(edit->text(), QString::fromLatin1(c.text));
    EXPECT_EQ(beeps, c.beeps);
}

// "24" and "60" are out of range at their second digit: the field falls back to "00" with one
// beep. A third digit, or a letter such as the x in "5x7", is dropped without a beep.
INSTANTIATE_TEST_SUITE_P(Cases, TimeFieldTyping,
                         ::testing::Values(TypingCase{"eHoursField", "24", "00", {0, 1}},
                                           TypingCase{"eHoursField", "23", "23", {0, 0}},
                                           TypingCase{"eMinutesField", "60", "00", {0, 1}},
                                           TypingCase{"eMinutesField", "59", "59", {0, 0}},
                                           // at most two characters
                                           TypingCase{"eHoursField", "123", "12", {0, 0, 0}},
                                           TypingCase{"eMinutesField", "5x7", "57", {0, 0, 0}}),
                         [](const auto &info) { return caseName(info.param.field, info.param.keys); });

class TimeFieldLeaving : public TigerWindowTest, public ::testing::WithParamInterface<LeavingCase> {};

TEST_P(TimeFieldLeaving, ChecksTheRangeWhenFocusLeaves)
{
    const LeavingCase &c = GetParam();
    activate();
    QLineEdit *edit = field(QString::fromLatin1(c.field));
    // The window is activated first because the focus only moves in an active window.
    edit->setFocus();
    ASSERT_TRUE(edit->hasFocus());
    edit->setText(QString::fromLatin1(c.text));
    // Moving the focus to PushButton1 makes the field lose it, which runs its range check.
    window->pushButton(u"PushButton1"_s)->setFocus();
    EXPECT_EQ(edit->text(), QString::fromLatin1(c.after));
    EXPECT_EQ(ui.beeps, c.beeps);
}

// A single minute digit is padded ("5" becomes "05"), but a single hour digit stays as typed. An
// empty field becomes "00" with one beep.
INSTANTIATE_TEST_SUITE_P(Cases, TimeFieldLeaving,
                         ::testing::Values(LeavingCase{"eMinutesField", "5", "05", 0},
                                           LeavingCase{"eHoursField", "5", "5", 0},
                                           LeavingCase{"eMinutesField", "", "00", 1},
                                           LeavingCase{"eHoursField", "", "00", 1},
                                           LeavingCase{"eHoursField", "17", "17", 0}),
                         [](const auto &info) { return caseName(info.param.field, info.param.text); });

TEST_F(TigerWindowTest, TheFixedDayExcludesTheLoginAndDailyOptions)
{
    // Ticking the fixed day enables the day pop-up and picks day 1 when none is chosen. It also
    // unticks and disables the login and daily options.
    window->setValue(u"cSetDate"_s, true);
    EXPECT_TRUE(days()->isEnabled());
    EXPECT_EQ(days()->currentText(), u"1"_s);
    for (const QString &option : {u"cAddToLoginItems"_s, u"cOpenTarnivelAtSetTime"_s}) {
        EXPECT_FALSE(enabled(option)) << option.toStdString();
        EXPECT_FALSE(window->value(option)) << option.toStdString();
    }
    // The hours field is disabled because the daily option is now off.
    EXPECT_FALSE(enabled(u"eHoursField"_s)); // follows the daily option
    EXPECT_TRUE(window->selectionschanged);
}

TEST_F(TigerWindowTest, TheFixedDayKeepsADayAlreadyChosen)
{
    // Index 9 is day "10", which stays chosen when the fixed day is ticked.
    days()->setCurrentIndex(9);
    window->setValue(u"cSetDate"_s, true);
    EXPECT_EQ(days()->currentText(), u"10"_s);
}

TEST_F(TigerWindowTest, LeavingTheFixedDayOffersTheLoginOptionAndTheDailyOneToWhoMayWriteICal)
{
    for (const bool mayWrite : {true, false}) {
        window->pCrontabavailable = mayWrite;
        window->setValue(u"cSetDate"_s, true);
        window->selectionschanged = false;
        // Unticking the fixed day clears and disables the pop-up and enables the login option. The
        // daily option is enabled only when pCrontabavailable is set, and neither option is ticked
        // again.
        window->setValue(u"cSetDate"_s, false);
        EXPECT_FALSE(days()->isEnabled());
        EXPECT_EQ(days()->currentIndex(), -1);
        EXPECT_TRUE(enabled(u"cAddToLoginItems"_s));
        EXPECT_EQ(enabled(u"cOpenTarnivelAtSetTime"_s), mayWrite);
        // Neither option is checked again for the user.
        EXPECT_FALSE(window->value(u"cAddToLoginItems"_s));
        EXPECT_FALSE(window->value(u"cOpenTarnivelAtSetTime"_s));
        EXPECT_TRUE(window->selectionschanged);
    }
}

} // namespace
