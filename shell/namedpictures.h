#pragma once

#include "platform/gui/picture.h"

#include <QString>

// The settings application's own pictures, one global function each. A picture is read from
// the bundle's Resources folder at its first call and kept for the rest of the run; every
// caller gets the same object. All but the plain ones (icaloriginal and the three masks) get
// their transparency from a mask picture, drawn into their mask once, right after the load.
// A picture that cannot be read gives none, and the next call tries again.
platform::PicturePtr icaloriginal();
platform::PicturePtr blue17();
platform::PicturePtr green17();
platform::PicturePtr red17();
platform::PicturePtr blue17open();
platform::PicturePtr green17open();
platform::PicturePtr red17open();
platform::PicturePtr blankblue();
platform::PicturePtr blankgreen();
platform::PicturePtr blankred();
platform::PicturePtr pink17();
platform::PicturePtr orange17();
platform::PicturePtr purple17();
platform::PicturePtr iconmask();
platform::PicturePtr black17open();
platform::PicturePtr settingsicon();
platform::PicturePtr settingsiconmask();
platform::PicturePtr iconmask32();
platform::PicturePtr icon32();

namespace namedpictures {

// Where the pictures are read from: the bundle's Resources folder unless a folder is set
// here. Tests point it at a copy they can change; an empty text goes back to the bundle.
void setFolder(const QString &folder);
QString folder();

// Drops every loaded picture, so the next calls read their files again. For tests only: the
// application keeps its pictures for the whole run.
void forgetAll();

} // namespace namedpictures
