/*
 * Turns the stored records of one day into the counts, texts and chart image the report is filled
 * with. The date request refills the cached lists and the later requests read them by index, so a
 * request made before it finds them empty or still holding the previous gathering. Section n is
 * both the nth meal and the nth list of categorised foods. Nutrient sums and the chart are worked
 * out from the cached foods at each request, while the energy goal is looked up afresh.
 */
#include "journal/OVDietXhtmlExporterController.h"

#include "model/ManagedObjectAdditions.h"
#include "model/OVConsumedFood.h"
#include "model/OVDateUtil.h"
#include "model/OVFoodPortion.h"
#include "model/OVMeal.h"
#include "model/OVNutrientDescription.h"
#include "model/OVNutrientKeys.h"
#include "model/OVNutrientUserGoals.h"
#include "model/OVUser.h"
#include "model/OVUserManager.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/UserDefaults.h"
#include "reports/OVConsumedEnergyTotals.h"

#include <QDir>
#include <QSaveFile>

#include <cmath>

namespace {

// A fetch that gives no result becomes an empty list here, so callers need no failure branch: the
// report then has no rows of that kind.
template <typename Record>
QList<Record*> fetchEntity(const QString& entityName, const std::optional<store::Predicate>& predicate,
                           const QString& sortKey)
{
    const std::optional<ManagedObjectAdditions::Records> records =
        ManagedObjectAdditions::fetchEntity(entityName, predicate, {store::SortDescriptor{sortKey, true}});
    return store::recordsAs<Record>(records.value_or(ManagedObjectAdditions::Records()));
}

// An empty list sums to 0, which is what a meal without foods shows as its total.
double sumOfNutrient(const QList<OVConsumedFood*>& consumedFoods, const QString& nutrientKey)
{
    double sum = 0;
    for (const OVConsumedFood* consumedFood : consumedFoods)
        sum += consumedFood->consumedNutrient(nutrientKey);
    return sum;
}

// Used both to sum the foods' energy and to derive the user defaults key of the default goal, so a
// change affects both lookups.
const QString energyKey = QStringLiteral("energy");
// The name is the same for each chart, so a new image takes the place of the last one instead of
// piling up in the folder.
const QString chartImageFileName = QStringLiteral("ChartImageForPrinting.png");

} // namespace

OVDietXhtmlExporterController::OVDietXhtmlExporterController(std::function<QDateTime()> selectedDate,
                                                             ChartRenderer renderChart)
    : m_selectedDate(std::move(selectedDate))
    , m_renderChart(std::move(renderChart))
{}

// The temporary folder is deleted with its image here, so a page that refers to the chart's URL
// has to be laid out before the controller goes.
OVDietXhtmlExporterController::~OVDietXhtmlExporterController() = default;

QString OVDietXhtmlExporterController::dateForDietXhtmlExporter(OVDietXhtmlExporter&)
{
    // Meals must come first: prefetchConsumedFoods() builds one list per entry of m_meals. The
    // other way round, the foods would be sorted under the meals of the previous gathering, or
    // under none the first time.
    prefetchMeals();
    prefetchConsumedFoods();
    prefetchNutrientDescriptions();
    return OVDateUtil::getLongDate(m_selectedDate());
}

QUrl OVDietXhtmlExporterController::chartImageUrlForDietXhtmlExporter(OVDietXhtmlExporter&)
{
    // The totals cover all foods of the day, including those whose meal is not listed, so the
    // chart can show more energy than the section totals add up to.
    const QString path =
        writeChartImage(m_renderChart(OVConsumedEnergyTotals::sumOf(m_allConsumedFoods), energyGoalValue()));
    return path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path);
}

std::optional<QString> OVDietXhtmlExporterController::dietXhtmlExporter(OVDietXhtmlExporter&, const QString& key)
{
    // An unknown key gives no value rather than an empty text, so the caller can tell the two
    // apart.
    if (key == QLatin1String("energy-goal"))
        return energyStringForDeduzovo(energyGoalValue());
    return std::nullopt;
}

int OVDietXhtmlExporterController::numberOfNutrientsForDietXhtmlExporter(OVDietXhtmlExporter&)
{
    return static_cast<int>(m_nutrientDescriptions.size());
}

OVDietXhtmlExporterDataSource::Dictionary
OVDietXhtmlExporterController::dictionaryRepresentationForNutrient(OVDietXhtmlExporter&, int nutrient)
{
    const OVNutrientDescription* description = m_nutrientDescriptions.at(nutrient);
    // std::round takes halves away from zero, so a sum of 2.5 becomes 3, and the format below has
    // no fraction left to round.
    const double amount = std::round(sumOfNutrient(m_allConsumedFoods, description->nutrientValuesKey()));
    return {{QStringLiteral("name"), description->localizedName()},
            {QStringLiteral("amount"), Format::string(QStringLiteral("%.0f"), {amount})},
            {QStringLiteral("measure"), description->unit()}};
}

int OVDietXhtmlExporterController::numberOfSectionsForDietXhtmlExporter(OVDietXhtmlExporter&)
{
    return static_cast<int>(m_meals.size());
}

OVDietXhtmlExporterDataSource::Dictionary
OVDietXhtmlExporterController::dictionaryRepresentationForSection(OVDietXhtmlExporter&, int section)
{
    // Name and total belong together only because both lists share the meal order. The total
    // covers just the foods listed in this section.
    return {{QStringLiteral("name"), m_meals.at(section)->localizedName()},
            {QStringLiteral("total-energy"),
             energyStringForDeduzovo(sumOfNutrient(m_categorizedConsumedFoods.at(section), energyKey))}};
}

int OVDietXhtmlExporterController::numberOfFoodsInSection(OVDietXhtmlExporter&, int section)
{
    return static_cast<int>(m_categorizedConsumedFoods.at(section).size());
}

OVDietXhtmlExporterDataSource::Dictionary
OVDietXhtmlExporterController::dictionaryRepresentationForFood(OVDietXhtmlExporter&, int food, int section)
{
    const OVConsumedFood* consumedFood = m_categorizedConsumedFoods.at(section).at(food);
    // The portion may be null; its text is then a null string, which counts as empty in a
    // dictionary.
    const OVFoodPortion* portion = consumedFood->selectedFoodPortion();
    return {{QStringLiteral("name"), consumedFood->mainDescription()},
            {QStringLiteral("energy"), energyStringForDeduzovo(consumedFood->consumedNutrient(energyKey))},
            {QStringLiteral("amount"), Format::shortestFloat(consumedFood->consumedAmount())},
            {QStringLiteral("portion"), portion ? portion->portionDescription() : QString()}};
}

float OVDietXhtmlExporterController::energyGoalValue()
{
    // A missing user and a user without an energy goal both leave the pointer null and so end at
    // the default goal below.
    const OVUser* user = OVUserManager::sharedUserManager().currentUser();
    if (const OVNutrientUserGoals* goal = user ? user->energyGoal() : nullptr)
        return static_cast<float>(goal->goalValue());
    return UserDefaults::standardUserDefaults().floatForKey(OVNutrientKeys::dailyIntakeGoalKey(energyKey));
}

QString OVDietXhtmlExporterController::energyStringForDeduzovo(double kcal)
{
    // The format text itself is the lookup key of the translation, and a translation needs its own
    // placeholder for the value.
    return Format::string(StringTable::localizedString(QStringLiteral("%.0f Kcal")), {kcal});
}

void OVDietXhtmlExporterController::prefetchMeals()
{
    // No predicate: the meals are not narrowed to the day or the user, so a meal without foods
    // still gets its section.
    m_meals = fetchEntity<OVMeal>(OVMeal::entityName, std::nullopt, QStringLiteral("startHour"));
}

void OVDietXhtmlExporterController::prefetchConsumedFoods()
{
    // Both lists are emptied first because the fetch below is skipped without a current user, and
    // the foods of an earlier gathering would otherwise remain.
    m_allConsumedFoods.clear();
    m_categorizedConsumedFoods.clear();
    // Without a current user the day has no consumed foods: a search for "user = nil" would find those of none.
    if (OVUser* user = OVUserManager::sharedUserManager().currentUser())
        m_allConsumedFoods =
            fetchEntity<OVConsumedFood>(OVConsumedFood::entityName,
                                        store::Predicate::format(QStringLiteral("(consumedOnDay = %@) && (user = %@)"),
                                                                 {OVConsumedFood::dayIdFromDate(m_selectedDate()),
                                                                  QVariant::fromValue<store::ManagedObject*>(user)}),
                                        QStringLiteral("sequenceNumber"));
    // Consumed foods of a meal that is not listed are in no section.
    for (const OVMeal* meal : std::as_const(m_meals)) {
        // Meals are matched by pointer. With meals A and B and foods 1 (B), 2 (A), 3 (B), the
        // lists become (2) and (1, 3): the sequence order survives within each meal.
        QList<OVConsumedFood*> ofMeal;
        for (OVConsumedFood* consumedFood : std::as_const(m_allConsumedFoods)) {
            if (consumedFood->meal() == meal)
                ofMeal.append(consumedFood);
        }
        // Appended even when empty, since a skipped meal would shift the later lists against
        // m_meals.
        m_categorizedConsumedFoods.append(ofMeal);
    }
}

void OVDietXhtmlExporterController::prefetchNutrientDescriptions()
{
    m_nutrientDescriptions = fetchEntity<OVNutrientDescription>(OVNutrientDescription::entityName, std::nullopt,
                                                                QStringLiteral("sequenceNumber"));
}

QString OVDietXhtmlExporterController::writeChartImage(const QImage& image)
{
    if (!m_chartFolder)
        m_chartFolder = std::make_unique<QTemporaryDir>();
    if (!m_chartFolder->isValid()) {
        Log::warning(lcJournal,
                     QStringLiteral("No folder for the day report's chart: %1").arg(m_chartFolder->errorString()));
        // Dropping the unusable folder lets the next chart try to create a new one; its error text
        // has to be read before this.
        m_chartFolder.reset();
        return {};
    }
    const QString path = m_chartFolder->filePath(chartImageFileName);
    // A report being laid out never reads half an image: the new one replaces the old in one step.
    QSaveFile file(path);
    // The chain stops at the first failure, so commit() runs only after a complete save. Without a
    // commit, QSaveFile discards what was written and an earlier chart at this path stays as it
    // was.
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit()) {
        Log::warning(
            lcJournal,
            QStringLiteral("The day report's chart could not be written to %1: %2").arg(path, file.errorString()));
        return {};
    }
    return path;
}
