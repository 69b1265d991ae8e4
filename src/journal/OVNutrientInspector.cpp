/*
 * Works out one number per nutrient for the inspector panel and writes it into the nutrient
 * descriptions. updateNutrientDescriptionsBindings() turns the window's state into a mode and a
 * title, then calls refresh(), which can also be called alone when only the underlying data
 * changed. The numbers come from source functions set from outside and asked anew at each refresh,
 * while the descriptions are fetched once and kept.
 */
#include "journal/OVNutrientInspector.h"

#include "model/OVConsumedFood.h"
#include "model/OVFood.h"
#include "model/OVNutrientDescription.h"
#include "model/OVNutrientValues.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/StringTable.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/ObjectContext.h"

#include <algorithm>

namespace {

// Matches the four modes from DayTotalMode to YearAverageMode, so an accepted period index cannot
// lead past them.
constexpr int reportPeriodCount = 4;

} // namespace

OVNutrientInspector::OVNutrientInspector(store::ObjectContext* context, QObject* parent)
    : QObject(parent)
    , m_context(context)
{}

std::optional<int> OVNutrientInspector::modeForWindowState(const WindowState& state)
{
    // The foods view takes precedence: while it is visible, neither the main window's mode nor a
    // selected consumed food matters.
    if (state.foodsViewVisible)
        return SelectedFoodPer100GramsMode;
    switch (state.mainWindowMode) {
    case 0:
        return state.consumedFoodSelected ? SelectedFoodsTotalMode : TotalMode;
    case 1:
        if (state.reportModeIndex < 0 || state.reportModeIndex >= reportPeriodCount) {
            Log::warning(lcJournal, QStringLiteral("--- WARNING --- selectedReportModeIndex %1 not covered in message: "
                                                   "(updateNutrientDescriptionsBindings)")
                                        .arg(state.reportModeIndex));
            return std::nullopt;
        }
        // Relies on the report modes standing together in the order of the periods: index 2 gives
        // 3 + 2 = 5, MonthAverageMode.
        return DayTotalMode + state.reportModeIndex;
    default:
        return std::nullopt;
    }
}

QString OVNutrientInspector::titleKeyForMode(int mode)
{
    // Indexed by the mode's value, so the keys must keep the order of Mode; a new mode needs its
    // key at the same place.
    static const char* const keys[ModeCount] = {
        "Selected Foods Total", "Total",       "Selected Food per 100 g", "Day Total", "Week Average",
        "Month Average",        "Year Average"};
    return mode >= 0 && mode < ModeCount ? QString::fromLatin1(keys[mode]) : QString();
}

const QList<OVNutrientDescription*>& OVNutrientInspector::nutrientDescriptions()
{
    if (m_nutrientDescriptions)
        return *m_nutrientDescriptions;
    Error error;
    const std::optional<QList<store::ManagedObject*>> records =
        m_context->execute(store::FetchRequest(OVNutrientDescription::entityName), &error);
    if (!records) {
        // Tried again at the next refresh.
        Log::warning(lcJournal, error.description());
        // Static because a reference is returned, which has to outlive this call. The cache stays
        // unset, and that is what makes the next call fetch again.
        static const QList<OVNutrientDescription*> none;
        return none;
    }
    // The list is placed in the cache first and sorted there, so the returned reference is to the
    // member itself. Descriptions with equal numbers keep their fetched order.
    QList<OVNutrientDescription*>& descriptions =
        m_nutrientDescriptions.emplace(store::recordsAs<OVNutrientDescription>(*records));
    // The display position is a resource's, not a stored attribute: sorted here.
    std::stable_sort(descriptions.begin(), descriptions.end(),
                     [](const OVNutrientDescription* left, const OVNutrientDescription* right) {
                         return left->sequenceNumber() < right->sequenceNumber();
                     });
    Log::info(lcJournal, QStringLiteral("Fetched %1 nutrient descriptions.").arg(descriptions.size()));
    return descriptions;
}

void OVNutrientInspector::updateNutrientDescriptionsBindings(const WindowState& state)
{
    // Without a mode, the old mode and title stay, but refresh() below still runs and shows
    // current values.
    if (const std::optional<int> mode = modeForWindowState(state)) {
        m_mode = *mode;
        const QString title = StringTable::localizedString(titleKeyForMode(m_mode));
        if (title != m_title) {
            m_title = title;
            emit titleChanged(m_title);
        }
    }
    refresh();
}

void OVNutrientInspector::refresh()
{
    // The mode's setter takes any number, so the range is checked here; valuesForMode() would
    // treat a stray one as a report mode.
    if (m_mode < 0 || m_mode >= ModeCount) {
        Log::warning(
            lcJournal,
            QStringLiteral("--- WARNING --- Ivalid value: selectedNutrientsInspectorModeIndex = %1").arg(m_mode));
        return;
    }
    const QList<OVNutrientDescription*>& descriptions = nutrientDescriptions();
    const QList<float> values = valuesForMode(descriptions);
    for (qsizetype row = 0; row < descriptions.size(); ++row)
        descriptions.at(row)->setDisplayValue(values.at(row));
    emit valuesChanged();
}

QList<float> OVNutrientInspector::valuesForMode(const QList<OVNutrientDescription*>& descriptions) const
{
    // One value per description in the same order, all starting at 0. A source that is unset or
    // yields nothing therefore clears the panel instead of leaving older numbers.
    QList<float> values(descriptions.size(), 0.0f);
    switch (m_mode) {
    case SelectedFoodsTotalMode:
    case TotalMode: {
        const QList<OVConsumedFood*> consumedFoods = m_consumedFoods ? m_consumedFoods() : QList<OVConsumedFood*>();
        // Food by food, each one's grams and values looked up once; each amount as the consumed food gives it.
        QList<double> sums(descriptions.size(), 0.0);
        for (const OVConsumedFood* consumedFood : consumedFoods) {
            const OVFood* food = consumedFood->food();
            const OVNutrientValues* foodValues = food ? food->nutrientValues() : nullptr;
            if (!foodValues)
                continue;
            const float grams = consumedFood->consumedGrams();
            // Nutrient values count per 100 g: 250 g of a food with 4 per 100 g adds 250 * 4 / 100
            // = 10. The sum is kept in double, so rounding to float comes once, at the end.
            for (qsizetype row = 0; row < descriptions.size(); ++row)
                sums[row] += (grams * foodValues->nutrientValue(descriptions.at(row)->nutrientValuesKey())) / 100.0f;
        }
        for (qsizetype row = 0; row < descriptions.size(); ++row)
            values[row] = static_cast<float>(sums.at(row));
        break;
    }
    case SelectedFoodPer100GramsMode: {
        const OVFood* food = m_food ? m_food() : nullptr;
        if (const OVNutrientValues* foodValues = food ? food->nutrientValues() : nullptr) {
            for (qsizetype row = 0; row < descriptions.size(); ++row)
                values[row] = foodValues->nutrientValue(descriptions.at(row)->nutrientValuesKey());
        }
        break;
    }
    default: {
        // The report modes share this branch and the mode is not passed on, so the source itself
        // has to supply the averages of the period shown.
        const QHash<QString, double> averages = m_reportAverages ? m_reportAverages() : QHash<QString, double>();
        for (qsizetype row = 0; row < descriptions.size(); ++row)
            values[row] = static_cast<float>(averages.value(descriptions.at(row)->consumedNutrientValuesKey()));
        break;
    }
    }
    return values;
}
