#pragma once

#include <QString>

#include <optional>

// One point of a chart's series: where it stands along the x axis (in the units of the x ticks), its value, and
// optionally the text of its value label and the value at which that label stands.
class OVChartPoint
{
public:
    static OVChartPoint pointWithX(float x, float y);

    float x() const { return m_x; }
    void setX(float x) { m_x = x; }
    float y() const { return m_y; }
    void setY(float y) { m_y = y; }
    // None: the renderer writes the value itself. An empty text draws no label.
    const std::optional<QString>& label() const { return m_label; }
    void setLabel(std::optional<QString> label) { m_label = std::move(label); }
    // The value at whose height the label stands instead of just above the point; 0 means not set.
    float labelY() const { return m_labelY; }
    void setLabelY(float labelY) { m_labelY = labelY; }

private:
    float m_x = 0;
    float m_y = 0;
    std::optional<QString> m_label;
    float m_labelY = 0;
};

// Orders points along the x axis: -1 when a stands left of b, 1 when right of it, 0 at the same x.
int pointCompare(const OVChartPoint& a, const OVChartPoint& b);
