// Draws every picture and icon file the settings application ships and writes them into the
// bundle's Resources folder:
//   tarnivel-artwork <Resources folder> <DejaVuSans-Bold.ttf> <DejaVuSansCondensed-Bold.ttf>
// Everything is drawn here; nothing is taken from any other program.

#include "drawing.h"
#include "icnsfile.h"
#include "pictfile.h"

#include <Magick++.h>

#include <QBuffer>
#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImageWriter>
#include <QMap>
#include <QMutex>
#include <QSaveFile>
#include <QtConcurrent>

#include <cstdio>
#include <functional>
#include <map>

using namespace artwork;

namespace {

// The sizes every .icns file holds; PageLayout treats 16 and 32 as small.
const QList<int> kIconSizes = {16, 32, 64, 128, 256, 512};
const QStringList kDayColours = {QStringLiteral("red"), QStringLiteral("green"), QStringLiteral("blue")};
const QStringList kBlankColours = {QStringLiteral("red"), QStringLiteral("green"), QStringLiteral("blue"),
                                   QStringLiteral("orange"), QStringLiteral("pink"), QStringLiteral("purple"),
                                   QStringLiteral("black")};
// The previews of the settings windows and their shared mask are this size.
const int kPreviewSize = 48;
// The toolbar's and the welcome window's icons.
const int kToolSize = 32;

// Every page layout and blank page, drawn once per size and colour before the files are
// written, since the day icons of one colour differ only in their number.
class Pages {
public:
    // Six icon sizes plus the preview size, times seven named colours plus neutral, gives 56 blank
    // pages. All are drawn on the calling thread before any job starts.
    explicit Pages(const Fonts &fonts)
    {
        QList<int> sizes = kIconSizes;
        sizes.append(kPreviewSize);
        for (int size : sizes) {
            m_layouts.emplace(size, PageLayout(size, fonts));
            for (const QString &colour : kBlankColours + QStringList{QStringLiteral("neutral")})
                m_blanks.insert({colour, size}, drawBlankPage(layout(size), headerColour(colour)));
        }
    }

    const PageLayout &layout(int size) const { return m_layouts.at(size); }
    // A colour or size not drawn in the constructor yields a null QImage.
    QImage blank(const QString &colour, int size) const { return m_blanks.value({colour, size}); }
    // Day pages are not cached; each call paints a fresh copy of the blank page.
    QImage day(const QString &colour, int size, int day) const
    {
        return drawDayPage(blank(colour, size), layout(size), day);
    }
    QImage neutralCalendar(int size) const { return drawMonthGridPage(blank(QStringLiteral("neutral"), size), layout(size)); }

private:
    std::map<int, PageLayout> m_layouts;
    QMap<QPair<QString, int>, QImage> m_blanks;
};

// A job sets either encode or write; run checks write first.
struct Job {
    QString fileName;
    std::function<QByteArray()> encode;  // empty array: failed
    std::function<bool(const QString &path)> write;  // for formats written straight to a file
};

QByteArray encodeWithQt(const QImage &image, const char *format, int quality = -1)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (quality >= 0)
        writer.setQuality(quality);
    return writer.write(image) ? buffer.data() : QByteArray();
}

Job icnsJob(const QString &fileName, const QList<int> &sizes, std::function<QImage(int)> draw)
{
    // The lambda copies the sizes and the draw function, so drawing happens only when a worker
    // runs the job.
    return {fileName, [sizes, draw] {
                QList<QImage> images;
                for (int size : sizes)
                    images.append(draw(size));
                return encodeIcns(images);
            }, {}};
}

Job pngJob(const QString &fileName, std::function<QImage()> draw)
{
    return {fileName, [draw] { return encodeWithQt(draw(), "png"); }, {}};
}

Job jpegJob(const QString &fileName, std::function<QImage()> draw)
{
    return {fileName, [draw] { return encodeWithQt(draw(), "jpeg", 100); }, {}};
}

Job pictJob(const QString &fileName, std::function<QImage()> draw)
{
    return {fileName, {}, [draw](const QString &path) { return writePict(draw(), path); }};
}

// Three colours times 31 days, seven blank icons and three neutral files make 103 jobs. The
// lambdas hold a reference to pages, which must outlive the jobs.
QList<Job> iconJobs(const Pages &pages)
{
    QList<Job> jobs;
    for (const QString &colour : kDayColours) {
        for (int day = 1; day <= 31; ++day) {
            jobs.append(icnsJob(colour + QString::number(day) + QStringLiteral(".icns"), kIconSizes,
                                [&pages, colour, day](int size) { return pages.day(colour, size, day); }));
        }
    }
    for (const QString &colour : kBlankColours) {
        jobs.append(icnsJob(colour + QStringLiteral("blank.icns"), kIconSizes,
                            [&pages, colour](int size) { return pages.blank(colour, size); }));
    }
    const auto neutralCalendar = [&pages](int size) { return pages.neutralCalendar(size); };
    jobs.append(icnsJob(QStringLiteral("OriginalIcon.icns"), kIconSizes, neutralCalendar));
    jobs.append(icnsJob(QStringLiteral("OriginalBlank.icns"), kIconSizes,
                        [&pages](int size) { return pages.blank(QStringLiteral("neutral"), size); }));
    // A second neutral-calendar file that holds only the 512 image.
    jobs.append(icnsJob(QStringLiteral("OriginalIcon512.icns"), {512}, neutralCalendar));
    return jobs;
}

// Builds nineteen jobs for the previews at kPreviewSize and the tool-size icons, each flattened
// onto white or reduced to a mask. toolLayout is captured by value because it is local to this
// function.
QList<Job> pictureJobs(const Pages &pages, const Fonts &fonts)
{
    const int p = kPreviewSize;
    const PageLayout &preview = pages.layout(p);
    const auto day17 = [&pages, p](const QString &colour) { return onWhite(pages.day(colour, p, 17)); };
    const auto day17open = [&pages, &preview, p](const QString &colour) {
        return onWhite(drawOpenMark(pages.day(colour, p, 17), preview));
    };
    const auto blank = [&pages, p](const QString &colour) { return onWhite(pages.blank(colour, p)); };
    const PageLayout toolLayout(kToolSize, fonts);

    QList<Job> jobs;
    jobs.append(pictJob(QStringLiteral("icaloriginal.pct"), [&pages, p] { return onWhite(pages.neutralCalendar(p)); }));
    for (const QString &colour : kDayColours) {
        jobs.append(pngJob(colour + QStringLiteral("17.png"), [day17, colour] { return day17(colour); }));
        jobs.append(pictJob(colour + QStringLiteral("17open.pct"), [day17open, colour] { return day17open(colour); }));
        jobs.append(pngJob(QStringLiteral("blank") + colour + QStringLiteral(".png"), [blank, colour] { return blank(colour); }));
    }
    for (const QString &colour : {QStringLiteral("pink"), QStringLiteral("orange"), QStringLiteral("purple")})
        jobs.append(pictJob(colour + QStringLiteral("17.pct"), [day17, colour] { return day17(colour); }));
    jobs.append(pictJob(QStringLiteral("black17open.pct"), [day17open] { return day17open(QStringLiteral("black")); }));
    // Every preview has the same outline, so one mask serves them all.
    jobs.append(pictJob(QStringLiteral("48iconmask.pct"), [&pages, p] { return maskOf(pages.blank(QStringLiteral("red"), p)); }));
    jobs.append(jpegJob(QStringLiteral("settingsicon.jpg"), [] { return onWhite(drawGear(kToolSize)); }));
    // The mask comes from a second drawing of the gear, the same picture as the one above.
    jobs.append(jpegJob(QStringLiteral("settingsiconmask.jpg"), [] { return maskOf(drawGear(kToolSize)); }));
    jobs.append(pngJob(QStringLiteral("icon32.png"), [toolLayout] { return onWhite(drawProgramIcon(toolLayout)); }));
    jobs.append(pictJob(QStringLiteral("iconmask32.pct"), [toolLayout] { return maskOf(drawProgramIcon(toolLayout)); }));
    return jobs;
}

// Direct writers get the path. Encoded bytes go through QSaveFile, whose content replaces the
// target only on commit, and only after every byte was written.
bool run(const Job &job, const QDir &folder)
{
    const QString path = folder.filePath(job.fileName);
    if (job.write)
        return job.write(path);
    const QByteArray bytes = job.encode();
    if (bytes.isEmpty())
        return false;
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

} // namespace

int main(int argc, char **argv)
{
    // Uses the offscreen platform unless the caller chose one, so drawing needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    // The count includes the program name.
    if (arguments.size() != 4) {
        std::fprintf(stderr, "usage: tarnivel-artwork <output folder> <bold font> <condensed bold font>\n");
        return 2;
    }
    // Both fonts are registered before any layout is built, because PageLayout measures digits
    // with them.
    const Fonts fonts{loadFont(arguments.at(2)), loadFont(arguments.at(3))};
    if (fonts.bold.isEmpty() || fonts.condensedBold.isEmpty()) {
        std::fprintf(stderr, "tarnivel-artwork: cannot load the fonts %s and %s\n",
                     qPrintable(arguments.at(2)), qPrintable(arguments.at(3)));
        return 1;
    }
    QDir folder(arguments.at(1));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "tarnivel-artwork: cannot create %s\n", qPrintable(folder.path()));
        return 1;
    }
    // Initialised once on the main thread, before any job runs.
    Magick::InitializeMagick(nullptr);

    // Built before the jobs, which hold references to it, and kept alive until blockingMap
    // returns.
    const Pages pages(fonts);
    const QList<Job> jobs = iconJobs(pages) + pictureJobs(pages, fonts);
    QMutex failuresLock;
    QStringList failures;
    // Runs the jobs on the global thread pool and waits for all of them. Failed names are
    // collected under the lock and sorted, because completion order varies between runs.
    QtConcurrent::blockingMap(jobs, [&](const Job &job) {
        if (!run(job, folder)) {
            QMutexLocker locker(&failuresLock);
            failures.append(job.fileName);
        }
    });
    if (!failures.isEmpty()) {
        failures.sort();
        std::fprintf(stderr, "tarnivel-artwork: could not write %s\n", qPrintable(failures.join(QStringLiteral(", "))));
        // Exit code 1 for any failure, 2 for wrong usage.
        return 1;
    }
    return 0;
}
