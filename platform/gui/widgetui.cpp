#include "widgetui.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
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
    // An application bundle is a folder on these systems, so the dialog picks folders; the
    // caller checks the picked item's name.
    QFileDialog dialog(QApplication::activeWindow(), options.title, options.initialFolder);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setLabelText(QFileDialog::LookIn, options.prompt);
    dialog.setLabelText(QFileDialog::Accept, options.actionCaption);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace platform
