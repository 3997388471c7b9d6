// Renders the contact sheet of the artwork a build made, so that a person can look at it:
//   tarnivel-artwork-sheet <Resources folder> <output.png> <DejaVu font folder>
// The named pictures are loaded as the settings windows load them, masks applied.

#include "drawing.h"

#include "shell/namedpictures.h"

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>

#include <cstdio>

namespace {

// The sheet is always this wide; its height is whatever the sections use, cropped at the end of
// render.
const int kWidth = 1160;
const int kMargin = 32;
const QColor kBackground(0xf3, 0xf3, 0xf5);
const QColor kInk(0x22, 0x22, 0x26);
const QColor kGrey(0x6a, 0x6d, 0x73);

// Ties the label shown under a tile and the file name printed beneath it to the function that
// loads that picture from the folder given to namedpictures::setFolder.
struct NamedEntry {
    const char *name;
    const char *file;
    platform::PicturePtr (*picture)();
};

// The order sets the tile positions, row by row in seven columns, so these nineteen entries fill
// three rows.
const NamedEntry kNamed[] = {
    {"icaloriginal", "icaloriginal.pct", icaloriginal}, {"blue17", "blue17.png", blue17},
    {"green17", "green17.png", green17}, {"red17", "red17.png", red17},
    {"blue17open", "blue17open.pct", blue17open}, {"green17open", "green17open.pct", green17open},
    {"red17open", "red17open.pct", red17open}, {"blankblue", "blankblue.png", blankblue},
    {"blankgreen", "blankgreen.png", blankgreen}, {"blankred", "blankred.png", blankred},
    {"pink17", "pink17.pct", pink17}, {"orange17", "orange17.pct", orange17},
    {"purple17", "purple17.pct", purple17}, {"iconmask", "48iconmask.pct", iconmask},
    {"black17open", "black17open.pct", black17open}, {"settingsicon", "settingsicon.jpg", settingsicon},
    {"settingsiconmask", "settingsiconmask.jpg", settingsiconmask}, {"iconmask32", "iconmask32.pct", iconmask32},
    {"icon32", "icon32.png", icon32},
};

// The image of one size from an icon file, or a null image.
QImage iconAtSize(const QString &path, int size)
{
    QImageReader reader(path);
    // qMax(1, ...) still tries one read when the reader reports no image count. The first image
    // whose width equals `size` wins, and its height is not checked.
    for (int i = 0; i < qMax(1, reader.imageCount()); ++i) {
        // The reader starts at image 0, so the jump is needed only for later images; a failed jump
        // ends the search with a null image.
        if (i > 0 && !reader.jumpToImage(i))
            break;
        const QImage image = reader.read();
        if (image.width() == size)
            return image;
    }
    return {};
}

// Draws one section after another down a single canvas. m_y is the top of the next section, and
// each section moves it past what it drew. m_painter points at a painter that exists only while
// render runs.
class Sheet {
public:
    Sheet(const QString &resources, const QString &family)
        : m_resources(resources), m_family(family)
    {
    }

    QImage render()
    {
        // The 2000-pixel height is only a working canvas; the copy below keeps just the height the
        // sections used.
        QImage image(kWidth, 2000, QImage::Format_RGB32);
        image.fill(kBackground);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        m_painter = &painter;
        m_y = kMargin;

        text(kMargin, m_y + 26, true, 26, kInk, QStringLiteral("Tarnivel artwork"));
        text(kMargin, m_y + 52, false, 14, kGrey,
             QStringLiteral("Drawn by tools/artwork at build time into Tarnivel.app/Contents/Resources"));
        // The title and subtitle take 80 pixels before the first section.
        m_y += 80;

        namedPictures();
        iconRow(QStringLiteral("Day icons, 128 px"), 128,
                {"red1", "red17", "red31", "green8", "green24", "blue12", "blue17", "blue30"});
        iconRow(QStringLiteral("Blank icons, 128 px"), 128,
                {"redblank", "greenblank", "blueblank", "orangeblank", "pinkblank", "purpleblank", "blackblank"});
        iconRow(QStringLiteral("Restore icons, 128 px"), 128, {"OriginalIcon", "OriginalBlank", "OriginalIcon512"});
        everySize(QStringLiteral("green17.icns at every size but 512"), QStringLiteral("green17.icns"));
        painter.end();
        // Crops to the last section plus the bottom margin.
        return image.copy(0, 0, kWidth, m_y + kMargin);
    }

private:
    // `baseline` is the y of the text's baseline, not its top; every line uses the family loaded
    // in main, with the bold flag chosen here.
    void text(int x, int baseline, bool bold, int pixels, const QColor &colour, const QString &line)
    {
        QFont font(m_family);
        font.setBold(bold);
        font.setPixelSize(pixels);
        m_painter->setFont(font);
        m_painter->setPen(colour);
        m_painter->drawText(x, baseline, line);
    }

    void heading(const QString &title)
    {
        text(kMargin, m_y + 20, true, 18, kInk, title);
        // A heading always takes 36 pixels, the text sitting on a baseline 20 below the old m_y.
        m_y += 36;
    }

    void checkerboard(const QRect &rect)
    {
        const int cell = 8;
        m_painter->save();
        m_painter->setClipRect(rect);
        m_painter->fillRect(rect, Qt::white);
        // Alternate cell rows start one cell further right. In a 112-pixel box with 8-pixel cells
        // there are 14 rows, and the odd ones begin at left + 8. The clip keeps edge cells inside
        // the rect.
        for (int y = rect.top(); y < rect.bottom(); y += cell) {
            for (int x = rect.left() + ((y - rect.top()) / cell % 2) * cell; x < rect.right(); x += 2 * cell)
                m_painter->fillRect(QRect(x, y, cell, cell), QColor(0xdd, 0xdf, 0xe3));
        }
        m_painter->restore();
    }

    void namedPictures()
    {
        heading(QStringLiteral("The nineteen named pictures at twice their size, masks applied"));
        const int columns = 7;
        // (1160 - 64) / 7 gives 156 pixels per tile, leaving 44 pixels between 112-pixel boxes.
        const int tileWidth = (kWidth - 2 * kMargin) / columns;
        const int box = 112;
        for (int i = 0; i < int(std::size(kNamed)); ++i) {
            const NamedEntry &entry = kNamed[i];
            const int x = kMargin + (i % columns) * tileWidth;
            // Rows are 184 pixels apart: the 112-pixel box, labels down to 50 below it, and a gap.
            const int y = m_y + (i / columns) * 184;
            const QRect frame(x, y, box, box);
            checkerboard(frame);
            // A picture that fails to load leaves its checkerboard with "missing" in red, but its
            // name and file are still labelled.
            if (const platform::PicturePtr picture = entry.picture()) {
                const QSize shown = picture->size() * 2;
                // QRect::center rounds down, x + 55 for a 112-wide box, so the 1-pixel shift
                // centres the picture exactly. A 17-pixel picture shown at 34 starts at x + 39.
                const QRect target(frame.center() - QPoint(shown.width() / 2, shown.height() / 2) + QPoint(1, 1), shown);
                m_painter->drawImage(target, picture->toImage());
                text(x, y + box + 50, false, 11, kGrey,
                     QStringLiteral("%1 x %2").arg(picture->width()).arg(picture->height()));
            } else {
                text(x + 8, y + box / 2, true, 13, Qt::red, QStringLiteral("missing"));
            }
            text(x, y + box + 18, true, 13, kInk, QString::fromLatin1(entry.name));
            text(x, y + box + 35, false, 11, kGrey, QString::fromLatin1(entry.file));
        }
        // Row count is rounded up: (19 + 6) / 7 = 3 rows, so the section takes 3 × 184 + 16 = 568
        // pixels.
        m_y += ((int(std::size(kNamed)) + columns - 1) / columns) * 184 + 16;
    }

    void iconRow(const QString &title, int size, const QList<const char *> &names)
    {
        heading(title);
        int x = kMargin;
        for (const char *name : names) {
            // Names are given without their extension and resolved in the Resources folder.
            const QString file = QString::fromLatin1(name) + QStringLiteral(".icns");
            const QString path = QDir(m_resources).filePath(file);
            QImage icon = iconAtSize(path, size);
            QString label = file;
            if (icon.isNull()) {
                // A file without this size (OriginalIcon512 has 512 only) is shown scaled.
                const auto picture = platform::openPicture(path);
                if (picture) {
                    icon = picture->image().scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
                    label += QStringLiteral(" (%1 px, scaled)").arg(picture->width());
                }
            }
            if (!icon.isNull())
                m_painter->drawImage(x, m_y, icon);
            else
                text(x, m_y + size / 2, true, 13, Qt::red, QStringLiteral("missing"));
            text(x + 4, m_y + size + 16, false, 12, kGrey, label);
            // Each icon takes its size plus a 12-pixel gap, so eight 128-pixel icons end at 32 + 7
            // × 140 + 128 = 1140, inside the sheet.
            x += size + 12;
        }
        m_y += size + 40;
    }

    void everySize(const QString &title, const QString &file)
    {
        heading(title);
        int x = kMargin;
        for (int size : {16, 32, 64, 128, 256}) {
            const QImage icon = iconAtSize(QDir(m_resources).filePath(file), size);
            // A size the file lacks leaves an empty space above its number.
            if (!icon.isNull())
                m_painter->drawImage(x, m_y + 256 - size, icon);
            text(x, m_y + 256 + 16, false, 12, kGrey, QString::number(size));
            x += size + 24;
        }
        m_y += 256 + 36;
    }

    QString m_resources;
    QString m_family;
    QPainter *m_painter = nullptr;
    int m_y = 0;
};

} // namespace

int main(int argc, char **argv)
{
    // The offscreen platform lets the sheet render without a display, unless the caller chose a
    // platform already.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    // The program name plus exactly three paths; anything else exits with status 2.
    if (arguments.size() != 4) {
        std::fprintf(stderr, "usage: tarnivel-artwork-sheet <Resources folder> <output.png> <font folder>\n");
        return 2;
    }
    const QDir fonts(arguments.at(3));
    // An empty family name from loadFont is treated as failure. Only the regular family is passed
    // on, and bold text comes from setBold on it; the bold file is loaded so that family has a
    // bold face.
    const QString regular = artwork::loadFont(fonts.filePath(QStringLiteral("DejaVuSans.ttf")));
    const QString bold = artwork::loadFont(fonts.filePath(QStringLiteral("DejaVuSans-Bold.ttf")));
    if (regular.isEmpty() || bold.isEmpty()) {
        std::fprintf(stderr, "tarnivel-artwork-sheet: no DejaVu fonts in %s\n", qPrintable(fonts.path()));
        return 1;
    }
    // Must come before render, since the named-picture functions load from this folder.
    namedpictures::setFolder(arguments.at(1));
    const QImage sheet = Sheet(arguments.at(1), regular).render();
    if (!sheet.save(arguments.at(2), "png")) {
        std::fprintf(stderr, "tarnivel-artwork-sheet: cannot write %s\n", qPrintable(arguments.at(2)));
        return 1;
    }
    return 0;
}
