/*
 * Keeps the report's charts, title band and two nested split views in step. A reload hands the
 * selected date to the content providers, reloads the charts and passes the energy chart's scale
 * to the title band. Grip drags and the components button move the dividers, whose limits are
 * enforced through minimum heights and recomputed when a split view is resized. The collapsed flag
 * decides both the inner limits and which divider the weight chart's grip moves.
 */
#include "reports/ui/OVWeightReportController.h"

#include "model/OVSettings.h"
#include "platform/foundation/UserDefaults.h"
#include "reports/OVLineChartContentProvider.h"
#include "reports/OVLineChartPeriods.h"
#include "reports/OVScaleImportButtonRule.h"
#include "reports/OVScaleMeasurementImport.h"
#include "reports/OVWeightReportSplitLimits.h"
#include "reports/OVWithingsAccount.h"
#include "reports/ui/OVConsumedDeduzovoLineChartView.h"
#include "reports/ui/OVWeightChartTitleView.h"
#include "reports/ui/OVWeightComponentsLineChartView.h"
#include "reports/ui/OVWeightLineChartView.h"

#include <QAbstractButton>
#include <QEvent>
#include <QSplitter>

// The views are used without null checks, so each pointer must be set and must outlive the
// controller. The date function must not be empty, as it is called on each reload.
OVWeightReportController::OVWeightReportController(Views views, std::function<QDateTime()> selectedDate,
                                                   QObject* parent)
    : QObject(parent)
    , m_views(views)
    , m_selectedDate(std::move(selectedDate))
{
    m_views.titleView->setScaleDataProvider(m_views.deduzovoView);
    restoreWeightComponentsState();
    connect(m_views.weightComponentsButton, &QAbstractButton::toggled, this,
            &OVWeightReportController::expandOrCollapseWeightComponentsChart);
    connect(m_views.weightView, &OVHandleLineChartView::handleDragged, this,
            &OVWeightReportController::extendSplitView);
    connect(m_views.weightComponentsView, &OVHandleLineChartView::handleDragged, this,
            &OVWeightReportController::extendDeduzovoSplitView);
    for (QSplitter* splitView : {m_views.weightSplitView, m_views.deduzovoSplitView}) {
        // Otherwise Qt would let a drag shrink a pane to nothing in spite of its minimum height.
        splitView->setChildrenCollapsible(false);
        // The limits depend on the split views' heights, so their resizes have to be seen.
        splitView->installEventFilter(this);
    }
    m_views.progressIndicator->hide();
    setWithingsUpdateButtonVisibility();
}

void OVWeightReportController::restoreWeightComponentsState()
{
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    const qint64 state = defaults.integerForKey(reportStateKey);
    // setChecked emits toggled; blocking it keeps listeners from taking the restored state for a
    // click.
    QSignalBlocker blocker(m_views.weightComponentsButton);
    if (state != 0) {
        m_weightComponentsViewCollapsed = state == 1;
        m_views.weightComponentsButton->setChecked(state == 2);
    } else {
        defaults.setValue(reportStateKey, m_views.weightComponentsButton->isChecked() ? 2 : 1);
        m_weightComponentsViewCollapsed = false;
    }
}

void OVWeightReportController::updateWeightCharts()
{
    // The button is updated even while the report is inactive; only the charts wait for it to be
    // active.
    setWithingsUpdateButtonVisibility();
    if (m_active)
        reloadData(m_selectedMode);
}

void OVWeightReportController::setWithingsUpdateButtonVisibility()
{
    m_views.withingsUpdateButton->setVisible(OVScaleImportButtonRule::isShown(
        OVSettings::getInt(OVWithingsAccount::accountValidatedKey),
        UserDefaults::standardUserDefaults().boolForKey(OVScaleImportButtonRule::showLeanMassKey)));
}

// Connections add up, so this is to be called once for an import object. A finished import hides
// the progress in any case, but reloads only an active report, and then just the two charts that
// show weight data.
void OVWeightReportController::setScaleImport(OVScaleMeasurementImport* scaleImport)
{
    connect(scaleImport, &OVScaleMeasurementImport::importStarted, m_views.progressIndicator, &QWidget::show);
    connect(scaleImport, &OVScaleMeasurementImport::importFinished, this, [this] {
        m_views.progressIndicator->hide();
        if (m_active)
            reloadWeightData(m_selectedMode);
    });
}

void OVWeightReportController::expandOrCollapseWeightComponentsChart(bool expanded)
{
    QSplitter* inner = m_views.weightSplitView;
    // The flag comes first because applySplitLimits reads it, and the limits come before the move
    // because setSizes respects minimum heights: the composition chart's old minimum would stop it
    // from collapsing.
    m_weightComponentsViewCollapsed = !expanded;
    applySplitLimits();
    // With a height of 500 and a handle of 5, expanding gives panes of 200 and 295, collapsing
    // gives 495 and 0.
    moveDivider(inner, expanded ? 0.4 * inner->height() : inner->height() - inner->handleWidth());
    UserDefaults::standardUserDefaults().setValue(reportStateKey, expanded ? 2 : 1);
}

void OVWeightReportController::moveDivider(QSplitter* splitView, qreal position)
{
    const int first = qRound(position);
    // The two sizes and the handle add up to the full height, so Qt has no surplus or shortfall to
    // spread over the panes.
    splitView->setSizes({first, splitView->height() - splitView->handleWidth() - first});
}

qreal OVWeightReportController::deduzovoViewHeight() const
{
    return m_views.deduzovoSplitView->height();
}

qreal OVWeightReportController::weightViewHeight() const
{
    return m_views.weightSplitView->height();
}

qreal OVWeightReportController::pointerHeight(const QPointF& locationInWindow) const
{
    const QSplitter* outer = m_views.deduzovoSplitView;
    // Flips y to count from the bottom edge: in a split view 600 high, a pointer 150 below the top
    // is at 450.
    return outer->height() - outer->mapFrom(outer->window(), locationInWindow).y();
}

void OVWeightReportController::extendDeduzovoSplitView(qreal dy, const QPointF& locationInWindow)
{
    // The height of the upper pane is also the divider's current position. Without a result the
    // divider stays where it is.
    const auto divider = OVWeightReportSplitLimits::dividerForDrag(
        weightViewHeight(), dy, pointerHeight(locationInWindow), deduzovoViewHeight());
    if (divider)
        moveDivider(m_views.deduzovoSplitView, *divider);
}

void OVWeightReportController::extendSplitView(qreal dy, const QPointF& locationInWindow)
{
    // With the composition chart collapsed, the weight chart's grip lies next to the outer
    // divider, so it moves that one instead.
    if (m_weightComponentsViewCollapsed) {
        extendDeduzovoSplitView(dy, locationInWindow);
        return;
    }
    const auto divider = OVWeightReportSplitLimits::dividerForDrag(m_views.weightView->height(), dy,
                                                                   pointerHeight(locationInWindow), weightViewHeight());
    if (divider)
        moveDivider(m_views.weightSplitView, *divider);
}

bool OVWeightReportController::eventFilter(QObject* watched, QEvent* event)
{
    // The filter runs before the split view handles the event, but its height is already the new
    // one, so the panes are laid out with fitting limits. The event is passed on, as the split
    // view still needs it.
    if (event->type() == QEvent::Resize)
        applySplitLimits();
    return QObject::eventFilter(watched, event);
}

// A divider's lower limit becomes the minimum height of the pane above it. Its upper limit becomes
// that of the pane below: with a height of 600, a handle of 4 and a maximum of 400, the lower pane
// keeps at least 196.
void OVWeightReportController::applySplitLimits()
{
    QSplitter* outer = m_views.deduzovoSplitView;
    const auto outerRange = OVWeightReportSplitLimits::outerLimits(outer->height());
    m_views.weightSplitView->setMinimumHeight(qRound(outerRange.min));
    m_views.deduzovoView->setMinimumHeight(qRound(outer->height() - outer->handleWidth() - outerRange.max));
    QSplitter* inner = m_views.weightSplitView;
    const auto innerRange =
        OVWeightReportSplitLimits::innerLimits(inner->height(), inner->handleWidth(), m_weightComponentsViewCollapsed);
    m_views.weightView->setMinimumHeight(qRound(innerRange.min));
    // A collapsed chart needs a minimum of 0, or the divider could not reach the bottom.
    m_views.weightComponentsView->setMinimumHeight(
        m_weightComponentsViewCollapsed ? 0 : qRound(inner->height() - inner->handleWidth() - innerRange.max));
}

void OVWeightReportController::setSelectedDates()
{
    // Read once, so that the three charts get the same date.
    const QDateTime date = m_selectedDate();
    for (OVChartView* view :
         std::initializer_list<OVChartView*>{m_views.deduzovoView, m_views.weightComponentsView, m_views.weightView})
        view->contentProvider()->setSelectedDate(date);
}

// The order matters: the dates must be set before any chart reloads, and the energy chart must
// reload before the title band takes its mappers and origin. updateTitle then schedules the
// repaint that shows them.
void OVWeightReportController::reloadData(int period)
{
    m_selectedMode = period;
    setSelectedDates();
    m_views.deduzovoView->reloadData(period);
    m_views.titleView->setScaleMappers(m_views.deduzovoView->xScaleMappers());
    m_views.titleView->setOriginX(m_views.deduzovoView->originX());
    updateTitle(period);
    m_views.weightView->reloadData(period);
    m_views.weightComponentsView->reloadData(period);
}

// Leaves the energy chart and the title band as they are, so the period should be the one they
// already show.
void OVWeightReportController::reloadWeightData(int period)
{
    m_selectedMode = period;
    setSelectedDates();
    m_views.weightView->reloadData(period);
    m_views.weightComponentsView->reloadData(period);
}

void OVWeightReportController::updateTitle(int period)
{
    OVWeightChartTitleView* title = m_views.titleView;
    // A period without titles keeps the previous texts.
    if (const std::optional<OVLineChartPeriods::Titles> titles =
            OVLineChartPeriods::titlesForMode(period, m_selectedDate())) {
        title->setTitle(titles->title);
        title->setSubtitle(titles->subtitle);
    }
    // Needed even then, because the setters do not repaint and the axis labels may have changed.
    title->update();
}
