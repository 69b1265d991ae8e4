/*
 * Compares rounded rectangles drawn as polygons from OVRoundedRectPolygons with QPainter's own
 * drawRoundedRect. paint() runs either drawing on the same ground at a given ratio, and
 * largestDifference() reduces the two images to one number, which has to stay within a small
 * tolerance.
 */
#include "reports/charts/OVRoundedRectPolygons.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

namespace {

QImage paint(qreal ratio, const std::function<void(QPainter&)>& drawing)
{
    QImage image((QSizeF(200, 60) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(QColor(30, 40, 50));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(220, 220, 220));
    drawing(painter);
    return image;
}

// The worst single channel counts, not a sum, so many slightly different edge pixels pass while
// one bad corner fails. Alpha is left out, as both images start from an opaque ground.
int largestDifference(const QImage& a, const QImage& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max(
                {largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return largest;
}

// Rectangles of two sizes, each at several places between pixels: the shapes of one size are flattened once.
TEST(RoundedRectPolygonsTest, FillLikeQPaintersRoundedRectanglesAtEveryRatio)
{
    std::vector<QRectF> rects;
    // The steps of 24.13 and 0.37 shift the fraction of a pixel: the second rectangle stands at
    // (27.13, 4.37), the third at (51.26, 4.74).
    for (int index = 0; index < 8; ++index)
        rects.emplace_back(3 + index * 24.13, 4 + index * 0.37, index % 2 ? 20.4 : 31.75, index % 2 ? 13 : 14.2);
    for (const qreal ratio : {1.0, 1.5, 2.0}) {
        const QImage expected = paint(ratio, [&](QPainter& painter) {
            for (const QRectF& rect : rects)
                painter.drawRoundedRect(rect, 3, 3);
        });
        const QImage actual = paint(ratio, [&](QPainter& painter) {
            // Made anew for each ratio, then shared by all eight rectangles.
            OVRoundedRectPolygons polygons(painter, 3);
            for (const QRectF& rect : rects)
                painter.drawPolygon(polygons.polygon(rect));
        });
        // The corners are flattened a little differently: a few levels of anti-aliasing apart at most.
        EXPECT_LE(largestDifference(expected, actual), 6) << "ratio " << ratio;
    }
}

} // namespace
