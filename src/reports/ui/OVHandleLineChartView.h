#pragma once

#include "platform/ui/SvgImage.h"
#include "reports/OVChartDoubleClick.h"
#include "reports/ui/OVLineChartView.h"

#include <QDateTime>

// A weight chart with a grip in its top-right corner: dragging the grip moves the report's dividers. A
// double-click on a value opens the weight entry of its day.
class OVHandleLineChartView : public OVLineChartView
{
    Q_OBJECT

public:
    OVHandleLineChartView(OVChartDoubleClick::Rule rule, QWidget* parent = nullptr);

    QRectF resizeHandleRect() const { return m_resizeHandleRect; }
    // The height of the last press when it was on the grip, else -10000.
    qreal clickedYValue() const { return m_clickedYValue; }
    // "lbs" or "kg", localised, as the user chose.
    static QString weightUnitString();

signals:
    void dayDoubleClicked(const QDateTime& date);
    // A drag of the grip: its vertical delta (positive downwards) and the pointer in the window.
    void handleDragged(qreal dy, const QPointF& locationInWindow);

protected:
    void drawAdditions(QPainter& painter) override;
    // The unit label and the legend.
    virtual void drawLabels(QPainter& painter) = 0;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void notePress(const QMouseEvent& event);

    OVChartDoubleClick::Rule m_rule;
    QRectF m_resizeHandleRect;
    SvgImage m_handleImage;
    qreal m_clickedYValue = -10000;
    qreal m_lastDragY = 0;
};
