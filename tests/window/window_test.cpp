/*
 * Tests a Window base class that builds its controls from a table of control specs, binds each
 * named event to a slot by name, and keeps one implicit instance per subclass. Each test window
 * overrides Layout for the frame and _CreateControls0 or _CreateControls1 for the table; handlers
 * append to a log so that tests can compare the whole order of events. WindowTest's TearDown
 * deletes the implicit instances, so each test's instance() call starts from a newly made window.
 * keptInside, the placement rule, is tested on its own with plain rectangles.
 */
#include "platform/gui/window.h"
#include "platform/gui/question.h"
#include "support/press.h"
#include "support/qtprinters.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

using namespace platform;
using namespace Qt::StringLiterals;

// A control without appearance that raises an event of its own.
class Pinger : public QObject {
    Q_OBJECT
signals:
    // The table binds this signal by the name "Finished"; its int argument is why MisboundWindow's
    // handler without parameters cannot be bound.
    void Finished(int code);
};

// Covers most control kinds, including nested containers. Every handler only records a line in
// log, and tests compare the whole log, so the order in which handlers fire is part of what is
// checked.
class TestWindow : public Window {
    Q_OBJECT
public:
    static TestWindow *instance() { return implicitInstance(s_instance); }
    // A QPointer clears itself when its window is deleted; TearDown and the test of a closed
    // window being made anew depend on this.
    static inline QPointer<TestWindow> s_instance;

    // Cleared by most tests before they act, because making the window already logs the Open
    // events.
    QStringList log;

protected:
    // The width and height are the content area's, not the outer frame's: contentArea() is
    // expected to be exactly 300 by 200.
    WindowSpec Layout() override { return {.title = QStringLiteral("Test"), .width = 300, .height = 200}; }

    // Table order matters: pinger, listed first, is expected first in controlNames(). Containers
    // come before their contents, and frames are in window coordinates even inside a container
    // (panel at y 300, row at y 310), so moving a container shifts its children by the same
    // offset. Tab indices count within the control's own container.
    void _CreateControls0() override
    {
        addControls({
            {.kind = ControlKind::Object, .name = QStringLiteral("pinger"),
             .events = {{QStringLiteral("Finished"), QStringLiteral("pinger_Finished")}},
             .create = [](Window *) -> QObject * { return new Pinger{}; }},
            {.kind = ControlKind::PushButton, .name = QStringLiteral("ok"), .frame = {200, 170, 80, 20},
             .text = QStringLiteral("Okay"), .tab = 2, .flags = DefaultButton,
             .events = {{QStringLiteral("Action"), QStringLiteral("ok_Action")}}},
            {.kind = ControlKind::PushButton, .name = QStringLiteral("cancel"), .frame = {110, 170, 80, 20},
             .text = QStringLiteral("Cancel"), .tab = 1, .flags = CancelButton,
             .events = {{QStringLiteral("Action"), QStringLiteral("cancel_Action")}}},
            {.kind = ControlKind::Rectangle, .name = QStringLiteral("panel"), .frame = {0, 300, 300, 160}, .tab = 0},
            {.kind = ControlKind::Placard, .name = QStringLiteral("row"), .container = QStringLiteral("panel"),
             .frame = {10, 310, 100, 25}},
            {.kind = ControlKind::RadioButton, .name = QStringLiteral("rowA"), .container = QStringLiteral("row"),
             .frame = {12, 312, 20, 20}, .tab = 1, .events = {{QStringLiteral("Action"), QStringLiteral("rowA_Action")}}},
            {.kind = ControlKind::RadioButton, .name = QStringLiteral("rowB"), .container = QStringLiteral("row"),
             .frame = {40, 312, 20, 20}, .value = 1, .tab = 0},
            {.kind = ControlKind::RadioButton, .name = QStringLiteral("otherA"), .container = QStringLiteral("panel"),
             .frame = {12, 340, 80, 20}, .value = 1},
            {.kind = ControlKind::CheckBox, .name = QStringLiteral("box"), .container = QStringLiteral("panel"),
             .frame = {12, 370, 80, 20}, .text = QStringLiteral("Box"),
             .events = {{QStringLiteral("Action"), QStringLiteral("box_Action")}}},
            {.kind = ControlKind::TextField, .name = QStringLiteral("field"), .container = QStringLiteral("panel"),
             .frame = {12, 400, 30, 22}, .text = QStringLiteral("00"), .tab = 5, .maxLength = 2,
             .digitsOnly = QStringLiteral("##"),
             .events = {{QStringLiteral("TextChange"), QStringLiteral("field_TextChange")},
                        {QStringLiteral("LostFocus"), QStringLiteral("field_LostFocus")}}},
        });
    }
    // A second stage, run after the first: popup has tab 0 at window level, yet the tab-order test
    // expects it after the controls made earlier.
    void _CreateControls1() override
    {
        addControl({.kind = ControlKind::PopupMenu, .name = QStringLiteral("popup"), .frame = {100, 10, 75, 20},
                    .flags = Disabled,
                    .events = {{QStringLiteral("Open"), QStringLiteral("popup_Open")},
                               {QStringLiteral("Change"), QStringLiteral("popup_Change")}}});
    }
    // Logged after the controls' own Open events; the first test checks "popup Open" comes before
    // it.
    void Event_Open() override { log << QStringLiteral("window Open"); }
    void Event_Close() override { log << QStringLiteral("window Close"); }

public slots:
    void ok_Action() { log << QStringLiteral("ok"); }
    // close() runs the window's Close event, so Escape is expected to log "cancel" and then
    // "window Close".
    void cancel_Action() { log << QStringLiteral("cancel"); close(); }
    void rowA_Action() { log << QStringLiteral("rowA"); }
    // Logs the check box value as 1 or 0, so setting it twice in code gives "box 1" and then "box
    // 0".
    void box_Action() { log << QStringLiteral("box ") + QString::number(value(QStringLiteral("box"))); }
    void field_TextChange() { log << QStringLiteral("text ") + textField(QStringLiteral("field"))->text(); }
    void field_LostFocus() { log << QStringLiteral("lost focus"); }
    // Filling the menu here sets its starting state; the test expects two items and no Change
    // event from it.
    void popup_Open()
    {
        log << QStringLiteral("popup Open");
        popupMenu(QStringLiteral("popup"))->addItems({QStringLiteral("1"), QStringLiteral("2")});
    }
    void popup_Change() { log << QStringLiteral("popup ") + QString::number(popupMenu(QStringLiteral("popup"))->currentIndex()); }
    void pinger_Finished(int code) { log << QStringLiteral("finished ") + QString::number(code); }
};

// A movable modal window with a framed rectangle and a text over a check box.
class FramedWindow : public Window {
    Q_OBJECT
public:
    // Same implicit-instance pattern as TestWindow; TearDown deletes it through the QPointer.
    static FramedWindow *instance() { return implicitInstance(s_instance); }
    static inline QPointer<FramedWindow> s_instance;

protected:
    // With placement 2, frame 1 and this set of boxes, the tests expect an application-modal
    // dialog, centred on the screen, with a close box only.
    WindowSpec Layout() override
    {
        return {.title = QStringLiteral("Framed"), .width = 220, .height = 160, .placement = 2, .frame = 1,
                .closeBox = true, .minimizeBox = false, .zoomBox = false};
    }

    // The static text "text" spans y 70 to 110 and so overlaps the check box at y 100; the click
    // test depends on that overlap. The carriage returns in its text are expected to come out as
    // line breaks, and fontSize 12 as a 12-pixel font.
    void _CreateControls0() override
    {
        addControls({
            {.kind = ControlKind::Rectangle, .name = QStringLiteral("frame"), .frame = {10, 10, 50, 50},
             .fill = QColor(0xFF, 0xFF, 0xFF), .border = QColor(0x4D, 0x4D, 0x4D), .borderWidth = 1},
            {.kind = ControlKind::CheckBox, .name = QStringLiteral("box"), .frame = {10, 100, 150, 20},
             .text = QStringLiteral("Box")},
            {.kind = ControlKind::StaticText, .name = QStringLiteral("text"), .frame = {10, 70, 200, 40},
             .text = QStringLiteral("one\r\rtwo\r\nthree\nfour"), .flags = MultiLine, .fontSize = 12},
            {.kind = ControlKind::StaticText, .name = QStringLiteral("plain"), .frame = {70, 10, 100, 20},
             .text = QStringLiteral("plain")},
            {.kind = ControlKind::PushButton, .name = QStringLiteral("ok"), .frame = {130, 130, 80, 20},
             .text = QStringLiteral("Okay"), .flags = DefaultButton},
        });
    }
};

class ResizableWindow : public Window {
    Q_OBJECT
protected:
    // resizable is the only difference that matters here: it is what brings back the maximize
    // (zoom) hint.
    WindowSpec Layout() override { return {.title = QStringLiteral("Resizable"), .width = 100, .height = 80, .resizable = true}; }
};

// Bindings that cannot reach a handler: one missing, one with the wrong arguments for its event,
// one event the control does not have, and one good binding among them.
class MisboundWindow : public Window {
    Q_OBJECT
protected:
    WindowSpec Layout() override { return {.title = QStringLiteral("Misbound"), .width = 100, .height = 80}; }
    // Each of the first three entries fails in a different way; box is the control bound
    // correctly, and it must not show up among the faults.
    void _CreateControls0() override
    {
        addControls({
            {.kind = ControlKind::PushButton, .name = QStringLiteral("missing"), .frame = {0, 0, 50, 20},
             .events = {{QStringLiteral("Action"), QStringLiteral("missing_Action")}}},
            {.kind = ControlKind::Canvas, .name = QStringLiteral("canvas"), .frame = {0, 20, 50, 20},
             .events = {{QStringLiteral("Paint"), QStringLiteral("canvas_Paint")}}},
            {.kind = ControlKind::Object, .name = QStringLiteral("pinger"),
             .events = {{QStringLiteral("Finished"), QStringLiteral("pinger_Finished")},
                        {QStringLiteral("Started"), QStringLiteral("pinger_Started")}},
             .create = [](Window *) -> QObject * { return new Pinger{}; }},
            {.kind = ControlKind::CheckBox, .name = QStringLiteral("box"), .frame = {0, 40, 50, 20},
             .events = {{QStringLiteral("Action"), QStringLiteral("box_Action")}}},
        });
    }
public slots:
    void canvas_Paint() {}          // a Paint handler takes the painter
    void pinger_Finished() {}       // Finished passes its code
    void pinger_Started() {}        // a Pinger has no Started event
    void box_Action() {}
};

// A window whose Open event puts it where a settings file might: too far down for the screen.
class LowWindow : public Window {
    Q_OBJECT
public:
    // Static because Event_Open runs inside Window::make, before the test could reach the new
    // object; set it before making the window.
    static inline QPoint openAt;

protected:
    WindowSpec Layout() override { return {.title = QStringLiteral("Low"), .width = 300, .height = 250}; }
    // Runs while the window is being made, so the window applies the keeping-inside rule after
    // this move.
    void Event_Open() override { move(openAt); }
};

class WindowTest : public ::testing::Test {
protected:
    // Deleting directly makes the next instance() build a fresh window. The null check matters
    // because a test may already have closed and deleted the window.
    void TearDown() override
    {
        if (TestWindow::s_instance)
            delete TestWindow::s_instance.data();
        if (FramedWindow::s_instance)
            delete FramedWindow::s_instance.data();
    }
};

TEST_F(WindowTest, BuildsControlsFromTheTableAndRunsControlOpensBeforeTheWindowOpen)
{
    TestWindow *w = TestWindow::instance();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Test"));
    EXPECT_EQ(w->contentArea()->size(), QSize(300, 200));
    EXPECT_EQ(w->controlNames().first(), QStringLiteral("pinger"));
    EXPECT_EQ(w->control(QStringLiteral("ok"))->geometry(), QRect(200, 170, 80, 20));
    EXPECT_EQ(w->pushButton(QStringLiteral("ok"))->text(), QStringLiteral("Okay"));
    EXPECT_FALSE(w->popupMenu(QStringLiteral("popup"))->isEnabled());
    EXPECT_EQ(w->popupMenu(QStringLiteral("popup"))->count(), 2);
    // Filling the pop-up in its Open handler is its starting state: no Change.
    EXPECT_EQ(w->log, (QStringList{QStringLiteral("popup Open"), QStringLiteral("window Open")}));
    // Once the window is open, a change made in code raises Change, unlike the filling done in
    // popup_Open.
    w->popupMenu(QStringLiteral("popup"))->setCurrentIndex(1);
    EXPECT_EQ(w->log.last(), QStringLiteral("popup 1"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(TestWindow::instance(), w);
}

TEST_F(WindowTest, MovingAContainerMovesEverythingInsideIt)
{
    TestWindow *w = TestWindow::instance();
    // panel starts at (0, 300), so this shifts it by (0, -300): row goes from (10, 310) to (10,
    // 10), rowA from (12, 312) to (12, 12), field from (12, 400) to (12, 100). ok lies outside
    // panel and stays put.
    w->moveControl(QStringLiteral("panel"), 0, 0);
    EXPECT_EQ(w->controlPosition(QStringLiteral("panel")), QPoint(0, 0));
    EXPECT_EQ(w->controlPosition(QStringLiteral("row")), QPoint(10, 10));
    EXPECT_EQ(w->controlPosition(QStringLiteral("rowA")), QPoint(12, 12));
    EXPECT_EQ(w->controlPosition(QStringLiteral("field")), QPoint(12, 100));
    EXPECT_EQ(w->controlPosition(QStringLiteral("ok")), QPoint(200, 170));
    // row moves by (0, +1000), so rowB goes from (40, 12) to (40, 1012), while otherA, inside
    // panel but not inside row, stays at (12, 40).
    w->moveControl(QStringLiteral("row"), 10, 1010);
    EXPECT_EQ(w->controlPosition(QStringLiteral("rowB")), QPoint(40, 1012));
    EXPECT_EQ(w->controlPosition(QStringLiteral("otherA")), QPoint(12, 40));
}

TEST_F(WindowTest, RadioButtonsOfOneContainerFormOneGroupAndActWhenSetInCode)
{
    TestWindow *w = TestWindow::instance();
    w->log.clear();
    // rowA and rowB share the container row, so checking rowA clears rowB, whose starting value
    // was 1. setValue raises Action just as a click does; rowB has no bindings, so only "rowA" is
    // logged.
    w->setValue(QStringLiteral("rowA"), true);
    EXPECT_TRUE(w->value(QStringLiteral("rowA")));
    EXPECT_FALSE(w->value(QStringLiteral("rowB")));
    EXPECT_TRUE(w->value(QStringLiteral("otherA"))); // another container's group
    w->setValue(QStringLiteral("box"), true);
    w->setValue(QStringLiteral("box"), false);
    EXPECT_EQ(w->log, (QStringList{QStringLiteral("rowA"), QStringLiteral("box 1"), QStringLiteral("box 0")}));
}

TEST_F(WindowTest, ReturnAndEscapePressTheDefaultAndCancelButtons)
{
    TestWindow *w = TestWindow::instance();
    w->log.clear();
    // Return goes to the DefaultButton and Escape to the CancelButton, and cancel's handler also
    // closes the window.
    QTest::keyClick(w, Qt::Key_Return);
    EXPECT_EQ(w->log, QStringList{QStringLiteral("ok")});
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_EQ(w->log, (QStringList{QStringLiteral("ok"), QStringLiteral("cancel"), QStringLiteral("window Close")}));
}

TEST_F(WindowTest, TextFieldsTakeAtMostTheirLengthAndReportChangesAndLostFocus)
{
    TestWindow *w = TestWindow::instance();
    // Keystrokes and focus-out events need an active window with a focused field.
    w->activateWindow();
    QApplication::setActiveWindow(w);
    QLineEdit *field = w->textField(QStringLiteral("field"));
    field->setFocus();
    field->clear();
    w->log.clear();
    // "a" is refused by the digits-only pattern and "3" by maxLength 2, so only "1" and "2"
    // arrive, each logging its own TextChange.
    QTest::keyClicks(field, QStringLiteral("1a23"));
    EXPECT_EQ(field->text(), QStringLiteral("12"));
    // The limits are for typing: a text set in code stands whole, for the window to judge.
    {
        // Blocking signals keeps this code-set text out of the log.
        const QSignalBlocker quiet(field);
        field->setText(QStringLiteral("123"));
    }
    EXPECT_EQ(field->text(), QStringLiteral("123"));
    field->selectAll();
    // "4" replaces the selected "123", "5" makes "45", and "6" is refused by the length limit: two
    // more TextChange entries.
    QTest::keyClicks(field, QStringLiteral("456"));
    EXPECT_EQ(field->text(), QStringLiteral("45"));
    // Moving focus away from the field raises LostFocus, the final log entry.
    w->pushButton(QStringLiteral("ok"))->setFocus();
    EXPECT_EQ(w->log, (QStringList{QStringLiteral("text 1"), QStringLiteral("text 12"), QStringLiteral("text 4"),
                                   QStringLiteral("text 45"), QStringLiteral("lost focus")}));
}

TEST_F(WindowTest, AnObjectsOwnEventReachesItsHandler)
{
    TestWindow *w = TestWindow::instance();
    w->log.clear();
    // Reaches the Pinger through the generic object() lookup and emits its signal directly, as the
    // control itself would.
    emit static_cast<Pinger *>(w->object(QStringLiteral("pinger")))->Finished(5);
    EXPECT_EQ(w->log, QStringList{QStringLiteral("finished 5")});
    // The factory made it without an owner: the window owns it.
    EXPECT_EQ(w->object(QStringLiteral("pinger"))->parent(), w);
    // An empty fault list confirms that every binding in TestWindow's table reached its handler.
    EXPECT_EQ(w->bindingFaults(), QStringList());
}

// The tests' press helper presses only what the user could press.
TEST_F(WindowTest, PressingByNameFailsOnAMissingDisabledOrHiddenControl)
{
    // Makes one control disabled and another hidden, so each kind of refusal by press can be seen.
    TestWindow *w = TestWindow::instance();
    w->log.clear();
    w->pushButton(QStringLiteral("cancel"))->setEnabled(false);
    w->checkBox(QStringLiteral("box"))->hide();

    EXPECT_FALSE(testsupport::press(w, QStringLiteral("nothere")));
    EXPECT_FALSE(testsupport::press(w, QStringLiteral("popup")));  // not a button
    EXPECT_FALSE(testsupport::press(w, QStringLiteral("cancel"))); // disabled
    EXPECT_FALSE(testsupport::press(w, QStringLiteral("box")));    // hidden
    EXPECT_EQ(w->log, QStringList());

    EXPECT_TRUE(testsupport::press(w, QStringLiteral("ok")));
    EXPECT_TRUE(testsupport::press(w, QStringLiteral("rowA")));
    EXPECT_EQ(w->log, (QStringList{QStringLiteral("ok"), QStringLiteral("rowA")}));
}

TEST_F(WindowTest, EveryBindingThatCannotReachItsHandlerIsRecordedAsTheWindowIsMade)
{
    // Faults are recorded while the window is made, one per binding, in table order. The checks
    // use startsWith because text may follow the part they name.
    std::unique_ptr<MisboundWindow> w(Window::make<MisboundWindow>());
    const QStringList faults = w->bindingFaults();
    ASSERT_EQ(faults.size(), 4) << faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(faults[0].startsWith(QStringLiteral("missing.Action -> missing_Action: no handler missing_Action()")));
    EXPECT_TRUE(faults[1].startsWith(QStringLiteral("canvas.Paint -> canvas_Paint: no handler canvas_Paint(QPainter*)")));
    EXPECT_TRUE(faults[2].startsWith(QStringLiteral("pinger.Finished -> pinger_Finished:")));
    EXPECT_TRUE(faults[3].startsWith(QStringLiteral("pinger.Started -> pinger_Started:")));
}

TEST_F(WindowTest, TabOrderFollowsContainersThenTabIndices)
{
    TestWindow *w = TestWindow::instance();
    // Window level: panel (0) with its controls, cancel (1), ok (2); popup is last (tab 0 of
    // the window, made after the others). Inside row: rowB (0) before rowA (1).
    QStringList order;
    // Starting at rowB, walk the focus chain, skipping widgets that take no focus or have no name.
    // The walk stops once it comes back to the start, or after 20 entries.
    QWidget *start = w->radioButton(QStringLiteral("rowB"));
    QWidget *next = start;
    do {
        order << next->objectName();
        next = next->nextInFocusChain();
        while (next->focusPolicy() == Qt::NoFocus || next->objectName().isEmpty())
            next = next->nextInFocusChain();
    } while (next != start && order.size() < 20);
    const int rowB = int(order.indexOf(QStringLiteral("rowB")));
    const int rowA = int(order.indexOf(QStringLiteral("rowA")));
    const int cancel = int(order.indexOf(QStringLiteral("cancel")));
    const int ok = int(order.indexOf(QStringLiteral("ok")));
    EXPECT_LT(rowB, rowA);
    EXPECT_LT(rowA, cancel);
    EXPECT_LT(cancel, ok);
}

TEST_F(WindowTest, AClosedWindowIsMadeAnewAndAModalShowReturnsWhenItCloses)
{
    TestWindow *first = TestWindow::instance();
    // close() schedules the deletion; sending the DeferredDelete events runs it, after which the
    // QPointer is expected to be null.
    first->close();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(TestWindow::s_instance.isNull());
    TestWindow *second = TestWindow::instance();
    // Posted before showModal, so it runs inside the modal wait; pressing cancel closes the
    // window, and that ends showModal.
    QTimer::singleShot(0, second, [second] { EXPECT_TRUE(testsupport::press(second, QStringLiteral("cancel"))); });
    second->showModal();
    EXPECT_TRUE(second->log.contains(QStringLiteral("window Close")));
}

// The permissions window's case: a modal window that a session's end finds waiting is answered by
// its default button, as Return would; while the session ends, a later one is answered so at once,
// without showing or waiting.
TEST_F(WindowTest, AModalWindowTheSessionsEndFindsIsAnsweredByItsDefaultButton)
{
    // Resets the session-ending flag when the scope ends, even if an expectation fails, so that
    // later tests do not start with the session ending.
    struct SessionEnding {
        ~SessionEnding() { Question::setSessionEnding(false); }
    } resumed;
    TestWindow *window = TestWindow::instance();
    window->hide();
    window->log.clear();
    // Runs inside the modal wait: the window must be visible there, and setting the session end
    // must answer it with its default button, ok.
    QTimer::singleShot(0, window, [window] {
        EXPECT_TRUE(window->isVisible());
        Question::setSessionEnding(true);
    });
    window->showModal();
    EXPECT_EQ(window->log, QStringList{u"ok"_s});
    EXPECT_FALSE(window->isVisible());

    // Were it waiting, Cancel would be pressed.
    QTimer::singleShot(0, window, [window] { testsupport::press(window, u"cancel"_s); });
    window->showModal();
    EXPECT_EQ(window->log, (QStringList{u"ok"_s, u"ok"_s}));
    EXPECT_FALSE(window->isVisible());
}

TEST_F(WindowTest, AMovableModalWindowIsCentredAndHasOnlyTheBoxesItsLayoutSets)
{
    FramedWindow *modal = FramedWindow::instance();
    EXPECT_EQ(modal->windowType(), Qt::Dialog);
    EXPECT_EQ(modal->windowModality(), Qt::ApplicationModal);
    EXPECT_TRUE(modal->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(modal->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(modal->windowFlags() & Qt::WindowMaximizeButtonHint);
    // Allows two pixels in all for rounding, for example when the two centres differ by one pixel
    // on each axis.
    const QPoint offCentre = modal->geometry().center() - QGuiApplication::primaryScreen()->availableGeometry().center();
    EXPECT_LE(offCentre.manhattanLength(), 2);

    // A document window has every box by default, but no zoom box while its size is fixed.
    TestWindow *document = TestWindow::instance();
    EXPECT_EQ(document->windowType(), Qt::Window);
    EXPECT_EQ(document->windowModality(), Qt::NonModal);
    EXPECT_TRUE(document->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(document->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(document->windowFlags() & Qt::WindowMaximizeButtonHint);
    std::unique_ptr<ResizableWindow> resizable(Window::make<ResizableWindow>());
    EXPECT_TRUE(resizable->windowFlags() & Qt::WindowMaximizeButtonHint);
}

// One case of keptInside: a label for failure messages, a window frame and the top-left corner it
// should get.
struct KeptInsideCase {
    const char *what;
    QRect frame;
    QPoint expected;
};

TEST(KeptInside, AWindowReachingBelowOrRightOfTheAreaMovesUpOrLeftIntoIt)
{
    // Traces: (203, 100, 616x700) ends at 800, 32 past 768, so y becomes 68. (900, 100, 616 wide)
    // ends at 1516, 492 past 1024, so x becomes 408. A frame taller or wider than the area is put
    // at the area's top or left. Only moves up or left are made, so a frame starting at x -50
    // keeps its place.
    const QRect area(0, 0, 1024, 768);
    const KeptInsideCase cases[] = {
        {"fits", {203, 50, 616, 684}, {203, 50}},
        {"fits exactly at the bottom", {0, 84, 616, 684}, {0, 84}},
        {"reaches below: up by as much", {203, 100, 616, 700}, {203, 68}},
        {"reaches right: left by as much", {900, 100, 616, 600}, {408, 100}},
        {"taller than the area: its top at the area's top", {10, 100, 616, 900}, {10, 0}},
        {"wider than the area: its left at the area's left", {100, 10, 1200, 600}, {0, 10}},
        {"left of the area and fitting: stays", {-50, 100, 616, 600}, {-50, 100}},
        {"left of the area and too wide: not moved right", {-50, 100, 1200, 600}, {-50, 100}},
    };
    for (const KeptInsideCase &c : cases)
        EXPECT_EQ(keptInside(c.frame, area), c.expected) << c.what;
    // An area that does not start at the screen's corner (a panel above it).
    EXPECT_EQ(keptInside({0, 100, 300, 700}, {0, 30, 1024, 738}), QPoint(0, 68));
    EXPECT_EQ(keptInside({0, 100, 300, 800}, {0, 30, 1024, 738}), QPoint(0, 30));
}

TEST_F(WindowTest, AWindowItsOpenEventPutsPartlyBelowTheScreenIsShownInsideIt)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // With 100 pixels left below, a window 250 high reaches past the bottom. It should be lifted
    // until its frame's bottom row equals area.bottom(), the area's last row, while x stays.
    LowWindow::openAt = {area.left() + 40, area.bottom() - 100};
    std::unique_ptr<LowWindow> window(Window::make<LowWindow>());
    EXPECT_EQ(window->frameGeometry().bottom(), area.bottom());
    EXPECT_EQ(window->x(), area.left() + 40);

    // Where it fits, the Open event's place stands.
    LowWindow::openAt = area.topLeft() + QPoint(10, 20);
    window.reset(Window::make<LowWindow>());
    EXPECT_EQ(window->pos(), area.topLeft() + QPoint(10, 20));
}

TEST_F(WindowTest, ARectangleDrawsItsBorderAroundItsFill)
{
    FramedWindow *w = FramedWindow::instance();
    const QImage image = w->contentArea()->grab().toImage();
    const QColor border(0x4D, 0x4D, 0x4D);
    // Frame (10, 10, 50, 50) with a 1-pixel border: rows and columns 10 and 59 (10 + 50 - 1) are
    // border, everything inside them is fill, and (9, 9) is outside the rectangle.
    for (const QPoint at : {QPoint(10, 10), QPoint(59, 10), QPoint(10, 59), QPoint(59, 59), QPoint(35, 10)})
        EXPECT_EQ(image.pixelColor(at), border) << at.x() << "," << at.y();
    for (const QPoint at : {QPoint(11, 11), QPoint(35, 35), QPoint(58, 58)})
        EXPECT_EQ(image.pixelColor(at), QColor(Qt::white)) << at.x() << "," << at.y();
    EXPECT_NE(image.pixelColor(9, 9), border);
}

TEST_F(WindowTest, AStaticTextEndsItsLinesAtCarriageReturnsAndTakesItsFontSize)
{
    FramedWindow *w = FramedWindow::instance();
    // "\r\r" becomes two line breaks, "\r\n" becomes one, and a bare "\n" stays as it is.
    EXPECT_EQ(w->staticText(QStringLiteral("text"))->text(), QStringLiteral("one\n\ntwo\nthree\nfour"));
    EXPECT_EQ(w->staticText(QStringLiteral("text"))->font().pixelSize(), 12);
    // A static text with no fontSize is expected to get the 13-pixel default.
    EXPECT_EQ(w->staticText(QStringLiteral("plain"))->font().pixelSize(), 13);
}

TEST_F(WindowTest, AClickOnATextOverlappingAControlReachesTheControl)
{
    FramedWindow *w = FramedWindow::instance();
    QCheckBox *box = w->checkBox(QStringLiteral("box"));
    // The check box's indicator, under the text's frame (which reaches down to 110).
    const QPoint inWindow = box->mapTo(w, QPoint(6, 7));
    ASSERT_TRUE(w->staticText(QStringLiteral("text"))->geometry().contains(w->contentArea()->mapFrom(w, inWindow)));
    // Clicking on the window handle makes Qt find the widget under the point itself; the box can
    // only become checked if the text lets the click through.
    QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, inWindow);
    EXPECT_TRUE(box->isChecked());
}

#include "window_test.moc"
