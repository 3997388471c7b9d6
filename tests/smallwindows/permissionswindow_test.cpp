/*
 * Checks the permissions window against its layout table and its behaviour. It is a centred,
 * movable, application-modal dialog showing green17 in a framed square. Ticking the box and
 * pressing Okay, by click or by Return, sets pHidePermissionsWindow and deletes the window, while
 * Okay unticked or the close box leaves the flag alone. Each test starts from the SmallWindowTest
 * fixture and ends with every platform window closed and deleted.
 */
#include "smallwindowfixture.h"
#include "support/press.h"

#include "shell/wpermissionswindow.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace {

const QString box = QStringLiteral("cDoNotShowCheckbox");
const QString okay = QStringLiteral("PushButton1");

} // namespace

using PermissionsWindowTest = SmallWindowTest;

// Runs once per PlacedControl row below; the fixture's PrintTo names each case after its control.
class PermissionsWindowLayout : public PermissionsWindowTest, public ::testing::WithParamInterface<PlacedControl> {};

TEST_P(PermissionsWindowLayout, EachControlStandsAtItsPlaceWithItsText)
{
    expectPlaced(wPermissionsWindow::instance(), GetParam());
}

// Each row gives a control's name, its frame in content-area pixels and its shown text; the rows
// are in the same order as controlNames() below.
INSTANTIATE_TEST_SUITE_P(Table, PermissionsWindowLayout, ::testing::Values(
    PlacedControl{"Rectangle1", {13, 13, 50, 50}, nullptr},
    PlacedControl{"Canvas1", {14, 14, 48, 48}, nullptr},
    PlacedControl{"StaticText1", {74, 13, 206, 68},
                  "Tarnivel requires appropriate permissions to modify the iCal icon files."},
    PlacedControl{"cDoNotShowCheckbox", {14, 152, 266, 20}, "Do note show this message in future"},
    PlacedControl{"StaticText2", {14, 69, 272, 89},
                  "As you are not currently logged in as a user with sufficient permissions, you will now be "
                  "asked to enter an administrator username and password."},
    PlacedControl{"Separator1", {14, 142, 272, 5}, nullptr},
    PlacedControl{"PushButton1", {110, 194, 80, 20}, "Okay"},
    PlacedControl{"Separator2", {14, 176, 272, 5}, nullptr}));

TEST_F(PermissionsWindowTest, IsAMovableModalWindowCentredOnTheScreen)
{
    wPermissionsWindow *window = wPermissionsWindow::instance();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tarnivel"));
    EXPECT_EQ(window->contentArea()->size(), QSize(300, 234));
    EXPECT_EQ(window->controlNames(),
              (QStringList{QStringLiteral("Rectangle1"), QStringLiteral("Canvas1"), QStringLiteral("StaticText1"), box,
                           QStringLiteral("StaticText2"), QStringLiteral("Separator1"), okay,
                           QStringLiteral("Separator2")}));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(window->windowType(), Qt::Dialog);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    // The window's centre may sit up to 2 pixels from the centre of the screen's available area,
    // counted as |dx| + |dy|; 1 across and 1 down still passes.
    const QPoint offCentre = window->geometry().center() - QGuiApplication::primaryScreen()->availableGeometry().center();
    EXPECT_LE(offCentre.manhattanLength(), 2);
    EXPECT_TRUE(window->staticText(QStringLiteral("StaticText1"))->font().bold());
    EXPECT_FALSE(window->checkBox(box)->isChecked());
}

TEST_F(PermissionsWindowTest, ShowsGreen17InsideItsWhiteFrame)
{
    wPermissionsWindow *window = wPermissionsWindow::instance();
    // Canvas1 starts at (14, 14), and green17 drawn there over white must match the grab pixel for
    // pixel.
    expectPictureShown(window, green17(), {14, 14}, Qt::white);
    const QImage shown = window->contentArea()->grab().toImage();
    // Rectangle1 covers 13 to 62 on both axes (13 + 50 - 1), so these two corners are its outline,
    // just outside the 48-pixel canvas at 14 to 61.
    EXPECT_EQ(shown.pixelColor(13, 13), QColor(0x4D, 0x4D, 0x4D));
    EXPECT_EQ(shown.pixelColor(62, 62), QColor(0x4D, 0x4D, 0x4D));
}

TEST_F(PermissionsWindowTest, TickingTheBoxAndPressingOkaySetsTheFlagAndEndsTheModalShow)
{
    QPointer<wPermissionsWindow> window = wPermissionsWindow::instance();
    // showModal() returns only once the window has ended, so the presses are queued to run while
    // it waits; the QPointer capture lets the test see the window go away.
    QTimer::singleShot(0, window, [window] {
        EXPECT_TRUE(testsupport::press(window, box));
        EXPECT_TRUE(testsupport::press(window, okay));
    });
    window->showModal();
    EXPECT_TRUE(appFlags().pHidePermissionsWindow);
    // Okay closes the window, and it deletes itself on the next deferred-delete pass.
    flushDeletions();
    EXPECT_TRUE(window.isNull());
}

TEST_F(PermissionsWindowTest, OkayUntickedLeavesTheFlagAndTheNextShowingIsANewWindowUnticked)
{
    // Tries both starting values, to show that an unticked Okay writes nothing rather than
    // clearing the flag.
    for (const bool flagBefore : {false, true}) {
        appFlags().pHidePermissionsWindow = flagBefore;
        QPointer<wPermissionsWindow> first = wPermissionsWindow::instance();
        ASSERT_TRUE(testsupport::press(first, okay));
        EXPECT_EQ(appFlags().pHidePermissionsWindow, flagBefore);
        flushDeletions();
        EXPECT_TRUE(first.isNull());

        // With the old window deleted, instance() builds and shows a new one whose box starts
        // unticked.
        wPermissionsWindow *next = wPermissionsWindow::instance();
        EXPECT_TRUE(next->isVisible());
        EXPECT_FALSE(next->checkBox(box)->isChecked());
        next->close();
        flushDeletions();
    }
}

TEST_F(PermissionsWindowTest, ReturnPressesOkay)
{
    QPointer<wPermissionsWindow> window = wPermissionsWindow::instance();
    activate(window);
    QCheckBox *checkBox = window->checkBox(box);
    checkBox->setFocus();
    // Space ticks the focused box; Return then acts as Okay even with focus on the box, so the
    // flag is set and the window is hidden.
    QTest::keyClick(checkBox, Qt::Key_Space);
    ASSERT_TRUE(checkBox->isChecked());
    QTest::keyClick(checkBox, Qt::Key_Return);
    EXPECT_TRUE(appFlags().pHidePermissionsWindow);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(PermissionsWindowTest, ClosingThroughTheCloseBoxChangesNoFlag)
{
    wPermissionsWindow *window = wPermissionsWindow::instance();
    // The box is ticked but the window leaves through the close box, which records nothing, so the
    // flag stays false.
    window->checkBox(box)->setChecked(true);
    window->close();
    EXPECT_FALSE(appFlags().pHidePermissionsWindow);
}

TEST_F(PermissionsWindowTest, TabMovesFromTheBoxToTheButtonAndBack)
{
    wPermissionsWindow *window = wPermissionsWindow::instance();
    activate(window);
    window->checkBox(box)->setFocus();
    // Tab cycles between just the box and Okay, so two presses bring focus back to the box.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), window->pushButton(okay));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), window->checkBox(box));
}
