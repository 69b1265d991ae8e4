/*
 * Draws a line chart from back to front: tick labels and grid, the normal band, fills between
 * series, lines with their areas, and value labels on top. drawChartInRect first fixes the
 * rectangle, the view height and the origin, since the later steps compute from them. drawSeries
 * then turns the points into sorted positions, which the path, line and label steps share by
 * series index. Geometry is worked out with y growing upwards and flipped to Qt's coordinates just
 * before painting; the clickable outlines are kept unflipped.
 */
#include "reports/charts/OVLineChartRenderer.h"

#include "platform/drawing/AngledGradient.h"
#include "platform/drawing/BottomLeftGeometry.h"
#include "platform/drawing/NamedColors.h"
#include "platform/drawing/Shadow.h"
#include "platform/drawing/SystemFont.h"
#include "platform/foundation/AssertionFailure.h"
#include "reports/charts/OVPolylineStrips.h"
#include "reports/charts/OVRoundedRectPolygons.h"

#include <QPainter>
#include <QTransform>

#include <algorithm>

namespace {

// From the top edge of a filled shape to its bottom edge.
constexpr qreal topDown = -90;

constexpr qreal gridOpacity = 0.3;
constexpr qreal bandOpacity = 0.17;
constexpr qreal tickLength = 10;
// Added on both the left and the right of a label's text.
constexpr qreal calloutMargin = 6;
constexpr qreal calloutRadius = 3;
constexpr qreal pointerHalfWidth = 5;
// How far the pointer's tip reaches below the label's position.
constexpr qreal pointerDepth = 3;

QPen strokePen(const QColor& color, qreal width)
{
    // Flat caps end a line exactly at its end points, and bevel joins keep sharp peaks from
    // growing spikes beyond the point they mark.
    return QPen(color, width, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin);
}

QPainterPath polygonPath(const QPolygonF& polygon)
{
    QPainterPath path;
    path.addPolygon(polygon);
    path.closeSubpath();
    return path;
}

} // namespace

void OVLineChartRenderer::initOrigin()
{
    const QRectF& rect = chartRect();
    setOriginY(rect.y() + 20);
    // The y axis moves right to make room for the widest y label. With the rectangle at x 0 and a
    // widest label of 24, the axis stands at 10 + 24 + 25 = 59 without horizontal ticks and at 10
    // + 24 + 10 = 44 with them. Without any y ticks the -1 stays in the sum.
    qreal widest = -1;
    for (const OVScaleMapper& tick : yTicks())
        widest = std::max(widest, scaleAttributedStringForString(tick.valueName()).size().width());
    setOriginX(rect.x() + 10 + widest + (m_showHorizontalTicks ? 10 : 25));
}

void OVLineChartRenderer::initXScaleCoordinates()
{
    const OVChartScale scale = xScale();
    // Rebuilt for each drawing, with one offset per x tick in tick order; drawVerticalLines reads
    // them by the same index. They count from the y axis, not from the view's edge.
    m_xScaleCoordinates.clear();
    for (const OVScaleMapper& tick : xTicks())
        m_xScaleCoordinates.append(scale.offset(tick.value()));
}

void OVLineChartRenderer::drawChartInRect(QPainter& painter, const QRectF& rect, qreal viewHeight)
{
    OV_ASSERT(dataSet(), QStringLiteral("dataSet!=nil"));
    setChartRect(rect);
    // The toQt helpers and the label drawing flip y with this height, so it has to be set before
    // anything is painted.
    m_viewHeight = viewHeight;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Reads the rectangle set above, and must come before the drawing steps: the x scale's length
    // runs from this origin to the plot's right end.
    initOrigin();
    drawHorizontalLines(painter);
    drawVerticalLines(painter);
    // Painted before the series, so that the lines lie over the band.
    if (dataSet()->showNormalityBand())
        drawNormalityBand(painter);
    drawSeries(painter);
    painter.restore();
}

OVChartLabel OVLineChartRenderer::valueAttributedStringForString(const QString& text, const QColor& color)
{
    return OVChartLabel(text, SystemFont::regular(11), color);
}

OVChartLabel OVLineChartRenderer::attributedStringForNormalityBand(const QString& text, int size)
{
    return OVChartLabel(text, SystemFont::regular(size), NamedColors::rgb(0.2, 0.15, 0.15),
                        Shadow(QPointF(1.2, -1.8), 0, NamedColors::gray()));
}

QRectF OVLineChartRenderer::calloutRect(qreal x, qreal y, qreal stringWidth, qreal stringHeight)
{
    // A label 30 by 12 at (100, 50) gets a callout 42 by 12 with its lower-left corner at (94,
    // 51).
    return {x - calloutMargin, y + 1, stringWidth + 2 * calloutMargin, stringHeight};
}

QPolygonF OVLineChartRenderer::pointerTriangle(qreal x, qreal y, qreal stringWidth)
{
    // Points downwards from the callout's lower edge at y + 1. For a label 30 wide at (100, 50)
    // the tip is at (115, 47) and the base runs from (110, 51) to (120, 51).
    const qreal centre = x + stringWidth / 2;
    return QPolygonF({QPointF(centre, y - pointerDepth), QPointF(centre - pointerHalfWidth, y + 1),
                      QPointF(centre + pointerHalfWidth, y + 1)});
}

QPainterPath OVLineChartRenderer::createBezierPathForPoint(qreal x, qreal y, qreal stringWidth, qreal stringHeight)
{
    // The click outline joins the callout and its pointer in one polygon, starting at the tip and
    // running up the left side, across the top and down the right side. It has square corners, and
    // it includes the pointer whether or not one is painted.
    const qreal centre = x + stringWidth / 2;
    const qreal left = x - calloutMargin;
    const qreal right = x + stringWidth + calloutMargin;
    return polygonPath(
        QPolygonF({QPointF(centre, y - pointerDepth), QPointF(centre - pointerHalfWidth, y + 1), QPointF(left, y + 1),
                   QPointF(left, y + stringHeight), QPointF(right, y + stringHeight), QPointF(right, y + 1),
                   QPointF(centre + pointerHalfWidth, y + 1)}));
}

void OVLineChartRenderer::drawHorizontalLines(QPainter& painter) const
{
    const OVChartScale scale = yScale();
    // With horizontal ticks, the grid lines start 10 units left of the y axis and so form the tick
    // marks themselves.
    const qreal lineStart = m_showHorizontalTicks ? originX() - tickLength : originX();
    for (const OVScaleMapper& tick : yTicks()) {
        const qreal height = originY() + scale.offset(tick.value());
        if (showYScaleValues()) {
            const OVChartLabel label = scaleAttributedStringForString(tick.valueName());
            const QSizeF size = label.size();
            label.drawAt(painter, QPointF(originX() - 25 - size.width(), height - size.height() / 2), m_viewHeight);
        }
        if (m_showHorizontalLines) {
            // Saved and restored per line, because the opacity would otherwise also fade the next
            // tick's label.
            painter.save();
            painter.setOpacity(gridOpacity);
            painter.setPen(strokePen(m_horizontalLineColor, 1));
            painter.drawLine(BottomLeftGeometry::toQt(QPointF(lineStart, height), m_viewHeight),
                             BottomLeftGeometry::toQt(QPointF(rightX(), height), m_viewHeight));
            painter.restore();
        }
    }
}

void OVLineChartRenderer::drawVerticalLines(QPainter& painter)
{
    // Has to run first: the loop reads the offsets by tick index.
    initXScaleCoordinates();
    const QList<OVScaleMapper>& ticks = xTicks();
    for (qsizetype index = 0; index < ticks.size(); ++index) {
        const qreal offset = m_xScaleCoordinates.at(index);
        if (showXScaleValues())
            drawXScaleLabel(painter, ticks.at(index), offset, m_viewHeight);
        if (m_showVerticalLines) {
            painter.save();
            painter.setPen(strokePen(m_horizontalLineColor, 1));
            // Runs from the x axis up to the height at which the highest y tick stands.
            painter.drawLine(
                BottomLeftGeometry::toQt(QPointF(originX() + offset, originY()), m_viewHeight),
                BottomLeftGeometry::toQt(QPointF(originX() + offset, originY() + usableHeight()), m_viewHeight));
            painter.restore();
        }
    }
}

void OVLineChartRenderer::drawNormalityBand(QPainter& painter) const
{
    // A reference to the shared data set: edges and texts filled in below are written back to it,
    // and later drawings find them already set.
    OVChartDataSet& set = *dataSet();
    if (set.maxNormalValue() == 0)
        set.setMaxNormalValue(getMaxYValue());
    if (set.minNormalValue() == 0)
        set.setMinNormalValue(getMinYValue());
    // The texts come after the edges because they are made from the edges' final values. Without
    // an upper edge, y ticks from 50 to 90 give the edge 90 and a text for 90.
    if (!set.maxValueString())
        set.setMaxValueString(valuesFormatter().stringFromNumber(set.maxNormalValue()));
    if (!set.minValueString())
        set.setMinValueString(valuesFormatter().stringFromNumber(set.minNormalValue()));

    const OVChartScale scale = yScale();
    // The missing edges and texts have been filled in by now, even when no band can be drawn.
    if (!scale.isUsable())
        return;
    const qreal lower = scale.offset(set.minNormalValue());
    const qreal upper = scale.offset(set.maxNormalValue());
    const QColor green = NamedColors::rgb(0, 1, 0);
    const auto greenAt = [&green](qreal alpha) {
        QColor color = green;
        color.setAlphaF(float(alpha));
        return color;
    };
    painter.save();
    // Multiplies with the gradient's own alpha: 0.17 * 0.3 gives about 0.05 in the middle of the
    // band. Restored before the labels, which would otherwise be just as faint.
    painter.setOpacity(bandOpacity);
    // The height turns negative when the upper edge lies below the lower one, hence normalized()
    // before the fill. The gradient fades over the outer 8% at each end, 8 units in a band 100
    // high.
    const QRectF band(originX(), originY() + lower, rightX() - originX(), upper - lower);
    AngledGradient({{0, greenAt(0)}, {0.08, greenAt(0.3)}, {0.92, greenAt(0.3)}, {1, greenAt(0)}}, topDown)
        .fill(painter, BottomLeftGeometry::toQt(band.normalized(), m_viewHeight));
    painter.restore();

    // The labels end 10 units left of the plot's right end. The upper one hangs below its edge and
    // the lower one stands on its edge, so both lie inside a band that is high enough.
    const qreal labelsRight = rightX() - 10;
    const OVChartLabel upperLabel = attributedStringForNormalityBand(*set.maxValueString(), 11);
    upperLabel.drawAt(painter,
                      QPointF(labelsRight - upperLabel.size().width(), originY() + upper - upperLabel.size().height()),
                      m_viewHeight);
    const OVChartLabel lowerLabel = attributedStringForNormalityBand(*set.minValueString(), 11);
    lowerLabel.drawAt(painter, QPointF(labelsRight - lowerLabel.size().width(), originY() + lower), m_viewHeight);
    if (set.normalityString()) {
        // The text stands on the band's middle line with its lower edge; it is not centred on it.
        const OVChartLabel middleLabel = attributedStringForNormalityBand(*set.normalityString(), 16);
        middleLabel.drawAt(painter, QPointF(labelsRight - middleLabel.size().width(), originY() + (lower + upper) / 2),
                           m_viewHeight);
    }
}

void OVLineChartRenderer::drawSeries(QPainter& painter)
{
    // Cleared before the early return below, so that outlines of an earlier drawing do not stay
    // clickable when nothing is drawn.
    m_seriesPaths.clear();
    m_clickablePaths.clear();
    // Kept as members because positionOf and drawLineAndArea read them; both have to be set before
    // drawnSeries() is called.
    m_xScale = xScale();
    m_yScale = yScale();
    // A series cannot be placed on an axis without a scale.
    if (!m_xScale.isUsable() || !m_yScale.isUsable())
        return;
    const QList<OVChartDataSeries>& series = dataSet()->dataSeries();
    // Holds one entry per series, empty ones included, so the same index fits `series`, `drawn`
    // and `labels`.
    const QList<DrawnSeries> drawn = drawnSeries();
    collectSeriesPaths(drawn);
    if (m_drawGradientsBetweenSeries)
        drawColorsBetweenSeries(painter);
    // Labels are collected while the lines are drawn and painted in a second pass, so that no
    // later series' line or area covers an earlier one's labels.
    QList<QList<ValueLabel>> labels;
    for (qsizetype index = 0; index < series.size(); ++index)
        labels.append(drawLineAndArea(painter, series.at(index), drawn.at(index)));
    for (qsizetype index = 0; index < series.size(); ++index)
        drawValueLabels(painter, series.at(index), labels.at(index));
}

QList<OVLineChartRenderer::DrawnSeries> OVLineChartRenderer::drawnSeries() const
{
    QList<DrawnSeries> result;
    for (const OVChartDataSeries& series : dataSet()->dataSeries()) {
        DrawnSeries drawn;
        for (const OVChartPoint& point : series.values()) {
            // Unless zero values are shown, a 0 counts as a missing measurement: the points (3,
            // 5), (1, 0), (2, 7) become (2, 7), (3, 5) after the sort below.
            if (m_showZeroValues || point.y() != 0)
                drawn.points.append(point);
        }
        // The points may come in any order, but the line, the fills and the end value need them
        // from left to right. A stable sort keeps points at the same x in the order they were
        // added.
        std::stable_sort(drawn.points.begin(), drawn.points.end(),
                         [](const OVChartPoint& a, const OVChartPoint& b) { return pointCompare(a, b) < 0; });
        drawn.positions.reserve(drawn.points.size());
        for (const OVChartPoint& point : drawn.points)
            drawn.positions.append(positionOf(point));
        // Appended even without points, which keeps the indexes in step with the data set's
        // series.
        result.append(std::move(drawn));
    }
    return result;
}

void OVLineChartRenderer::collectSeriesPaths(const QList<DrawnSeries>& drawn)
{
    QPolygonF baseLine;
    // The base line lies on the x axis and spans the first to the last x of the last series that
    // has points. It stays empty when none has.
    for (const DrawnSeries& series : drawn) {
        if (!series.positions.isEmpty())
            baseLine = QPolygonF({QPointF(series.positions.constFirst().x(), originY()),
                                  QPointF(series.positions.constLast().x(), originY())});
    }
    // The base line takes index 0, so the path of series i stands at index i + 1.
    m_seriesPaths.append(baseLine);
    for (const DrawnSeries& series : drawn)
        m_seriesPaths.append(series.positions);
}

void OVLineChartRenderer::drawColorsBetweenSeries(QPainter& painter) const
{
    const QList<OVChartDataSeries>& series = dataSet()->dataSeries();
    painter.save();
    painter.setPen(Qt::NoPen);
    // Two series give three paths and two bands: from the x axis to series 0 in the colour of
    // series 0, then from series 0 to series 1 in the colour of series 1.
    for (qsizetype index = 0; index + 1 < m_seriesPaths.size(); ++index) {
        const QPolygonF& lower = m_seriesPaths.at(index);
        const QPolygonF& upper = m_seriesPaths.at(index + 1);
        // A series without points drops the bands on both sides of it; its neighbours are not
        // joined across the gap.
        if (lower.isEmpty() || upper.isEmpty())
            continue;
        QPolygonF band = upper;
        // The lower path is added backwards, so that the outline goes out along one line and
        // returns along the other. In forward order the connecting edges would cross the band.
        std::copy(lower.crbegin(), lower.crend(), std::back_inserter(band));
        painter.setBrush(series.at(index).seriesColor());
        painter.drawPath(toQt(polygonPath(band)));
    }
    painter.restore();
}

QList<OVLineChartRenderer::ValueLabel>
OVLineChartRenderer::drawLineAndArea(QPainter& painter, const OVChartDataSeries& series, const DrawnSeries& drawn) const
{
    QList<ValueLabel> labels;
    // The empty list still takes this series' place in the caller's list of labels.
    if (drawn.points.isEmpty())
        return labels;
    const OVChartScale& scale = m_yScale;
    if (series.showPointValues()) {
        for (const OVChartPoint& point : drawn.points) {
            OVChartLabel label = valueAttributedStringForString(
                point.label() ? *point.label() : valuesFormatter().stringFromNumber(point.y()), series.valueColor());
            const qreal left = originX() + m_xScale.offset(point.x()) - label.size().width() / 2;
            // A label stands 3 units above its point, or 5 units below the height of its own label
            // value: a point at height 120 gives 123, a label value at height 150 gives 145.
            const qreal bottom = point.labelY() == 0 ? originY() + scale.offset(point.y()) + 3
                                                     : originY() + scale.offset(point.labelY()) - 5;
            labels.append({std::move(label), QPointF(left, bottom)});
        }
    }

    const QPolygonF qtLine = toQt(drawn.positions);
    // With fills between the series, the series colour already fills the band, so the line is
    // drawn in dark grey with a light shadow to stand out from it.
    if (m_drawGradientsBetweenSeries) {
        const QPen pen = strokePen(NamedColors::darkGray(), series.lineWidth());
        const qreal reach = series.lineWidth() + 1;
        Shadow(QPointF(0, 1), 1.5, NamedColors::white(0.4))
            .draw(painter, qtLine.boundingRect().adjusted(-reach, -reach, reach, reach),
                  [&qtLine, &pen](QPainter& layer) { OVPolylineStrips::stroke(layer, qtLine, pen); });
    } else {
        OVPolylineStrips::stroke(painter, qtLine, strokePen(series.seriesColor(), series.lineWidth()));
    }

    if (series.drawSeriesGradient()) {
        // Y ticks from -10 to 30 over 160 units put the value 0 at 10 * 160 / 40 = 40 units above
        // the x axis; ticks that start above 0 put it below the axis.
        const qreal base = series.gradientDrawingStyle() == GradientDrawingStyleFromZeroIfExists
                               ? originY() + scale.offset(0)
                               : originY();
        // The gradient spans the whole area, from its highest point down to its base.
        const qreal qtBase = m_viewHeight - base;
        OVPolylineStrips::fillDownTo(
            painter, qtLine, qtBase,
            AngledGradient(series.gradient(), topDown).over(OVPolylineStrips::areaBounds(qtLine, qtBase)));
    }
    return labels;
}

void OVLineChartRenderer::drawValueLabels(QPainter& painter, const OVChartDataSeries& series,
                                          const QList<ValueLabel>& labels)
{
    const AngledGradient calloutGradient(
        {{0, NamedColors::white(0.42, 0.85)}, {0.15, NamedColors::white(0.42, 0.85)}, {1, NamedColors::black()}},
        topDown);
    OVRoundedRectPolygons callouts(painter, calloutRadius);
    // Polygons rather than paths, which QPainter fills faster; the labels' font set once for all.
    painter.save();
    painter.setPen(Qt::NoPen);
    // The labels of a series share one font, and OVChartLabel skips setting a font the painter
    // already has.
    if (!labels.isEmpty())
        painter.setFont(labels.constFirst().label.font());
    for (qsizetype index = 0; index < labels.size(); ++index) {
        // The points are sorted, so the last label belongs to the rightmost point. Of three
        // labels, the first two are skipped and add no clickable path.
        if (series.showOnlyEndValue() && index + 1 < labels.size())
            continue;
        const ValueLabel& value = labels.at(index);
        if (value.label.text().isEmpty()) {
            // An empty path holds the place of a label without text, so the paths after it keep
            // their position in the order.
            if (series.showValuesHighlighting())
                m_clickablePaths.append(QPainterPath());
            continue;
        }
        const qreal x = value.bottomLeft.x();
        const qreal y = value.bottomLeft.y();
        const QSizeF size = value.label.size();
        if (series.showValuesHighlighting()) {
            const QRectF callout =
                BottomLeftGeometry::toQt(calloutRect(x, y, size.width(), size.height()), m_viewHeight);
            painter.setBrush(calloutGradient.over(callout));
            painter.drawPolygon(callouts.polygon(callout));
            // Pointers are drawn only together with callouts; the setting has no effect without
            // highlighting.
            if (series.showValuePointers()) {
                painter.setBrush(Qt::black);
                painter.drawPolygon(toQt(pointerTriangle(x, y, size.width())));
            }
            // Stored with y growing upwards, unlike the shapes painted above, so a click has to be
            // converted before it is tested against it.
            m_clickablePaths.append(createBezierPathForPoint(x, y, size.width(), size.height()));
        }
        // One unit up, in line with the callout's lower edge at y + 1.
        value.label.drawAt(painter, QPointF(x, y + 1), m_viewHeight);
    }
    painter.restore();
}

QPointF OVLineChartRenderer::positionOf(const OVChartPoint& point) const
{
    // Depends on the origin and on both scales of the current drawing.
    return {originX() + m_xScale.offset(point.x()), originY() + m_yScale.offset(point.y())};
}

QTransform OVLineChartRenderer::toQt() const
{
    // Keeps x and turns y into view height minus y: in a view 300 high, a y of 50 becomes 250.
    return QTransform(1, 0, 0, -1, 0, m_viewHeight);
}

QPainterPath OVLineChartRenderer::toQt(const QPainterPath& path) const
{
    return toQt().map(path);
}

QPolygonF OVLineChartRenderer::toQt(const QPolygonF& polygon) const
{
    return toQt().map(polygon);
}
