#pragma once

class QWidget;

// App's only call into the settings windows: shows the 10.4 window (tiger) or the 10.5 window.
// The one place of the program that sees both windows.
void showSettingsWindow(bool tiger);

// The settings window shown, while it is open; otherwise none.
QWidget *shownSettingsWindow();
