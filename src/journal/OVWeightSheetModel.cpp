/*
 * Holds the weight and the component values in the unit and mode on display and converts them when
 * one of the two preferences changes. Kilograms are the common base: limits, the default weight
 * and the records are in kilograms and pass through fromKilograms() and toKilograms(). Both depend
 * on m_unitPreference, so a new preference must be stored before a limit is computed.
 * m_componentRulers runs parallel to m_shownComponents, row by row, and a component's percent
 * value refers to the current value of the weight ruler.
 */
#include "journal/OVWeightSheetModel.h"

#include "journal/OVBodyComponents.h"
#include "model/OVBMIAnalyzer.h"
#include "model/OVBodyData.h"
#include "model/OVUnitConverter.h"
#include "model/OVUser.h"
#include "platform/drawing/NamedColors.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/StringTable.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/ObjectContext.h"
#include "platform/store/Predicate.h"

#include <QLocale>

OVWeightSheetModel::OVWeightSheetModel(const QList<int>& shownComponents, int unitPreference,
                                       int absoluteRelativePreference)
    : m_unitPreference(unitPreference)
    , m_absoluteRelativePreference(absoluteRelativePreference)
{
    m_weightRuler.set(0, unitMaximum(), fromKilograms(defaultKilograms));
    setShownComponents(shownComponents);
}

void OVWeightSheetModel::setShownComponents(const QList<int>& shownComponents)
{
    // The old component values are dropped here. To show those of a record, initRulers() has to be
    // called afterwards, since it fills the rulers that exist at that moment.
    m_shownComponents = shownComponents;
    m_componentRulers.clear();
    for (qsizetype row = 0; row < shownComponents.size(); ++row) {
        OVWeightRulerState ruler;
        ruler.set(0, componentMaximum(), 0);
        m_componentRulers.append(ruler);
    }
}

void OVWeightSheetModel::setWeightValue(float value)
{
    m_weightRuler.setValue(value);
}

void OVWeightSheetModel::setComponentValue(int row, float value)
{
    // A row without a ruler is ignored.
    if (row >= 0 && row < m_componentRulers.size())
        m_componentRulers[row].setValue(value);
}

void OVWeightSheetModel::initRulers(const OVBodyData* source, int unitPreference, int absoluteRelativePreference)
{
    m_unitPreference = unitPreference;
    m_absoluteRelativePreference = absoluteRelativePreference;
    if (!source) {
        m_weightRuler.set(0, unitMaximum(), fromKilograms(defaultKilograms));
        // The number on the ruler is not converted, only clamped into the new range: 120 becomes
        // 100 when the components now show percent.
        for (OVWeightRulerState& ruler : m_componentRulers)
            ruler.set(0, componentMaximum(), ruler.value);
        return;
    }
    const float weight = source->weight();
    m_weightRuler.set(0, unitMaximum(), fromKilograms(weight));
    for (qsizetype row = 0; row < m_componentRulers.size(); ++row) {
        const QString& key = OVBodyComponents::components().at(m_shownComponents.at(row)).recordKey;
        // A component that the record lacks is shown as 0.
        const float component = source->component(key).value_or(0);
        float value = fromKilograms(component);
        // Both operands are in kilograms, so the percentage is the same in either display unit: 16
        // kg of 80 kg gives 20. A weight of 0 gives 0 instead of a division by zero.
        if (usesPercent())
            value = weight == 0 ? 0 : component * 100 / weight;
        m_componentRulers[row].set(0, componentMaximum(), value);
    }
}

void OVWeightSheetModel::changeUnit(int unitPreference)
{
    // Compares the unit shown, not the raw preference: every value other than 1 means kilograms,
    // so a change from 0 to 2 is stored but converts nothing.
    const bool wasPounds = usesPounds();
    m_unitPreference = unitPreference;
    if (usesPounds() == wasPounds)
        return;
    // usesPounds() already answers for the new unit here, so the values are converted from the
    // other unit into this one.
    const auto convert = [this](float value) {
        return usesPounds() ? OVUnitConverter::convertKgToLbs(value) : OVUnitConverter::convertLbsToKg(value);
    };
    m_weightRuler.set(convert(m_weightRuler.minValue), unitMaximum(), convert(m_weightRuler.value));
    // Percent values do not depend on the unit and stay as they are.
    if (usesPercent())
        return;
    for (OVWeightRulerState& ruler : m_componentRulers)
        ruler.set(convert(ruler.minValue), unitMaximum(), convert(ruler.value));
}

void OVWeightSheetModel::changeAbsoluteRelative(int absoluteRelativePreference)
{
    const bool wasPercent = usesPercent();
    m_absoluteRelativePreference = absoluteRelativePreference;
    if (usesPercent() == wasPercent)
        return;
    const float weight = m_weightRuler.value;
    for (OVWeightRulerState& ruler : m_componentRulers) {
        // usesPercent() now tells the new mode, while the ruler still holds a value of the old
        // one. Leaving percent, 20 at a weight of 80 becomes 16; entering percent, 16 at a weight
        // of 80 becomes 20.
        float value = ruler.value * weight / 100;
        if (usesPercent())
            value = weight == 0 ? 0 : ruler.value * 100 / weight;
        // The clamp takes effect for a component heavier than the weight: 100 at a weight of 80
        // would be 125 percent and becomes 100.
        ruler.set(0, componentMaximum(), value);
    }
}

QString OVWeightSheetModel::componentLabel(int row) const
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    const QString unit = usesPercent() ? QStringLiteral("%") : weightUnitText();
    const QString name =
        StringTable::localizedString(OVBodyComponents::components().at(m_shownComponents.at(row)).nameKey);
    // One arg() call inserts all three texts in a single pass, so the "%" of the unit cannot be
    // taken for a place marker.
    return QStringLiteral("%1 %2 %3").arg(locale.toString(m_componentRulers.at(row).value, 'f', 1), unit, name);
}

QString OVWeightSheetModel::weightUnitText() const
{
    return StringTable::localizedString(usesPounds() ? QStringLiteral("lbs") : QStringLiteral("kg"));
}

OVPieChartData OVWeightSheetModel::pieChartData() const
{
    QList<float> weights;
    float sum = 0;
    int nonZero = 0;
    for (int row = 0; row < m_componentRulers.size(); ++row) {
        // Weights are collected first, whatever the mode, because each slice needs the sum over
        // all rows.
        weights.append(absoluteComponentValue(row));
        sum += weights.last();
        nonZero += weights.last() != 0 ? 1 : 0;
    }
    const float bodyWeight = m_weightRuler.value;
    OVPieChartData data;
    for (int row = 0; row < weights.size(); ++row) {
        float percent = sum == 0 ? 0 : weights.at(row) * 100 / sum;
        // As a share of the sum, a lone component would fill the whole circle, so it is measured
        // against the body weight instead: 16 at a weight of 80 covers 20 percent. Two components
        // of 16 and 24 cover 40 and 60 percent.
        if (nonZero == 1 && percent != 0)
            percent = bodyWeight == 0 ? 0 : weights.at(row) * 100 / bodyWeight;
        data.addPercentValue({percent, OVBodyComponents::components().at(m_shownComponents.at(row)).color});
    }
    data.addPercentValue({0, NamedColors::white(closingSliceWhite)});
    return data;
}

float OVWeightSheetModel::bmi(std::optional<float> prefHeight) const
{
    // The weight is passed in the display unit, which is why the unit also picks the formula.
    const float height = prefHeight.value_or(0);
    return usesPounds() ? OVBMIAnalyzer::getBMIForWeightUsingInchFormula(m_weightRuler.value, height)
                        : OVBMIAnalyzer::getBMIForWeightUsingCmFormula(m_weightRuler.value, height);
}

void OVWeightSheetModel::storeInto(OVBodyData& record, bool expanded) const
{
    if (expanded) {
        // Zeros go only where the record has no value, so components that are not shown keep what
        // the record already holds. The shown ones are overwritten below.
        for (const QString& key : OVBodyComponents::allBodyDataKeys()) {
            if (!record.component(key))
                record.setComponent(key, 0.0f);
        }
        for (int row = 0; row < m_componentRulers.size(); ++row) {
            const QString& key = OVBodyComponents::components().at(m_shownComponents.at(row)).recordKey;
            // A percent value is first turned into a weight: 20 at a weight of 80 kg is stored as
            // 16.
            record.setComponent(key, toKilograms(absoluteComponentValue(row)));
        }
    }
    record.setWeight(toKilograms(m_weightRuler.value));
}

// A failed count is logged and returned as 0, the same as for a day without records.
int OVWeightSheetModel::numberOfEnteredWeights(store::ObjectContext* context, const OVUser* user, const QString& day)
{
    store::FetchRequest request(OVBodyData::entityName);
    request.predicate =
        store::Predicate::format(QStringLiteral("(consumedOnDay = %@) && (user = %@)"),
                                 {day, QVariant::fromValue<store::ManagedObject*>(const_cast<OVUser*>(user))});
    Error error;
    const std::optional<int> count = context->count(request, &error);
    if (!count) {
        Log::warning(lcJournal, QStringLiteral("Could not count the body data: %1").arg(error.description()));
        return 0;
    }
    return *count;
}

float OVWeightSheetModel::unitMaximum() const
{
    return fromKilograms(maximumKilograms);
}

float OVWeightSheetModel::componentMaximum() const
{
    // An absolute component may go as high as the weight ruler itself, not just up to the current
    // weight.
    return usesPercent() ? maximumPercent : unitMaximum();
}

float OVWeightSheetModel::fromKilograms(float kilograms) const
{
    return usesPounds() ? OVUnitConverter::convertKgToLbs(kilograms) : kilograms;
}

float OVWeightSheetModel::toKilograms(float value) const
{
    return usesPounds() ? OVUnitConverter::convertLbsToKg(value) : value;
}

float OVWeightSheetModel::absoluteComponentValue(int row) const
{
    const float value = m_componentRulers.at(row).value;
    // The result is in the unit of the weight ruler: 20 percent of 176 lbs is 35.2 lbs.
    return usesPercent() ? value * m_weightRuler.value / 100 : value;
}
