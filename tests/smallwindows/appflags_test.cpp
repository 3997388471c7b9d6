/*
 * Runs the permissions and welcome windows inside the test program's one App and checks that they
 * change that App's own flags. Ticking the permissions box and pressing Okay sets
 * pHidePermissionsWindow. Closing a due welcome window with its box ticked sets
 * pDoNotShowReminder, and after that the welcome window is no longer shown.
 */
#include "app/app.h"
#include "shell/startwin.h"
#include "shell/welcome.h"
#include "shell/wpermissionswindow.h"
#include "support/mactree.h"
#include "support/press.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

TEST(AppFlagsInTheApp, TheSmallWindowsReadAndSetTheRunningAppsOwnFlags)
{
    testsupport::MacTree tree;
    App *app = App::instance();
    ASSERT_NE(app, nullptr);
    // appFlags() must be the App object itself, so what the windows write is what the running app
    // reads.
    EXPECT_EQ(&appFlags(), static_cast<AppFlags *>(app));

    wPermissionsWindow *permissions = wPermissionsWindow::instance();
    permissions->checkBox(QStringLiteral("cDoNotShowCheckbox"))->setChecked(true);
    ASSERT_TRUE(testsupport::press(permissions, QStringLiteral("PushButton1")));
    EXPECT_TRUE(app->pHidePermissionsWindow);

    app->pVersionLastUsed = 191;
    app->pDoNotShowReminder = false;
    showWelcomeWindowIfDue();
    startwin *welcome = startwin::instance();
    ASSERT_TRUE(welcome->isVisible());
    welcome->checkBox(QStringLiteral("cDoNotShowReminder"))->setChecked(true);
    welcome->close();
    EXPECT_TRUE(app->pDoNotShowReminder);
    // Lets the closed welcome window delete itself before showWelcomeWindowIfDue is asked again.
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    showWelcomeWindowIfDue();
    for (QWidget *window : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<startwin *>(window) && window->isVisible());
}
