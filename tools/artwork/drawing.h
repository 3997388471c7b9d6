#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>

namespace artwork {

// The fonts every picture is drawn with, loaded from the files given on the command line so
// that the artwork does not depend on the fonts a machine happens to have.
struct Fonts {
    QString bold;           // family of DejaVu Sans Bold
    QString condensedBold;  // family of DejaVu Sans Condensed Bold
};

// The colour of a page's header band, by colour name ("red", ..., "black"; "neutral" for the
// plain calendar that stands in for iCal's own).
QColor headerColour(const QString &colourName);

// How a calendar page of one square size is laid out, and the font its day numbers use.
// Worked out once per size and shared by every page of that size.
class PageLayout {
public:
    PageLayout(int size, const Fonts &fonts);

    int size() const { return m_size; }
    bool isSmall() const { return m_size <= 32; }
    QRectF page() const { return m_page; }      // the sheet, border included
    QRectF body() const { return m_body; }      // below the header band
    qreal radius() const { return m_radius; }
    qreal border() const { return m_border; }
    qreal headerHeight() const { return m_headerHeight; }
    const QFont &numberFont(int day) const { return day < 10 ? m_oneDigitFont : m_twoDigitFont; }

private:
    int m_size;
    QRectF m_page;
    QRectF m_body;
    qreal m_radius;
    qreal m_border;
    qreal m_headerHeight;
    QFont m_oneDigitFont;
    QFont m_twoDigitFont;
};

// A calendar page without a number, on a transparent square.
QImage drawBlankPage(const PageLayout &layout, const QColor &header);
// A copy of a blank page with the day of the month on it.
QImage drawDayPage(const QImage &blankPage, const PageLayout &layout, int day);
// A copy of a blank page with a small month grid on it: the neutral calendar.
QImage drawMonthGridPage(const QImage &blankPage, const PageLayout &layout);
// A page with the small light of a program that is running, below its number.
QImage drawOpenMark(const QImage &page, const PageLayout &layout);
// The program's own icon: a page whose header shows the three day-icon colours.
QImage drawProgramIcon(const PageLayout &layout);
// A gear, the sign of the settings.
QImage drawGear(int size);

// A picture flattened onto white, as the mask-based formats store it.
QImage onWhite(const QImage &image);
// The mask of a picture: black where it is opaque, white where it is transparent.
QImage maskOf(const QImage &image);

// Registers a font file with the application; its family name, or empty when it cannot be read.
QString loadFont(const QString &path);

} // namespace artwork
