#include "widgetui.h"

#include "platform/gui/choosefiledialog.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>

namespace platform {

void WidgetUi::messageBox(const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, QString(), text, QMessageBox::Ok, QApplication::activeWindow());
    // What a message says (an address, a path) can be copied from it.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    box.exec();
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
    ChooseFileDialog dialog(options, QApplication::activeWindow());
    dialog.exec();
    return dialog.pickedPath();
}

} // namespace platform
