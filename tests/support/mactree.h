#pragma once

#include <sys/types.h>

#include "qtprinters.h"

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace testsupport {

// A temporary Mac tree and home folder for one test: TARNIVEL_SYSTEM_ROOT and HOME point at
// them while the object lives (and go back after), so nothing touches the machine's own.
class MacTree {
public:
    MacTree();
    ~MacTree();

    QString root() const { return m_root.path(); }
    QString home() const { return m_home.path(); }
    QString rootPath(const QString &relative) const { return root() + QLatin1Char('/') + relative; }
    QString homePath(const QString &relative) const { return home() + QLatin1Char('/') + relative; }

    // <root>/System/Library/CoreServices/SystemVersion.plist with that ProductVersion.
    void writeSystemVersion(const QString &productVersion) const;
    // <root>/Applications/iCal.app with Contents/Resources holding small placeholder icons
    // (App.icns, App-empty.icns, iCal-Empty.icns); returns the bundle's path.
    QString makeICal() const;
    // The same at another place (a stored location, a bundle of another name); returns its path.
    QString makeICalAt(const QString &bundlePath) const;
    // iCal as 10.5 ships it: the above plus its Dock extra, a placeholder
    // Contents/Resources/iCalDockExtra.bundle/Contents/Resources/App-empty.icns; returns its path.
    QString makeLeopardICalAt(const QString &bundlePath) const;

    QString preferencesFolder() const { return homePath(QStringLiteral("Library/Preferences")); }
    QString cachesFolder() const { return homePath(QStringLiteral("Library/Caches")); }

    // A copy of the built Tarnivel.app (with the switcher's bundle inside) at <root>/<relative>:
    // programs, Info.plists, scripts and pictures copied. Its icon files are the built ones, or,
    // with FakeIcons, small files of their own (each holding its own name) under every icon name.
    // Returns the copy's path.
    enum class Icons { Built, Fake };
    QString copyBuiltBundle(Icons icons = Icons::Built,
                            const QString &relative = QStringLiteral("Applications/Tarnivel.app")) const;

    // Only what the switcher needs of the built bundle, at <root>/<relative>: the switcher's bundle
    // in Contents/Resources, beside fake icons (as above). Quicker than the whole bundle. Returns
    // the settings bundle's path.
    QString copyBuiltSwitcher(const QString &relative = QStringLiteral("Applications/Tarnivel.app")) const;

    // The environment for a child process run on this tree. Its runtime folder (XDG_RUNTIME_DIR,
    // where the settings application keeps its one-running-copy lock) is the tree's own too, so
    // that programs run by tests side by side do not take each other for a running copy.
    QProcessEnvironment environment() const;

private:
    QTemporaryDir m_root;
    QTemporaryDir m_home;
    QTemporaryDir m_runtime;
    QByteArray m_oldHome;
    QByteArray m_oldRoot;
    bool m_hadRoot;
};

// Every icon file name of the icon folder: red1.icns .. blue31.icns, the seven blank icons and
// the three restore icons.
QStringList iconFileNames();
// Writes a small distinct file under every icon file name into `iconFolder`.
void writeFakeIcons(const QString &iconFolder);
// The path of the switcher's executable inside a settings bundle.
QString switcherExecutable(const QString &settingsBundle);

// Writes a file, creating its folders.
void writeFile(const QString &path, const QByteArray &contents);
QByteArray readFile(const QString &path);
// The permission bits of what stands at the path, a link itself rather than what it names;
// 0 when nothing does.
mode_t modeOf(const QString &path);

} // namespace testsupport
