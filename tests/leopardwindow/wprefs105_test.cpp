/*
 * Checks the 10.5 window as it is made, without its Open event. The checks cover its fixed size
 * and window flags, and each control's container, frame, text and picture against one table,
 * expectedControls(). They also cover the two panels that start out of view and move in, the radio
 * groups, the default key, the event bindings, the fonts, and whether each text fits. startOf()
 * gives the offset every control is made at: About controls are pushed down by 615 and Settings
 * controls right by 688 and down by 76, and the table frames are compared after that shift.
 * Showing one panel puts its controls at their table frames and moves the other panel to a top of
 * 1000, keeping its left.
 */
#include "leopard/wprefs105.h"
#include "leopard/wprefs105controls.h"
#include "platform/core/bundle.h"
#include "shell/macpadversionchecksocket.h"
#include "shell/namedpictures.h"
#include "shell/toptoolbar.h"
#include "support/mactree.h"
#include "support/overrides.h"
#include "support/qtprinters.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMetaMethod>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using platform::ControlKind;
using platform::PicturePtr;

namespace {

// The window as it is made: its controls built and their Open handlers run, but not the
// window's own Open event (which loads the settings).
class MadeWindow : public wPrefs105 {
protected:
    // Left empty, so no settings are loaded and the controls keep the values the window makes them
    // with.
    void Event_Open() override {}
};

// The window's own controls are made at their table frame, with no offset.
constexpr QPoint atWindow{0, 0};
// The About panel's offset at making; a top of 615 is below the 591-pixel content area.
constexpr QPoint aboutStart{0, 615};
// The Settings panel's offset at making; a left of 688 is past the 674-pixel width.
constexpr QPoint settingsStart{688, 76};
// The content area in window coordinates; a control is out of view when its frame does not
// intersect this rectangle.
const QRect contentArea(0, 0, 674, 591);

// One control as the window must make it: where it stands while its panel is shown (the window's
// own controls: always), what it says, and for canvases and the restore button their picture.
struct Expected {
    // Both strings are compared with the window's names; the order of the table is also the order
    // the window makes its controls in.
    const char *name;
    const char *container; // "" for the window
    // Relative to the window. A null frame marks the socket and the toolbar, which are checked
    // only to be outside the content area.
    QRect frame;
    QString text;
    // A named-picture function, called only for canvases and the restore button.
    PicturePtr (*picture)() = nullptr;
};

// The host of the home page URL, which the About description names in the middle of its text.
QString hostName() { return QUrl(platform::homePageUrl()).host(); }

// The About text is compared character for character with the label, so any change to the window's
// wording needs the same change here.
QString description()
{
    return u"Tarnivel is a donationware utility for setting Apple's iCal icon to show the current date in a "
           u"choice of colours, whether iCal is open or closed.\n\n"
           u"Althought OS X 10.5 will now update the dock icon's date automatically, Tarnivel can still be used "
           u"to customize the color.\n\n"
           u"Your updated iCal icon will not be visible until your system is restarted, or the dock is "
           u"refreshed, so choose your preferred option from the Settings pane.\n\n"
           u"For more utilites from Kestrivan, visit "_s
        + hostName()
        + u". If you have any queries, use the contact details below.\n\n"
          u"To restore iCal's icon to the default icon, click on the restore button which can be found in the "
          u"top right corner under the 'Settings' tab."_s;
}

// Every control in the order the window makes it.
QList<Expected> expectedControls()
{
    // Container names used below for the panels, the two colour rows and the after-change group.
    const char *about = "rAbout";
    const char *settings = "rSettings";
    const char *closedRow = "Placard1";
    const char *openRow = "Placard2";
    const char *afterChange = "GroupBox1";
    return {
        {"rAbout", "", {0, 0, 674, 531}, {}},
        {"registrationtext111", about, {56, 334, 495, 64},
         u"Kestrivan\n"_s + platform::contactMail() + u"\n"_s + platform::homePageUrl()},
        {"StaticText12", about, {118, 66, 300, 20}, u"About Tarnivel"_s},
        {"StaticText13", about, {118, 41, 100, 20}, u"v"_s + platform::shortVersionString()},
        {"registrationtext11", about, {56, 98, 562, 280}, description()},
        {"howtobutton1", about, {56, 403, 100, 20}, u"Donate..."_s},
        {"Canvas13", about, {444, 36, 50, 50}, {}, green17open},
        {"Canvas12", about, {506, 36, 50, 50}, {}, red17open},
        {"Canvas23", about, {568, 36, 50, 50}, {}, blue17open},
        {"PushButton1", about, {521, 469, 97, 20}, u"Check Now"_s},
        {"cAutoversioncheck", about, {238, 469, 271, 20}, u"Check for new versions automatically"_s},
        {"Canvas22", about, {56, 36, 50, 50}, {}, red17},
        {"versionsocket", "", {}, {}},
        {"bApplyButton", "", {253, 551, 80, 20}, u"Apply"_s},
        {"bCloseButton", "", {345, 551, 80, 20}, u"Close"_s},
        {"TopToolBar1", "", {}, {}},
        {"rSettings", "", {0, 0, 674, 531}, {}},
        {"bResetToDefaultsButton", settings, {468, 48, 52, 50}, {}, icaloriginal},
        {"StaticText1", settings, {40, 48, 416, 50},
         u"Click the button on the right to restore iCal to the default icon"_s},
        {"Separator1", settings, {40, 225, 594, 1}, {}},
        {"Separator2", settings, {40, 110, 594, 1}, {}},
        {"Canvas1", settings, {234, 241, 50, 50}, {}, red17open},
        {"Canvas2", settings, {294, 241, 50, 50}, {}, green17open},
        {"Canvas3", settings, {352, 241, 50, 50}, {}, blue17open},
        {"GroupBox1", settings, {40, 354, 594, 128}, {}},
        {"cDoNotLoadiCalOrRefreshDock", afterChange, {56, 423, 351, 20}, u"Do not open iCal or refresh the dock"_s},
        {"cRefreshTheDock", afterChange, {56, 367, 351, 20}, u"Refresh the dock when updating the icon"_s},
        {"StaticText2", afterChange, {78, 445, 470, 20},
         u"The dock icon will not update until the dock or your system is restarted."_s},
        {"StaticText15", afterChange, {78, 389, 490, 20},
         u"If required, the dock and related processes will quickly restart, updating the dock icon."_s},
        {"Canvas4", settings, {234, 118, 50, 50}, {}, red17open},
        {"Canvas5", settings, {294, 118, 50, 50}, {}, green17open},
        {"Canvas6", settings, {352, 118, 50, 50}, {}, blue17open},
        {"StaticText3", settings, {40, 254, 182, 50}, u"Choose the icon style to be shown when iCal is open."_s},
        {"StaticText16", settings, {40, 123, 175, 50}, u"Choose the icon style to be shown when iCal is closed."_s},
        {"Placard1", settings, {234, 180, 400, 25}, {}},
        {"closedgreencheckbox", closedRow, {309, 182, 20, 20}, {}},
        {"closedbluecheckbox", closedRow, {367, 182, 20, 20}, {}},
        {"closedorangecheckbox", closedRow, {425, 182, 20, 20}, {}},
        {"closedpinkcheckbox", closedRow, {483, 182, 20, 20}, {}},
        {"closedpurplecheckbox", closedRow, {541, 182, 20, 20}, {}},
        {"closedredcheckbox", closedRow, {251, 182, 20, 20}, {}},
        {"closedblackcheckbox", closedRow, {599, 182, 20, 20}, {}},
        {"Canvas14", settings, {410, 118, 50, 50}, {}, orange17},
        {"Canvas15", settings, {468, 118, 50, 50}, {}, pink17},
        {"Canvas24", settings, {526, 118, 50, 50}, {}, purple17},
        {"Canvas16", settings, {468, 241, 50, 50}, {}, pink17},
        {"Canvas17", settings, {526, 241, 50, 50}, {}, purple17},
        {"Canvas18", settings, {410, 241, 50, 50}, {}, orange17},
        {"Canvas19", settings, {584, 118, 50, 50}, {}, black17open},
        {"Canvas25", settings, {584, 241, 50, 50}, {}, black17open},
        {"Placard2", settings, {234, 303, 400, 25}, {}},
        {"openbluecheckbox", openRow, {367, 305, 20, 20}, {}},
        {"openorangecheckbox", openRow, {425, 305, 20, 20}, {}},
        {"openpinkcheckbox", openRow, {483, 305, 20, 20}, {}},
        {"openredcheckbox", openRow, {251, 305, 20, 20}, {}},
        {"openpurplecheckbox", openRow, {541, 305, 20, 20}, {}},
        {"openblackcheckbox", openRow, {599, 305, 20, 20}, {}},
        {"opengreencheckbox", openRow, {309, 305, 20, 20}, {}},
        {"Separator3", "", {0, 530, 674, 2}, {}},
    };
}

// The only container inside the About panel is the panel itself.
const QStringList aboutContainers{u"rAbout"_s};
// The Settings panel holds the group box and both placards, so their controls move with it too.
const QStringList settingsContainers{u"rSettings"_s, u"GroupBox1"_s, u"Placard1"_s, u"Placard2"_s};

// Canvases, placards, separators and the panels themselves are none of these widgets, so they give
// an empty text, which matches the {} in the table.
QString shownText(const QWidget *widget)
{
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    if (const auto *box = qobject_cast<const QGroupBox *>(widget))
        return box->title();
    return {};
}

// Where the control stands when the window is made: its panel's controls out of view.
QPoint startOf(const Expected &control)
{
    // A panel and every control in one of its containers share the panel's offset. For example,
    // closedblackcheckbox at (599, 182) in Placard1 is made at (599 + 688, 182 + 76) = (1287,
    // 258).
    const QString container = QString::fromLatin1(control.container);
    const QString name = QString::fromLatin1(control.name);
    if (name == u"rAbout"_s || aboutContainers.contains(container))
        return aboutStart;
    if (name == u"rSettings"_s || settingsContainers.contains(container))
        return settingsStart;
    return atWindow;
}

// The opaque pixels of the picture show unchanged in the control's own drawing: a canvas draws
// it at its top left, a button in its middle.
::testing::AssertionResult showsPicture(QWidget *widget, const QPixmap &picture)
{
    // A picture that cannot be read fails here rather than passing with no pixels compared.
    if (picture.isNull())
        return ::testing::AssertionFailure() << "the named picture cannot be read";
    const QImage shown = widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage expected = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    // A button draws the picture centred. A 32 by 32 picture in a 52 by 50 button, for example,
    // would sit at ((52 - 32) / 2, (50 - 32) / 2) = (10, 9), while a canvas draws it at (0, 0).
    const QPoint offset = qobject_cast<QAbstractButton *>(widget)
        ? QPoint((shown.width() - expected.width()) / 2, (shown.height() - expected.height()) / 2)
        : QPoint();
    int opaque = 0;
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            // Partly transparent pixels are blended with the background, so only fully opaque ones
            // must match exactly.
            if (qAlpha(expected.pixel(x, y)) != 255)
                continue;
            ++opaque;
            if (shown.pixel(QPoint(x, y) + offset) != expected.pixel(x, y))
                return ::testing::AssertionFailure() << "differs at " << x << ", " << y;
        }
    }
    // At least a quarter of the picture has to be opaque, so a nearly empty picture cannot pass on
    // a handful of pixels.
    if (opaque < expected.width() * expected.height() / 4)
        return ::testing::AssertionFailure() << "the picture is mostly transparent";
    return ::testing::AssertionSuccess();
}

// Gives one row's radio names in the order of colourChoices(), closed or open depending on the
// flag.
QStringList names(const QList<wprefs105controls::ColourChoice> &choices, bool closed)
{
    QStringList radios;
    for (const auto &choice : choices)
        radios << (closed ? choice.closedRadio : choice.openRadio);
    return radios;
}

const QStringList closedRadios = names(wprefs105controls::colourChoices(), true);
const QStringList openRadios = names(wprefs105controls::colourChoices(), false);
// The two radios of the after-change group, which the default-choice test expects with the colour
// rows.
const QStringList afterChangeRadios{u"cDoNotLoadiCalOrRefreshDock"_s, u"cRefreshTheDock"_s};

class LeopardWindowTest : public ::testing::Test {
protected:
    // The program's bundle gives the version, the maker's addresses and the pictures.
    void SetUp() override { window = platform::Window::make<MadeWindow>(); }
    void TearDown() override { delete window; }

    // Every check box and radio button by name, with its value.
    QMap<QString, bool> choices() const
    {
        // Only controls that are buttons and are found as a radio button or a check box are
        // collected, so the socket, canvases and push buttons stay out of the map.
        QMap<QString, bool> values;
        for (const QString &name : window->controlNames()) {
            if (qobject_cast<QAbstractButton *>(window->control(name))
                && (window->radioButton(name) || window->checkBox(name)))
                values[name] = window->value(name);
        }
        return values;
    }

    // Built before SetUp, so the window made there finds the temporary home and the bundle's
    // Contents folder.
    testsupport::MacTree tree;
    testsupport::ContentsFolderOverride contents{QStringLiteral(TARNIVEL_APP_DIR "/Contents")};
    MadeWindow *window = nullptr;
};

TEST_F(LeopardWindowTest, HasTheWindowPropertiesOfAFixed674By591Window)
{
    EXPECT_EQ(window->windowTitle(), u"Tarnivel"_s);
    EXPECT_EQ(window->contentArea()->size(), contentArea.size());
    EXPECT_TRUE(window->isVisible());
    // A minimum and maximum size equal to the size keep the window at 674 by 591.
    EXPECT_EQ(window->size(), window->minimumSize()); // not resizable
    EXPECT_EQ(window->size(), window->maximumSize());
    EXPECT_TRUE(window->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(window->windowSpec().menuBarVisible);
    EXPECT_EQ(window->contentArea()->palette().color(QPalette::Window), QColor(0xE5, 0xE5, 0xE5));
    // The colour names, the `iCalLocation` and the DestinationLocation all start empty until a
    // load or an Apply sets them.
    EXPECT_TRUE(window->closedcolour.isEmpty());
    EXPECT_TRUE(window->opencolour.isEmpty());
    EXPECT_TRUE(window->iCalLocation.isEmpty());
    EXPECT_TRUE(window->DestinationLocation.isEmpty());
}

// Made in order, each in its container, at its place and with its text and picture; shown
// where the table puts it once its panel is in view.
TEST_F(LeopardWindowTest, MakesEveryControlOfItsTablesWhereTheyStandWithTheirTexts)
{
    const QList<Expected> expected = expectedControls();
    QStringList order;
    for (const Expected &control : expected)
        order << QString::fromLatin1(control.name);
    // The table has 59 entries, and controlNames() must list the same names in the same order.
    ASSERT_EQ(order.size(), 59);
    EXPECT_EQ(window->controlNames(), order);

    QList<std::pair<const Expected *, QRect>> madeAt;
    for (const Expected &control : expected) {
        const QString name = QString::fromLatin1(control.name);
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(window->specOf(name)->container, QString::fromLatin1(control.container));
        QWidget *widget = window->control(name);
        // The socket has no widget at all, and the toolbar stands outside the content area; either
        // passes here.
        if (control.frame.isNull()) {
            // The socket is not drawn; the toolbar stands above the content area.
            EXPECT_FALSE(widget && window->contentArea()->isAncestorOf(widget));
            continue;
        }
        ASSERT_TRUE(widget);
        madeAt.append({&control, widget->geometry()});
        // Before any panel is shown, each control stands at its table frame shifted by its panel's
        // offset.
        EXPECT_EQ(widget->geometry(), control.frame.translated(startOf(control)));
        EXPECT_EQ(shownText(widget), control.text);
        if (control.picture) {
            EXPECT_TRUE(showsPicture(widget, control.picture()->toPixmap()));
        }
    }

    // Once the Settings panel is shown, its controls stand at exactly their table frames.
    window->showSettingsPanel();
    for (const auto &[control, made] : madeAt) {
        // Controls of the other panel and of the window itself are skipped here.
        if (startOf(*control) != settingsStart)
            continue;
        EXPECT_EQ(window->control(QString::fromLatin1(control->name))->geometry(), control->frame) << control->name;
    }
    window->showAboutPanel();
    for (const auto &[control, made] : madeAt) {
        if (startOf(*control) != aboutStart)
            continue;
        EXPECT_EQ(window->control(QString::fromLatin1(control->name))->geometry(), control->frame) << control->name;
    }
}

TEST_F(LeopardWindowTest, ANewWindowShowsNeitherPanelAndHasTheDefaultChoicesOn)
{
    // Neither panel has been shown yet, so both still stand at their making offsets.
    EXPECT_EQ(window->controlPosition(u"rAbout"_s), aboutStart);
    EXPECT_EQ(window->controlPosition(u"rSettings"_s), settingsStart);
    for (const Expected &control : expectedControls()) {
        if (startOf(control) == atWindow)
            continue;
        // Every control of either panel lies wholly outside the content area, so a new window
        // shows neither panel.
        EXPECT_FALSE(window->control(QString::fromLatin1(control.name))->geometry().intersects(contentArea))
            << control.name;
    }
    // Red in both rows, the dock refresh and the automatic check are on; every other radio is off.
    QMap<QString, bool> expected;
    for (const QString &radio : closedRadios + openRadios + afterChangeRadios)
        expected[radio] = false;
    expected[u"closedredcheckbox"_s] = true;
    expected[u"openredcheckbox"_s] = true;
    expected[u"cRefreshTheDock"_s] = true;
    expected[u"cAutoversioncheck"_s] = true;
    EXPECT_EQ(choices(), expected);
}

TEST_F(LeopardWindowTest, EachRowOfRadioButtonsIsAGroupOfItsOwn)
{
    // Away from the defaults in the other rows first, so a change there would show.
    window->setValue(u"openpinkcheckbox"_s, true);
    window->setValue(u"cDoNotLoadiCalOrRefreshDock"_s, true);
    // The closed row starts from each of its radios in turn; turning purple on must turn only that
    // one off and change nothing in the other rows.
    for (const QString &before : closedRadios) {
        SCOPED_TRACE(before.toStdString());
        window->setValue(before, true);
        // Taken after the starting radio is set, so any change outside the closed row would show
        // as a difference.
        QMap<QString, bool> expected = choices();
        window->setValue(u"closedpurplecheckbox"_s, true);
        for (const QString &radio : closedRadios)
            expected[radio] = radio == u"closedpurplecheckbox"_s;
        EXPECT_EQ(choices(), expected);
    }
    // The open row and the after-change group still hold what was set at the start of the test.
    EXPECT_TRUE(window->value(u"openpinkcheckbox"_s));
    EXPECT_FALSE(window->value(u"openredcheckbox"_s));
    EXPECT_FALSE(window->value(u"cRefreshTheDock"_s));
}

TEST_F(LeopardWindowTest, PanelsMoveIntoViewWithAllTheirControls)
{
    // The Settings panel is moved to the origin, so its controls stand at their table frames,
    // while the About panel drops to a top of 1000.
    window->showSettingsPanel();
    EXPECT_EQ(window->controlPosition(u"closedblackcheckbox"_s), QPoint(599, 182));
    EXPECT_EQ(window->control(u"closedblackcheckbox"_s)->geometry().topLeft(), QPoint(599, 182));
    EXPECT_EQ(window->controlPosition(u"rAbout"_s), QPoint(0, 1000));

    window->showAboutPanel();
    EXPECT_EQ(window->controlPosition(u"PushButton1"_s), QPoint(521, 469));
    for (const Expected &control : expectedControls()) {
        if (startOf(control) != settingsStart)
            continue;
        const QString name = QString::fromLatin1(control.name);
        // The Settings panel had been moved to a left of 0, so when hidden its controls stand at
        // the table frame plus 1000 down.
        EXPECT_EQ(window->controlPosition(name), control.frame.topLeft() + QPoint(0, 1000)) << control.name;
        EXPECT_FALSE(window->control(name)->geometry().intersects(contentArea)) << control.name;
    }
    // The window's own controls stay where they are.
    EXPECT_EQ(window->controlPosition(u"bCloseButton"_s), QPoint(345, 551));
}

TEST_F(LeopardWindowTest, AHiddenPanelKeepsItsLeft)
{
    // Without the Settings panel ever having been shown, hiding it moves it down to 1000 and keeps
    // its making left of 688.
    window->showAboutPanel(); // the Settings panel still stands where it was made, at Left 688
    EXPECT_EQ(window->controlPosition(u"rSettings"_s), QPoint(688, 1000));
    EXPECT_EQ(window->controlPosition(u"closedblackcheckbox"_s), QPoint(688 + 599, 1000 + 182));
}

TEST_F(LeopardWindowTest, ReturnPressesCloseAndEscapePressesNothing)
{
    window->showSettingsPanel();
    // The window has to be active for the focus and the key clicks to reach the radio button.
    window->activateWindow();
    QApplication::setActiveWindow(window);
    QMap<QString, int> presses;
    for (const QString &name : window->controlNames()) {
        // Every push button's clicks are counted by name, so a press of the wrong button shows in
        // the map.
        if (auto *button = window->pushButton(name))
            QObject::connect(button, &QPushButton::clicked, window, [&presses, name] { ++presses[name]; });
    }
    QWidget *focused = window->control(u"cRefreshTheDock"_s);
    focused->setFocus();
    ASSERT_TRUE(focused->hasFocus());

    // Escape presses no push button, and Return presses only Close, once, even while a radio
    // button has the focus.
    QTest::keyClick(focused, Qt::Key_Escape);
    EXPECT_TRUE(presses.isEmpty());
    QTest::keyClick(focused, Qt::Key_Return);
    EXPECT_EQ(presses, (QMap<QString, int>{{u"bCloseButton"_s, 1}}));
}

// The handlers it shares with the 10.4 window under the same names are the window base's.
TEST_F(LeopardWindowTest, BindsItsEightEventsToHandlersOfTheWindow)
{
    QStringList handlers;
    const QMetaObject *meta = window->metaObject();
    // The names of every method of the window's meta-object, base classes included, to look up
    // each bound handler.
    for (int i = 0; i < meta->methodCount(); ++i)
        handlers << QString::fromLatin1(meta->method(i).name());
    QStringList bound;
    for (const QString &name : window->controlNames()) {
        for (const platform::EventBinding &binding : window->specOf(name)->events) {
            // Each handler is named after its control and event, for example PushButton1_Action.
            EXPECT_EQ(binding.handler, name + u'_' + binding.event);
            EXPECT_TRUE(handlers.contains(binding.handler)) << binding.handler.toStdString();
            bound << binding.handler;
        }
    }
    // The eight bindings in the order of the controls that hold them.
    EXPECT_EQ(bound, (QStringList{u"StaticText13_Open"_s, u"howtobutton1_Action"_s, u"PushButton1_Action"_s,
                                  u"versionsocket_Finished"_s, u"bApplyButton_Action"_s, u"bCloseButton_Action"_s,
                                  u"TopToolBar1_Action"_s, u"bResetToDefaultsButton_Action"_s}));

    const auto *socket = qobject_cast<MacPADVersionCheckSocket *>(window->object(u"versionsocket"_s));
    ASSERT_TRUE(socket);
    // The window's socket is not marked as a startup check.
    EXPECT_FALSE(socket->pStartupCheck);
    const auto *toolbar = dynamic_cast<TopToolBar *>(window->toolbar());
    ASSERT_TRUE(toolbar);
    // The window's toolbar is the same object as the TopToolBar1 control.
    EXPECT_EQ(static_cast<QObject *>(window->toolbar()), window->object(u"TopToolBar1"_s));
    EXPECT_EQ(toolbar->items().size(), 4);
}

TEST_F(LeopardWindowTest, EveryTextFitsItsControl)
{
    // Controls with no widget or no text (the socket, canvases, separators) are skipped.
    for (const QString &name : window->controlNames()) {
        const QWidget *widget = window->control(name);
        if (!widget || shownText(widget).isEmpty())
            continue;
        // The frame comes from the table rather than from the widget, so the check holds whichever
        // panel is in view.
        const QSize size = window->specOf(name)->frame.size();
        if (const auto *label = qobject_cast<const QLabel *>(widget)) {
            // Wrapped labels must fit in height at the table width; single-line labels and buttons
            // must fit in width.
            if (label->wordWrap())
                EXPECT_LE(label->heightForWidth(size.width()), size.height()) << name.toStdString();
            else
                EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), size.width()) << name.toStdString();
        } else if (qobject_cast<const QAbstractButton *>(widget)) {
            EXPECT_LE(widget->sizeHint().width(), size.width()) << name.toStdString();
        }
    }
    // The description ends before the maker's addresses below it start.
    EXPECT_LE(98 + window->staticText(u"registrationtext11"_s)->heightForWidth(562), 334);
}

TEST_F(LeopardWindowTest, UsesTheSystemFontsOfItsTables)
{
    // StaticText1 stands for the system font and StaticText13 for the small system font; the other
    // labels are compared with these two.
    const QFont system = window->control(u"StaticText1"_s)->font();
    const QFont small = window->control(u"StaticText13"_s)->font();
    EXPECT_LT(small.pixelSize(), system.pixelSize());
    EXPECT_FALSE(system.bold());
    // The two bold labels use the system font's size, with only the weight changed.
    for (const char *name : {"StaticText12", "registrationtext111"}) {
        const QFont bold = window->control(QString::fromLatin1(name))->font();
        EXPECT_TRUE(bold.bold()) << name;
        EXPECT_EQ(bold.pixelSize(), system.pixelSize()) << name;
    }
    // The two explanations under the after-change radios use the small size.
    for (const char *name : {"StaticText2", "StaticText15"})
        EXPECT_EQ(window->control(QString::fromLatin1(name))->font().pixelSize(), small.pixelSize()) << name;
}

} // namespace
