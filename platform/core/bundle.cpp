#include "bundle.h"

#include "plistfile.h"
#include "folders.h"

#include <QCoreApplication>

namespace platform {

namespace {
QString contentsOverride;

QString infoValue(const QString &key)
{
    return readPlistStrings(child(contentsFolder(), QStringLiteral("Info.plist"))).value(key);
}
} // namespace

QString executablePath() { return QCoreApplication::applicationFilePath(); }

QString contentsFolder()
{
    if (!contentsOverride.isEmpty())
        return contentsOverride;
    return parent(QCoreApplication::applicationDirPath());
}

void setContentsFolderOverride(const QString &contentsFolder) { contentsOverride = contentsFolder; }

QString resourcesFolder() { return child(contentsFolder(), QStringLiteral("Resources")); }

QString scriptsFolder() { return child(resourcesFolder(), QStringLiteral("Scripts")); }

QString shortVersionString() { return infoValue(QStringLiteral("CFBundleShortVersionString")); }

QString webHost() { return infoValue(QStringLiteral("TarnivelWebHost")); }

QString contactMail() { return infoValue(QStringLiteral("TarnivelContactMail")); }

QString homePageUrl() { return QStringLiteral("http://") + webHost() + QStringLiteral("/"); }

QString donationPageUrl() { return QStringLiteral("http://") + webHost() + QStringLiteral("/donate.html"); }

QString contactMailUrl() { return QStringLiteral("mailto:") + contactMail(); }

} // namespace platform
