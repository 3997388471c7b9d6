// The shell library refers to the program's window choice (App's start-up), which the settings
// application itself supplies; these tests never start the App, so reaching it is a fault.
#include "shell/settingswindows.h"

#include <gtest/gtest.h>

void showSettingsWindow(bool) { ADD_FAILURE() << "the update tests never show a settings window"; }
