#include "app/settingswindows.h"

#include "leopard/wprefs105.h"
#include "tiger/wprefs104.h"

void showSettingsWindow(bool tiger)
{
    if (tiger)
        wPrefs104::instance()->show();
    else
        wPrefs105::instance()->show();
}
