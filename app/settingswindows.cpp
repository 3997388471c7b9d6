/*
 * Keeps the last settings window shown in a QPointer, so shownSettingsWindow returns null once
 * that window is destroyed.
 */
#include "app/settingswindows.h"

#include "leopard/wprefs105.h"
#include "tiger/wprefs104.h"

#include <QPointer>

namespace {
QPointer<QWidget> shown;
} // namespace

void showSettingsWindow(bool tiger)
{
    if (tiger)
        shown = wPrefs104::instance();
    else
        shown = wPrefs105::instance();
    shown->show();
}

QWidget *shownSettingsWindow() { return shown; }
