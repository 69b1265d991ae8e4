#pragma once

#include "reports/ui/OVHandleLineChartView.h"

#include <QStringList>

// The body-composition chart: the shown body components stacked to 100 percent per period.
class OVWeightComponentsLineChartView : public OVHandleLineChartView
{
    Q_OBJECT

public:
    explicit OVWeightComponentsLineChartView(QWidget* parent = nullptr);

    std::unique_ptr<OVChartRenderer> createChartRenderer() const override;
    QRectF chartRect() const override;
    // "%" for percentages, else "%/" and the weight unit.
    static QString unitString();
    static QStringList showWeightComponentKeys();

protected:
    void drawLabels(QPainter& painter) override;
};
