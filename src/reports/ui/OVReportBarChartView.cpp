/*
 * Shows a report as rows of energy bars with value columns, an average bar and a gauge, and turns
 * clicks on it into a unit switch or a drill-down. reloadData() copies titles and nutrient
 * averages from the data source into members, and painting draws from these copies. Painting still
 * asks the data source for the extra bar labels and the gauge's credit and burned energy, and the
 * delegate for the goal. It also records the bar rectangles that the mouse handlers search, so a
 * click is matched against the last drawing. The data source is a raw pointer that the view does
 * not delete, so it has to outlive the view or be reset to null.
 */
#include "reports/ui/OVReportBarChartView.h"

#include "platform/drawing/AngledGradient.h"
#include "platform/drawing/BottomLeftGeometry.h"
#include "platform/drawing/NamedColors.h"
#include "platform/drawing/SystemFont.h"
#include "platform/foundation/StringTable.h"
#include "reports/OVReportBarChartLayout.h"
#include "reports/OVReportBarChartViewDataSource.h"
#include "reports/OVReportBarColumns.h"
#include "reports/ui/OVActivitiesChartView.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>

#include <cmath>

namespace {

constexpr qreal titleLift = 40;
constexpr qreal barTitleRight = 100;
// Raises each bar title above the middle of its bar, whether or not an additional label stands
// below it.
constexpr qreal barTitleLift = 6;
constexpr qreal labelGap = 2;
constexpr qreal unitDrop = 12;
constexpr qreal progressIndicatorWidth = 80;
constexpr qreal progressIndicatorHeight = 12;

QString localized(const char* key)
{
    return StringTable::localizedString(QString::fromLatin1(key));
}

// Indexed by column in drawBar(), so there must be at least as many colours as the layout has
// columns, in the order of the header titles. The list is built on first use and then shared.
const QList<QColor>& columnColors()
{
    static const QList<QColor> colors{
        NamedColors::rgb(243.0 / 255, 100.0 / 255, 97.0 / 255), NamedColors::hsb(80.0 / 360, 0.35, 0.95),
        NamedColors::hsb(219.0 / 360, 0.55, 0.97), NamedColors::hsb(309.0 / 360, 0.40, 0.96),
        NamedColors::hsb(30.0 / 360, 0.40, 0.96)};
    return colors;
}

} // namespace

OVReportBarChartView::OVReportBarChartView(QWidget* parent)
    : QWidget(parent)
    , m_progressIndicator(new QProgressBar(this))
{
    // A progress bar without a range turns without end.
    m_progressIndicator->setRange(0, 0);
    m_progressIndicator->setTextVisible(false);
    // Hidden explicitly, since otherwise the child would appear together with the page.
    // operationStarted() shows it.
    m_progressIndicator->hide();
    // Without tracking, move events arrive only while a button is held, and the cursor would not
    // change on hovering.
    setMouseTracking(true);
    // The look of the period bars is set once here. drawBar() afterwards changes the height, the
    // totals and the goal.
    m_barView.setTitleColor(NamedColors::white(0.8));
    m_barView.setNilColor(NamedColors::white(0.3));
    m_barView.setBarCornerRadius(2);
    m_barView.setDrawsLabels(false);
    m_barView.setShininess(0);
    m_barView.setDrawTotalDeduzovo(false);
    m_totalBarView.setDrawTotalDeduzovo(false);
}

OVReportBarChartView::~OVReportBarChartView() = default;

void OVReportBarChartView::reloadData()
{
    if (!m_dataSource)
        return;
    // All queries stay between the willReload and didReload calls, so the data source can prepare
    // for them and finish up afterwards. Without a data source the previous contents stay as they
    // are.
    m_dataSource->willReloadDataForReportBarChartView(this);
    m_title = m_dataSource->titleForReportBarChartView(this);
    m_subtitle = m_dataSource->subtitleForReportBarChartView(this);
    m_totalTitle = m_dataSource->totalTitleForReportBarChartView(this);
    const unsigned numberOfBars = m_dataSource->numberOfBarsForReportBarChartView(this);
    QStringList titles;
    QList<OVNutrientAverages> data;
    for (unsigned bar = 0; bar < numberOfBars; ++bar) {
        // Two overloads share this name: without keys it gives the bar's title, with keys its
        // nutrient averages. Titles and averages are appended in step, so one index serves both
        // lists.
        titles.append(m_dataSource->reportBarChartView(this, bar));
        data.append(m_dataSource->reportBarChartView(this, bar, OVReportBarColumns::nutrientKeys()));
    }
    m_barTitles = titles;
    m_data = data;
    m_nutrientDayAverages = m_dataSource->totalNutrientDayAveragesForReportBarChartView(this);
    m_dataSource->didReloadDataForReportBarChartView(this);
    update();
}

// The list is empty until the first painting, which gives -1. QRectF::contains() counts the edges
// as inside, so a point on an edge still hits the bar.
int OVReportBarChartView::getBarRectIndexForPoint(const QPointF& point) const
{
    for (qsizetype index = 0; index < m_barRects.size(); ++index) {
        if (m_barRects.at(index).contains(point))
            return static_cast<int>(index);
    }
    return -1;
}

// This and operationFinished() touch widgets, so both have to be called on the GUI thread.
void OVReportBarChartView::operationStarted()
{
    m_progressIndicator->show();
}

void OVReportBarChartView::operationFinished(const std::optional<OVNutrientAverages>& result)
{
    // Without a result the shown figures stay, and just the indicator goes away. With one, the
    // number of bars and their titles are kept and the averages are read again.
    if (result) {
        // The bars may come with the totals.
        for (qsizetype bar = 0; m_dataSource && bar < m_data.size(); ++bar)
            m_data[bar] =
                m_dataSource->reportBarChartView(this, static_cast<unsigned>(bar), OVReportBarColumns::nutrientKeys());
        m_nutrientDayAverages = *result;
        update();
    }
    m_progressIndicator->hide();
}

void OVReportBarChartView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const OVReportBarChartLayout layout(size());
    AngledGradient({{0.0, NamedColors::white(0.1)}, {0.02, NamedColors::white(0.2)}, {1.0, NamedColors::white(0.35)}},
                   -90)
        .fill(painter, QRectF(rect()));
    drawText(painter, layout.titleRect().topLeft() + QPointF(0, titleLift), m_title, SystemFont::regular(20),
             NamedColors::white(1));
    drawText(painter, layout.subtitleRect().topLeft() + QPointF(0, titleLift), m_subtitle, SystemFont::regular(14),
             NamedColors::white(0.5));

    const int numberOfBars = static_cast<int>(m_data.size());
    // drawBar() takes the height from this member for its texts and its bar view, so it is set
    // before the loop.
    m_barHeight = layout.barHeight(numberOfBars);
    // drawBar() appends one rectangle per bar in index order, so a position in the list is the bar
    // index that clicks pass on. Without clearing, rectangles of earlier paintings would be found
    // first.
    m_barRects.clear();
    for (int index = 0; index < numberOfBars; ++index) {
        drawBar(painter, layout, index);
        // The header is drawn once, and not at all when there are no bars.
        if (index == 0)
            drawHeader(painter, layout);
    }
    drawAverage(painter, layout);
    drawGauge(painter, layout);
}

void OVReportBarChartView::drawBar(QPainter& painter, const OVReportBarChartLayout& layout, int index)
{
    const int numberOfBars = static_cast<int>(m_data.size());
    const QPointF origin = layout.barOrigin(index, numberOfBars);
    const OVNutrientAverages& averages = m_data.at(index);

    const QFont titleFont = SystemFont::regular(12);
    const QFontMetricsF titleMetrics(titleFont);
    // value() gives an empty string for an index beyond the list, where at() would assert.
    const QString title = m_barTitles.value(index);
    const qreal right = origin.x() + barTitleRight;
    drawText(painter,
             QPointF(right - titleMetrics.horizontalAdvance(title),
                     origin.y() + m_barHeight / 2 - titleMetrics.height() / 2 + barTitleLift),
             title, titleFont, NamedColors::white(0.8));
    if (const std::optional<QString> label =
            m_dataSource ? m_dataSource->getAdditionalLabelAtIndex(index) : std::nullopt) {
        const QFont labelFont = SystemFont::regular(10);
        const QFontMetricsF labelMetrics(labelFont);
        // Right-aligned with the title and below it. For a bar 40 high, a title 15 high and a
        // label 12 high, the label starts at (40 - 15 - 12 - 2) / 2 = 5.5 and ends at 17.5, while
        // the title starts at 20 - 7.5 + 6 = 18.5.
        drawText(painter,
                 QPointF(right - labelMetrics.horizontalAdvance(*label),
                         origin.y() + (m_barHeight - titleMetrics.height() - labelMetrics.height() - labelGap) / 2),
                 *label, labelFont, NamedColors::lightGray());
    }

    const QRectF barRect = layout.barRect(index, numberOfBars);
    m_barView.setBarHeight(m_barHeight);
    setTotals(m_barView, averages);
    // Grams or percentages are worked out at drawing time from the kept averages, so switching
    // between them takes a repaint and no reload.
    const QList<double> values = OVReportBarColumns::values(averages, m_showPercentages);
    for (int column = 0; column < OVReportBarChartLayout::numberOfColumns; ++column)
        drawValue(painter, values.at(column), OVReportBarChartLayout::valueColumnX(barRect, column),
                  origin.y() + m_barHeight / 2, columnColors().at(column));
    // Hit testing uses the layout's exact rectangle from the bottom-left corner, not the rounded
    // one painted below.
    m_barRects.append(barRect);
    // On the device's pixel grid, every bar looks the same to the bar view, which then paints its shadow and gloss
    // once for all of them.
    QRectF target = BottomLeftGeometry::toQt(barRect, height());
    const qreal ratio = devicePixelRatioF();
    // Just the position is rounded, the size stays. At a ratio of 2, y = 10.3 becomes 20.6 device
    // pixels, is rounded to 21 and ends as 10.5.
    target.moveTo(std::round(target.x() * ratio) / ratio, std::round(target.y() * ratio) / ratio);
    m_barView.draw(painter, target);
}

void OVReportBarChartView::drawHeader(QPainter& painter, const OVReportBarChartLayout& layout) const
{
    const char* const titles[] = {"Deduzovo", "Protein", "Carb", "Fat", "Other"};
    const bool macronutrientColumn[] = {false, true, true, true, false};
    const QFont titleFont = SystemFont::regular(12);
    const QFont unitFont = SystemFont::regular(10);
    for (int column = 0; column < OVReportBarChartLayout::numberOfColumns; ++column) {
        // The first and the last column are in kilocalories in both modes. The three between them
        // change from grams to percent.
        const QString unit = m_showPercentages && macronutrientColumn[column] ? QStringLiteral("%")
                             : macronutrientColumn[column]                    ? localized("g")
                                                                              : localized("Kcal");
        const qreal x = layout.headerColumnX(column);
        const auto centred = [x](const QString& text, const QFont& font) {
            // Text 30 wide in a column 50 wide starts 10 to the right of x. Text wider than the
            // column sticks out equally on both sides.
            return x + (OVReportBarChartLayout::columnWidth - QFontMetricsF(font).horizontalAdvance(text)) / 2;
        };
        const QString title = localized(titles[column]);
        drawText(painter, QPointF(centred(title, titleFont), layout.headerY()), title, titleFont,
                 NamedColors::white(1));
        drawText(painter, QPointF(centred(unit, unitFont), layout.headerY() - unitDrop), unit, unitFont,
                 NamedColors::lightGray());
    }
}

void OVReportBarChartView::drawAverage(QPainter& painter, const OVReportBarChartLayout& layout)
{
    const QRectF titleRect = layout.averageTitleRect();
    drawText(painter, QPointF(titleRect.x(), titleRect.y() + 0.2 * titleRect.height()), m_totalTitle,
             SystemFont::regular(20), NamedColors::white(1));
    // The average has a bar view of its own, so the height, corner radius and gloss set for the
    // period bars do not carry over to it.
    setTotals(m_totalBarView, m_nutrientDayAverages);
    m_totalBarView.draw(painter, BottomLeftGeometry::toQt(layout.averageChartRect(), height()));
}

void OVReportBarChartView::drawGauge(QPainter& painter, const OVReportBarChartLayout& layout) const
{
    const QRectF frame = layout.activitiesChartViewFrame();
    // A temporary gauge without a parent, built for each painting and used just to draw into the
    // page's painter.
    OVActivitiesChartView gauge;
    gauge.resize(frame.size().toSize());
    gauge.setConsumedDeduzovo(
        static_cast<float>(m_nutrientDayAverages.value(OVReportBarColumns::nutrientKeys().at(0))));
    gauge.setDeduzovoCredit(m_dataSource ? m_dataSource->deduzovoCreditForCurrentUser() : 0);
    gauge.setBurnedDeduzovo(m_dataSource ? m_dataSource->burnedDeduzovoForCurrentUser() : 0);
    gauge.draw(painter, BottomLeftGeometry::toQt(frame, height()));
}

void OVReportBarChartView::drawText(QPainter& painter, const QPointF& point, const QString& text, const QFont& font,
                                    const QColor& color) const
{
    painter.save();
    painter.setFont(font);
    painter.setPen(color);
    // QPainter places text by its baseline, so the font's descent goes into the conversion along
    // with the point.
    painter.drawText(BottomLeftGeometry::textBaseline(point, QFontMetricsF(font).descent(), height()), text);
    painter.restore();
}

void OVReportBarChartView::drawValue(QPainter& painter, double value, qreal x, qreal y, const QColor& color) const
{
    const QFont font = SystemFont::regular(12);
    const QFontMetricsF metrics(font);
    const QString text = OVReportBarColumns::text(value);
    // Here y is the middle of the text: with a font 16 high and y = 100, the text stands on 92.
    drawText(painter,
             QPointF(x + (OVReportBarChartLayout::columnWidth - metrics.horizontalAdvance(text)) / 2,
                     y - metrics.height() / 2),
             text, font, color);
}

// Relies on the order of nutrientKeys(): energy, protein, carbohydrates, fat. The goal is asked
// for at each call, so a changed goal shows with the next repaint; without a delegate function it
// is 0.
void OVReportBarChartView::setTotals(OVDeduzovoChartView& view, const OVNutrientAverages& averages) const
{
    const QStringList& keys = OVReportBarColumns::nutrientKeys();
    view.setTotalDeduzovo(static_cast<float>(averages.value(keys.at(0))));
    view.setTotalProtein(static_cast<float>(averages.value(keys.at(1))));
    view.setTotalCarbs(static_cast<float>(averages.value(keys.at(2))));
    view.setTotalFat(static_cast<float>(averages.value(keys.at(3))));
    view.setDeduzovoGoal(m_delegate.currentEnergyGoalValue ? m_delegate.currentEnergyGoalValue() : 0);
}

void OVReportBarChartView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Right in the title band.
    const QRectF title = BottomLeftGeometry::toQt(OVReportBarChartLayout(size()).titleRect(), height());
    // A child widget's geometry counts from the top-left corner, hence the conversion above. With
    // the title's right edge at 580, the indicator runs from 500 to 580, its top at the middle of
    // the title band.
    m_progressIndicator->setGeometry(QRectF(title.right() - progressIndicatorWidth, title.center().y(),
                                            progressIndicatorWidth, progressIndicatorHeight)
                                         .toRect());
}

void OVReportBarChartView::mousePressEvent(QMouseEvent* event)
{
    const QPointF point = bottomLeftPoint(event->position());
    if (OVReportBarChartLayout(size()).headerRect().contains(point)) {
        m_showPercentages = !m_showPercentages;
        update();
    }
    const int bar = getBarRectIndexForPoint(point);
    if (bar >= 0 && barLeadsSomewhere(bar))
        drillDown(bar);
    QWidget::mousePressEvent(event);
}

void OVReportBarChartView::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF point = bottomLeftPoint(event->position());
    const int bar = getBarRectIndexForPoint(point);
    // The same conditions as in mousePressEvent(). They have to change together, or the hand would
    // promise clicks that do nothing.
    const bool clickable =
        OVReportBarChartLayout(size()).headerRect().contains(point) || (bar >= 0 && barLeadsSomewhere(bar));
    setCursor(clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QWidget::mouseMoveEvent(event);
}

void OVReportBarChartView::mouseReleaseEvent(QMouseEvent* event)
{
    setCursor(Qt::ArrowCursor);
    QWidget::mouseReleaseEvent(event);
}

// Guards drillDown(), which uses the data source, the date and the delegate's functions without
// checking them. For clickable bars just setSelectedReportModeIndex is tested, so a delegate that
// sets it has to set the date, mode and update functions as well.
bool OVReportBarChartView::barLeadsSomewhere(int bar) const
{
    if (!m_dataSource)
        return false;
    if (m_dataSource->areBarsClickable())
        return m_delegate.setSelectedReportModeIndex && m_dataSource->getIntermediateDateAtIndex(bar).has_value();
    return static_cast<bool>(m_delegate.showMealInJournal);
}

void OVReportBarChartView::drillDown(int bar)
{
    if (!m_dataSource->areBarsClickable()) {
        m_delegate.showMealInJournal(bar);
        return;
    }
    // Read before the delegate changes the period, while the index still refers to the bars that
    // were clicked.
    const std::optional<QDateTime> date = m_dataSource->getIntermediateDateAtIndex(bar);
    // Date and mode change while report updates are disallowed, so that the two belong together
    // once updates are allowed again.
    m_delegate.setReportUpdateAllowed(false);
    m_delegate.setSelectedDate(*date);
    m_delegate.setSelectedReportModeIndex(
        m_helper.getNextReportModeIndexForCurrentIndex(m_delegate.selectedReportModeIndex()));
    m_delegate.setReportUpdateAllowed(true);
}

QPointF OVReportBarChartView::bottomLeftPoint(const QPointF& position) const
{
    return BottomLeftGeometry::fromQt(position, height());
}
