#pragma once

#include "reports/OVBarChartReportHelper.h"
#include "reports/OVNutrientAverages.h"
#include "reports/OVOperationListener.h"
#include "reports/ui/OVDeduzovoChartView.h"

#include <QDateTime>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class OVReportBarChartLayout;
class OVReportBarChartViewDataSource;
class QProgressBar;

// The nutrition report page: the period's title, one energy bar per part of the period with its title and five
// value columns under a header, the average bar of the whole period and the calorie-credit gauge, all as its data
// source describes them. A click on the header switches the macronutrient columns between grams and percentages;
// a click on a bar drills down to the next finer period, or in the day report opens the meal in the journal. While
// a background computation of the totals runs, a progress indicator turns.
class OVReportBarChartView : public QWidget, public OVOperationListener
{
    Q_OBJECT

public:
    // What the page asks of the application: the current user's energy goal, and what a click on a bar changes.
    struct Delegate
    {
        std::function<float()> currentEnergyGoalValue;
        std::function<void(bool)> setReportUpdateAllowed;
        std::function<void(const QDateTime&)> setSelectedDate;
        std::function<int()> selectedReportModeIndex;
        std::function<void(int)> setSelectedReportModeIndex;
        // Shows the journal with the meal of that index selected; without it the day report's bars lead nowhere.
        std::function<void(int)> showMealInJournal;
    };

    explicit OVReportBarChartView(QWidget* parent = nullptr);
    ~OVReportBarChartView() override;

    OVReportBarChartViewDataSource* dataSource() const { return m_dataSource; }
    void setDataSource(OVReportBarChartViewDataSource* dataSource) { m_dataSource = dataSource; }
    void setDelegate(Delegate delegate) { m_delegate = std::move(delegate); }

    // Asks the data source for the period anew and redraws.
    void reloadData();

    QString title() const { return m_title; }
    QString subtitle() const { return m_subtitle; }
    QString totalTitle() const { return m_totalTitle; }
    const QStringList& barTitles() const { return m_barTitles; }
    const QList<OVNutrientAverages>& data() const { return m_data; }
    const OVNutrientAverages& nutrientDayAverages() const { return m_nutrientDayAverages; }
    bool showPercentages() const { return m_showPercentages; }
    // Does not redraw by itself.
    void setShowPercentages(bool showPercentages) { m_showPercentages = showPercentages; }
    QProgressBar* progressIndicator() const { return m_progressIndicator; }

    // The bars of the last drawing, from the page's bottom-left corner, y upwards.
    const QList<QRectF>& barRects() const { return m_barRects; }
    // The first bar of the last drawing that holds the point (given as barRects() are); -1 for none.
    int getBarRectIndexForPoint(const QPointF& point) const;

    void operationStarted() override;
    void operationFinished(const std::optional<OVNutrientAverages>& result) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void drawBar(QPainter& painter, const OVReportBarChartLayout& layout, int index);
    void drawHeader(QPainter& painter, const OVReportBarChartLayout& layout) const;
    void drawAverage(QPainter& painter, const OVReportBarChartLayout& layout);
    void drawGauge(QPainter& painter, const OVReportBarChartLayout& layout) const;
    void drawText(QPainter& painter, const QPointF& point, const QString& text, const QFont& font,
                  const QColor& color) const;
    // Centred in a column of the header's width, on the given height.
    void drawValue(QPainter& painter, double value, qreal x, qreal y, const QColor& color) const;
    // The four totals and the current user's goal.
    void setTotals(OVDeduzovoChartView& view, const OVNutrientAverages& averages) const;
    void drillDown(int bar);
    // Whether a click on the bar leads anywhere.
    bool barLeadsSomewhere(int bar) const;
    QPointF bottomLeftPoint(const QPointF& position) const;

    OVReportBarChartViewDataSource* m_dataSource = nullptr;
    Delegate m_delegate;
    QString m_title;
    QString m_subtitle;
    QString m_totalTitle;
    QList<OVNutrientAverages> m_data;
    QStringList m_barTitles;
    OVNutrientAverages m_nutrientDayAverages;
    qreal m_barHeight = 0;
    // One energy bar drawn into every period bar, and the average's.
    OVDeduzovoChartView m_barView;
    OVDeduzovoChartView m_totalBarView;
    QList<QRectF> m_barRects;
    OVBarChartReportHelper m_helper;
    QProgressBar* m_progressIndicator;
    bool m_showPercentages = false;
};
