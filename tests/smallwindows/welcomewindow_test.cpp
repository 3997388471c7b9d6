/*
 * Checks the welcome window (startwin) against its layout table, its look, the rule that decides
 * whether showWelcomeWindowIfDue shows it, and what each way of leaving it records. Donate opens
 * the donation page through the recording Ui. Donate, Escape and Return with the box ticked set
 * pDoNotShowReminder, while closing unticked leaves the flag as it was. Tests that reopen the
 * window in a loop reset the flags or flush deletions between rounds, so each round gets a new
 * window.
 */
#include "smallwindowfixture.h"
#include "support/press.h"

#include "platform/core/bundle.h"
#include "shell/startwin.h"
#include "shell/welcome.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace {

const QString box = QStringLiteral("cDoNotShowReminder");
const QString donate = QStringLiteral("b");
const QString closeButton = QStringLiteral("b3");

} // namespace

using WelcomeWindowTest = SmallWindowTest;

class WelcomeWindowLayout : public WelcomeWindowTest, public ::testing::WithParamInterface<PlacedControl> {};

TEST_P(WelcomeWindowLayout, EachControlStandsAtItsPlaceWithItsText)
{
    expectPlaced(startwin::instance(), GetParam());
}

// Each row gives a control's name, its frame in content-area pixels and its shown text; both
// separators span the whole 401-pixel width.
INSTANTIATE_TEST_SUITE_P(Table, WelcomeWindowLayout, ::testing::Values(
    PlacedControl{"s", {58, 17, 333, 103},
                  "Tarnivel is a donationware application for OS X. Please consider donating to help towards "
                  "development costs and ensure future support.\n\nThank you to those who have donated in the past."},
    PlacedControl{"b", {94, 164, 100, 21}, "Donate..."},
    PlacedControl{"b3", {206, 164, 100, 21}, "Close"},
    PlacedControl{"Canvas1", {14, 14, 32, 32}, nullptr},
    PlacedControl{"Separator1", {0, 113, 401, 1}, nullptr},
    PlacedControl{"Separator2", {0, 151, 401, 1}, nullptr},
    PlacedControl{"cDoNotShowReminder", {52, 123, 329, 20}, "Do not show reminder again for this version"}));

TEST_F(WelcomeWindowTest, IsAMovableModalWindowWithOnlyACloseBox)
{
    startwin *window = startwin::instance();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Welcome to Tarnivel"));
    EXPECT_EQ(window->contentArea()->size(), QSize(401, 205));
    EXPECT_EQ(window->controlNames(),
              (QStringList{QStringLiteral("s"), donate, closeButton, QStringLiteral("Canvas1"),
                           QStringLiteral("Separator1"), QStringLiteral("Separator2"), box}));
    EXPECT_EQ(window->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(window->windowType(), Qt::Dialog);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    // The message text "s" uses a 12-pixel font size.
    EXPECT_EQ(window->staticText(QStringLiteral("s"))->font().pixelSize(), 12);
    EXPECT_FALSE(window->checkBox(box)->isChecked());
}

TEST_F(WelcomeWindowTest, ShowsIcon32AtTheTopLeft)
{
    startwin *window = startwin::instance();
    // There is no white frame here, so the ground is the content area's palette Window colour.
    expectPictureShown(window, icon32(), {14, 14}, window->contentArea()->palette().color(QPalette::Window));
}

// One row of the showing rule: pVersionLastUsed and pDoNotShowReminder before the call, whether a
// startwin is then visible, and the reminder flag afterwards.
struct RuleCase {
    qint32 marker;
    bool reminderFlag;
    bool shows;
    bool reminderFlagAfter;
};

// Names each rule case in the test output, for example "marker 191, do not remind".
void PrintTo(const RuleCase &rule, std::ostream *out)
{
    *out << "marker " << rule.marker << (rule.reminderFlag ? ", do not remind" : ", remind");
}

class WelcomeRule : public WelcomeWindowTest, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(WelcomeRule, ShowsTheWindowWhenDue)
{
    const RuleCase &rule = GetParam();
    appFlags().pVersionLastUsed = rule.marker;
    appFlags().pDoNotShowReminder = rule.reminderFlag;
    showWelcomeWindowIfDue();
    // Visibility must follow the row, and the marker must come back unchanged, so only the
    // reminder flag is rewritten.
    EXPECT_EQ(openWindow<startwin>() != nullptr, rule.shows);
    EXPECT_EQ(appFlags().pDoNotShowReminder, rule.reminderFlagAfter);
    EXPECT_EQ(appFlags().pVersionLastUsed, rule.marker);
}

// In these rows only markers 191 and 193 with do-not-remind set hide the window and keep the flag.
// Every other row shows the window and leaves the flag false; for example, 190 with the flag set
// is shown and the flag cleared.
INSTANTIATE_TEST_SUITE_P(Table, WelcomeRule, ::testing::Values(
    // No settings at all, or settings older than the reminder choice: always, and the choice is dropped.
    RuleCase{0, false, true, false},
    RuleCase{0, true, true, false},
    RuleCase{190, true, true, false},
    RuleCase{190, false, true, false},
    RuleCase{-191, true, true, false},
    // Settings of the 10.4 (191) or 10.5 (193) window keep the choice.
    RuleCase{191, true, false, true},
    RuleCase{193, true, false, true},
    RuleCase{191, false, true, false},
    RuleCase{193, false, true, false}));

TEST_F(WelcomeWindowTest, DonateOpensTheDonationPageAndClosesRecordingTheBox)
{
    for (const bool ticked : {false, true}) {
        // Fresh flags and no recorded URLs each round, so each round's checks see only its own
        // press.
        appFlags() = AppFlags{};
        ui.openedUrls.clear();
        startwin *window = startwin::instance();
        window->checkBox(box)->setChecked(ticked);
        ASSERT_TRUE(testsupport::press(window, donate));
        // Exactly one URL, the donation page, must reach the recording Ui; the window closes and
        // records the box, ticked or not.
        EXPECT_EQ(ui.openedUrls, QStringList{platform::donationPageUrl()});
        EXPECT_TRUE(ui.openedUrls.value(0).endsWith(QStringLiteral("/donate.html")));
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(appFlags().pDoNotShowReminder, ticked);
        flushDeletions();
    }
}

TEST_F(WelcomeWindowTest, EscapeAndReturnPressCloseAndTheBoxIsRecorded)
{
    // After Space ticks the box, Escape and Return each act as Close: the window hides, the tick
    // is recorded and no page is opened.
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
        appFlags() = AppFlags{};
        startwin *window = startwin::instance();
        activate(window);
        QCheckBox *checkBox = window->checkBox(box);
        checkBox->setFocus();
        QTest::keyClick(checkBox, Qt::Key_Space);
        QTest::keyClick(checkBox, key);
        EXPECT_FALSE(window->isVisible());
        EXPECT_TRUE(appFlags().pDoNotShowReminder);
        EXPECT_TRUE(ui.openedUrls.isEmpty());
        flushDeletions();
    }
}

TEST_F(WelcomeWindowTest, ClosingUntickedChangesNothing)
{
    for (const bool flagBefore : {false, true}) {
        appFlags().pDoNotShowReminder = flagBefore;
        // Each round tries the close box first, then the Close button "b3" on a new window; with
        // the box unticked, neither touches the flag.
        startwin::instance()->close();
        EXPECT_EQ(appFlags().pDoNotShowReminder, flagBefore);
        flushDeletions();

        ASSERT_TRUE(testsupport::press(startwin::instance(), closeButton));
        EXPECT_EQ(appFlags().pDoNotShowReminder, flagBefore);
        EXPECT_EQ(openWindow<startwin>(), nullptr);
        flushDeletions();
    }
    EXPECT_TRUE(ui.openedUrls.isEmpty());
}

TEST_F(WelcomeWindowTest, TabGoesFromDonateToCloseToTheBox)
{
    startwin *window = startwin::instance();
    activate(window);
    window->pushButton(donate)->setFocus();
    QStringList order;
    // Records the focused control and then tabs, three times, giving Donate, Close, box; the third
    // Tab wraps back to Donate.
    for (int i = 0; i < 3; ++i) {
        order << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(order, (QStringList{donate, closeButton, box}));
    EXPECT_EQ(QApplication::focusWidget(), window->pushButton(donate));
}
