// The Ui on a display, in the offscreen platform: its message boxes and its answer to an address
// that nothing can open (this platform opens none).
#include "platform/gui/widgetui.h"
#include "platform/gui/choosefiledialog.h"
#include "platform/gui/question.h"
#include "support/qtprinters.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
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

// A choice that a session's end finds open is cancelled, as Escape would, whatever the person
// had picked; while the session ends, a message and a choice are answered at once, without
// showing or waiting.
TEST(WidgetUi, TheSessionsEndCancelsAnOpenChoiceAndAnswersLaterQuestionsAtOnce)
{
    struct SessionEnding {
        ~SessionEnding() { platform::Question::setSessionEnding(false); }
    } resumed;
    QTemporaryDir applications;
    QDir(applications.path()).mkdir(u"iCal.app"_s);
    platform::OpenFileDialogOptions options;
    options.initialFolder = applications.path();
    platform::WidgetUi ui;
    bool shown = false;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<platform::ChooseFileDialog *>(QApplication::activeModalWidget());
        shown = dialog != nullptr;
        if (dialog)
            dialog->fileDialog()->selectFile(applications.filePath(u"iCal.app"_s));
        platform::Question::setSessionEnding(true);
    });
    EXPECT_EQ(ui.chooseFile(options), QString());
    EXPECT_TRUE(shown);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // Were either waiting, this would answer it.
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            dialog->accept();
    });
    answerer.start(0);
    int waited = 0;
    QObject::connect(&answerer, &QTimer::timeout, [&] { ++waited; });
    ui.messageBox(u"A message nobody reads"_s);
    EXPECT_EQ(ui.chooseFile(options), QString());
    EXPECT_EQ(waited, 0);
}
