#pragma once

// The last step of each settings window's Open event, once its settings are in appFlags():
// the welcome window is due after settings older than the reminder choice (or none at all),
// which clears that choice, and otherwise until the user has ticked "Do not show reminder
// again".
//
// Applies the rule to the flags and says whether the welcome window is due.
bool welcomeWindowDue();
// Applies the rule and shows the welcome window when it is due.
void showWelcomeWindowIfDue();
