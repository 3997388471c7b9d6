#pragma once

// The last step of each settings window's Open event, once its settings are in appFlags():
// shows the welcome window after settings older than the reminder choice (or none at all),
// clearing that choice, and otherwise until the user has ticked "Do not show reminder again".
void showWelcomeWindowIfDue();
