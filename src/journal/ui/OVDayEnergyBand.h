#pragma once

#include <QWidget>

class OVActivitiesChartView;
class OVDeduzovoChartView;

// The band along the bottom of the journal: the day's energy bar, without its total, and the calorie-credit
// gauge beside it. The diet page (OVMainContentView) draws the band's background behind it.
class OVDayEnergyBand : public QWidget
{
    Q_OBJECT

public:
    static constexpr int bandHeight = 120;

    explicit OVDayEnergyBand(QWidget* parent = nullptr);

    OVDeduzovoChartView* deduzovoChartView() const { return m_deduzovoChartView; }
    OVActivitiesChartView* activitiesChartView() const { return m_activitiesChartView; }

private:
    OVDeduzovoChartView* m_deduzovoChartView;
    OVActivitiesChartView* m_activitiesChartView;
};
