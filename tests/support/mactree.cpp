/*
 * Sets HOME and TARNIVEL_SYSTEM_ROOT to the tree's home() and root() folders, laid out like a Mac,
 * and puts them back on destruction. Helpers lay out system files, iCal bundles and copies of the
 * built app inside that root. environment() passes the same paths to child processes. The free
 * functions write, read and inspect files for the test support code.
 */
#include "mactree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace testsupport {

MacTree::MacTree()
    : m_oldHome(qgetenv("HOME"))
    , m_oldRoot(qgetenv("TARNIVEL_SYSTEM_ROOT"))
    , m_hadRoot(qEnvironmentVariableIsSet("TARNIVEL_SYSTEM_ROOT"))
{
    qputenv("HOME", home().toUtf8());
    qputenv("TARNIVEL_SYSTEM_ROOT", root().toUtf8());
    // Preferences and Caches under the home's Library, and Applications under the root, exist
    // before any test writes there.
    QDir(home()).mkpath(QStringLiteral("Library/Preferences"));
    QDir(home()).mkpath(QStringLiteral("Library/Caches"));
    QDir(root()).mkpath(QStringLiteral("Applications"));
}

MacTree::~MacTree()
{
    // HOME goes back to its saved value; TARNIVEL_SYSTEM_ROOT is restored only if it was set, and
    // removed otherwise.
    qputenv("HOME", m_oldHome);
    if (m_hadRoot)
        qputenv("TARNIVEL_SYSTEM_ROOT", m_oldRoot);
    else
        qunsetenv("TARNIVEL_SYSTEM_ROOT");
}

void MacTree::writeSystemVersion(const QString &productVersion) const
{
    // A minimal SystemVersion.plist whose ProductVersion is the given string, for example
    // "10.5.8".
    writeFile(rootPath(QStringLiteral("System/Library/CoreServices/SystemVersion.plist")),
              QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                         "<plist version=\"1.0\">\n<dict>\n"
                         "\t<key>ProductName</key>\n\t<string>Mac OS X</string>\n"
                         "\t<key>ProductVersion</key>\n\t<string>")
                  + productVersion.toUtf8() + "</string>\n</dict>\n</plist>\n");
}

QString MacTree::makeICal() const { return makeICalAt(rootPath(QStringLiteral("Applications/iCal.app"))); }

QString MacTree::makeICalAt(const QString &bundle) const
{
    // Each icon file holds short text naming it, so tests can tell which file ended up where.
    for (const char *name : {"App.icns", "App-empty.icns", "iCal-Empty.icns"})
        writeFile(bundle + QStringLiteral("/Contents/Resources/") + QLatin1String(name),
                  QByteArray("placeholder ") + name);
    return bundle;
}

QString MacTree::makeLeopardICalAt(const QString &bundle) const
{
    makeICalAt(bundle);
    writeFile(bundle + QStringLiteral("/Contents/Resources/iCalDockExtra.bundle/Contents/Resources/App-empty.icns"),
              QByteArray("placeholder Dock extra App-empty.icns"));
    return bundle;
}

namespace {
void copyTree(const QString &from, const QString &to, bool skipIcons)
{
    // The new folder takes the source folder's permissions. Hidden and system entries are copied
    // too, and with skipIcons every .icns file is left out.
    QDir().mkpath(to);
    QFile::setPermissions(to, QFileInfo(from).permissions());
    const QFileInfoList entries =
        QDir(from).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        if (entry.isDir())
            copyTree(entry.filePath(), target, skipIcons);
        else if (!(skipIcons && entry.suffix() == QLatin1String("icns")))
            QFile::copy(entry.filePath(), target);
    }
}
} // namespace

QString MacTree::copyBuiltBundle(Icons icons, const QString &relative) const
{
    const QString bundle = rootPath(relative);
    // With Icons::Fake the real .icns files are skipped, and the fake set from writeFakeIcons is
    // written instead.
    copyTree(QStringLiteral(TARNIVEL_APP_DIR), bundle, icons == Icons::Fake);
    if (icons == Icons::Fake)
        writeFakeIcons(bundle + QStringLiteral("/Contents/Resources"));
    return bundle;
}

QString MacTree::copyBuiltSwitcher(const QString &relative) const
{
    const QString bundle = rootPath(relative);
    const QString switcher = QStringLiteral("/Contents/Resources/Tarnivel Icon Switcher.app");
    // Copies only the switcher app nested in Resources, without its icons; the fake icons go into
    // the outer bundle's Resources.
    copyTree(QStringLiteral(TARNIVEL_APP_DIR) + switcher, bundle + switcher, true);
    writeFakeIcons(bundle + QStringLiteral("/Contents/Resources"));
    return bundle;
}

QStringList iconFileNames()
{
    QStringList names;
    for (const char *colour : {"red", "green", "blue"})
        for (int day = 1; day <= 31; ++day)
            names << QLatin1String(colour) + QString::number(day) + QStringLiteral(".icns");
    for (const char *colour : {"red", "green", "blue", "orange", "pink", "purple", "black"})
        names << QLatin1String(colour) + QStringLiteral("blank.icns");
    names << QStringLiteral("OriginalIcon.icns") << QStringLiteral("OriginalBlank.icns")
          << QStringLiteral("OriginalIcon512.icns");
    return names;
}

void writeFakeIcons(const QString &iconFolder)
{
    for (const QString &name : iconFileNames())
        writeFile(iconFolder + QLatin1Char('/') + name, "fake icon " + name.toUtf8() + '\n');
}

QString switcherExecutable(const QString &settingsBundle)
{
    return settingsBundle
        + QStringLiteral("/Contents/Resources/Tarnivel Icon Switcher.app/Contents/MacOS/Tarnivel Icon Switcher");
}

QProcessEnvironment MacTree::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home());
    env.insert(QStringLiteral("TARNIVEL_SYSTEM_ROOT"), root());
    // The child gets its own runtime folder and the offscreen platform, so it runs without a
    // display; XDG_CONFIG_HOME is dropped so it does not see a value set in this process.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("XDG_CONFIG_HOME"));
    return env;
}

void writeFile(const QString &path, const QByteArray &contents)
{
    // Missing parent folders are created. If the file cannot be opened, nothing is written and no
    // error is reported.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(contents);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

mode_t modeOf(const QString &path)
{
    struct stat info {};
    // lstat looks at a symlink itself. 0 means the path is missing or cannot be read; otherwise
    // only the permission, setuid, setgid and sticky bits remain, so 0100644 gives 0644.
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return info.st_mode & 07777;
}

} // namespace testsupport
