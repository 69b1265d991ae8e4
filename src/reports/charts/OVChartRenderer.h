#pragma once

#include "platform/foundation/NumberFormatter.h"
#include "reports/charts/OVChartDataSet.h"
#include "reports/charts/OVChartLabel.h"
#include "reports/charts/OVChartScale.h"

#include <QList>
#include <QRectF>

#include <memory>

class QPainter;

// What every chart renderer shares: the data set it draws and the rectangle it may use, the plot's origin and the
// mapping of the ticks' extents onto the plot. Positions are in the view's coordinates with the origin at its
// bottom-left corner and y growing upwards; the plot keeps 40 units right of it and 30 above it free, and its
// highest tick stands 15 units below its top.
class OVChartRenderer
{
public:
    virtual ~OVChartRenderer() = default;

    // Shared with the view that keeps it: the line renderer writes the normal band's edges and labels back.
    const std::shared_ptr<OVChartDataSet>& dataSet() const { return m_dataSet; }
    void setDataSet(std::shared_ptr<OVChartDataSet> dataSet) { m_dataSet = std::move(dataSet); }
    const QRectF& chartRect() const { return m_chartRect; }
    void setChartRect(const QRectF& rect) { m_chartRect = rect; }
    bool showXScaleValues() const { return m_showXScaleValues; }
    void setShowXScaleValues(bool show) { m_showXScaleValues = show; }
    bool showYScaleValues() const { return m_showYScaleValues; }
    void setShowYScaleValues(bool show) { m_showYScaleValues = show; }
    // Writes the value labels and the band's edges.
    const NumberFormatter& valuesFormatter() const { return m_valuesFormatter; }
    void setValuesFormatter(const NumberFormatter& formatter) { m_valuesFormatter = formatter; }
    // The y axis and the x axis of the plot.
    qreal originX() const { return m_originX; }
    qreal originY() const { return m_originY; }
    void setOriginY(qreal originY) { m_originY = originY; }

    virtual void initOrigin() {}
    // Draws the data set into `rect`, with a painter in Qt's coordinates on a view `viewHeight` high. Drawing
    // without a data set is a programming error.
    virtual void drawChartInRect(QPainter& painter, const QRectF& rect, qreal viewHeight);

    // The smallest tick value, -1 without ticks; the largest, 0 without ticks.
    static float getMinValueFromArray(const QList<OVScaleMapper>& ticks);
    static float getMaxValueFromArray(const QList<OVScaleMapper>& ticks);
    float getMinXValue() const;
    float getMaxXValue() const;
    float getMinYValue() const;
    float getMaxYValue() const;

    // A tick label: the user's font at size 12, white.
    static OVChartLabel scaleAttributedStringForString(const QString& text);

protected:
    void setOriginX(qreal originX) { m_originX = originX; }

    qreal plotWidth() const { return m_chartRect.width() - 40; }
    qreal plotHeight() const { return m_chartRect.height() - 30; }
    qreal usableHeight() const { return plotHeight() - 15; }
    // The right end of the plot.
    qreal rightX() const { return m_chartRect.x() + plotWidth(); }
    OVChartScale xScale() const;
    OVChartScale yScale() const;
    const QList<OVScaleMapper>& xTicks() const;
    const QList<OVScaleMapper>& yTicks() const;

    // The label of an x tick centred on its offset from the y axis, 20 units below the x axis.
    void drawXScaleLabel(QPainter& painter, const OVScaleMapper& tick, qreal offset, qreal viewHeight) const;

private:
    std::shared_ptr<OVChartDataSet> m_dataSet;
    QRectF m_chartRect;
    bool m_showXScaleValues = true;
    bool m_showYScaleValues = true;
    NumberFormatter m_valuesFormatter{1};
    qreal m_originX = 0;
    qreal m_originY = 0;
};
