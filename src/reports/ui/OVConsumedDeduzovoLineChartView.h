#pragma once

#include "reports/OVConsumedDeduzovoContentProvider.h"
#include "reports/OVDeduzovoChartLegend.h"
#include "reports/charts/OVScaleMapper.h"
#include "reports/ui/OVLineChartView.h"
#include "reports/ui/OVScaleDataProvider.h"

#include <QDateTime>

// The energy chart: intake, burned or net energy per period as its legend chooses. A click on a legend item
// changes the choice; a double-click on a value opens the day behind it in the food journal.
class OVConsumedDeduzovoLineChartView : public OVLineChartView, public OVScaleDataProvider
{
    Q_OBJECT

public:
    explicit OVConsumedDeduzovoLineChartView(QWidget* parent = nullptr);

    // Makes a new renderer for the new data set, which knows the x tick positions before it draws.
    void reloadData(int period) override;
    std::unique_ptr<OVChartRenderer> createChartRenderer() const override;
    QRectF chartRect() const override;

    QList<qreal> xScaleCoordinates() override;
    qreal originX();
    QList<OVScaleMapper> xScaleMappers();

    OVDeduzovoChartLegend& legend() { return m_legend; }
    void updateLegendsItemsSelection(int id);
    OVConsumedDeduzovoContentProvider::SeriesProviders getDataSeriesProvidersForCrtState() const;
    static QString kcalString();

signals:
    // A value's day was double-clicked.
    void dayDoubleClicked(const QDateTime& date);

protected:
    void drawAdditions(QPainter& painter) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void drawLegend(QPainter& painter);
    QPointF bottomLeftPosition(const QMouseEvent& event) const;
    void prepareRenderer();

    OVDeduzovoChartLegend m_legend;
};
