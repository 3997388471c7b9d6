#pragma once

#include <QtGlobal>

// The application object's flags that the settings windows, the welcome window and the
// permissions window share. App carries them as its own members; windows reach them through
// appFlags(), so that they also work (and can be tested) without an App.
struct AppFlags {
    bool pHidePermissionsWindow = false;
    qint32 pVersionLastUsed = 0;
    bool pDoNotShowReminder = false;
};

// The running App's flags; a process-wide set when no App has installed its own.
AppFlags &appFlags();

// Makes `flags` (not owned) the ones appFlags() returns; nullptr goes back to the process-wide set.
void installAppFlags(AppFlags *flags);
