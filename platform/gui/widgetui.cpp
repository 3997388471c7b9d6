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
    box.exec();
}

void WidgetUi::beep() { QApplication::beep(); }

void WidgetUi::openUrl(const QString &url) { QDesktopServices::openUrl(QUrl(url)); }

QString WidgetUi::chooseFile(const OpenFileDialogOptions &options)
{
    QFileDialog dialog(QApplication::activeWindow(), options.title, options.initialFolder);
    dialog.setLabelText(QFileDialog::LookIn, options.prompt);
    dialog.setLabelText(QFileDialog::Accept, options.actionCaption);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // An application bundle is a folder here: let the user pick folders ending in the extension.
    dialog.setFilter(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot);
    if (!options.filterExtension.isEmpty())
        dialog.setNameFilter(options.filterName + QStringLiteral(" (*.") + options.filterExtension + QLatin1Char(')'));
    dialog.setFileMode(QFileDialog::Directory);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace platform
