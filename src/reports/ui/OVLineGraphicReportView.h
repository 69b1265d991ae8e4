#pragma once

#include "reports/OVWeightChartContentProvider.h"

#include <QDateTime>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <memory>

class OVChartDataSet;
class OVChartLabel;
class QPainter;

// One view with two charts for a period around the selected date (0 week, 1 four weeks, 2 year): the energy eaten
// per part of the period with the energy goal in its lower part, the average body weight per part with the weight
// goal in its upper part, under the period's title and subtitle. A reload reads the store; painting lays the kept
// data sets out again at the view's size.
class OVLineGraphicReportView : public QWidget
{
    Q_OBJECT

public:
    explicit OVLineGraphicReportView(std::function<QDateTime()> selectedDate, QWidget* parent = nullptr);
    ~OVLineGraphicReportView() override;

    // Null before the first reload.
    const std::shared_ptr<OVChartDataSet>& consumedDeduzovoDataSet() const { return m_consumedDeduzovoDataSet; }
    const std::shared_ptr<OVChartDataSet>& weightDataSet() const { return m_weightDataSet; }
    int selectedModeIndex() const { return m_selectedModeIndex; }
    // Both reload the current period.
    void setSelectedModeIndex(int index);
    // Kept for the view's owner; the charts draw the user's own energy goal.
    float deduzovoGoal() const { return m_deduzovoGoal; }
    void setDeduzovoGoal(float goal);
    const QString& title() const { return m_title; }
    const QString& subtitle() const { return m_subtitle; }

    void reloadData(int period);

    // In the view's bottom-left coordinates: the title along the top, the subtitle right below it.
    QRectF titleRect() const;
    QRectF subtitleRect() const;
    static QString percentageString() { return QStringLiteral("%"); }

    QSize sizeHint() const override { return QSize(600, 500); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void drawChart(QPainter& painter, const std::shared_ptr<OVChartDataSet>& dataSet, const QRectF& rect) const;
    // From the rectangle's top-left corner (bottom-left coordinates) down.
    void drawLabelInRect(QPainter& painter, const OVChartLabel& label, const QRectF& rect) const;

    std::function<QDateTime()> m_selectedDate;
    std::shared_ptr<OVChartDataSet> m_consumedDeduzovoDataSet;
    std::shared_ptr<OVChartDataSet> m_weightDataSet;
    int m_selectedModeIndex = 0;
    OVWeightChartContentProvider m_weightChartContentProvider;
    QString m_title;
    QString m_subtitle;
    float m_deduzovoGoal = 0;
};
