#pragma once

#include "reports/OVDeduzovoChartContent.h"
#include "reports/ui/OVRoundedChartView.h"

struct OVConsumedEnergyTotals;

// The energy bar: the energy eaten in a day (or a day's average) against the goal, in segments of protein,
// carbohydrate, fat and other energy followed by what remains or the overrun, with a row of labels under the
// bar and, optionally, the total right of it. A change of a total, the goal, a segment colour or the bar's shape
// redraws it.
class OVDeduzovoChartView : public OVRoundedChartView
{
    Q_OBJECT

public:
    // The goal starts as the default energy goal of the user defaults.
    explicit OVDeduzovoChartView(QWidget* parent = nullptr);

    float totalDeduzovo() const { return m_content.totalDeduzovo(); }
    void setTotalDeduzovo(float kcal);
    float totalProtein() const { return m_content.totalProtein(); }
    void setTotalProtein(float grams);
    float totalCarbs() const { return m_content.totalCarbs(); }
    void setTotalCarbs(float grams);
    float totalFat() const { return m_content.totalFat(); }
    void setTotalFat(float grams);
    // The four totals at once.
    void setTotals(const OVConsumedEnergyTotals& totals);
    float deduzovoGoal() const { return m_content.deduzovoGoal(); }
    void setDeduzovoGoal(float kcal);

    QColor proteinColor() const { return m_proteinColor; }
    void setProteinColor(const QColor& color);
    QColor carbsColor() const { return m_carbsColor; }
    void setCarbsColor(const QColor& color);
    QColor fatColor() const { return m_fatColor; }
    void setFatColor(const QColor& color);
    QColor otherColor() const { return m_otherColor; }
    void setOtherColor(const QColor& color) { m_otherColor = color; }
    // The colour of every text.
    QColor titleColor() const { return m_titleColor; }
    void setTitleColor(const QColor& color) { m_titleColor = color; }
    // The width of the column in which the total is right-aligned, so that several bars line up their totals; -1
    // for none.
    qreal totalDeduzovoLabelMaxWidth() const { return m_totalDeduzovoLabelMaxWidth; }
    void setTotalDeduzovoLabelMaxWidth(qreal width) { m_totalDeduzovoLabelMaxWidth = width; }
    bool drawTotalDeduzovo() const { return m_drawTotalDeduzovo; }
    void setDrawTotalDeduzovo(bool draw) { m_drawTotalDeduzovo = draw; }

    QRectF barBounds(const QSizeF& canvas) const override;
    // The shares of the macronutrients' energy, as the labels show them.
    float proteinFraction() const { return m_content.proteinFraction(); }
    float carbsFraction() const { return m_content.carbsFraction(); }
    float fatFraction() const { return m_content.fatFraction(); }

    // Draws the bar into that rectangle of the painter's coordinates, which need not be the view's: the report
    // page draws one bar view into each of its bars.
    void draw(QPainter& painter, const QRectF& rect) const;

protected:
    void drawRect(QPainter& painter) const override;
    QColor color(OVChartColor name) const override;

private:
    void drawSeparators(QPainter& painter, const QSizeF& canvas) const;
    void drawLabels(QPainter& painter, const QSizeF& canvas) const;
    void drawLabelTexts(QPainter& painter, const QSizeF& canvas, const QPointF& point,
                        const OVDeduzovoChartContent::Label& label) const;
    void drawTotal(QPainter& painter, const QSizeF& canvas) const;

    OVDeduzovoChartContent m_content;
    QColor m_proteinColor;
    QColor m_carbsColor;
    QColor m_fatColor;
    QColor m_otherColor;
    QColor m_titleColor;
    qreal m_totalDeduzovoLabelMaxWidth = -1;
    bool m_drawTotalDeduzovo = true;
    mutable CachedPicture m_swatchShadows;
    mutable CachedPicture m_swatchFinish;
};
