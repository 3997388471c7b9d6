/*
 * Finds the running program's bundle from its executable path, or from a test override, and reads
 * its Info.plist for the version and maker values. The folder and address functions all derive
 * from contentsFolder or from those values.
 */
#include "bundle.h"

#include "plistfile.h"
#include "folders.h"

#include <QCoreApplication>
#include <QFile>

#include <unistd.h>

namespace platform {

namespace {
// Empty means no override. Only setContentsFolderOverride changes it.
QString contentsOverride;

QString infoValue(const QString &key)
{
    return readPlistStrings(child(contentsFolder(), QStringLiteral("Info.plist"))).value(key);
}
} // namespace

QByteArray nativeExecutablePath()
{
    // Qt names the executable as text, and names none below a folder whose name is not UTF-8.
    static const QByteArray fromSystem = [] {
        // readlink writes no terminating zero and returns the byte count. A count equal to the
        // 4096-byte buffer may be cut short, so it is rejected like a failure.
        QByteArray target(4096, Qt::Uninitialized);
        const ssize_t length = ::readlink("/proc/self/exe", target.data(), size_t(target.size()));
        return length > 0 && length < target.size() ? target.left(length) : QByteArray();
    }();
    // The link is read once per run. When that fails, Qt's path is turned back into bytes, which
    // is exact only where the path is UTF-8.
    if (!fromSystem.isEmpty())
        return fromSystem;
    return QFile::encodeName(QCoreApplication::applicationFilePath());
}

QString executablePath() { return QFile::decodeName(nativeExecutablePath()); }

bool executableIsNameable()
{
    const QByteArray path = nativeExecutablePath();
    // Decoding and re-encoding must give back the same bytes. An empty path passes, so an unknown
    // path counts as nameable.
    return QFile::encodeName(QFile::decodeName(path)) == path;
}

QString unnameableExecutableMessage(const QString &program)
{
    return program
         + QStringLiteral(" cannot start: the name of a folder that holds the program is not UTF-8 text, so the "
                          "program could not name its own files exactly. Nothing was read or changed.\n");
}

QString contentsFolder()
{
    if (!contentsOverride.isEmpty())
        return contentsOverride;
    // The executable sits at Contents/MacOS/<name>, so two parents up is Contents:
    // "/X.app/Contents/MacOS/run" gives "/X.app/Contents".
    return parent(parent(executablePath()));
}

void setContentsFolderOverride(const QString &contentsFolder) { contentsOverride = contentsFolder; }

QString resourcesFolder() { return child(contentsFolder(), QStringLiteral("Resources")); }

QString scriptsFolder() { return child(resourcesFolder(), QStringLiteral("Scripts")); }

QByteArray nativeScriptsFolder()
{
    // Stays in bytes from the executable's path onward. Only an override, being text, is encoded.
    const QByteArray contents = contentsOverride.isEmpty() ? nativeParent(nativeParent(nativeExecutablePath()))
                                                           : QFile::encodeName(contentsOverride);
    if (contents.isEmpty())
        return {};
    return contents + "/Resources/Scripts";
}

QString shortVersionString() { return infoValue(QStringLiteral("CFBundleShortVersionString")); }

QString webHost() { return infoValue(QStringLiteral("TarnivelWebHost")); }

QString contactMail() { return infoValue(QStringLiteral("TarnivelContactMail")); }

QString homePageUrl() { return QStringLiteral("http://") + webHost() + QStringLiteral("/"); }

QString donationPageUrl() { return QStringLiteral("http://") + webHost() + QStringLiteral("/donate.html"); }

QString contactMailUrl() { return QStringLiteral("mailto:") + contactMail(); }

} // namespace platform
