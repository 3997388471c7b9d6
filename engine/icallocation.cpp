#include "icallocation.h"

#include "platform/core/folders.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace tiger {

using platform::child;

namespace {
const QString iCalBundleName = QStringLiteral("iCal.app");

bool exists(const QString &path) { return !path.isEmpty() && QFileInfo::exists(path); }
} // namespace

QString defaultiCalLocation() { return child(platform::applicationsFolder(), iCalBundleName); }

void resolveiCalLocation(QString &iCalLocation, QString &destinationLocation,
                         const std::function<void()> &whenNeitherExists)
{
    if (iCalLocation.isEmpty())
        iCalLocation = defaultiCalLocation();
    if (!exists(iCalLocation)) {
        iCalLocation = defaultiCalLocation();
        if (!exists(iCalLocation) && whenNeitherExists)
            whenNeitherExists();
    }
    if (!exists(iCalLocation))
        return;

    const QString contents = child(iCalLocation, QStringLiteral("Contents"));
    if (!QFileInfo::exists(contents))
        QDir().mkdir(contents);
    const QString resources = child(contents, QStringLiteral("Resources"));
    if (!QFileInfo::exists(resources))
        QDir().mkdir(resources);
    destinationLocation = resources;
}

platform::OpenFileDialogOptions chooseiCalDialogOptions()
{
    platform::OpenFileDialogOptions options;
    options.title = QStringLiteral("Please locate iCal...");
    options.prompt = QStringLiteral("iCal could not be found in the 'Applications' folder. Please select iCal.");
    options.actionCaption = QStringLiteral("Select");
    options.initialFolder = platform::applicationsFolder();
    options.filterName = iCalBundleName;
    options.filterExtension = QStringLiteral("app");
    return options;
}

void chooseNewiCalLocation(QString &iCalLocation)
{
    // The dialog comes back after every wrong pick until the user picks "iCal.app" or cancels;
    // a loop rather than a call of itself, so no number of wrong picks can exhaust the stack.
    for (;;) {
        const QString picked = platform::ui().chooseFile(chooseiCalDialogOptions());
        if (picked.isEmpty())
            return;
        if (itemName(picked) == iCalBundleName) {
            iCalLocation = QDir::cleanPath(picked);
            return;
        }
        platform::ui().messageBox(
            QStringLiteral("A valid version of iCal was not selected. Please select the application 'iCal'."));
    }
}

QString itemName(const QString &path) { return QFileInfo(QDir::cleanPath(path)).fileName(); }

QString urlPathOfFile(const QString &path)
{
    if (path.isEmpty())
        return {};
    QString url = QUrl::fromLocalFile(QDir::cleanPath(path)).toString(QUrl::FullyEncoded);
    if (QFileInfo(path).isDir() && !url.endsWith(QLatin1Char('/')))
        url += QLatin1Char('/');
    return url;
}

QString fileOfUrlPath(const QString &urlPath)
{
    if (urlPath.isEmpty())
        return {};
    QUrl url(urlPath, QUrl::StrictMode);
    if (!url.isValid() || !url.isLocalFile())
        return {};
    // "file://localhost/..." is the standard form of a local file's URL (the form Mac OS X
    // writes); without the host it is the same path, never a file on a machine called localhost.
    // Any other host names another machine's file, none of this one.
    if (url.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        url.setHost(QString());
    else if (!url.host().isEmpty())
        return {};
    const QString path = url.toLocalFile();
    if (path.isEmpty())
        return {};
    return QDir::cleanPath(path);
}

} // namespace tiger
