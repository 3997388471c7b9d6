#pragma once

#include "qtprinters.h"

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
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
    // The environment for a child process run on this tree.
    QProcessEnvironment environment() const;

private:
    QTemporaryDir m_root;
    QTemporaryDir m_home;
    QByteArray m_oldHome;
    QByteArray m_oldRoot;
    bool m_hadRoot;
};

// Writes a file, creating its folders.
void writeFile(const QString &path, const QByteArray &contents);
QByteArray readFile(const QString &path);

} // namespace testsupport
