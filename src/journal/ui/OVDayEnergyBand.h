#pragma once

#include <QWidget>

class OVActivitiesChartView;
class OVDeduzovoChartView;

// The band along the bottom of the journal: the day's energy bar, without its total, and the calorie-credit
// gauge beside it, on a gradient from a dark edge at the top to a lighter blue-grey.
class OVDayEnergyBand : public QWidget
{
    Q_OBJECT

public:
    static constexpr int bandHeight = 120;

    explicit OVDayEnergyBand(QWidget* parent = nullptr);

    OVDeduzovoChartView* deduzovoChartView() const { return m_deduzovoChartView; }
    OVActivitiesChartView* activitiesChartView() const { return m_activitiesChartView; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    OVDeduzovoChartView* m_deduzovoChartView;
    OVActivitiesChartView* m_activitiesChartView;
};
