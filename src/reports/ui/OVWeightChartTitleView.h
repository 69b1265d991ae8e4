#pragma once

#include "reports/charts/OVScaleMapper.h"

#include <QList>
#include <QWidget>

class OVScaleDataProvider;

// The band over the weight report's charts: the period's title and subtitle and the x axis labels, placed at the
// tick positions of the chart that provides them.
class OVWeightChartTitleView : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

    void setTitle(const QString& title) { m_title = title; }
    const QString& title() const { return m_title; }
    void setSubtitle(const QString& subtitle) { m_subtitle = subtitle; }
    const QString& subtitle() const { return m_subtitle; }
    void setScaleMappers(const QList<OVScaleMapper>& mappers) { m_scaleMappers = mappers; }
    void setOriginX(qreal originX) { m_originX = originX; }
    void setScaleDataProvider(OVScaleDataProvider* provider) { m_scaleDataProvider = provider; }

    // In bottom-left coordinates.
    QRectF titleRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
    QString m_subtitle;
    QList<OVScaleMapper> m_scaleMappers;
    qreal m_originX = 0;
    QList<qreal> m_xScaleCoordinates;
    OVScaleDataProvider* m_scaleDataProvider = nullptr;
};
