#pragma once

#include <QByteArray>
#include <QString>

// The folders the system works in. Home is $HOME; the Mac system folders live below
// <root>, which is $TARNIVEL_SYSTEM_ROOT or "/" so that tests and the demo run on a Mac tree
// of their own.
namespace platform {

QString homeFolder();
// Whether $HOME, as the bytes the system gives, is a name the program can hold as text and turn
// back into the same bytes. Every folder of the user's is named from it: a name that is not UTF-8
// would name a folder beside the home, so both programs refuse to start then.
bool homeFolderIsNameable();
// What a program says when it refuses to start for that reason.
QString unnameableHomeMessage(const QString &program);
QString systemRoot();
QString preferencesFolder();   // ~/Library/Preferences
QString libraryFolder();       // ~/Library
QString cachesFolder();        // ~/Library/Caches
QString launchAgentsFolder();  // ~/Library/LaunchAgents
QString documentsFolder();     // ~/Documents
QString applicationsFolder();  // <root>/Applications

// A path below the system root, e.g. underSystemRoot("Volumes/Tarnivel").
QString underSystemRoot(const QString &relative);

// The child of a folder by name (no check that it exists).
QString child(const QString &folder, const QString &name);
// The parent folder of a path.
QString parent(const QString &path);
// The same for a path in its file name's own bytes, absolute and without "." or ".." (as the
// system gives a real path): all before its last slash, "/" for a file in the root; empty for
// a path without a folder.
QByteArray nativeParent(const QByteArray &path);

} // namespace platform
