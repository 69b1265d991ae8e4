/*
 * Checks that OVPolylineStrips leaves the same pixels as one strokePath and one fillPath over the
 * whole polyline. Each case gives a zigzag line and the settings of an image and its painter;
 * paint() runs a drawing under those settings, once for the whole path and once for the strips,
 * and differingPixels() counts the mismatches. The stroke is compared first, then the area down to
 * a base line.
 */
#include "reports/charts/OVPolylineStrips.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <functional>
#include <ostream>

namespace {

struct StripsCase
{
    const char* name;
    qreal ratio;
    // Of the painter, as a view painted at an offset has it.
    QPointF translation;
    // The last point lies at 3 + (points - 1) * step, which has to stay below the image's width of
    // 420 to be compared: 1500 points at 0.27 end near 407.7.
    int points;
    // From one point to the next.
    qreal step;
    qreal penWidth;
    bool cosmetic;
    // A clip the painter has already, which the strips must keep.
    bool clipped;
};

void PrintTo(const StripsCase& c, std::ostream* out)
{
    *out << c.name;
}

QPolygonF zigzag(const StripsCase& c)
{
    QPolygonF line;
    // Heights stay between 20 and 115, inside the image and above the test's base of 130. Every
    // third point is pushed down by 15 for sharp joins: a step of 2 starts (3, 75), (5, 69.9), (7,
    // 79.2), (9, 102.3).
    for (int index = 0; index < c.points; ++index)
        line.append(QPointF(3 + index * c.step, 60 + 40 * std::sin(index / 4.0) + (index % 3 == 0 ? 15 : 0)));
    return line;
}

class PolylineStripsTest : public testing::TestWithParam<StripsCase>
{
protected:
    // The drawing on an image of 420 x 140 at the case's ratio, through a painter set up as the case says.
    static QImage paint(const StripsCase& c, const std::function<void(QPainter&)>& drawing)
    {
        QImage image((QSizeF(420, 140) * c.ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(c.ratio);
        image.fill(QColor(30, 40, 50));
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(c.translation);
        // Set after the translation, so the clip is in the line's coordinates. It cuts the line at
        // both ends, its left edge between pixels.
        if (c.clipped)
            painter.setClipRect(QRectF(40.3, 20, 250, 90));
        drawing(painter);
        return image;
    }

    // Exact, without tolerance. Both images must have one size, since the loops run over that of
    // `a`.
    static int differingPixels(const QImage& a, const QImage& b)
    {
        int differing = 0;
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x)
                differing += a.pixel(x, y) != b.pixel(x, y);
        }
        return differing;
    }
};

// Strips that showed would leave seams, double-painted columns or missing joins where they meet.
TEST_P(PolylineStripsTest, PaintsEveryPixelAsTheWholeLineDoes)
{
    const StripsCase& c = GetParam();
    const QPolygonF line = zigzag(c);
    QPainterPath path;
    path.addPolygon(line);
    QPen pen(QColor(200, 200, 200), c.penWidth, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin);
    pen.setCosmetic(c.cosmetic);
    const QImage whole = paint(c, [&](QPainter& painter) { painter.strokePath(path, pen); });
    const QImage strips = paint(c, [&](QPainter& painter) { OVPolylineStrips::stroke(painter, line, pen); });
    EXPECT_EQ(differingPixels(whole, strips), 0) << "stroked";

    constexpr qreal base = 130;
    QPolygonF area = line;
    area.prepend(QPointF(line.constFirst().x(), base));
    area.append(QPointF(line.constLast().x(), base));
    QPainterPath areaPath;
    areaPath.addPolygon(area);
    areaPath.closeSubpath();
    const QRectF bounds = OVPolylineStrips::areaBounds(line, base);
    // Fatal, because both fills take their gradient from these bounds and could agree with each
    // other even if the bounds were wrong.
    ASSERT_EQ(bounds, areaPath.boundingRect());
    QLinearGradient gradient(bounds.topLeft(), bounds.bottomLeft());
    // Translucent stops, so that a column filled twice differs from one filled once; opaque ones
    // would hide it in fully covered pixels.
    gradient.setStops({{0, QColor::fromRgbF(1, 0, 0, 0.6)}, {1, QColor::fromRgbF(1, 0.8, 0.2, 0.2)}});
    const QImage wholeArea = paint(c, [&](QPainter& painter) { painter.fillPath(areaPath, gradient); });
    const QImage stripsArea =
        paint(c, [&](QPainter& painter) { OVPolylineStrips::fillDownTo(painter, line, base, gradient); });
    EXPECT_EQ(differingPixels(wholeArea, stripsArea), 0) << "filled";
}

// The names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Charts, PolylineStripsTest,
                         testing::Values(StripsCase{"Ratio1", 1, {}, 200, 2, 1, false, false},
                                         StripsCase{"Ratio2", 2, {}, 200, 2, 1, false, false},
                                         StripsCase{"Ratio2WideLine", 2, {}, 200, 2, 3, false, false},
                                         StripsCase{"FractionalRatio", 1.5, {}, 200, 2, 1.5, false, false},
                                         StripsCase{"FractionalOffset", 2, {0.3, 0.7}, 200, 2, 1, false, false},
                                         StripsCase{"CosmeticPen", 2, {}, 200, 2, 1, true, false},
                                         StripsCase{"SeveralPointsAPixel", 2, {}, 1500, 0.27, 1, false, false},
                                         StripsCase{"PointsFarApart", 1, {}, 60, 6.5, 2, false, false},
                                         StripsCase{"KeepsThePaintersClip", 2, {}, 200, 2, 1, false, true},
                                         StripsCase{"TooShortForStrips", 2, {}, 20, 20, 1, false, false}),
                         [](const testing::TestParamInfo<StripsCase>& info) { return info.param.name; });

} // namespace
