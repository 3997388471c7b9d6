/*
 * Serves each named picture from a table entry: the public function hands its entry to load, which
 * reads the file from folder() on first success and keeps it in the entry. An entry with a mask
 * function then loads that mask through the mask's own entry and draws it into the new picture's
 * mask. gAll lists every entry for forgetAll, and folderOverride lets tests redirect reads.
 */
#include "namedpictures.h"

#include "platform/core/bundle.h"
#include "platform/core/folders.h"

#include <QDir>

namespace {

using MaskFunction = platform::PicturePtr (*)();

// One named picture: its file, where its mask comes from (none for the plain ones) and the
// picture once loaded.
struct NamedPicture {
    const char *fileName;
    // Null for icaloriginal and the three masks, so loading a mask never loads another.
    MaskFunction maskFrom;
    // Stays empty after a failed load, so the next call tries again.
    platform::PicturePtr picture;
};

QString &folderOverride()
{
    // Function-local so it exists on first use, whatever the order static objects are set up in.
    static QString folder;
    return folder;
}

platform::PicturePtr load(NamedPicture &named)
{
    if (named.picture)
        return named.picture;
    const QString folder = namedpictures::folder();
    // A missing folder gives null without opening the file and caches nothing.
    if (folder.isEmpty() || !QDir(folder).exists())
        return nullptr;
    named.picture = platform::openPicture(platform::child(folder, QString::fromLatin1(named.fileName)));
    // Example: the first blue17() opens blue17.png, then iconmask() opens and caches
    // 48iconmask.pct, which is drawn at 0,0 into blue17's mask.
    if (named.picture && named.maskFrom) {
        platform::Picture &mask = named.picture->mask();
        // A mask picture that cannot be read leaves the fresh mask as it is, and it is not
        // drawn again later: the picture itself is loaded.
        if (const platform::PicturePtr maskPicture = named.maskFrom())
            mask.drawPicture(*maskPicture, 0, 0);
    }
    return named.picture;
}

NamedPicture gIcaloriginal{"icaloriginal.pct", nullptr, {}};
NamedPicture gBlue17{"blue17.png", iconmask, {}};
NamedPicture gGreen17{"green17.png", iconmask, {}};
NamedPicture gRed17{"red17.png", iconmask, {}};
NamedPicture gBlue17open{"blue17open.pct", iconmask, {}};
NamedPicture gGreen17open{"green17open.pct", iconmask, {}};
NamedPicture gRed17open{"red17open.pct", iconmask, {}};
NamedPicture gBlankblue{"blankblue.png", iconmask, {}};
NamedPicture gBlankgreen{"blankgreen.png", iconmask, {}};
NamedPicture gBlankred{"blankred.png", iconmask, {}};
NamedPicture gPink17{"pink17.pct", iconmask, {}};
NamedPicture gOrange17{"orange17.pct", iconmask, {}};
NamedPicture gPurple17{"purple17.pct", iconmask, {}};
NamedPicture gIconmask{"48iconmask.pct", nullptr, {}};
NamedPicture gBlack17open{"black17open.pct", iconmask, {}};
NamedPicture gSettingsicon{"settingsicon.jpg", settingsiconmask, {}};
NamedPicture gSettingsiconmask{"settingsiconmask.jpg", nullptr, {}};
NamedPicture gIconmask32{"iconmask32.pct", nullptr, {}};
NamedPicture gIcon32{"icon32.png", iconmask32, {}};

// Must hold every entry above; one left out keeps its picture through forgetAll.
NamedPicture *const gAll[] = {
    &gIcaloriginal, &gBlue17, &gGreen17, &gRed17, &gBlue17open, &gGreen17open, &gRed17open,
    &gBlankblue, &gBlankgreen, &gBlankred, &gPink17, &gOrange17, &gPurple17, &gIconmask,
    &gBlack17open, &gSettingsicon, &gSettingsiconmask, &gIconmask32, &gIcon32,
};

} // namespace

platform::PicturePtr icaloriginal() { return load(gIcaloriginal); }
platform::PicturePtr blue17() { return load(gBlue17); }
platform::PicturePtr green17() { return load(gGreen17); }
platform::PicturePtr red17() { return load(gRed17); }
platform::PicturePtr blue17open() { return load(gBlue17open); }
platform::PicturePtr green17open() { return load(gGreen17open); }
platform::PicturePtr red17open() { return load(gRed17open); }
platform::PicturePtr blankblue() { return load(gBlankblue); }
platform::PicturePtr blankgreen() { return load(gBlankgreen); }
platform::PicturePtr blankred() { return load(gBlankred); }
platform::PicturePtr pink17() { return load(gPink17); }
platform::PicturePtr orange17() { return load(gOrange17); }
platform::PicturePtr purple17() { return load(gPurple17); }
platform::PicturePtr iconmask() { return load(gIconmask); }
platform::PicturePtr black17open() { return load(gBlack17open); }
platform::PicturePtr settingsicon() { return load(gSettingsicon); }
platform::PicturePtr settingsiconmask() { return load(gSettingsiconmask); }
platform::PicturePtr iconmask32() { return load(gIconmask32); }
platform::PicturePtr icon32() { return load(gIcon32); }

namespace namedpictures {

void setFolder(const QString &folder) { folderOverride() = folder; }

QString folder()
{
    // Read at every uncached load, so a new folder affects only pictures not yet loaded.
    return folderOverride().isEmpty() ? platform::resourcesFolder() : folderOverride();
}

void forgetAll()
{
    // After this, each function reloads its file and redraws its mask on its next call.
    for (NamedPicture *named : gAll)
        named->picture.reset();
}

} // namespace namedpictures
