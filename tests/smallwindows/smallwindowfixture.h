#pragma once

#include "platform/gui/window.h"
#include "shell/appflags.h"
#include "shell/namedpictures.h"
#include "support/mactree.h"
#include "support/overrides.h"
#include "support/recordingui.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QRect>
#include <QTest>
#include <gtest/gtest.h>

// Fresh application flags, the named pictures the build drew, a recording Ui, HOME in a
// temporary folder and no window left open between tests.
class SmallWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        namedpictures::setFolder(QStringLiteral(TARNIVEL_RESOURCES_DIR));
        namedpictures::forgetAll();
    }

    void TearDown() override
    {
        namedpictures::setFolder(QString());
        namedpictures::forgetAll();
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<platform::Window *>(widget))
                widget->close();
        }
        flushDeletions();
    }

    // Windows delete themselves once closed; let that happen now.
    static void flushDeletions()
    {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The visible window of that class, if any.
    template<class W>
    static W *openWindow()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *window = qobject_cast<W *>(widget); window && window->isVisible())
                return window;
        }
        return nullptr;
    }

    // Makes the window the active one, so that keys and focus behave as for the user.
    static void activate(QWidget *window)
    {
        window->activateWindow();
        QApplication::setActiveWindow(window);
    }

    // What a window shows of `picture` drawn at `topLeft` over a ground of `ground`.
    static void expectPictureShown(platform::Window *window, const platform::PicturePtr &picture,
                                   QPoint topLeft, const QColor &ground)
    {
        ASSERT_TRUE(picture);
        QImage expected(picture->size(), QImage::Format_RGB32);
        expected.fill(ground);
        QPainter(&expected).drawImage(0, 0, picture->toImage());
        const QImage shown = window->contentArea()->grab().toImage().copy(QRect(topLeft, picture->size()));
        EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB32), expected);
    }

    testsupport::MacTree tree;
    testsupport::RecordingUi ui;
    testsupport::FreshAppFlags flags;
};

// One control as its window's table places it.
struct PlacedControl {
    const char *name;
    QRect frame;
    const char *text; // the caption or text shown; nullptr for controls without one
};

inline void PrintTo(const PlacedControl &control, std::ostream *out) { *out << control.name; }

// The caption or text a control shows.
inline QString shownText(QWidget *control)
{
    if (auto *label = qobject_cast<QLabel *>(control))
        return label->text();
    if (auto *button = qobject_cast<QAbstractButton *>(control))
        return button->text();
    return {};
}

// The control stands where its row puts it, visible and enabled, showing its text.
inline void expectPlaced(const platform::Window *window, const PlacedControl &expected)
{
    QWidget *control = window->control(QString::fromLatin1(expected.name));
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->geometry(), expected.frame);
    EXPECT_TRUE(control->isVisible());
    EXPECT_TRUE(control->isEnabled());
    if (expected.text) {
        EXPECT_EQ(shownText(control), QString::fromUtf8(expected.text));
    }
}
