#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

// Where the report page draws what, for a page of a size: positions from its bottom-left corner, y upwards. The
// period's bars share the main area from the top down, each half as high as its step.
class OVReportBarChartLayout
{
public:
    static constexpr int numberOfColumns = 5;
    static constexpr qreal columnWidth = 40;

    explicit OVReportBarChartLayout(const QSizeF& bounds);

    QRectF titleRect() const;
    QRectF subtitleRect() const;
    QRectF averageChartRect() const;
    QRectF averageTitleRect() const;
    QRectF mainChartRect() const;
    // Where a click switches the columns between grams and percentages.
    QRectF headerRect() const;
    QRectF activitiesChartViewFrame() const;

    qreal barStep(int numberOfBars) const;
    qreal barHeight(int numberOfBars) const;
    // Where the bar's title and columns are aligned from: the main area's left edge, one step lower per bar.
    QPointF barOrigin(int index, int numberOfBars) const;
    // The bar itself, which a click hits.
    QRectF barRect(int index, int numberOfBars) const;
    // The left edge of a value column of a bar drawn in that rectangle.
    static qreal valueColumnX(const QRectF& barRect, int column);
    // The left edge of a header column, and the height the column titles stand on.
    qreal headerColumnX(int column) const;
    qreal headerY() const;

private:
    QSizeF m_bounds;
};
