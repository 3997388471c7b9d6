#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// What the settings application does once it runs: show one of the two settings windows, or
// refuse with one of two messages and quit.
enum class StartupChoice {
    TigerWindow,      // wPrefs104: Mac OS X 10.4 and older
    LeopardWindow,    // wPrefs105: Mac OS X 10.5, and a failed Gestalt query
    RefuseDiskImage,  // running from the distribution disk image: copy it first
    RefuseTooNew,     // Mac OS X 10.6 and later
};

// The start-up decision from the running executable, the executable's place on the disk image
// and Gestalt's "sysv" answer (nothing when the query failed). The disk image is refused before
// the system version counts.
StartupChoice chooseStartup(const QString &executable, const QString &diskImageExecutable,
                            std::optional<qint32> systemVersion);

// The settings executable on the distribution disk image, below the system root.
QString diskImageExecutable();
