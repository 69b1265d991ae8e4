#pragma once

#include "reports/OVChartBand.h"

#include <QList>
#include <QString>

// What the calorie-credit gauge shows: the credit as a bar growing from the centre, to the left while energy is
// still allowed and to the right once the day is over its credit, and the four values it comes from.
class OVActivitiesChartContent
{
public:
    struct Row
    {
        enum class Style
        {
            Emphasized,
            Faint,
            Plain
        };

        QString title;
        QString value;
        Style style;

        friend bool operator==(const Row&, const Row&) = default;
    };

    float consumedDeduzovo() const { return m_consumedDeduzovo; }
    void setConsumedDeduzovo(float kcal) { m_consumedDeduzovo = kcal; }
    float burnedDeduzovo() const { return m_burnedDeduzovo; }
    void setBurnedDeduzovo(float kcal) { m_burnedDeduzovo = kcal; }
    float deduzovoCredit() const { return m_deduzovoCredit; }
    void setDeduzovoCredit(float kcal) { m_deduzovoCredit = kcal; }

    // The gauge's scale for a credit of that many kcal either way (not negative): 0 to 200 kcal fill the first
    // half, 200 to 1000 the next quarter, 1000 to 2000 the last quarter, more the whole.
    static float getFractionForValue(float kcal);

    // The empty colour, the positive credit left of the centre or the overrun right of it, the empty colour; a
    // sliver of the empty colour always stays at either end.
    OVChartBands barDistributionBands() const;
    // Credit, intakes, burned and net (intakes - burned), from top to bottom.
    QList<Row> labelRows() const;

private:
    float m_consumedDeduzovo = 2150;
    float m_burnedDeduzovo = 500;
    float m_deduzovoCredit = 400;
};
