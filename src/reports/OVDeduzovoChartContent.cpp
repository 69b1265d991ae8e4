/*
 * Turns the energy and macronutrient totals and a goal into the widths, colours, separators and
 * texts of a stacked bar. Grams become kcal, nutrientFractionNormalizationFactor scales kcal to a
 * fraction of the bar, and segmentEnds adds the widths up from left to right for both the bands
 * and the separators. The label percentages take another route: they are shares of the
 * macronutrient energy, not of the bar. Nothing is cached, so the setters can be called in any
 * order.
 */
#include "reports/OVDeduzovoChartContent.h"

#include "platform/foundation/Format.h"
#include "platform/foundation/StringTable.h"
#include "reports/OVConsumedEnergyTotals.h"

#include <algorithm>

namespace {

constexpr float kcalPerGramOfProtein = 4;
constexpr float kcalPerGramOfCarbs = 4;
constexpr float kcalPerGramOfFat = 9;
// Below this much macronutrient energy the percentages are 0.
constexpr float leastCumulatedDeduzovo = 0.01f;
// With less protein than this share of the bar no separator is drawn.
constexpr float leastProteinFractionForSeparators = 0.0001f;
// The overrun shows once more than this was eaten beyond the goal.
constexpr float leastOverflowingDeduzovo = 1;

QString localized(const char* key)
{
    return StringTable::localizedString(QString::fromLatin1(key));
}

QString formatted(const QString& format, float value)
{
    return Format::string(format, {value});
}

QString formatted(const char* format, float value)
{
    return formatted(QString::fromLatin1(format), value);
}

qreal cutAtTheEnd(float fraction)
{
    // The template argument is spelled out because std::min needs both operands to have one type,
    // and here they are a float and an int.
    return std::min<qreal>(fraction, 1);
}

} // namespace

// Replaces the four totals and leaves the goal alone. The energy is taken over as given, not
// derived from the grams, which is why it can differ from the macronutrients' sum.
void OVDeduzovoChartContent::setTotals(const OVConsumedEnergyTotals& totals)
{
    m_totalDeduzovo = totals.energy;
    m_totalProtein = totals.protein;
    m_totalCarbs = totals.carbohydrate;
    m_totalFat = totals.totalFat;
}

float OVDeduzovoChartContent::cumulatedTotalDeduzovo() const
{
    const float macronutrients =
        kcalPerGramOfProtein * m_totalProtein + kcalPerGramOfCarbs * m_totalCarbs + kcalPerGramOfFat * m_totalFat;
    // The cap keeps the "other" energy, total minus this value, from going below 0 when the grams
    // account for more than the total. With 90 g protein, 200 g carbohydrate and 60 g fat the sum
    // is 360 + 800 + 540 = 1700 kcal; of a total of 2000, 300 are left as other.
    return std::min(macronutrients, m_totalDeduzovo);
}

float OVDeduzovoChartContent::proteinFraction() const
{
    const float cumulated = cumulatedTotalDeduzovo();
    // The threshold also prevents a division by 0 when nothing was eaten. In the example of 1700
    // kcal, 360 kcal of protein give about 0.21, shown as 21 %.
    return cumulated < leastCumulatedDeduzovo ? 0 : kcalPerGramOfProtein * m_totalProtein / cumulated;
}

float OVDeduzovoChartContent::carbsFraction() const
{
    const float cumulated = cumulatedTotalDeduzovo();
    return cumulated < leastCumulatedDeduzovo ? 0 : kcalPerGramOfCarbs * m_totalCarbs / cumulated;
}

float OVDeduzovoChartContent::fatFraction() const
{
    const float cumulated = cumulatedTotalDeduzovo();
    return cumulated < leastCumulatedDeduzovo ? 0 : kcalPerGramOfFat * m_totalFat / cumulated;
}

float OVDeduzovoChartContent::nutrientFractionNormalizationFactor() const
{
    // Without a goal nothing has a width: every segment becomes the sliver, and the whole bar the fill colour.
    if (!(m_deduzovoGoal > 0))
        return 0;
    // Each kcal is a fixed share of the goal: with a goal of 2500 one kcal is 0.0004 of the bar,
    // so 2000 kcal fill 0.8 of it.
    if (m_totalDeduzovo <= m_deduzovoGoal)
        return 1 / m_deduzovoGoal;
    // The first division gives the coloured part of the bar, the second spreads it over the kcal
    // eaten. With a goal of 2000 and a total of 2500 the part is 0.8 and one kcal is 0.00032, so
    // all 2500 kcal together fill exactly that 0.8.
    return m_deduzovoGoal / m_totalDeduzovo / m_totalDeduzovo;
}

float OVDeduzovoChartContent::computeGradientFractionForDeduzovo(float kcal) const
{
    const float fraction = kcal * nutrientFractionNormalizationFactor();
    // Written so that a width that is not a number fails the test too.
    return fraction > sliverFraction && fraction <= 1 ? fraction : sliverFraction;
}

float OVDeduzovoChartContent::proteinGradientFraction() const
{
    return computeGradientFractionForDeduzovo(kcalPerGramOfProtein * m_totalProtein);
}

float OVDeduzovoChartContent::carbsGradientFraction() const
{
    return computeGradientFractionForDeduzovo(kcalPerGramOfCarbs * m_totalCarbs);
}

float OVDeduzovoChartContent::fatGradientFraction() const
{
    return computeGradientFractionForDeduzovo(kcalPerGramOfFat * m_totalFat);
}

float OVDeduzovoChartContent::otherGradientFraction() const
{
    // The argument is not negative, because the cumulated energy is capped at the total; with no
    // other energy the segment is a sliver.
    return computeGradientFractionForDeduzovo(m_totalDeduzovo - cumulatedTotalDeduzovo());
}

OVChartColor OVDeduzovoChartContent::barFillColor() const
{
    return m_totalDeduzovo > leastOverflowingDeduzovo && m_totalDeduzovo > m_deduzovoGoal ? OVChartColor::Overflow
                                                                                          : OVChartColor::Nil;
}

OVDeduzovoChartContent::SegmentEnds OVDeduzovoChartContent::segmentEnds() const
{
    // Running sums, so each end builds on the one before it and the order here is the order in the
    // bar. With a goal of 2500 and 360, 800, 540 and 300 kcal the ends are about 0.144, 0.464,
    // 0.68 and 0.8.
    SegmentEnds ends;
    ends.protein = proteinGradientFraction();
    ends.carbs = ends.protein + carbsGradientFraction();
    ends.fat = ends.carbs + fatGradientFraction();
    ends.other = ends.fat + otherGradientFraction();
    return ends;
}

OVChartBands OVDeduzovoChartContent::barDistributionBands() const
{
    const SegmentEnds ends = segmentEnds();
    OVChartBands bands{{OVChartColor::Protein, 0, cutAtTheEnd(ends.protein)},
                       {OVChartColor::Carbs, cutAtTheEnd(ends.protein), cutAtTheEnd(ends.carbs)},
                       {OVChartColor::Fat, cutAtTheEnd(ends.carbs), cutAtTheEnd(ends.fat)}};
    // Happens even without an overrun: when the macronutrients fill the goal exactly, the sliver
    // for other energy pushes the sum just past 1. No room is left for the fill colour then, so
    // the result has four bands instead of five.
    if (ends.other > 1) {
        bands.append({OVChartColor::Other, cutAtTheEnd(ends.fat), 1});
        return bands;
    }
    bands.append({OVChartColor::Other, ends.fat, ends.other});
    bands.append({barFillColor(), ends.other, 1});
    return bands;
}

QList<qreal> OVDeduzovoChartContent::separatorPositions(qreal barWidth, qreal barCornerRadius) const
{
    // Guards the division below, and written this way it turns away a width that is not a number
    // as well.
    if (!(barWidth > 0))
        return {};
    const SegmentEnds ends = segmentEnds();
    // Without protein its segment is the sliver of 0.00001, which is below the limit of 0.0001, so
    // no lines are drawn at all, not even between the other segments.
    if (ends.protein <= leastProteinFractionForSeparators || ends.carbs <= ends.protein || ends.fat <= ends.carbs ||
        ends.other <= ends.fat)
        return {};
    // For a bar 300 wide with a corner radius of 6, only ends between 0.02 and 0.98 get a line. A
    // radius of half the width or more leaves no position.
    const qreal lowest = barCornerRadius / barWidth;
    const qreal highest = 1 - lowest;
    QList<qreal> positions;
    for (const float end : {ends.protein, ends.carbs, ends.fat, ends.other}) {
        if (end > lowest && end < highest)
            positions.append(end);
    }
    return positions;
}

bool OVDeduzovoChartContent::goalPassed() const
{
    // Eating exactly the goal does not pass it, so the label then says that 0 kcal remain.
    return m_deduzovoGoal - m_totalDeduzovo < 0;
}

QList<OVDeduzovoChartContent::Label> OVDeduzovoChartContent::labels() const
{
    // The subtraction is turned round in the two cases, so the number shown is not negative in
    // either.
    const Label remaining = goalPassed() ? Label{localized("Overrun"),
                                                 barFillColor(),
                                                 formatted(localized("%.0f Kcal"), m_totalDeduzovo - m_deduzovoGoal),
                                                 {}}
                                         : Label{localized("Remain"),
                                                 barFillColor(),
                                                 formatted(localized("%0.f Kcal"), m_deduzovoGoal - m_totalDeduzovo),
                                                 {}};
    // The order matches the bands from left to right. Other has no percentage, because the
    // percentages divide up the macronutrient energy alone, and the doubled percent sign in the
    // formats prints a single one.
    return {
        {localized("Protein"), OVChartColor::Protein, formatted("%.0f %%", proteinFraction() * 100),
         formatted("%.0f g", m_totalProtein)},
        {localized("Carbs"), OVChartColor::Carbs, formatted("%.0f %%", carbsFraction() * 100),
         formatted("%.0f g", m_totalCarbs)},
        {localized("Fat"), OVChartColor::Fat, formatted("%.0f %%", fatFraction() * 100),
         formatted("%.0f g", m_totalFat)},
        {localized("Other"),
         OVChartColor::Other,
         {},
         formatted("%.0f kcal", m_totalDeduzovo - cumulatedTotalDeduzovo())},
        remaining,
    };
}

QString OVDeduzovoChartContent::goalText() const
{
    return formatted(localized("(Goal %.0f Kcal)"), m_deduzovoGoal);
}

QString OVDeduzovoChartContent::totalText() const
{
    return formatted(localized("%.0f Kcal"), m_totalDeduzovo);
}
