/*
 * Computes the rectangles of the report page from its size and a set of fixed distances. The
 * titles hang from the top edge, the average area stands on the bottom margin, and the main area
 * between them takes up the changing height. The bar and column positions are derived from the
 * main area, so a change to mainChartRect moves the bars, the header and the click areas together.
 */
#include "reports/OVReportBarChartLayout.h"

namespace {

constexpr qreal sideMargin = 41;
constexpr qreal titleHeight = 70;
constexpr qreal subtitleHeight = 16;
constexpr qreal averageTitleHeight = 70;
constexpr qreal averageChartHeight = 90;
constexpr qreal bottomMargin = 10;
// Room right of the average bar for the gauge.
constexpr qreal gaugeColumnWidth = 198;
// With a side margin of 41 to its right it fills the gauge column: 157 + 41 = 198.
constexpr qreal gaugeWidth = 157;
constexpr qreal gaugeHeight = 96;
constexpr qreal headerOffset = 125;
// From the left edge of the first column to the right edge of the last: 4 steps of 60 and a column
// width of 40.
constexpr qreal headerWidth = 280;
constexpr qreal headerHeight = 30;
constexpr qreal headerTop = 85;
constexpr qreal headerTitleTop = 75;
// Left of a bar: its title, right-aligned at 100.
constexpr qreal barIndent = 120;
constexpr qreal barRightRoom = 150;
constexpr qreal firstColumnOffset = 13;
constexpr qreal columnStep = 60;

} // namespace

OVReportBarChartLayout::OVReportBarChartLayout(const QSizeF& bounds)
    : m_bounds(bounds)
{}

QRectF OVReportBarChartLayout::titleRect() const
{
    return {sideMargin, m_bounds.height() - titleHeight, m_bounds.width() - 2 * sideMargin, titleHeight};
}

QRectF OVReportBarChartLayout::subtitleRect() const
{
    return {sideMargin, m_bounds.height() - titleHeight - subtitleHeight, m_bounds.width() - 2 * sideMargin,
            subtitleHeight};
}

QRectF OVReportBarChartLayout::averageChartRect() const
{
    return {sideMargin, bottomMargin, m_bounds.width() - sideMargin - gaugeColumnWidth, averageChartHeight};
}

QRectF OVReportBarChartLayout::averageTitleRect() const
{
    return {sideMargin, bottomMargin + averageChartHeight, m_bounds.width() - sideMargin - gaugeColumnWidth,
            averageTitleHeight};
}

QRectF OVReportBarChartLayout::mainChartRect() const
{
    // The bottom edge is 10 + 90 + 70 = 170. On a page 806 high the area is 806 - 246 = 560 high
    // and ends at 730.
    const qreal bottom = bottomMargin + averageChartHeight + averageTitleHeight;
    return {sideMargin, bottom, m_bounds.width() - sideMargin - gaugeColumnWidth,
            m_bounds.height() - titleHeight - subtitleHeight - averageTitleHeight - averageChartHeight};
}

QRectF OVReportBarChartLayout::headerRect() const
{
    const QRectF main = mainChartRect();
    return {main.x() + main.width() - headerOffset, m_bounds.height() - headerTop, headerWidth, headerHeight};
}

QRectF OVReportBarChartLayout::activitiesChartViewFrame() const
{
    // Starts where the main and the average area end, at the page width less 198.
    return {m_bounds.width() - gaugeColumnWidth, bottomMargin, gaugeWidth, gaugeHeight};
}

qreal OVReportBarChartLayout::barStep(int numberOfBars) const
{
    // Without bars the step is 0 instead of a division by zero. With 7 bars in an area 560 high it
    // is 80, and a bar is 40 high.
    return numberOfBars > 0 ? mainChartRect().height() / numberOfBars : 0;
}

qreal OVReportBarChartLayout::barHeight(int numberOfBars) const
{
    return barStep(numberOfBars) / 2;
}

QPointF OVReportBarChartLayout::barOrigin(int index, int numberOfBars) const
{
    const QRectF main = mainChartRect();
    // As y grows upwards, bar 0 gets the highest origin: for 7 bars from 170 to 730 it lies at
    // 650, and bar 6 at 170.
    return {main.x(), main.y() + main.height() - (index + 1) * barStep(numberOfBars)};
}

QRectF OVReportBarChartLayout::barRect(int index, int numberOfBars) const
{
    const QPointF origin = barOrigin(index, numberOfBars);
    const qreal left = origin.x() + barIndent;
    // On a page 1000 wide the bar starts at 41 + 120 = 161 and is 1000 - 322 - 150 = 528 wide. The
    // width is positive only on pages wider than 472.
    return {left, origin.y(), m_bounds.width() - 2 * left - barRightRoom, barHeight(numberOfBars)};
}

qreal OVReportBarChartLayout::valueColumnX(const QRectF& barRect, int column)
{
    // For that bar column 0 starts at 161 + 528 - 13 = 676 and column 1 at 736.
    return barRect.x() + barRect.width() - firstColumnOffset + column * columnStep;
}

qreal OVReportBarChartLayout::headerColumnX(int column) const
{
    const QRectF main = mainChartRect();
    // Measured from the main area and not from a bar, yet within one unit of valueColumnX: 677 for
    // column 0 on a page 1000 wide. A change to one of the offsets has to be matched in the other.
    return main.x() + main.width() - headerOffset + column * columnStep;
}

qreal OVReportBarChartLayout::headerY() const
{
    return m_bounds.height() - headerTitleTop;
}
