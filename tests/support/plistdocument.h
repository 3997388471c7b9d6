#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

// Property-list documents written by hand, as a user's editor or another program leaves them,
// for tests that read settings files.
namespace testsupport {

// Keys in this order, each with its value element ("<integer>5</integer>", "<true/>"...).
using PlistEntries = QList<std::pair<QString, QString>>;

inline QByteArray plistDocument(const PlistEntries &entries)
{
    QString body;
    for (const auto &[key, element] : entries)
        body += QStringLiteral("\t<key>") + key + QStringLiteral("</key>\n\t") + element + QLatin1Char('\n');
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                           "<plist version=\"1.0\">\n<dict>\n")
            + body + QStringLiteral("</dict>\n</plist>\n"))
        .toUtf8();
}

inline QString plistString(const QString &value) { return QStringLiteral("<string>") + value + QStringLiteral("</string>"); }
inline QString plistInteger(int value)
{
    return QStringLiteral("<integer>") + QString::number(value) + QStringLiteral("</integer>");
}
inline QString plistBoolean(bool value) { return value ? QStringLiteral("<true/>") : QStringLiteral("<false/>"); }

// The 10.4 settings of a user who declined the reminder and the update check and has the daily
// job at 07:30: a window opened on them shows nothing but itself, with the daily box checked.
inline QByteArray dailyAtHalfPastSevenSettings()
{
    return plistDocument({{QStringLiteral("VersionLastUsed"), plistInteger(191)},
                          {QStringLiteral("DoNotShowReminder"), plistBoolean(true)},
                          {QStringLiteral("AutoVersionCheck"), plistBoolean(false)},
                          {QStringLiteral("OpenTarnivelAtSetTime"), plistBoolean(true)},
                          {QStringLiteral("HoursField"), plistString(QStringLiteral("07"))},
                          {QStringLiteral("MinutesField"), plistString(QStringLiteral("30"))}});
}

} // namespace testsupport
