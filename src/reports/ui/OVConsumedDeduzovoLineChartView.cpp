/*
 * Turns the legend's choice of series into a chart and routes mouse events back to that choice. A
 * reload gives the content provider one series provider for each shown series, fetches the data
 * set, and prepares a fresh renderer so that tick positions can be read before any painting.
 * Painting the legend also stores the area of each item, and the mouse handlers ask the legend
 * about points in the same bottom-left coordinates. A press on an item therefore leads through the
 * legend to another reload, while a double-click looks for a value and reports its date.
 */
#include "reports/ui/OVConsumedDeduzovoLineChartView.h"

#include "platform/drawing/BottomLeftGeometry.h"
#include "platform/drawing/NamedColors.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/UserDefaults.h"
#include "reports/OVBurnedDeduzovoDataSeriesProvider.h"
#include "reports/OVChartDoubleClick.h"
#include "reports/OVConsumedDeduzovoDataSeriesProvider.h"
#include "reports/OVNetDeduzovoDataSeriesProvider.h"
#include "reports/charts/OVLineChartRenderer.h"

#include <QMouseEvent>
#include <QPainter>

OVConsumedDeduzovoLineChartView::OVConsumedDeduzovoLineChartView(QWidget* parent)
    : OVLineChartView(parent)
    , m_legend(UserDefaults::standardUserDefaults())
{
    setContentProvider(std::make_shared<OVConsumedDeduzovoContentProvider>());
    // Without tracking, Qt sends move events only while a button is held, and the cursor would not
    // change when hovering over the legend.
    setMouseTracking(true);
}

void OVConsumedDeduzovoLineChartView::reloadData(int period)
{
    // Only the index is stored here: setSelectedModeIndex() calls reloadData() itself, so using it
    // would recurse without end.
    setSelectedModeIndexOnly(period);
    // The cast is unchecked, so a provider set on this view must be an
    // OVConsumedDeduzovoContentProvider, as the constructor's is.
    auto* provider = static_cast<OVConsumedDeduzovoContentProvider*>(contentProvider());
    if (provider) {
        // The series must be in place before the data set is asked for, or it would be built from
        // the previous choice.
        provider->setDataSeriesProviders(getDataSeriesProvidersForCrtState());
        setDataSet(provider->dataSetForMode(period));
    }
    replaceChartRenderer(createChartRenderer());
    prepareRenderer();
    update();
}

void OVConsumedDeduzovoLineChartView::prepareRenderer()
{
    OVLineChartRenderer* renderer = lineChartRenderer();
    if (!renderer || !dataSet())
        return;
    // The rectangle and the data set go in first, because the origin and the tick positions are
    // worked out for them. Repeating this is harmless to the view's own state, so it runs on
    // reload, on resize and when the ticks are asked for.
    renderer->setChartRect(chartRect());
    renderer->setDataSet(dataSet());
    renderer->initOrigin();
    renderer->initXScaleCoordinates();
}

std::unique_ptr<OVChartRenderer> OVConsumedDeduzovoLineChartView::createChartRenderer() const
{
    auto renderer = std::make_unique<OVLineChartRenderer>();
    renderer->setShowVerticalLines(false);
    renderer->setShowXScaleValues(false);
    return renderer;
}

QRectF OVConsumedDeduzovoLineChartView::chartRect() const
{
    // Leaves 2 free at either side and 10 at the bottom, up to the top edge: a view of 600 by 200
    // gives x from 2 to 598 and y from 10 to 200.
    return QRectF(2, 10, width() - 4, height() - 10);
}

QList<qreal> OVConsumedDeduzovoLineChartView::xScaleCoordinates()
{
    // Prepared anew at each call, so the positions fit the view's current size; without a data set
    // the list is empty.
    prepareRenderer();
    OVLineChartRenderer* renderer = lineChartRenderer();
    return renderer && dataSet() ? renderer->xScaleCoordinates() : QList<qreal>();
}

qreal OVConsumedDeduzovoLineChartView::originX()
{
    OVChartRenderer* renderer = chartRenderer();
    return renderer ? renderer->originX() : 0;
}

QList<OVScaleMapper> OVConsumedDeduzovoLineChartView::xScaleMappers()
{
    return dataSet() ? dataSet()->xScaleValues() : QList<OVScaleMapper>();
}

void OVConsumedDeduzovoLineChartView::updateLegendsItemsSelection(int id)
{
    if (m_legend.updateLegendsItemsSelection(id))
        reloadData(selectedModeIndex());
}

OVConsumedDeduzovoContentProvider::SeriesProviders
OVConsumedDeduzovoLineChartView::getDataSeriesProvidersForCrtState() const
{
    OVConsumedDeduzovoContentProvider::SeriesProviders providers;
    for (const OVDeduzovoChartLegend::ItemId id : m_legend.shownSeries()) {
        switch (id) {
        case OVDeduzovoChartLegend::IntakeId:
            providers.append(std::make_shared<OVConsumedDeduzovoDataSeriesProvider>());
            break;
        case OVDeduzovoChartLegend::BurnedId:
            providers.append(std::make_shared<OVBurnedDeduzovoDataSeriesProvider>());
            break;
        case OVDeduzovoChartLegend::NetId:
            providers.append(std::make_shared<OVNetDeduzovoDataSeriesProvider>());
            break;
        }
    }
    return providers;
}

QString OVConsumedDeduzovoLineChartView::kcalString()
{
    return StringTable::localizedString(QStringLiteral("kcal"));
}

void OVConsumedDeduzovoLineChartView::drawAdditions(QPainter& painter)
{
    drawUnitLabel(painter, kcalString(), QPointF(10, 2));
    drawLegend(painter);
}

void OVConsumedDeduzovoLineChartView::drawLegend(QPainter& painter)
{
    qreal offset = 20;
    QList<OVSelectableChartLegendItem>& items = m_legend.items();
    for (qsizetype i = items.size() - 1; i >= 0; --i) {
        OVSelectableChartLegendItem& item = items[i];
        const OVChartLabel label =
            attributedStringForLegendWithString(item.name, item.selected ? NamedColors::black() : NamedColors::gray());
        const qreal textWidth = label.size().width();
        // Items are laid out from the right. In a view 600 wide, a last text 40 wide starts at 600
        // - (20 + 40 + 15) = 525 with its circle centred at 505; the offset grows to 112, so
        // another text of 40 starts at 433.
        const qreal left = width() - (offset + textWidth + 15);
        label.drawAt(painter, QPointF(left, 6), height());
        // Starts at the circle's left edge, 20 + 6 left of the text, so circle and text both
        // belong to the item. The loop works on references so that the area reaches the legend
        // itself; it is renewed at every painting and so follows the view's width.
        item.area = QRectF(left - 26, 6, textWidth + 26, label.size().height());
        const QPointF centre(left - 20, 13);
        drawLegendCircle(painter, centre, item.color);
        if (item.selected) {
            painter.save();
            painter.setPen(Qt::NoPen);
            painter.setBrush(NamedColors::black());
            painter.drawEllipse(BottomLeftGeometry::toQt(centre, height()), 3, 3);
            painter.restore();
        }
        offset += textWidth + 52;
    }
}

QPointF OVConsumedDeduzovoLineChartView::bottomLeftPosition(const QMouseEvent& event) const
{
    return BottomLeftGeometry::fromQt(event.position(), height());
}

void OVConsumedDeduzovoLineChartView::mouseMoveEvent(QMouseEvent* event)
{
    setCursor(m_legend.legendItemIdAtPoint(bottomLeftPosition(*event)) != -1 ? Qt::PointingHandCursor
                                                                             : Qt::ArrowCursor);
}

void OVConsumedDeduzovoLineChartView::mousePressEvent(QMouseEvent* event)
{
    const int id = m_legend.legendItemIdAtPoint(bottomLeftPosition(*event));
    if (id != -1)
        updateLegendsItemsSelection(id);
}

void OVConsumedDeduzovoLineChartView::mouseReleaseEvent(QMouseEvent*)
{
    setCursor(Qt::ArrowCursor);
}

void OVConsumedDeduzovoLineChartView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!contentProvider())
        return;
    const QList<QDateTime>& dates = contentProvider()->chartDates();
    const auto index = OVChartDoubleClick::dateIndexAtPoint(clickablePaths(), bottomLeftPosition(*event), dates.size(),
                                                            OVChartDoubleClick::Rule::Modulo);
    if (index)
        emit dayDoubleClicked(dates[*index]);
}

void OVConsumedDeduzovoLineChartView::resizeEvent(QResizeEvent* event)
{
    OVLineChartView::resizeEvent(event);
    // The origin and tick positions depend on the view's size, and originX() reads them without
    // preparing the renderer, so they are renewed here and not left until the next reload.
    prepareRenderer();
}
