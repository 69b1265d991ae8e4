#pragma once

#include <QDateTime>
#include <QObject>

#include <functional>

class OVConsumedDeduzovoLineChartView;
class OVScaleMeasurementImport;
class QAbstractButton;
class QSplitter;
class OVWeightChartTitleView;
class OVWeightComponentsLineChartView;
class OVWeightLineChartView;

// The weight report: reloads its title band and its weight, composition and energy charts for a period (0 week,
// 1 four weeks, 2 year) around the selected date, and writes the period's title and subtitle.
class OVWeightReportController : public QObject
{
    Q_OBJECT

public:
    struct Views
    {
        OVConsumedDeduzovoLineChartView* deduzovoView = nullptr;
        OVWeightComponentsLineChartView* weightComponentsView = nullptr;
        OVWeightLineChartView* weightView = nullptr;
        OVWeightChartTitleView* titleView = nullptr;
        // The weight chart over the composition chart.
        QSplitter* weightSplitView = nullptr;
        // The inner split view over the energy chart.
        QSplitter* deduzovoSplitView = nullptr;
        // Checked: the composition chart is expanded.
        QAbstractButton* weightComponentsButton = nullptr;
        QAbstractButton* withingsUpdateButton = nullptr;
        QWidget* progressIndicator = nullptr;
    };

    // The composition chart's state across launches: 0 not yet stored, 1 collapsed, 2 expanded.
    static inline const QString reportStateKey = QStringLiteral("OVWeightComponentsReportState");

    OVWeightReportController(Views views, std::function<QDateTime()> selectedDate, QObject* parent = nullptr);

    const Views& views() const { return m_views; }
    bool active() const { return m_active; }
    void setActive(bool active) { m_active = active; }
    int selectedMode() const { return m_selectedMode; }

    void reloadData(int period);
    // After a weight entry was saved: the weight and composition charts.
    void reloadWeightData(int period);
    void updateTitle(int period);
    // After the user data changed: the import button, and the charts while the report is shown.
    void updateWeightCharts();
    void setWithingsUpdateButtonVisibility();
    // Shows the progress during the scale's imports and the imported measurements after them.
    void setScaleImport(OVScaleMeasurementImport* scaleImport);

    bool weightComponentsViewCollapsed() const { return m_weightComponentsViewCollapsed; }
    void expandOrCollapseWeightComponentsChart(bool expanded);
    // Drags of the weight chart's and of the composition chart's grip.
    void extendSplitView(qreal dy, const QPointF& locationInWindow);
    void extendDeduzovoSplitView(qreal dy, const QPointF& locationInWindow);
    qreal deduzovoViewHeight() const;
    qreal weightViewHeight() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setSelectedDates();
    void restoreWeightComponentsState();
    // Keeps both dividers within their limits through the minimum heights of the views beside them.
    void applySplitLimits();
    qreal pointerHeight(const QPointF& locationInWindow) const;
    static void moveDivider(QSplitter* splitView, qreal position);

    Views m_views;
    std::function<QDateTime()> m_selectedDate;
    bool m_active = false;
    bool m_weightComponentsViewCollapsed = false;
    int m_selectedMode = 0;
};
