#pragma once

#include "journal/OVPieChartData.h"

#include <QWidget>

#include <optional>

// Draws percent values as slices of a circle, from angle 0 (the positive x axis) counter-clockwise, each in its
// colour, with a dark outline around every slice and a black ring around the circle. Without data nothing is
// drawn, not even the ring.
class OVPieChart : public QWidget
{
    Q_OBJECT

public:
    explicit OVPieChart(QWidget* parent = nullptr);

    const std::optional<OVPieChartData>& chartData() const { return m_chartData; }
    // Redraws.
    void setChartData(std::optional<OVPieChartData> data);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<OVPieChartData> m_chartData;
};
