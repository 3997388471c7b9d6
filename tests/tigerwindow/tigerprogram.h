#pragma once

// The built Tarnivel as a person runs it: a copy of the bundle on a temporary 10.4 Mac tree, in a
// real X server of the test's own, driven with xdotool; a recording crontab first on PATH and a
// temporary home and autostart folder, so nothing of the machine's own is touched.
#include "support/autostartfolder.h"
#include "support/mactree.h"
#include "support/process.h"
#include "support/settingsprogram.h"
#include "support/standinpath.h"
#include "support/xserver.h"

#include <QDir>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace tigerprogram {

using namespace Qt::StringLiterals;

inline const QString settingsName = u"com.kestrivan.tarnivel-tiger-preferences.plist"_s;
inline const QString switcherItem = u"Tarnivel Icon Switcher"_s;

// What a run leaves of the user's own, byte for byte: the crontab, the login items (each
// autostart entry by its file name) and the settings file.
struct UserFiles {
    QByteArray crontab;
    QMap<QString, QByteArray> loginItems;
    QByteArray settings;
    friend bool operator==(const UserFiles &, const UserFiles &) = default;
};

inline void PrintTo(const UserFiles &files, std::ostream *out)
{
    *out << "\ncrontab:\n" << files.crontab.toStdString() << "login items:\n";
    for (auto item = files.loginItems.cbegin(); item != files.loginItems.cend(); ++item)
        *out << item.key().toStdString() << ":\n" << item.value().toStdString();
    *out << "settings:\n" << files.settings.toStdString();
}

class Fixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!x->running())
            GTEST_SKIP() << x->problem().toStdString();
        tree.writeSystemVersion(u"10.4.11"_s);
        bundle = tree.copyBuiltBundle(testsupport::MacTree::Icons::Fake);
        bin.addRecordingCrontab();
    }

    // A server of its own for the next run, where the last one ended its server.
    void newServer() { x = std::make_unique<testsupport::XServer>(); }

    QString settingsPath() const { return tree.preferencesFolder() + u'/' + settingsName; }
    // Settings of a user who declined the reminder, with the daily job at 07:30 (or the daily
    // option off) and no update check.
    void writeSettings(bool daily = true) const
    {
        testsupport::writeFile(settingsPath(),
                               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                               "\t<key>VersionLastUsed</key>\n\t<integer>191</integer>\n"
                               "\t<key>DoNotShowReminder</key>\n\t<true/>\n"
                               "\t<key>AutoVersionCheck</key>\n\t<false/>\n"
                               "\t<key>OpenTarnivelAtSetTime</key>\n\t"
                               + QByteArray(daily ? "<true/>" : "<false/>")
                               + "\n\t<key>HoursField</key>\n\t<string>07</string>\n"
                                 "\t<key>MinutesField</key>\n\t<string>30</string>\n"
                                 "</dict>\n</plist>\n");
    }
    // What a user has after closing the window with "at login" and "daily" ticked.
    void saveJobAndLoginItem()
    {
        writeSettings();
        autostart.writeItems({switcherItem});
    }
    // The same, with the job line in a crontab that holds a line of the user's own too.
    void saveJobLineLoginItemAndSettings()
    {
        saveJobAndLoginItem();
        testsupport::writeFile(bin.path(u"installed"_s), "0 5 * * * backup\n\n" + jobLine().toUtf8() + '\n');
    }
    // The program's job line for the daily time, as the crontab holds it.
    QString jobLine(const QString &hours = u"07"_s) const
    {
        QString switcher = bundle + u"/Contents/Resources/Tarnivel Icon Switcher.app/Contents/MacOS/Tarnivel Icon Switcher"_s;
        return u"30\t"_s + hours + u"\t*\t*\t*\t"_s + switcher.replace(u" "_s, u"\\ "_s);
    }

    // The program in the bundle's copy on the tree; `extra` adds to its environment.
    std::unique_ptr<testsupport::SettingsProgram> settingsProgram(const QProcessEnvironment &extra = {}) const
    {
        QProcessEnvironment environment = bin.prependedTo(tree.environment());
        environment.insert(extra);
        environment.insert(u"XDG_CONFIG_HOME"_s, autostart.configHome());
        // As a session without a runtime folder of its own starts it (the fallback goes here).
        environment.remove(u"XDG_RUNTIME_DIR"_s);
        environment.insert(u"TMPDIR"_s, temp.path());
        return std::make_unique<testsupport::SettingsProgram>(*x, environment, bundle + u"/Contents/MacOS/Tarnivel"_s);
    }

    UserFiles userFiles() const
    {
        UserFiles files{testsupport::readFile(bin.path(u"installed"_s)), {}, testsupport::readFile(settingsPath())};
        const QDir items(autostart.path());
        for (const QString &name : items.entryList(QDir::Files, QDir::Name))
            files.loginItems.insert(name, testsupport::readFile(items.filePath(name)));
        return files;
    }

    std::unique_ptr<testsupport::XServer> x = std::make_unique<testsupport::XServer>();
    testsupport::MacTree tree;
    QTemporaryDir temp;
    testsupport::StandInPath bin;
    testsupport::AutostartFolder autostart;
    QString bundle;
};

} // namespace tigerprogram
