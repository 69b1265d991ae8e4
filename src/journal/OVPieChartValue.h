#pragma once

#include <QColor>

// One slice of a pie chart: its share of the full circle in percent (100 is the whole circle) and its colour.
class OVPieChartValue
{
public:
    OVPieChartValue() = default;
    OVPieChartValue(float percent, QColor color)
        : m_percent(percent)
        , m_color(std::move(color))
    {}
    static OVPieChartValue percentValueWithPercent(float percent, const QColor& color) { return {percent, color}; }

    float percent() const { return m_percent; }
    void setPercent(float percent) { m_percent = percent; }
    QColor color() const { return m_color; }
    void setColor(const QColor& color) { m_color = color; }

    friend bool operator==(const OVPieChartValue&, const OVPieChartValue&) = default;

private:
    float m_percent = 0;
    QColor m_color;
};
