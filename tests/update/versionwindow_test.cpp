#include "loopbackserver.h"
#include "shell/macpadversionchecksocket.h"
#include "shell/versionwindow.h"
#include "support/overrides.h"
#include "support/press.h"
#include "support/qtprinters.h"
#include "support/recordingui.h"

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

class VersionWindow : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The window may already be gone, for example after Download or Cancel.
        if (window)
            window->close();
        updatetest::spin(0);
    }

    testsupport::BundleValuesOverride bundleValues{QStringLiteral("127.0.0.1:9"), QStringLiteral("1.9.3")};
    testsupport::RecordingUi ui;
    // instance() both creates and shows the window.
    QPointer<versionwindow> window = versionwindow::instance();
};

TEST_F(VersionWindow, ShowsAtOnceFromItsLayout)
{
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Update Available");
    EXPECT_EQ(window->contentArea()->size(), QSize(360, 100));
    EXPECT_TRUE(window->productURL.isEmpty());
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowCloseButtonHint);

    // Controls are listed in this order: Download, Cancel, the icon canvas and the label.
    EXPECT_EQ(window->controlNames(), QStringList({"PushButton1", "PushButton3", "c11", "StaticText1"}));
    const struct { const char *name; QRect frame; const char *text; } rows[] = {
        {"PushButton1", {240, 61, 100, 20}, "Download"},
        {"PushButton3", {128, 61, 100, 20}, "Cancel"},
        {"c11", {14, 14, 32, 32}, nullptr},
        {"StaticText1", {57, 14, 291, 35}, "Tarnivel v1.0.0 is now available to download."},
    };
    for (const auto &row : rows) {
        QWidget *control = window->control(QString::fromLatin1(row.name));
        ASSERT_NE(control, nullptr) << row.name;
        EXPECT_EQ(control->geometry(), row.frame) << row.name;
        EXPECT_TRUE(control->isVisible() && control->isEnabled()) << row.name;
    }
    EXPECT_EQ(window->pushButton(QStringLiteral("PushButton1"))->text(), "Download");
    EXPECT_EQ(window->pushButton(QStringLiteral("PushButton3"))->text(), "Cancel");
    EXPECT_EQ(window->staticText(QStringLiteral("StaticText1"))->text(), rows[3].text);
    // Tab goes from Download to Cancel.
    EXPECT_EQ(window->pushButton(QStringLiteral("PushButton1"))->nextInFocusChain(),
              window->pushButton(QStringLiteral("PushButton3")));
}

TEST_F(VersionWindow, IsTheOneOpenWindowUntilClosed)
{
    EXPECT_EQ(versionwindow::instance(), window);
    window->close();
    // After close, instance() gives a new window even though the old one is not yet deleted.
    versionwindow *next = versionwindow::instance(); // before the closed one is deleted
    EXPECT_NE(next, window.data());
    EXPECT_TRUE(next->isVisible());
    next->close();
}

TEST_F(VersionWindow, ReturnDownloadsAndEscapeCancels)
{
    window->productURL = QStringLiteral("https://www.kestrivan.example/tarnivel");
    // Return acts as Download: it opens productURL and closes the window, which is deleted once
    // events run.
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_EQ(ui.openedUrls, QStringList{"https://www.kestrivan.example/tarnivel"});
    updatetest::spin(0);
    EXPECT_FALSE(window);

    window = versionwindow::instance();
    window->productURL = QStringLiteral("https://www.kestrivan.example/tarnivel");
    // Escape acts as Cancel: it closes the window without opening anything.
    QTest::keyClick(window, Qt::Key_Escape);
    updatetest::spin(0);
    EXPECT_FALSE(window);
    EXPECT_EQ(ui.openedUrls.size(), 1) << "Cancel opens nothing";
}

TEST_F(VersionWindow, DownloadWithoutAPageOpensTheHomePage)
{
    ASSERT_TRUE(testsupport::press(window, QStringLiteral("PushButton1")));
    // With an empty productURL, Download opens the home page built from the bundle host.
    EXPECT_EQ(ui.openedUrls, QStringList{"http://127.0.0.1:9/"});
}

TEST_F(VersionWindow, NoteIconIsDrawnAtTheCanvasOrigin)
{
    QWidget *canvas = window->control(QStringLiteral("c11"));
    const QImage drawn = canvas->grab().toImage();
    ASSERT_EQ(drawn.size(), QSize(32, 32));
    int painted = 0;
    // The bottom-right pixel is taken as the background. More than 100 of the 1024 pixels
    // differing from it shows an icon was drawn.
    const QColor backdrop = drawn.pixelColor(31, 31);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            painted += drawn.pixelColor(x, y) != backdrop;
    EXPECT_GT(painted, 100);
}
