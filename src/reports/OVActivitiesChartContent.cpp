/*
 * Turns the stored credit into the gauge's bands and the stored energies into its label rows. A
 * piecewise linear scale maps kcal to a fraction, which is halved because the bar grows from the
 * centre and has only half the width on either side.
 */
#include "reports/OVActivitiesChartContent.h"

#include "platform/foundation/Format.h"
#include "platform/foundation/StringTable.h"

namespace {

constexpr float centre = 0.5f;
// How far a coloured part reaches from the centre at most.
constexpr float longestReach = 0.49f;

QString localized(const char* key)
{
    return StringTable::localizedString(QString::fromLatin1(key));
}

float reachFromTheCentre(float kcal)
{
    const float reach = OVActivitiesChartContent::getFractionForValue(kcal) / 2;
    return reach == centre ? longestReach : reach;
}

} // namespace

float OVActivitiesChartContent::getFractionForValue(float kcal)
{
    // The pieces meet at their limits: 200 gives 0.5 and 1000 gives 0.75 from either side, and
    // 2000 gives 1. Changing one slope or offset means adjusting its neighbours, or the bar would
    // jump there.
    if (kcal <= 200)
        return kcal / 400;
    if (kcal <= 1000)
        return kcal / 3200 + 0.4375f;
    if (kcal <= 2000)
        return kcal / 4000 + 0.5f;
    return 1;
}

OVChartBands OVActivitiesChartContent::barDistributionBands() const
{
    // A credit of 400 gives the fraction 0.5625 and so a reach of 0.28125, which colours 0.21875
    // to 0.5. A credit of zero takes the other branch with a reach of 0.
    const float left = m_deduzovoCredit > 0 ? reachFromTheCentre(m_deduzovoCredit) : 0;
    const float right = m_deduzovoCredit > 0 ? 0 : reachFromTheCentre(-m_deduzovoCredit);
    // Neighbouring bands share their edges, and the coloured side not in use stays in the list
    // with no width.
    return {{OVChartColor::Nil, 0, centre - left},
            {OVChartColor::PositiveCredit, centre - left, centre},
            {OVChartColor::Overflow, centre, centre + right},
            {OVChartColor::Nil, centre + right, 1}};
}

QList<OVActivitiesChartContent::Row> OVActivitiesChartContent::labelRows() const
{
    const QString unit = Format::string(QStringLiteral(" %@"), {localized("kcal")});
    const auto value = [&unit](float kcal) { return Format::string(QStringLiteral("%.0f"), {kcal}) + unit; };
    using Style = Row::Style;
    // The credit is shown as it was set, while the net is worked out here, so the setters must be
    // given matching values.
    return {{localized("Credit"), value(m_deduzovoCredit), Style::Emphasized},
            {localized("Intakes"), value(m_consumedDeduzovo), Style::Faint},
            {localized("Burned"), value(m_burnedDeduzovo), Style::Faint},
            {localized("Net"), value(m_consumedDeduzovo - m_burnedDeduzovo), Style::Plain}};
}
