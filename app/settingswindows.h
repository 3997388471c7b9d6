#pragma once

// The shell's only call into the settings windows: shows the 10.4 window (tiger) or the 10.5
// window. Defined by the program itself, which links both windows.
void showSettingsWindow(bool tiger);
