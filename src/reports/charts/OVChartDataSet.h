#pragma once

#include "reports/charts/OVChartDataSeries.h"
#include "reports/charts/OVScaleMapper.h"

#include <QList>
#include <QString>

#include <optional>

// Everything one chart draws: its series in drawing order, the ticks of both axes (which also fix the axes'
// extents; points never widen them) and an optional band of normal values.
class OVChartDataSet
{
public:
    const QList<OVChartDataSeries>& dataSeries() const { return m_dataSeries; }
    OVChartDataSeries& seriesAt(qsizetype index) { return m_dataSeries[index]; }
    void addDataSeries(const OVChartDataSeries& series) { m_dataSeries.append(series); }
    void removeDataSeries(qsizetype index) { m_dataSeries.removeAt(index); }

    const QList<OVScaleMapper>& xScaleValues() const { return m_xScaleValues; }
    void setXScaleValues(const QList<OVScaleMapper>& ticks) { m_xScaleValues = ticks; }
    const QList<OVScaleMapper>& yScaleValues() const { return m_yScaleValues; }
    void setYScaleValues(const QList<OVScaleMapper>& ticks) { m_yScaleValues = ticks; }
    // The value of the first and of the last x tick in list order; 0 without ticks.
    float firstXScaleValue() const;
    float lastXScaleValue() const;

    // The band's edges in y units; 0 means unset (the renderer then takes the y extent's end).
    float maxNormalValue() const { return m_maxNormalValue; }
    void setMaxNormalValue(float value) { m_maxNormalValue = value; }
    float minNormalValue() const { return m_minNormalValue; }
    void setMinNormalValue(float value) { m_minNormalValue = value; }
    bool showNormalityBand() const { return m_showNormalityBand; }
    void setShowNormalityBand(bool show) { m_showNormalityBand = show; }
    // The labels of the band's edges (none: the renderer writes the edge's value) and of its middle (none: no label).
    const std::optional<QString>& maxValueString() const { return m_maxValueString; }
    void setMaxValueString(std::optional<QString> text) { m_maxValueString = std::move(text); }
    const std::optional<QString>& minValueString() const { return m_minValueString; }
    void setMinValueString(std::optional<QString> text) { m_minValueString = std::move(text); }
    const std::optional<QString>& normalityString() const { return m_normalityString; }
    void setNormalityString(std::optional<QString> text) { m_normalityString = std::move(text); }

private:
    QList<OVChartDataSeries> m_dataSeries;
    QList<OVScaleMapper> m_xScaleValues;
    QList<OVScaleMapper> m_yScaleValues;
    float m_maxNormalValue = 0;
    float m_minNormalValue = 0;
    bool m_showNormalityBand = false;
    std::optional<QString> m_maxValueString;
    std::optional<QString> m_minValueString;
    std::optional<QString> m_normalityString;
};
