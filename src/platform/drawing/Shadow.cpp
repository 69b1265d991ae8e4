/*
 * Builds a drop shadow from the alpha of a drawing. The drawing is rendered into a device layer
 * with room for the blur, its alpha is copied out and blurred by repeated box averages, and the
 * image is refilled with the shadow's colour at that coverage. The layer is then painted at the
 * offset, before the drawing itself where both are wanted.
 */
#include "platform/drawing/Shadow.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int blurPasses = 3;

// A box of 2 x radius + 1 values, averaged by a multiplication, rounded.
class Box
{
public:
    // The reciprocal of the width in 16-bit fixed point, rounded. Radius 1 gives 65537 / 3 =
    // 21845, and three values of 255 (sum 765) average to 255 again.
    explicit Box(int radius)
        : m_radius(radius)
        , m_reciprocal(((1 << 16) + radius) / (2 * radius + 1))
    {}

    int radius() const { return m_radius; }
    int width() const { return 2 * m_radius + 1; }
    uchar average(int sum) const { return uchar((sum * m_reciprocal + (1 << 15)) >> 16); }

private:
    int m_radius;
    int m_reciprocal;
};

// Coverage values, one byte a pixel row after row, blurred by boxes along the rows and along the columns with
// running sums, nothing counting beyond the edges.
class CoverageBlur
{
public:
    CoverageBlur(int radius, int width, int height)
        : m_box(radius)
        , m_width(width)
        , m_height(height)
    {}

    void blur(std::vector<uchar>& coverage)
    {
        for (int pass = 0; pass < blurPasses; ++pass) {
            blurRows(coverage);
            blurColumns(coverage);
        }
    }

private:
    uchar* row(std::vector<uchar>& values, int y) const { return values.data() + qsizetype(y) * m_width; }

    void blurRows(std::vector<uchar>& coverage)
    {
        // Zeros stand on both sides of the pixels, so the window needs no edge tests. Each row
        // overwrites the same middle part, which keeps the zeros valid for all rows.
        m_padded.assign(size_t(m_width + m_box.width()), 0);
        for (int y = 0; y < m_height; ++y) {
            uchar* values = row(coverage, y);
            std::copy(values, values + m_width, m_padded.begin() + m_box.radius());
            int sum = 0;
            // The sum starts one value short of a full window; the loop below adds the last value
            // before averaging and drops the first one after it.
            for (int x = 0; x < m_box.width() - 1; ++x)
                sum += m_padded[size_t(x)];
            for (int x = 0; x < m_width; ++x) {
                sum += m_padded[size_t(x + m_box.width() - 1)];
                values[x] = m_box.average(sum);
                sum -= m_padded[size_t(x)];
            }
        }
    }

    // Row after row with a running sum per column, so that memory is read in order.
    void blurColumns(std::vector<uchar>& coverage)
    {
        // The rows are overwritten on the way down, yet their old values must still be subtracted
        // later, so the sums read from a copy.
        m_source = coverage;
        m_sums.assign(size_t(m_width), 0);
        const auto add = [this](int y, int sign) {
            const uchar* values = row(m_source, y);
            for (int x = 0; x < m_width; ++x)
                m_sums[size_t(x)] += sign * values[x];
        };
        // The rows below the first one that its window reaches, except the last, which the main
        // loop adds. With radius 1 this is row 0 alone, and row 1 joins at y = 0.
        for (int y = 0; y < std::min(m_box.radius(), m_height); ++y)
            add(y, 1);
        for (int y = 0; y < m_height; ++y) {
            if (y + m_box.radius() < m_height)
                add(y + m_box.radius(), 1);
            uchar* values = row(coverage, y);
            for (int x = 0; x < m_width; ++x)
                values[x] = m_box.average(m_sums[size_t(x)]);
            if (y - m_box.radius() >= 0)
                add(y - m_box.radius(), -1);
        }
    }

    Box m_box;
    int m_width;
    int m_height;
    std::vector<int> m_padded;
    std::vector<uchar> m_source;
    std::vector<int> m_sums;
};

// Sets every pixel to the colour at the blurred coverage (the alpha) of what was painted on the image.
void colorBlurredCoverage(QImage& image, qreal radiusInPixels, const QColor& color)
{
    const int width = image.width();
    const int height = image.height();
    // Only the alpha is taken, so the drawing's own colours have no effect on the shadow.
    std::vector<uchar> coverage(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        std::transform(row, row + width, coverage.begin() + qsizetype(y) * width,
                       [](QRgb pixel) { return uchar(qAlpha(pixel)); });
    }
    // Three passes of a box this wide have the variance of a Gaussian whose sigma is half the radius.
    const qreal sigma = radiusInPixels / 2;
    // Three boxes of width w have the variance (w x w - 1) / 4; solved for w = 2 x radius + 1 and
    // rounded. A blur of 4 pixels has sigma 2, so (4.12 - 1) / 2 = 1.56 becomes radius 2.
    const int boxRadius = int(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2));
    // A blur below about 1.7 pixels rounds to radius 0 and leaves the edges as drawn.
    if (boxRadius >= 1)
        CoverageBlur(boxRadius, width, height).blur(coverage);
    // The image holds premultiplied pixels, so all four components must be scaled by the same
    // coverage.
    const QRgb premultiplied = qPremultiply(color.rgba());
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        const uchar* covered = coverage.data() + qsizetype(y) * width;
        for (int x = 0; x < width; ++x) {
            const int share = covered[x];
            const auto scaled = [share](int component) { return (component * share + 127) / 255; };
            row[x] = qRgba(scaled(qRed(premultiplied)), scaled(qGreen(premultiplied)), scaled(qBlue(premultiplied)),
                           scaled(qAlpha(premultiplied)));
        }
    }
}

} // namespace

Shadow::Shadow(QPointF offset, qreal blurRadius, QColor color)
    : m_offset(offset)
    , m_blurRadius(std::max<qreal>(blurRadius, 0))
    , m_color(std::move(color))
{}

void Shadow::draw(QPainter& painter, const QRectF& area, const Drawing& drawing) const
{
    // The drawing runs twice, first into the layer and then on the painter, so it must paint the
    // same each time.
    drawUnder(painter, area, drawing);
    drawing(painter);
}

void Shadow::drawUnder(QPainter& painter, const QRectF& area, const Drawing& drawing) const
{
    DeviceLayer shape = DeviceLayer::paint(painter, area, drawing, blurMargin());
    colorBlurredCoverage(shape.image(), m_blurRadius * DeviceLayer::devicePixelRatio(painter), m_color);
    // The offset counts y upwards, the layer downwards, hence the sign.
    shape.drawOn(painter, QPointF(m_offset.x(), -m_offset.y()));
}

QRectF Shadow::reach(const QRectF& area) const
{
    // The larger offset widens all four sides, whatever its direction: offset (2, -1) with blur 3
    // gives 7 + 2 = 9.
    const qreal margin = blurMargin() + std::max(std::abs(m_offset.x()), std::abs(m_offset.y()));
    return area.adjusted(-margin, -margin, margin, margin);
}

qreal Shadow::blurMargin() const
{
    // Must cover what the three box passes spread: at blur 4 and pixel ratio 1 they reach 3 x 2 =
    // 6 pixels, within the margin of 9.
    return 2 * m_blurRadius + 1;
}
