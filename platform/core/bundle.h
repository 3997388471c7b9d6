#pragma once

#include <QString>

// The running program's own bundle: <name>.app/Contents/{MacOS,Resources,Info.plist}.
namespace platform {

QString executablePath();     // the running executable, inside Contents/MacOS
QString contentsFolder();     // <bundle>/Contents
QString resourcesFolder();    // <bundle>/Contents/Resources
QString scriptsFolder();      // <bundle>/Contents/Resources/Scripts

// Points the folder functions above (not executablePath) and the Info.plist values at another
// Contents folder, so a test can run the code against a bundle of its own; an empty text goes
// back to the running executable's bundle.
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
