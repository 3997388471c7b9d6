#pragma once

#include <QString>

// The running program's own bundle: <name>.app/Contents/{MacOS,Resources,Info.plist}.
namespace platform {

QString executablePath();     // the running executable, inside Contents/MacOS
QString contentsFolder();     // <bundle>/Contents
QString resourcesFolder();    // <bundle>/Contents/Resources
QString scriptsFolder();      // <bundle>/Contents/Resources/Scripts

// Values of the bundle's Info.plist (empty when missing).
QString shortVersionString(); // CFBundleShortVersionString
QString webHost();            // TarnivelWebHost: the maker's web host, with its port if any
QString contactMail();        // TarnivelContactMail

// The maker's addresses built from the bundle data.
QString homePageUrl();        // "http://" host "/"
QString donationPageUrl();    // "http://" host "/donate.html"
QString contactMailUrl();     // "mailto:" contact

} // namespace platform
