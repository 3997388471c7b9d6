#include "xmlpreferences.h"

#include "containers.h"
#include "xmldictionary.h"

#include "platform/core/folders.h"
#include "platform/core/ui.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace XMLPreferences {

using prefstore::Dictionary;
using prefstore::DictionaryRef;
using prefstore::FileReference;
using prefstore::TaggedValue;

namespace {

const QString L = QStringLiteral("\n");

// The module state. At the end of the process the file reference goes first, then the dictionary.
struct State {
    std::optional<FileReference> prefFile;
    DictionaryRef prefs;

    void release()
    {
        prefFile.reset();
        prefs.reset();
    }
    ~State() { release(); }
};

State &state()
{
    static State instance;
    return instance;
}

// The Preferences folder always exists on the Mac, so any plain file name has a reference
// there. Only a name that cannot be one file of that folder, or a non-folder standing where
// the folder should be, gives none.
std::optional<FileReference> preferencesChild(const QString &name)
{
    if (name == QLatin1String(".") || name == QLatin1String("..") || name.contains(QLatin1Char('/'))
        || name.contains(QChar(0)))
        return std::nullopt;
    const QString folder = platform::preferencesFolder();
    const QFileInfo folderInfo(folder);
    if (folderInfo.exists() && !folderInfo.isDir())
        return std::nullopt;
    return FileReference{platform::child(folder, name)};
}

void ErrorInitMsg()
{
    platform::ui().messageBox(QStringLiteral("Error Creating Preferences File!!!") + L + L
                              + QStringLiteral("You must call InitPrefFile() to initialize the preferences first!"));
}

bool NotInitialized()
{
    if (!state().prefs || !state().prefFile) {
        ErrorInitMsg();
        return true;
    }
    return false;
}

// Reads prefs unchecked: every caller has passed NotInitialized first.
bool RightType(const QString &key, const TaggedValue &value)
{
    const Dictionary &prefs = *state().prefs;
    if (prefs.hasKey(key) && prefs.value(key).kind() != value.kind()) {
        platform::ui().messageBox(QStringLiteral("Preferences Error!") + L + L
                                  + QStringLiteral("This Key does not match the assigned Type!") + L
                                  + QStringLiteral("Key: ") + key);
        return false;
    }
    return true;
}

void setPref(const QString &key, const TaggedValue &value)
{
    if (NotInitialized())
        return;
    if (RightType(key, value))
        state().prefs->setValue(key, value);
}

// The stored value when the key is there with the kind of the default; otherwise the default.
TaggedValue getPref(const QString &key, const TaggedValue &defaultValue)
{
    if (NotInitialized())
        return defaultValue;
    if (state().prefs->hasKey(key) && RightType(key, defaultValue))
        return state().prefs->value(key);
    return defaultValue;
}

} // namespace

void InitPrefFile(const QString &name)
{
    if (name.isEmpty())
        return;
    const std::optional<FileReference> file = preferencesChild(name);
    if (!file) {
        platform::ui().messageBox(QStringLiteral("An error occurred whilst reading or creating the settings file '")
                                  + name + QLatin1Char('\''));
        return;
    }
    State &s = state();
    s.prefs = Dictionary::create();
    s.prefFile = file;
    // The file comes into being at the first WritePrefFile, not here.
    if (QFileInfo::exists(file->path) && !XMLDictionary::LoadXML(s.prefs, *file))
        platform::ui().messageBox(QStringLiteral("An error occurred when reading or creating the settings file '")
                                  + name + QLatin1Char('\''));
}

void WritePrefFile()
{
    if (NotInitialized())
        return;
    // A fresh home folder here may lack the Preferences folder that every Mac has.
    QDir().mkpath(platform::parent(state().prefFile->path));
    if (!XMLDictionary::SaveXML(state().prefs, *state().prefFile))
        platform::ui().messageBox(QStringLiteral("An error occurred whilst saving to the settings file."));
}

void SetPrefString(const QString &key, const QString &value) { setPref(key, TaggedValue::text(value)); }
void SetPrefInteger(const QString &key, qint32 value) { setPref(key, TaggedValue::integer(value)); }
void SetPrefBoolean(const QString &key, bool value) { setPref(key, TaggedValue::boolean(value)); }

QString GetPrefString(const QString &key, const QString &defaultValue)
{
    return getPref(key, TaggedValue::text(defaultValue)).toText();
}

qint32 GetPrefInteger(const QString &key, qint32 defaultValue)
{
    return getPref(key, TaggedValue::integer(defaultValue)).toInteger();
}

bool GetPrefBoolean(const QString &key, bool defaultValue)
{
    return getPref(key, TaggedValue::boolean(defaultValue)).toBoolean();
}

void Release() { state().release(); }

} // namespace XMLPreferences
