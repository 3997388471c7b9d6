/*
 * Keeps the Ui that current() returns: the installed one, else a static headless object that
 * writes each message, alert or address as one flushed UTF-8 line to standard error and cancels
 * file choices.
 */
#include "ui.h"

#include <cstdio>

namespace platform {

namespace {
HeadlessUi headless;
Ui *installed = nullptr;

void writeLine(const QString &line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}
} // namespace

Ui &Ui::current() { return installed ? *installed : headless; }

void Ui::install(Ui *ui) { installed = ui; }

void HeadlessUi::messageBox(const QString &text) { writeLine(text); }

void HeadlessUi::beep() { writeLine(QStringLiteral("(alert sound)")); }

void HeadlessUi::openUrl(const QString &url) { writeLine(url); }

QString HeadlessUi::chooseFile(const OpenFileDialogOptions &) { return {}; }

} // namespace platform
