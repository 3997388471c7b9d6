// The settings windows' toolbar: its four items and what a click reports.

#include "shell/toptoolbar.h"
#include "shell/namedpictures.h"
#include "resourcecopy.h"
#include "platform/gui/window.h"

#include <QFrame>
#include <QMainWindow>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

class TopToolBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
            m_window = std::make_unique<QMainWindow>();
        m_window->resize(500, 200);
    }

    // Made in a window, as the settings windows do.
    TopToolBar *makeToolbar()
    {
        // No parent is given here; addToolBar takes the toolbar into the window, which then owns
        // it.
        auto *toolbar = new TopToolBar;
        toolbar->setObjectName(QStringLiteral("TopToolBar1"));
        m_window->addToolBar(toolbar);
        // Shown so that clicks reach the item widgets.
        m_window->show();
        return toolbar;
    }

    ResourceCopy m_resources;
    // Declared after m_resources and so destroyed before it: the named pictures stay pointed at
    // the private copy while the toolbar lives.
    std::unique_ptr<QMainWindow> m_window;
};

// A window that carries the toolbar as the settings windows do: made by its control row, its
// Action bound to a handler by name.
class ToolbarWindow : public platform::Window {
    Q_OBJECT
public:
    QStringList clicked;

public slots:
    // Reached by this name through the events table below; it records each reported item's name in
    // click order.
    void TopToolBar1_Action(platform::ToolButton *item) { clicked << item->name(); }

protected:
    platform::WindowSpec Layout() override
    {
        platform::WindowSpec layout;
        layout.title = QStringLiteral("Toolbar");
        layout.width = 400;
        layout.height = 120;
        return layout;
    }

    // The toolbar is declared rather than built: create makes it with the window as parent, and
    // events names the slot its Action must reach.
    void _CreateControls0() override
    {
        platform::ControlSpec toolbar;
        toolbar.kind = platform::ControlKind::Toolbar;
        toolbar.name = QStringLiteral("TopToolBar1");
        toolbar.create = [](platform::Window *window) -> QObject * { return new TopToolBar(window); };
        toolbar.events = {{QStringLiteral("Action"), QStringLiteral("TopToolBar1_Action")}};
        addControl(toolbar);
    }
};

} // namespace

TEST_F(TopToolBarTest, TheOwningWindowBindsItsActionByName)
{
    // The window comes from make; its toolbar must be the TopToolBar made by the control spec.
    std::unique_ptr<ToolbarWindow> window(platform::Window::make<ToolbarWindow>());
    auto *toolbar = dynamic_cast<TopToolBar *>(window->toolbar());
    ASSERT_TRUE(toolbar);
    EXPECT_EQ(toolbar->objectName(), QStringLiteral("TopToolBar1"));
    // Settings is clicked before About, and the recorded names must follow that order.
    for (platform::ToolButton *item : {toolbar->Settings, toolbar->About})
        QTest::mouseClick(toolbar->widgetForAction(item), Qt::LeftButton);
    EXPECT_EQ(window->clicked, (QStringList{QStringLiteral("Settings"), QStringLiteral("About")}));
}

TEST_F(TopToolBarTest, HasFourItemsInOrderWithTheirNamesCaptionsStylesAndIcons)
{
    TopToolBar *toolbar = makeToolbar();
    // Expected values in toolbar order; style 1 shows as a separator and 6 as an expanding space,
    // as the next test checks.
    const struct { const char *name; const char *caption; int style; platform::PicturePtr icon; } expected[] = {
        {"About", "About", 2, icon32()},
        {"ToolItem3", "Untitled", 1, nullptr},
        {"Settings", "Settings", 2, settingsicon()},
        {"ToolItem1", "Untitled", 6, nullptr},
    };
    // The toolbar's public members must be the same objects, in the same order, as items() and
    // actions().
    const platform::ToolButton *properties[] = {toolbar->About, toolbar->ToolItem3, toolbar->Settings, toolbar->ToolItem1};
    ASSERT_EQ(toolbar->items().size(), 4);
    ASSERT_EQ(toolbar->actions().size(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(expected[i].name);
        const platform::ToolButton *item = toolbar->items().at(i);
        EXPECT_EQ(item, properties[i]);
        EXPECT_EQ(toolbar->actions().at(i), item);
        EXPECT_EQ(item->name(), QLatin1String(expected[i].name));
        EXPECT_EQ(item->objectName(), QLatin1String(expected[i].name));
        EXPECT_EQ(item->caption(), QLatin1String(expected[i].caption));
        EXPECT_EQ(item->style(), expected[i].style);
        EXPECT_TRUE(item->isEnabled());
        EXPECT_TRUE(item->helpTag().isEmpty());
        EXPECT_FALSE(item->pushed());
        // The icons are the named pictures themselves, loaded once.
        EXPECT_EQ(item->picture(), expected[i].icon);
        // An item has an icon exactly when it has a picture.
        EXPECT_EQ(item->icon().isNull(), expected[i].icon == nullptr);
    }
}

TEST_F(TopToolBarTest, ShowsEachStyleAsItsKindOfItem)
{
    TopToolBar *toolbar = makeToolbar();
    for (platform::ToolButton *item : {toolbar->About, toolbar->Settings}) {
        // widgetForAction gives the widget the toolbar made for each item; style 2 items become
        // checkable tool buttons.
        auto *button = qobject_cast<QToolButton *>(toolbar->widgetForAction(item));
        ASSERT_TRUE(button) << item->name().toStdString();
        EXPECT_TRUE(button->isCheckable());
        EXPECT_EQ(button->text(), item->caption());
        EXPECT_FALSE(button->icon().isNull());
    }
    auto *separator = qobject_cast<QFrame *>(toolbar->widgetForAction(toolbar->ToolItem3));
    ASSERT_TRUE(separator);
    EXPECT_EQ(separator->frameShape(), QFrame::VLine);
    // The space is a widget other than a tool button that grows horizontally to take up the spare
    // width.
    QWidget *space = toolbar->widgetForAction(toolbar->ToolItem1);
    ASSERT_TRUE(space);
    EXPECT_FALSE(qobject_cast<QToolButton *>(space));
    EXPECT_EQ(space->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
}

TEST_F(TopToolBarTest, TheIconShowsThroughTheMask)
{
    TopToolBar *toolbar = makeToolbar();
    // At 32×32 the corner must be almost transparent (alpha up to 8) and (16, 24) fully opaque.
    const QImage icon = toolbar->Settings->icon().pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(icon.size(), QSize(32, 32));
    EXPECT_LE(qAlpha(icon.pixel(0, 0)), 8);
    EXPECT_EQ(qAlpha(icon.pixel(16, 24)), 255);
}

TEST_F(TopToolBarTest, AClickReportsTheItemAndPushesIt)
{
    TopToolBar *toolbar = makeToolbar();
    // Spies on the Action signal declared on the base toolbar class.
    QSignalSpy actions(toolbar, &platform::Toolbar::Action);
    QTest::mouseClick(toolbar->widgetForAction(toolbar->Settings), Qt::LeftButton);
    ASSERT_EQ(actions.size(), 1);
    // The signal's first argument carries the clicked item.
    EXPECT_EQ(actions.at(0).at(0).value<platform::ToolButton *>(), toolbar->Settings);
    // A click also leaves the item pushed, and only that item.
    EXPECT_TRUE(toolbar->Settings->pushed());
    EXPECT_FALSE(toolbar->About->pushed());
}

TEST_F(TopToolBarTest, PushedStateIsSetInCodeWithoutAnAction)
{
    TopToolBar *toolbar = makeToolbar();
    QSignalSpy actions(toolbar, &platform::Toolbar::Action);
    toolbar->About->setPushed(true);
    EXPECT_TRUE(toolbar->About->pushed());
    // setPushed checks the item's tool button too, yet the spy stays empty: only clicks report.
    EXPECT_TRUE(qobject_cast<QToolButton *>(toolbar->widgetForAction(toolbar->About))->isChecked());
    toolbar->About->setPushed(false);
    EXPECT_FALSE(toolbar->About->pushed());
    EXPECT_EQ(actions.size(), 0);
}

TEST_F(TopToolBarTest, WithoutTheSettingsPictureTheItemHasNoIcon)
{
    // The file is removed from the private copy before the toolbar is made, so Settings finds no
    // picture while its caption and the other icon stay.
    m_resources.remove(QStringLiteral("settingsicon.jpg"));
    TopToolBar *toolbar = makeToolbar();
    EXPECT_FALSE(toolbar->Settings->picture());
    EXPECT_TRUE(toolbar->Settings->icon().isNull());
    EXPECT_EQ(toolbar->Settings->caption(), QStringLiteral("Settings"));
    EXPECT_TRUE(toolbar->About->picture());
}

#include "toptoolbar_test.moc"
