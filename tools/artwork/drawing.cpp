/*
 * Renders the calendar-page artwork with QPainter onto transparent square images. PageLayout works
 * out, once per size, the sheet, border, corner radius, header band and body rectangles, and fits
 * the day-number fonts; every drawing function reads its geometry from it. drawPage builds a blank
 * sheet in layers: shadow, grey rim, paper, header stripes and rings. The public functions copy a
 * blank page and paint a number, a month grid or a glow onto the copy. onWhite and maskOf turn a
 * finished picture into an opaque image and its alpha mask.
 */
#include "drawing.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace artwork {

namespace {

// Colour of the day numbers; the two below are the top and bottom stops of the paper gradient in
// drawPage.
const QColor kNumberColour(0x2e, 0x2e, 0x30);
const QColor kBodyTop(0xff, 0xff, 0xff);
const QColor kBodyBottom(0xea, 0xeb, 0xed);

// The sheet inset by the border on every side; the paper, the header clip and PageLayout's body
// all start from this rectangle.
QRectF innerRect(const PageLayout &layout)
{
    const qreal b = layout.border();
    return layout.page().adjusted(b, b, -b, -b);
}

QPainterPath roundedPath(const QRectF &rect, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

// The font pixel size whose digits are `height` pixels tall.
QFont fontWithDigitHeight(const QString &family, qreal height)
{
    QFont font(family);
    font.setBold(true);
    font.setPixelSize(100);
    // Measures the digits at 100 pixels, then scales linearly: if they are 72 pixels tall there
    // and 36 are wanted, 100 * 36 / 72 gives 50. qMax keeps the size at least 1 pixel.
    const qreal digits = QFontMetricsF(font).tightBoundingRect(QStringLiteral("0123456789")).height();
    font.setPixelSize(qMax(1, qRound(100 * height / digits)));
    // Hinting is off so the outline drawn for large pages keeps the measured proportions;
    // drawDayPage turns full hinting back on for small pages.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// Takes the widest tight ink width among the numbers from..to inclusive, so the chosen font fits
// every day of that range, not just a typical one.
qreal widestNumber(const QFont &font, int from, int to)
{
    const QFontMetricsF metrics(font);
    qreal widest = 0;
    for (int day = from; day <= to; ++day)
        widest = qMax(widest, metrics.tightBoundingRect(QString::number(day)).width());
    return widest;
}

// Picks the bold face, or the condensed one when the widest number would crowd the page,
// shrinking it as a last resort.
QFont fitNumberFont(const Fonts &fonts, qreal digitHeight, qreal maxWidth, int from, int to)
{
    QFont font = fontWithDigitHeight(fonts.bold, digitHeight);
    if (widestNumber(font, from, to) <= maxWidth)
        return font;
    font = fontWithDigitHeight(fonts.condensedBold, digitHeight);
    const qreal widest = widestNumber(font, from, to);
    // Scaling the height by maxWidth / widest shrinks the width in proportion: widest 30 against a
    // limit of 24 gives 0.8 of the digit height.
    if (widest > maxWidth)
        font = fontWithDigitHeight(fonts.condensedBold, digitHeight * maxWidth / widest);
    return font;
}

void drawShadow(QPainter &painter, const PageLayout &layout)
{
    const qreal step = layout.size() * 0.007;
    painter.setPen(Qt::NoPen);
    for (int i = 6; i >= 1; --i) {
        const QRectF rect = layout.page().translated(0, step * i).adjusted(-step * i * 0.3, 0, step * i * 0.3, 0);
        painter.setBrush(QColor(0, 0, 0, 16));
        painter.drawPath(roundedPath(rect, layout.radius() + step * i * 0.3));
    }
}

// The header band, split into equal vertical stripes, one per colour.
void drawHeader(QPainter &painter, const PageLayout &layout, const QList<QColor> &colours)
{
    const QRectF inner = innerRect(layout);
    const QRectF band(inner.left(), inner.top(), inner.width(), layout.headerHeight());
    painter.save();
    // Clipping to the paper's rounded rectangle makes the square stripes follow the sheet's top
    // corners.
    painter.setClipPath(roundedPath(inner, layout.radius() - layout.border()));
    // colours.first() is read below, so callers pass at least one colour.
    const qreal stripe = band.width() / colours.size();
    for (int i = 0; i < colours.size(); ++i) {
        const QColor &colour = colours.at(i);
        QLinearGradient gradient(band.topLeft(), band.bottomLeft());
        gradient.setColorAt(0, colour.lighter(122));
        gradient.setColorAt(0.55, colour);
        gradient.setColorAt(1, colour.darker(115));
        const qreal left = band.left() + stripe * i;
        // The last stripe ends exactly at the band's right edge, so rounding in stripe * i never
        // leaves a sliver of paper showing.
        const qreal right = i + 1 == colours.size() ? band.right() : band.left() + stripe * (i + 1);
        painter.fillRect(QRectF(left, band.top(), right - left, band.height()), gradient);
    }
    if (!layout.isSmall()) {
        // A soft gloss on the upper half, and a darker seam where the band meets the sheet.
        painter.fillRect(QRectF(band.left(), band.top(), band.width(), band.height() * 0.45),
                         QColor(255, 255, 255, 38));
        const qreal seam = qMax<qreal>(1, layout.size() / 128.0);
        painter.fillRect(QRectF(band.left(), band.bottom() - seam, band.width(), seam),
                         colours.first().darker(150));
    }
    painter.restore();
}

// Two binder rings holding the sheet, on pages large enough to show them.
void drawRings(QPainter &painter, const PageLayout &layout, const QColor &header)
{
    // Each ring is a rounded metal bar running from above the page top down to a dark hole in the
    // header, at 42% of the header's height and at 27% and 73% across the page. At size 64 the
    // page top is 3.84 and the header 13.28 tall, so the holes sit at y = 9.42 with a 3.2-pixel
    // diameter.
    const qreal s = layout.size();
    const QRectF page = layout.page();
    const qreal holeY = page.top() + layout.headerHeight() * 0.42;
    for (qreal fraction : {0.27, 0.73}) {
        const qreal x = page.left() + page.width() * fraction;
        const qreal hole = s * 0.05;
        painter.setPen(Qt::NoPen);
        painter.setBrush(header.darker(240));
        painter.drawEllipse(QPointF(x, holeY), hole / 2, hole / 2);
        const qreal ringWidth = s * 0.026;
        const QRectF ring(x - ringWidth / 2, page.top() - s * 0.035, ringWidth, holeY - page.top() + s * 0.035);
        QLinearGradient metal(ring.topLeft(), ring.topRight());
        metal.setColorAt(0, QColor(0x8c, 0x90, 0x96));
        metal.setColorAt(0.45, QColor(0xf2, 0xf3, 0xf5));
        metal.setColorAt(1, QColor(0x70, 0x74, 0x7a));
        painter.setBrush(metal);
        // The outline is at least 0.6 pixel wide, so the ring's edge stays visible at the smallest
        // size it is drawn at.
        painter.setPen(QPen(QColor(0x55, 0x58, 0x5e), qMax<qreal>(0.6, s / 400.0)));
        painter.drawRoundedRect(ring, ringWidth / 2, ringWidth / 2);
    }
}

QImage drawPage(const PageLayout &layout, const QList<QColor> &headers)
{
    const int s = layout.size();
    QImage image(s, s, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!layout.isSmall())
        drawShadow(painter, layout);

    painter.setPen(Qt::NoPen);
    // The whole sheet is filled grey first; the paper drawn next is inset by the border, which
    // leaves the grey as a rim. Small pages use a darker grey.
    painter.setBrush(layout.isSmall() ? QColor(0x6e, 0x70, 0x74) : QColor(0x9c, 0x9e, 0xa2));
    painter.drawPath(roundedPath(layout.page(), layout.radius()));

    const QRectF inner = innerRect(layout);
    QLinearGradient paper(inner.topLeft(), inner.bottomLeft());
    paper.setColorAt(0, kBodyTop);
    paper.setColorAt(1, kBodyBottom);
    painter.setBrush(paper);
    // The inner radius is the outer radius less the border, so the rim keeps an even width around
    // the corners.
    painter.drawPath(roundedPath(inner, layout.radius() - layout.border()));

    drawHeader(painter, layout, headers);
    // Rings are drawn only from 64 pixels up, which leaves out the small sizes and the 48-pixel
    // previews.
    if (s >= 64)
        drawRings(painter, layout, headers.first());
    return image;
}

} // namespace

QColor headerColour(const QString &colourName)
{
    static const QHash<QString, QColor> colours = {
        {QStringLiteral("red"), QColor(0xd6, 0x36, 0x31)},
        {QStringLiteral("green"), QColor(0x34, 0x9a, 0x45)},
        {QStringLiteral("blue"), QColor(0x2c, 0x6c, 0xcf)},
        {QStringLiteral("orange"), QColor(0xef, 0x86, 0x1f)},
        {QStringLiteral("pink"), QColor(0xe5, 0x57, 0x9d)},
        {QStringLiteral("purple"), QColor(0x86, 0x4b, 0xc2)},
        {QStringLiteral("black"), QColor(0x30, 0x31, 0x34)},
        {QStringLiteral("neutral"), QColor(0x96, 0x9d, 0xa6)},
    };
    // An unknown name yields a default-constructed, invalid QColor.
    return colours.value(colourName);
}

PageLayout::PageLayout(int size, const Fonts &fonts)
    : m_size(size)
{
    const qreal s = size;
    // Sizes of 32 and under snap the page, border and header height to whole pixels. At 16 the
    // sheet fills the square and has a 3-pixel header, round(14 * 0.22). At 32 it has a 1-pixel
    // margin and a 7-pixel header, round(28 * 0.25).
    if (isSmall()) {
        // Whole pixels, so that the edges and the number stay sharp.
        const int margin = size <= 16 ? 0 : 1;
        m_page = QRectF(margin, margin, size - 2 * margin, size - 2 * margin);
        m_border = 1;
        m_radius = size <= 16 ? 2 : 3.5;
        m_headerHeight = std::round((m_page.height() - 2) * (size <= 16 ? 0.22 : 0.25));
    } else {
        // Larger sizes use fractions of the square, leaving room around and below the sheet for
        // drawShadow.
        m_page = QRectF(s * 0.08, s * 0.06, s * 0.84, s * 0.83);
        m_border = qMax<qreal>(1, s / 96.0);
        m_radius = s * 0.085;
        m_headerHeight = m_page.height() * 0.25;
    }
    const QRectF inner = m_page.adjusted(m_border, m_border, -m_border, -m_border);
    // The body is the inner area below the header band: at size 32, inner is (2, 2, 28, 28) and
    // the body is (2, 9, 28, 21).
    m_body = QRectF(inner.left(), inner.top() + m_headerHeight, inner.width(), inner.height() - m_headerHeight);

    // The smaller the page, the larger the share of the body the digits fill. At 32 the digit
    // height is 21 * 0.66 = 13.86 and the width limit is 28 * 0.82 = 22.96.
    const qreal digitHeight = m_body.height() * (size <= 16 ? 0.74 : isSmall() ? 0.66 : 0.6);
    const qreal maxWidth = m_body.width() * (size <= 16 ? 0.9 : isSmall() ? 0.82 : 0.78);
    // One- and two-digit numbers get separate fonts, so single digits are not shrunk to the width
    // of numbers such as 28.
    m_oneDigitFont = fitNumberFont(fonts, digitHeight, maxWidth, 1, 9);
    m_twoDigitFont = fitNumberFont(fonts, digitHeight, maxWidth, 10, 31);
}

QImage drawBlankPage(const PageLayout &layout, const QColor &header)
{
    return drawPage(layout, {header});
}

QImage drawDayPage(const QImage &blankPage, const PageLayout &layout, int day)
{
    const QString text = QString::number(day);
    // Taken as a copy, so changing its hinting below leaves the layout's font untouched.
    QFont font = layout.numberFont(day);
    // The outline's bounds centre the number in the body whichever way it is drawn.
    QPainterPath number;
    number.addText(0, 0, font, text);
    // The outline is measured with its origin at 0,0. Subtracting the centre of its bounds from
    // the body's centre gives the baseline origin that centres the ink in the body.
    QPointF baseline = layout.body().center() - number.boundingRect().center();

    // Painting into a copy leaves the shared blank page unchanged for the other days.
    QImage image = blankPage;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    if (layout.isSmall()) {
        // A few pixels tall, the digits read best hinted and on whole pixels.
        baseline = QPointF(std::round(baseline.x()), std::round(baseline.y()));
        font.setHintingPreference(QFont::PreferFullHinting);
        painter.setFont(font);
        painter.setPen(kNumberColour);
        painter.drawText(baseline, text);
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(kNumberColour);
        // Large pages fill the exact outline that was measured, so the ink lands where the
        // centring computed.
        painter.drawPath(number.translated(baseline));
    }
    return image;
}

QImage drawMonthGridPage(const QImage &blankPage, const PageLayout &layout)
{
    QImage image = blankPage;
    // Small pages get a 4 by 3 grid and larger ones 7 by 5. At size 32 the 28 by 21 body, less 1.5
    // of padding on each side and 1-pixel gaps, gives cells (25 - 3) / 4 = 5.5 wide and (18 - 2) /
    // 3 ≈ 5.33 tall.
    const int columns = layout.isSmall() ? 4 : 7;
    const int rows = layout.isSmall() ? 3 : 5;
    const QRectF body = layout.body();
    const qreal pad = layout.isSmall() ? 1.5 : body.width() * 0.09;
    const QRectF grid = body.adjusted(pad, pad, -pad, -pad);
    const qreal gap = layout.isSmall() ? 1 : grid.width() * 0.03;
    const qreal cellWidth = (grid.width() - gap * (columns - 1)) / columns;
    const qreal cellHeight = (grid.height() - gap * (rows - 1)) / rows;

    QPainter painter(&image);
    // Antialiasing is off on small pages, so the cells stay crisp.
    painter.setRenderHint(QPainter::Antialiasing, !layout.isSmall());
    painter.setPen(Qt::NoPen);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            // Highlights the middle cell: row 1, column 2 of the small grid, and row 2, column 3
            // of the large one.
            const bool marked = row == rows / 2 && column == columns / 2;
            painter.setBrush(marked ? headerColour(QStringLiteral("neutral")).darker(130) : QColor(0xcf, 0xd3, 0xd8));
            const QRectF cell(grid.left() + column * (cellWidth + gap), grid.top() + row * (cellHeight + gap),
                              cellWidth, cellHeight);
            painter.drawRoundedRect(cell, cellWidth * 0.15, cellWidth * 0.15);
        }
    }
    return image;
}

// Paints a glow centred horizontally in the body, 1.6 radii above its bottom. It is white at the
// centre, blue at 35% of the way out, and fades to transparent at the rim. At size 48 the radius
// is 2.16 and the drawn circle 3.24 pixels.
QImage drawOpenMark(const QImage &page, const PageLayout &layout)
{
    QImage image = page;
    const QRectF body = layout.body();
    const qreal radius = layout.size() * 0.045;
    const QPointF centre(body.center().x(), body.bottom() - radius * 1.6);
    QRadialGradient light(centre, radius * 1.5);
    light.setColorAt(0, QColor(0xff, 0xff, 0xff));
    light.setColorAt(0.35, QColor(0x5a, 0xa8, 0xff));
    light.setColorAt(1, QColor(0x5a, 0xa8, 0xff, 0));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(light);
    painter.drawEllipse(centre, radius * 1.5, radius * 1.5);
    return image;
}

QImage drawProgramIcon(const PageLayout &layout)
{
    // One header stripe per day-icon colour, with day 17 painted over the page.
    const QImage page = drawPage(layout, {headerColour(QStringLiteral("red")), headerColour(QStringLiteral("green")),
                                          headerColour(QStringLiteral("blue"))});
    return drawDayPage(page, layout, 17);
}

// The outline runs once around the circle. For each tooth it takes a root point, two tip points at
// the outer radius, a second root point, then a point in the gap halfway to the next tooth, just
// outside the root radius. Angles are in radians; teeth are 2π / 8 apart and each spans ±0.27 at
// its root.
QImage drawGear(int size)
{
    const qreal s = size;
    const QPointF centre(s / 2, s / 2);
    const int teeth = 8;
    const qreal outer = s * 0.47;
    const qreal root = s * 0.36;
    QPainterPath gear;
    for (int i = 0; i < teeth; ++i) {
        const qreal a = 2 * M_PI * i / teeth;
        const auto at = [&](qreal angle, qreal radius) {
            return centre + QPointF(std::cos(angle) * radius, std::sin(angle) * radius);
        };
        const QPointF points[] = {at(a - 0.27, root), at(a - 0.17, outer), at(a + 0.17, outer), at(a + 0.27, root),
                                  at(a + M_PI / teeth, root * 1.01)};
        for (const QPointF &point : points) {
            // The very first point starts the subpath and every later one extends it, so the eight
            // teeth form one closed polygon.
            if (gear.elementCount() == 0)
                gear.moveTo(point);
            else
                gear.lineTo(point);
        }
    }
    gear.closeSubpath();
    gear.addEllipse(centre, s * 0.14, s * 0.14);
    // Odd-even filling turns the centre ellipse into a hole through the gear.
    gear.setFillRule(Qt::OddEvenFill);

    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient metal(0, 0, 0, s);
    metal.setColorAt(0, QColor(0xb4, 0xb9, 0xc0));
    metal.setColorAt(1, QColor(0x58, 0x5e, 0x66));
    painter.setBrush(metal);
    painter.setPen(QPen(QColor(0x3c, 0x40, 0x46), qMax<qreal>(1, s / 32.0)));
    painter.drawPath(gear);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(255, 255, 255, 110), qMax<qreal>(1, s / 32.0)));
    // A translucent white ring halfway between the hole and the teeth.
    painter.drawEllipse(centre, s * 0.25, s * 0.25);
    return image;
}

QImage onWhite(const QImage &image)
{
    // RGB32 has no alpha channel, so compositing onto white first decides what the transparent
    // areas become.
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    return flat;
}

QImage maskOf(const QImage &image)
{
    // Converts to non-premultiplied ARGB32, so qAlpha reads each pixel's alpha straight from its
    // QRgb.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    QImage mask(image.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < argb.height(); ++y) {
        const auto *pixels = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        uchar *out = mask.scanLine(y);
        for (int x = 0; x < argb.width(); ++x)
            out[x] = uchar(255 - qAlpha(pixels[x]));
    }
    return mask;
}

QString loadFont(const QString &path)
{
    const int id = QFontDatabase::addApplicationFont(path);
    // addApplicationFont returns a negative id on failure, and value(0) yields an empty string
    // when the file registers no family, so callers test for empty.
    return id < 0 ? QString() : QFontDatabase::applicationFontFamilies(id).value(0);
}

} // namespace artwork
