#pragma once

#include "reports/OVActivitiesChartContent.h"
#include "reports/ui/OVRoundedChartView.h"

// The calorie-credit gauge: a bar anchored at its centre, coloured to the left for a positive credit and to the
// right for a negative one, with a marker over the centre and rows of the credit, the intakes, the burned and
// the net energy under it. Setting its values does not redraw it: the caller asks for that once it has set them.
class OVActivitiesChartView : public OVRoundedChartView
{
    Q_OBJECT

public:
    explicit OVActivitiesChartView(QWidget* parent = nullptr);

    float consumedDeduzovo() const { return m_content.consumedDeduzovo(); }
    void setConsumedDeduzovo(float kcal) { m_content.setConsumedDeduzovo(kcal); }
    float burnedDeduzovo() const { return m_content.burnedDeduzovo(); }
    void setBurnedDeduzovo(float kcal) { m_content.setBurnedDeduzovo(kcal); }
    float deduzovoCredit() const { return m_content.deduzovoCredit(); }
    void setDeduzovoCredit(float kcal) { m_content.setDeduzovoCredit(kcal); }
    QColor positiveCreditColor() const { return m_positiveCreditColor; }
    void setPositiveCreditColor(const QColor& color) { m_positiveCreditColor = color; }

    // The bar stands at the view's own height less the bar and its margin above the canvas's bottom edge, also
    // in a canvas of another height.
    QRectF barBounds(const QSizeF& canvas) const override;

    // Draws the gauge into that rectangle of the painter's coordinates, which need not be the view's.
    void draw(QPainter& painter, const QRectF& rect) const;

protected:
    void drawRect(QPainter& painter) const override;
    QColor color(OVChartColor name) const override;

private:
    void drawMarker(QPainter& painter, const QSizeF& canvas) const;
    void drawLabelRows(QPainter& painter, const QSizeF& canvas) const;
    QFont rowFont(OVActivitiesChartContent::Row::Style style) const;
    static QColor rowColor(OVActivitiesChartContent::Row::Style style);

    OVActivitiesChartContent m_content;
    QColor m_positiveCreditColor;
};
