/*
 * These tests check how the iCal bundle and its Contents/Resources destination are resolved, the
 * file dialog used to pick a bundle by hand, and the conversion between bundle paths and file
 * URLs. resolveiCalLocation updates the location and destination strings in place. It tries the
 * stored location first, then the Applications bundle, and only then calls the fallback. The
 * fixture supplies a temporary tree with iCal and its resources folder in Applications. It also
 * supplies a fake ui whose fileAnswers queue feeds the dialog and which records each dialog and
 * message.
 */
#include "engine/icallocation.h"
#include "enginefixture.h"
#include "platform/core/folders.h"
#include "support/qtprinters.h"

#include <QDir>
#include <QFileInfo>

using namespace tiger;

class ICalLocation : public EngineTest {};

// The stored path does not exist, but the Applications bundle does, so both strings are rewritten
// from it and the counter shows the fallback never ran.
TEST_F(ICalLocation, StoredLocationGoneFallsBackToApplicationsWithoutAsking)
{
    QString location = tree.rootPath(QStringLiteral("Elsewhere/iCal.app"));
    QString destination;
    int asked = 0;
    resolveiCalLocation(location, destination, [&] { ++asked; });
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(location, iCal);
    EXPECT_EQ(destination, resources);
}

TEST_F(ICalLocation, UnsetTakesApplications)
{
    QString location;
    QString destination;
    // An empty callback is passed, so this case depends on the Applications bundle being found
    // before any fallback is needed.
    resolveiCalLocation(location, destination, {});
    EXPECT_EQ(location, iCal);
    EXPECT_EQ(destination, resources);
}

TEST_F(ICalLocation, StoredLocationThatExistsIsKept)
{
    // A stored location that exists wins over the Applications bundle, and the destination is
    // derived from it by appending /Contents/Resources.
    const QString stored = tree.makeICalAt(tree.rootPath(QStringLiteral("Users/me/Apps/iCal.app")));
    QString location = stored;
    QString destination;
    resolveiCalLocation(location, destination, {});
    EXPECT_EQ(location, stored);
    EXPECT_EQ(destination, stored + QStringLiteral("/Contents/Resources"));
}

TEST_F(ICalLocation, BundleWithoutContentsGetsContentsAndResources)
{
    // Recreating the bundle as a bare folder shows that resolution creates the Contents/Resources
    // folders when they are absent, rather than rejecting the bundle.
    QDir(iCal).removeRecursively();
    QDir().mkpath(iCal);
    QString location;
    QString destination;
    resolveiCalLocation(location, destination, {});
    EXPECT_TRUE(QFileInfo(resources).isDir());
    EXPECT_EQ(destination, resources);
}

TEST_F(ICalLocation, NeitherThereRunsTheFallbackAndKeepsTheEarlierDestination)
{
    QDir(iCal).removeRecursively();
    QString location = tree.rootPath(QStringLiteral("Gone/iCal.app"));
    QString destination = QStringLiteral("/earlier/Resources");
    int asked = 0;
    // With neither bundle present, the fallback runs exactly once. The location is still set to
    // the Applications path, and the destination the caller already held is left as it was.
    resolveiCalLocation(location, destination, [&] { ++asked; });
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(location, iCal);
    EXPECT_EQ(destination, QStringLiteral("/earlier/Resources"));
}

TEST_F(ICalLocation, TheFallbackMayPickABundle)
{
    QDir(iCal).removeRecursively();
    const QString picked = tree.makeICalAt(tree.rootPath(QStringLiteral("Picked/iCal.app")));
    ui.fileAnswers.enqueue(picked);
    QString location;
    QString destination;
    // The picked path is read from the fake dialog's queue, and the destination follows the new
    // location, so the destination is worked out after the fallback returns.
    resolveiCalLocation(location, destination, [&] { chooseNewiCalLocation(location); });
    EXPECT_EQ(location, picked);
    EXPECT_EQ(destination, picked + QStringLiteral("/Contents/Resources"));
}

TEST_F(ICalLocation, DialogComesBackAfterEachWrongPickUntilCancel)
{
    // Each name is rejected: another bundle name, no extension, and an extra suffix, so only a
    // last component of exactly iCal.app is taken.
    for (const char *name : {"Calendar.app", "iCal", "iCal.app.bak"})
        ui.fileAnswers.enqueue(tree.rootPath(QLatin1String(name)));
    QString location = QStringLiteral("/unchanged/iCal.app");
    chooseNewiCalLocation(location);

    EXPECT_EQ(location, QStringLiteral("/unchanged/iCal.app"));
    // Three rejected picks produce three messages; the queue is then empty, and the fourth dialog
    // ends the loop without changing the location.
    EXPECT_EQ(ui.dialogs.size(), 4);
    EXPECT_EQ(ui.messages, QStringList(3, QStringLiteral("A valid version of iCal was not selected. Please select the application 'iCal'.")));
    const platform::OpenFileDialogOptions &options = ui.dialogs.first();
    EXPECT_EQ(options.title, QStringLiteral("Please locate iCal..."));
    EXPECT_EQ(options.prompt, QStringLiteral("iCal could not be found in the 'Applications' folder. Please select iCal."));
    EXPECT_EQ(options.actionCaption, QStringLiteral("Select"));
    EXPECT_EQ(options.initialFolder, platform::applicationsFolder());
    EXPECT_EQ(options.filterName, QStringLiteral("iCal.app"));
    EXPECT_EQ(options.filterExtension, QStringLiteral("app"));
}

TEST_F(ICalLocation, PickNamedICalAppIsTaken)
{
    // The trailing slash from the dialog is dropped before the path is stored, and no message is
    // shown.
    ui.fileAnswers.enqueue(QStringLiteral("/Volumes/Other/iCal.app/"));
    QString location;
    chooseNewiCalLocation(location);
    EXPECT_EQ(location, QStringLiteral("/Volumes/Other/iCal.app"));
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(ICalLocation, UrlPathRoundTrip)
{
    const QStringList folders = {
        QStringLiteral("Applications/iCal.app"),
        QStringLiteral("My Apps/iCal.app"),
        QStringLiteral("$(touch pwned)/iCal.app"),
        QStringLiteral("it's #1 ?/iCal.app"),
    };
    for (const QString &relative : folders) {
        // The paths include a space, shell syntax, an apostrophe, '#' and '?', which must all
        // survive the round trip; the bundles exist as folders and their URLs end in a slash.
        const QString bundle = tree.makeICalAt(tree.rootPath(relative));
        const QString url = urlPathOfFile(bundle);
        EXPECT_TRUE(url.startsWith(QStringLiteral("file:///"))) << url.toStdString();
        EXPECT_TRUE(url.endsWith(QStringLiteral("/iCal.app/"))) << url.toStdString();
        EXPECT_FALSE(url.contains(QLatin1Char(' '))) << url.toStdString();
        EXPECT_EQ(fileOfUrlPath(url), bundle);
    }
    // This path is not created, and the expected URL has no trailing slash; the space becomes %20.
    EXPECT_EQ(urlPathOfFile(QStringLiteral("/Applications/My Cal/iCal.app")),
              QStringLiteral("file:///Applications/My%20Cal/iCal.app"));
}

TEST_F(ICalLocation, TextsThatAreNoFileUrlGiveNone)
{
    // An empty text, a bare path, another scheme, a broken percent escape and plain punctuation
    // all give an empty string.
    for (const char *text : {"", "iCal.app", "http://127.0.0.1/iCal.app", "file://%zz", "::::"})
        EXPECT_EQ(fileOfUrlPath(QLatin1String(text)), QString()) << text;
    // Converting back to a path removes the trailing slash.
    EXPECT_EQ(fileOfUrlPath(QStringLiteral("file:///Applications/iCal.app/")), QStringLiteral("/Applications/iCal.app"));
}

// The standard form names the host; localhost is this machine, any other host is not.
TEST_F(ICalLocation, LocalhostUrlsAreLocalPaths)
{
    // The host is matched as localhost regardless of case, percent escapes in the path are
    // decoded, and any other host gives an empty string.
    const struct { const char *url; const char *file; } cases[] = {
        {"file://localhost/Applications/iCal.app/", "/Applications/iCal.app"},
        {"file://LOCALHOST/Users/me/My%20Apps/iCal.app", "/Users/me/My Apps/iCal.app"},
        {"file://otherhost/Applications/iCal.app/", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(fileOfUrlPath(QLatin1String(c.url)), QLatin1String(c.file)) << c.url;
}
