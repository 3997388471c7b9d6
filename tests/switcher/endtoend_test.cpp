// The built switcher as it ships, with its own scripts and the bundle's icons, on a temporary tree:
// the whole bundle copied elsewhere, as a user would install it.
#include "support/mactree.h"
#include "support/process.h"
#include "support/qtprinters.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace testsupport;

TEST(SwitcherEndToEnd, InstallsTheBundlesIconsForTheStoredDay)
{
    MacTree tree;
    tree.writeSystemVersion(QStringLiteral("10.4.11"));
    const QString resources = tree.makeICal() + QStringLiteral("/Contents/Resources");
    writeFile(tree.preferencesFolder() + QStringLiteral("/com.kestrivan.tarnivel-tiger-preferences.plist"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
              "<plist version=\"1.0\">\n<dict>\n"
              "\t<key>ClosedColour</key>\n\t<string>green</string>\n"
              "\t<key>OpenColour</key>\n\t<string>blue</string>\n"
              "\t<key>LoadOrRefresh</key>\n\t<string>DoNothing</string>\n"
              "\t<key>SetDate</key>\n\t<string>4</string>\n"
              "</dict>\n</plist>\n");

    const QString bundle = tree.copyBuiltBundle(MacTree::Icons::Built, QStringLiteral("Users/me/Apps/Tarnivel.app"));
    const QString iconFolder = bundle + QStringLiteral("/Contents/Resources");
    const ProcessResult result = runProcess(switcherExecutable(bundle), {}, tree.environment());
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.standardError, QString());

    const QByteArray green5 = readFile(iconFolder + QStringLiteral("/green5.icns"));
    const QByteArray blueblank = readFile(iconFolder + QStringLiteral("/blueblank.icns"));
    ASSERT_FALSE(green5.isEmpty());
    EXPECT_EQ(green5, readFile(QStringLiteral(TARNIVEL_APP_DIR "/Contents/Resources/green5.icns")));
    EXPECT_EQ(readFile(resources + QStringLiteral("/App.icns")), green5);
    EXPECT_EQ(readFile(resources + QStringLiteral("/App-empty.icns")), blueblank);
    EXPECT_EQ(readFile(resources + QStringLiteral("/iCal-Empty.icns")), blueblank);
    EXPECT_TRUE(QFileInfo(resources + QStringLiteral("/App.icns")).permissions() & QFile::WriteGroup);
}
