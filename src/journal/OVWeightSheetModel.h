#pragma once

#include "journal/OVPieChartData.h"
#include "journal/OVWeightRulerState.h"

#include <QList>
#include <QString>

#include <optional>

class OVBodyData;
class OVUser;

namespace store {
class ObjectContext;
}

// The weight sheet without its window: the weight ruler and one ruler per shown body component, in the display
// unit (kilograms or pounds) and, for the components, as absolute weights or as percent of the weight; their
// labels, the pie of the composition, the body-mass index, and what OK stores in a record (always kilograms).
class OVWeightSheetModel
{
public:
    static constexpr float maximumKilograms = 450;
    // The weight shown while the user has not entered any.
    static constexpr float defaultKilograms = 70;
    static constexpr float maximumPercent = 100;
    // The colour of the slice that closes the pie's list; it always stays at 0 percent.
    static constexpr float closingSliceWhite = 0.12f;

    // "OVWeightUnitKey" 1 shows pounds; "OVOtherWeightsAbsoluteRelativeKey" other than 0 shows percent.
    OVWeightSheetModel(const QList<int>& shownComponents, int unitPreference, int absoluteRelativePreference);

    // The indexes (OVBodyComponents) of the components with a ruler, in table order; new rulers start at 0.
    const QList<int>& shownComponents() const { return m_shownComponents; }
    void setShownComponents(const QList<int>& shownComponents);

    int unitPreference() const { return m_unitPreference; }
    int absoluteRelativePreference() const { return m_absoluteRelativePreference; }
    bool usesPounds() const { return m_unitPreference == 1; }
    bool usesPercent() const { return m_absoluteRelativePreference != 0; }

    const OVWeightRulerState& weightRuler() const { return m_weightRuler; }
    // One per shown component, in the order of shownComponents().
    const QList<OVWeightRulerState>& componentRulers() const { return m_componentRulers; }
    void setWeightValue(float value);
    void setComponentValue(int row, float value);

    // Fills the rulers from the record, in the preferences given: the weight and the components in the display
    // unit, or the components as percent of the weight. Without a record the weight is 70 kg and the components
    // keep their values.
    void initRulers(const OVBodyData* source, int unitPreference, int absoluteRelativePreference);
    // Converts the weight ruler and, with absolute components, the component rulers to the new unit.
    void changeUnit(int unitPreference);
    // Turns the component rulers into percent of the weight or back into weights.
    void changeAbsoluteRelative(int absoluteRelativePreference);

    // "12.5 kg Fat", "20.0 % Water".
    QString componentLabel(int row) const;
    // The unit text of the weight: the localised "lbs" or "kg".
    QString weightUnitText() const;
    // One slice per shown component in its colour, then the closing slice. Several components share the whole
    // circle by their weights; a single one covers its share of the body weight.
    OVPieChartData pieChartData() const;
    // -1 for a height of 0 (or none).
    float bmi(std::optional<float> prefHeight) const;

    // What OK stores: the weight, and with the components shown (`expanded`) every shown component in kilograms;
    // components without a value become 0.
    void storeInto(OVBodyData& record, bool expanded) const;

    // The user's records of the day.
    static int numberOfEnteredWeights(store::ObjectContext* context, const OVUser* user, const QString& day);

private:
    float unitMaximum() const;
    float componentMaximum() const;
    // The display unit of a weight in kilograms, and back.
    float fromKilograms(float kilograms) const;
    float toKilograms(float value) const;
    // A component ruler's value as a weight in the display unit.
    float absoluteComponentValue(int row) const;

    QList<int> m_shownComponents;
    int m_unitPreference;
    int m_absoluteRelativePreference;
    OVWeightRulerState m_weightRuler;
    QList<OVWeightRulerState> m_componentRulers;
};
