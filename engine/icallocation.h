#pragma once

#include "platform/core/ui.h"

#include <QString>

#include <functional>

// Where iCal is. A file reference is held as a path; the empty text is "none".
namespace tiger {

// "iCal.app" in the Applications folder.
QString defaultiCalLocation();

// The iCal location resolution that every icon engine shares, on the caller's own properties:
// 1. an unset `iCalLocation` becomes the Applications folder's "iCal.app";
// 2. one that does not exist becomes the Applications folder's "iCal.app"; when that does not
//    exist either, `whenNeitherExists` runs (the settings windows ask the user with the choose-iCal
//    dialog, which may set `iCalLocation`; the switcher shows a message);
// 3. when `iCalLocation` exists now, its "Contents" and "Contents/Resources" folders are made when
//    missing (with the user's own rights; a failure is not reported) and `destinationLocation`
//    becomes that "Resources" folder. Otherwise `destinationLocation` keeps its earlier value.
void resolveiCalLocation(QString &iCalLocation, QString &destinationLocation,
                         const std::function<void()> &whenNeitherExists);

// The choose-iCal dialog: title "Please locate iCal...", its prompt, the "Select" button, the
// "iCal.app" filter and the Applications folder to start in.
platform::OpenFileDialogOptions chooseiCalDialogOptions();

// The choose-iCal dialog and its rule: a pick named "iCal.app" becomes `iCalLocation`; any other
// pick shows "A valid version of iCal was not selected. Please select the application 'iCal'." and
// the dialog comes back; Cancel leaves `iCalLocation` as it was. (The settings windows'
// mChooseNewiCalLocation.)
void chooseNewiCalLocation(QString &iCalLocation);

// The last component of a path ("iCal.app" for ".../iCal.app/"), as the name tests read it.
QString itemName(const QString &path);

// The settings files keep iCal's location as its URL path, "file:///Applications/iCal.app/"
// (percent-encoded, a folder with its closing slash).
QString urlPathOfFile(const QString &path);
// The file that a stored URL path names ("file:///..." or "file://localhost/..."); none (the
// empty text) for the empty text or for a text that is not a file URL.
QString fileOfUrlPath(const QString &urlPath);

} // namespace tiger
