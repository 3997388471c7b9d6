/*
 * Names the user's folders from HOME and the system's folders from TARNIVEL_SYSTEM_ROOT, and joins
 * or splits paths.
 */
#include "folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace platform {

QString homeFolder()
{
    const QString home = qEnvironmentVariable("HOME");
    // An unset or empty HOME falls back to Qt's home path. Otherwise cleanPath drops trailing and
    // doubled slashes.
    return home.isEmpty() ? QDir::homePath() : QDir::cleanPath(home);
}

bool homeFolderIsNameable()
{
    const QByteArray home = qgetenv("HOME");
    // An unset HOME gives empty bytes, so it counts as nameable.
    return QFile::encodeName(QFile::decodeName(home)) == home;
}

QString unnameableHomeMessage(const QString &program)
{
    return program
         + QStringLiteral(" cannot start: the name of your home folder (HOME) is not UTF-8 text, so the program "
                          "could not name that folder exactly. Nothing was read or changed.\n");
}

QString systemRoot()
{
    const QString root = qEnvironmentVariable("TARNIVEL_SYSTEM_ROOT");
    return root.isEmpty() ? QStringLiteral("/") : QDir::cleanPath(root);
}

QString underSystemRoot(const QString &relative)
{
    // With the root "/", "Applications" first gives "//Applications", which cleanPath turns into
    // "/Applications".
    return QDir::cleanPath(systemRoot() + QLatin1Char('/') + relative);
}

QString libraryFolder() { return child(homeFolder(), QStringLiteral("Library")); }
QString preferencesFolder() { return child(libraryFolder(), QStringLiteral("Preferences")); }
QString cachesFolder() { return child(libraryFolder(), QStringLiteral("Caches")); }
QString launchAgentsFolder() { return child(libraryFolder(), QStringLiteral("LaunchAgents")); }
QString documentsFolder() { return child(homeFolder(), QStringLiteral("Documents")); }
QString applicationsFolder() { return underSystemRoot(QStringLiteral("Applications")); }

QString child(const QString &folder, const QString &name)
{
    // Keeps a folder of "/" from gaining a second slash.
    if (folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

QString parent(const QString &path)
{
    return QFileInfo(path).dir().path();
}

QByteArray nativeParent(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return {};
    // "/a/b" gives "/a", "/a" gives "/" because its slash is at 0, and "a" gives empty.
    return slash > 0 ? path.left(slash) : QByteArray("/");
}

} // namespace platform
