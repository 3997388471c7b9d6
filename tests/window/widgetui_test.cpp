// The Ui on a display, in the offscreen platform: its message boxes and its answer to an address
// that nothing can open (this platform opens none).
#include "platform/gui/widgetui.h"
#include "support/qtprinters.h"

#include <QApplication>
#include <QMessageBox>
#include <QStyle>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(WidgetUi, AnAddressThatCannotBeOpenedIsShownInAMessageBoxToCopy)
{
    // A style whose message boxes do not let their text be selected by themselves.
    const QString styleBefore = QApplication::style()->name();
    QApplication::setStyle(u"windows"_s);
    const QString address = u"http://127.0.0.1:8765/donate.html"_s;
    QString shown;
    bool selectable = false;
    // Reads the box while it is up; goes with the test when no box came up.
    QTimer whileShown;
    whileShown.setSingleShot(true);
    QObject::connect(&whileShown, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            shown = box->text();
            selectable = box->textInteractionFlags() & Qt::TextSelectableByMouse;
            box->accept();
        }
    });
    whileShown.start(0);
    platform::WidgetUi ui;
    ui.openUrl(address);
    QApplication::setStyle(styleBefore);

    EXPECT_EQ(shown, u"Tarnivel could not open this address:\n\n"_s + address);
    EXPECT_TRUE(selectable);
}
