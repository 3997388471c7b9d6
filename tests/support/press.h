#pragma once

#include "platform/gui/window.h"

#include <QAbstractButton>

#include <gtest/gtest.h>

namespace testsupport {

// Presses the named button, check box or radio button of `window` as the user would, with
// everything a click raises. Fails, pressing nothing, when the window has no such control, or
// the control is not a button, is hidden or is disabled: a test never presses what the user
// could not.
inline ::testing::AssertionResult press(const platform::Window *window, const QString &name)
{
    QWidget *control = window->control(name);
    if (!control)
        return ::testing::AssertionFailure() << "no control named " << name.toStdString();
    auto *button = qobject_cast<QAbstractButton *>(control);
    if (!button)
        return ::testing::AssertionFailure() << name.toStdString() << " is not a button";
    if (!button->isVisibleTo(window))
        return ::testing::AssertionFailure() << name.toStdString() << " is hidden";
    if (!button->isEnabled())
        return ::testing::AssertionFailure() << name.toStdString() << " is disabled";
    button->click();
    return ::testing::AssertionSuccess();
}

} // namespace testsupport
