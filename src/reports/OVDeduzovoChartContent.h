#pragma once

#include "reports/OVChartBand.h"

#include <QList>
#include <QString>

struct OVConsumedEnergyTotals;

// What the energy bar shows: the energy eaten (kcal) against the goal, split into the energy of protein,
// carbohydrate and fat (4, 4 and 9 kcal per g) and the rest, then the energy that remains or the overrun. Every
// value derived from the totals is worked out at each read.
//
// The bar's widths are shares of the goal while the total stays within it; past the goal the coloured part
// shrinks to goal / total of the bar and the overrun fills the rest. A width that is not above 0.00001, above the
// whole bar or not a number at all (a goal of 0, no macronutrients) becomes a sliver of 0.00001.
class OVDeduzovoChartContent
{
public:
    static constexpr float sliverFraction = 0.00001f;

    struct Label
    {
        QString title;
        OVChartColor swatch;
        // Empty when the label has none.
        QString subtitle1;
        QString subtitle2;

        friend bool operator==(const Label&, const Label&) = default;
    };

    float totalDeduzovo() const { return m_totalDeduzovo; }
    void setTotalDeduzovo(float kcal) { m_totalDeduzovo = kcal; }
    float totalProtein() const { return m_totalProtein; }
    void setTotalProtein(float grams) { m_totalProtein = grams; }
    float totalCarbs() const { return m_totalCarbs; }
    void setTotalCarbs(float grams) { m_totalCarbs = grams; }
    float totalFat() const { return m_totalFat; }
    void setTotalFat(float grams) { m_totalFat = grams; }
    float deduzovoGoal() const { return m_deduzovoGoal; }
    void setDeduzovoGoal(float kcal) { m_deduzovoGoal = kcal; }
    void setTotals(const OVConsumedEnergyTotals& totals);

    // The energy of the three macronutrients, never more than the total.
    float cumulatedTotalDeduzovo() const;
    // Shares of the macronutrients' energy (the label percentages), 0 without macronutrients.
    float proteinFraction() const;
    float carbsFraction() const;
    float fatFraction() const;

    // The width of one kcal as a fraction of the bar.
    float nutrientFractionNormalizationFactor() const;
    float computeGradientFractionForDeduzovo(float kcal) const;
    float proteinGradientFraction() const;
    float carbsGradientFraction() const;
    float fatGradientFraction() const;
    float otherGradientFraction() const;

    // The overrun's colour once more than 1 kcal was eaten beyond the goal; the empty colour otherwise.
    OVChartColor barFillColor() const;
    // Protein, carbohydrate, fat and other energy side by side from the left end, then the fill colour up to the
    // right end; segments reaching past the bar are cut at its end.
    OVChartBands barDistributionBands() const;
    // Where lines part the segments, as fractions of the bar: the segments' right ends, left out where the
    // rounded ends of the bar are (the corner radius from either end) and all left out unless every segment after
    // the protein's ends further right than the one before it and there is protein.
    QList<qreal> separatorPositions(qreal barWidth, qreal barCornerRadius) const;

    // Protein, carbohydrate, fat, other, and the remaining energy or the overrun.
    QList<Label> labels() const;
    QString goalText() const;
    QString totalText() const;

private:
    struct SegmentEnds
    {
        float protein;
        float carbs;
        float fat;
        float other;
    };

    SegmentEnds segmentEnds() const;
    bool goalPassed() const;

    float m_totalDeduzovo = 0;
    float m_totalProtein = 0;
    float m_totalCarbs = 0;
    float m_totalFat = 0;
    float m_deduzovoGoal = 0;
};
