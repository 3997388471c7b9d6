#pragma once

#include <QByteArray>
#include <QString>

// The running program's own bundle: <name>.app/Contents/{MacOS,Resources,Info.plist}.
namespace platform {

// The running executable's real, absolute path, its links resolved, in the bytes of its file name:
// the name of a folder above it need not be UTF-8 text. Empty when the system cannot tell.
QByteArray nativeExecutablePath();
// The same as text, for finding the bundle's own files. Where a folder's name is not UTF-8 this
// names nothing: what is handed to other programs (a job line, a login item, a script to run) is
// named by the bytes above.
QString executablePath();     // the running executable, inside Contents/MacOS
QString contentsFolder();     // <bundle>/Contents
QString resourcesFolder();    // <bundle>/Contents/Resources
QString scriptsFolder();      // <bundle>/Contents/Resources/Scripts
QByteArray nativeScriptsFolder(); // the same in its file name's bytes; empty when unknown
// Whether the executable's path is one the program can hold as text and turn back into the same
// bytes (an unknown path counts as one): the program's own files (icons, pictures) are named as
// text, so below a folder whose name is not UTF-8 it cannot find them.
bool executableIsNameable();
// What a program that must find its own files says when it refuses to start for that reason.
QString unnameableExecutableMessage(const QString &program);

// Points the folder functions above (not the executable's path) and the Info.plist values at
// another Contents folder, so a test can run the code against a bundle of its own; an empty text
// goes back to the running executable's bundle.
void setContentsFolderOverride(const QString &contentsFolder);

// Values of the bundle's Info.plist (empty when missing).
QString shortVersionString(); // CFBundleShortVersionString
QString webHost();            // TarnivelWebHost: the maker's web host, with its port if any
QString contactMail();        // TarnivelContactMail

// The maker's addresses built from the bundle data.
QString homePageUrl();        // "http://" host "/"
QString donationPageUrl();    // "http://" host "/donate.html"
QString contactMailUrl();     // "mailto:" contact

} // namespace platform
