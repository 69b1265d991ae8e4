#pragma once

#include "reports/ui/OVHandleLineChartView.h"

// The body-weight chart: the average weight per period, the goal and the band of normal weights.
class OVWeightLineChartView : public OVHandleLineChartView
{
    Q_OBJECT

public:
    explicit OVWeightLineChartView(QWidget* parent = nullptr);

    std::unique_ptr<OVChartRenderer> createChartRenderer() const override;
    QRectF chartRect() const override;
    static QString unitString() { return weightUnitString(); }

protected:
    void drawLabels(QPainter& painter) override;
};
