#include "widgetui.h"

#include "platform/gui/choosefiledialog.h"
#include "platform/gui/question.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>

#include <memory>

namespace platform {

namespace {

// Waits on a dialog of the Ui's own; false when someone other than the person answered it (see
// Question). A dialog whose wait the lost display unwound is let go, never destroyed: the program
// ends without it.
template<class Dialog>
bool askDialog(std::unique_ptr<Dialog> &dialog)
{
    Question question(dialog.get());
    question.answeredBy(dialog.get(), &QDialog::finished);
    const bool answered = question.ask();
    if (question.displayLost())
        (void)dialog.release();
    return answered;
}

} // namespace

void WidgetUi::messageBox(const QString &text)
{
    auto box = std::make_unique<QMessageBox>(QMessageBox::NoIcon, QString(), text, QMessageBox::Ok,
                                             QApplication::activeWindow());
    // What a message says (an address, a path) can be copied from it.
    box->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Not answered by the person (the session ended, the display went, the box was destroyed):
    // OK, its only button, and the text where a message goes without a display.
    if (!askDialog(box))
        HeadlessUi().messageBox(text);
}

void WidgetUi::beep() { QApplication::beep(); }

void WidgetUi::openUrl(const QString &url)
{
    if (QDesktopServices::openUrl(QUrl(url)))
        return;
    // Nothing on this desktop opens such an address (no browser or mail program): the person
    // gets it to copy, rather than a click that does nothing.
    messageBox(QStringLiteral("Tarnivel could not open this address:\n\n") + url);
}

QString WidgetUi::chooseFile(const OpenFileDialogOptions &options)
{
    auto dialog = std::make_unique<ChooseFileDialog>(options, QApplication::activeWindow());
    // Not answered by the person: cancelled, as Escape would.
    if (!askDialog(dialog))
        return {};
    return dialog->pickedPath();
}

} // namespace platform
