#pragma once

#include <QDateTime>
#include <QObject>

#include <functional>

class OVConsumedDeduzovoLineChartView;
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
    };

    OVWeightReportController(Views views, std::function<QDateTime()> selectedDate, QObject* parent = nullptr);

    const Views& views() const { return m_views; }
    bool active() const { return m_active; }
    void setActive(bool active) { m_active = active; }
    int selectedMode() const { return m_selectedMode; }

    void reloadData(int period);
    // After a weight entry was saved: the weight and composition charts.
    void reloadWeightData(int period);
    void updateTitle(int period);

private:
    void setSelectedDates();

    Views m_views;
    std::function<QDateTime()> m_selectedDate;
    bool m_active = false;
    int m_selectedMode = 0;
};
