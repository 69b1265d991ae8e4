// Switching the nutrient inspector to each of its modes on a store of a year of journal entries: every nutrient's
// value worked out anew for the mode and handed to the inspector's table. The sums of modes 0 and 1 are taken over
// the whole year's entries (far more than any day or selection holds), against a floor of one SQL aggregate that
// sums the same 44 consumed nutrients over the same rows.
#include "BenchmarkMain.h"

#include "journal/OVNutrientInspector.h"
#include "journal/OVNutrientInspectorModel.h"
#include "model/OVConsumedFood.h"
#include "model/OVFood.h"
#include "model/OVFoodPortion.h"
#include "model/OVNutrientCatalogue.h"
#include "model/OVNutrientDescription.h"
#include "model/OVNutrientKeys.h"
#include "model/OVNutrientValues.h"
#include "model/OVStoreStack.h"
#include "model/OVUser.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/ObjectContext.h"
#include "platform/store/Predicate.h"
#include "platform/store/UndoManager.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <benchmark/benchmark.h>

#include <QDate>
#include <QTemporaryDir>

#include <cmath>
#include <memory>
#include <string>

namespace {

// With 14 entries a day this makes 5110 entries, the number the constructor expects to find again.
constexpr int days = 365;
constexpr int foodsPerDay = 14;
constexpr int foodCount = 200;
constexpr qint64 journalUserId = 1;
// The last of the 365 days is 2024-12-30, as 2024 is a leap year.
const QDate firstDay(2024, 1, 1);
const QString energyKey = QStringLiteral("energy");

// A store of one user's year of entries, 14 a day, of foods with all 44 nutrients, with the nutrient catalogue;
// filled, closed and opened again as by the next start. The year's entries are loaded once, as the journal holds
// its entries.
class YearOfEntries
{
public:
    // Fills a store, opens it again and keeps what the benchmarks compare against: the entries,
    // one food and the year's energy.
    YearOfEntries()
    {
        UserDefaults::setStandardUserDefaultsFile(m_root.filePath("defaults.conf"));
        {
            // The inner scope closes this stack before the second one opens the same folder, so
            // the records used later come from the file.
            OVStoreStack filling(configuration());
            fill(filling.managedObjectContext());
        }
        m_stack = std::make_unique<OVStoreStack>(configuration());
        OVStoreStack::setShared(m_stack.get());
        store::ObjectContext* context = m_stack->managedObjectContext();
        m_user = OVUser::findUserWithId(journalUserId, context);
        store::FetchRequest request(OVConsumedFood::entityName);
        request.predicate =
            store::Predicate::format(QStringLiteral("user = %@"), {QVariant::fromValue<store::ManagedObject*>(m_user)});
        Error error;
        const std::optional<QList<store::ManagedObject*>> records = context->execute(request, &error);
        // Fewer or more than 5110 records would make both benchmarks sum something else, so the
        // program ends here.
        if (!m_user || !records || records->size() != days * foodsPerDay)
            qFatal("the benchmark store lost its entries: %s", qPrintable(error.description()));
        // The sum is taken entry by entry through the model, and serves as the expected value for
        // the inspector's totals and for the SQL aggregate alike.
        for (store::ManagedObject* record : *records) {
            auto* consumedFood = static_cast<OVConsumedFood*>(record);
            m_yearsEnergy += consumedFood->consumedNutrient(energyKey);
            m_consumedFoods.append(consumedFood);
        }
        // The request sets no order, so which food this is stays open. That does not matter, as
        // the expected value is read from the same food.
        m_food = m_consumedFoods.first()->food();
    }

    // Withdraws the shared pointer while the stack still exists.
    ~YearOfEntries() { OVStoreStack::setShared(nullptr); }

    OVStoreStack& stack() { return *m_stack; }
    OVUser* user() const { return m_user; }
    const QList<OVConsumedFood*>& consumedFoods() const { return m_consumedFoods; }
    OVFood* food() const { return m_food; }
    double yearsEnergy() const { return m_yearsEnergy; }

private:
    // Both stacks are made from this, which is what lets the second find the file of the first.
    OVStoreStack::Configuration configuration() const { return {.applicationSupportRoot = m_root.path()}; }

    // A QVariant remembers the exact pointer type it was given, so an OVFood or OVUser pointer is
    // first turned into the base type.
    static QVariant record(store::ManagedObject* object) { return QVariant::fromValue(object); }

    static void fill(store::ObjectContext* context)
    {
        // No undo steps are wanted for thousands of inserted records.
        context->undoManager().disableUndoRegistration();
        OVNutrientCatalogue::insertNutrientDescriptions(context);
        auto* user = static_cast<OVUser*>(context->insertObject(OVUser::entityName));
        user->setPrimitiveValue("id", journalUserId);
        QList<OVFood*> foods;
        for (int code = 1; code <= foodCount; ++code) {
            OVFood* food = OVFood::insertCustomFoodIntoManagedObjectContext(context, false);
            food->setFoodCode(code);
            int position = 0;
            // Position runs from 1 over the keys: food 1 gets 0.5 for the first key and 11.25 for
            // the 44th. Quarters of small whole numbers are exact in a float, so storing them adds
            // no rounding.
            for (const QString& key : OVNutrientKeys::allKeys())
                food->nutrientValues()->setNutrientValue(key, float(code % 17 + ++position) / 4);
            // Portion weights run from 80 (code 40) to 119 (code 39).
            food->addFoodPortionWithPortionDescription(QStringLiteral("portion"), 80.0f + code % 40, 10);
            foods.append(food);
        }
        for (int day = 0; day < days; ++day) {
            const QString dayId = firstDay.addDays(day).toString(Qt::ISODate);
            for (int entry = 0; entry < foodsPerDay; ++entry) {
                // The foods are taken in turn across the days: day 0 uses indexes 0 to 13, day 1
                // goes on with 14, and entry 4 of day 14 is number 200 and starts again at index
                // 0.
                OVFood* food = foods.at((day * foodsPerDay + entry) % foodCount);
                store::ManagedObject* consumed = context->insertObject(OVConsumedFood::entityName);
                consumed->setPrimitiveValue("consumedOnDay", dayId);
                // The amounts repeat as 1, 1.5 and 2 within a day.
                consumed->setPrimitiveValue("consumedAmount", 1.0f + float(entry % 3) / 2);
                consumed->setPrimitiveValue("sequenceNumber", entry + 1);
                consumed->setPrimitiveValue("food", record(food));
                consumed->setPrimitiveValue("selectedFoodPortion", record(food->orderedFoodPortions().first()));
                consumed->setPrimitiveValue("user", record(user));
            }
        }
        // One save for the whole year; a store that is only partly filled is of no use, so a
        // failure ends the program.
        if (!context->save())
            qFatal("cannot fill the benchmark store");
    }

    // Declared first and so destroyed last, after the stack that has its file in it.
    QTemporaryDir m_root;
    std::unique_ptr<OVStoreStack> m_stack;
    // The user, the entries and the food are plain pointers to records of the stack's context.
    // They are not deleted here and are good only as long as m_stack.
    OVUser* m_user = nullptr;
    QList<OVConsumedFood*> m_consumedFoods;
    OVFood* m_food = nullptr;
    double m_yearsEnergy = 0;
};

// Filled on the first call and shared by both benchmarks in all their modes, so the year is
// written only once. Both call it before their loops, which keeps the filling out of the times.
YearOfEntries& yearOfEntries()
{
    static YearOfEntries entries;
    return entries;
}

// The window's state that leads to the mode.
OVNutrientInspector::WindowState stateForMode(int mode)
{
    switch (mode) {
    case OVNutrientInspector::SelectedFoodsTotalMode:
        return {.mainWindowMode = 0, .consumedFoodSelected = true};
    case OVNutrientInspector::TotalMode:
        return {.mainWindowMode = 0};
    case OVNutrientInspector::SelectedFoodPer100GramsMode:
        return {.foodsViewVisible = true};
    default:
        // The report modes are counted from DayTotalMode: that mode has index 0, the one after it
        // index 1.
        return {.mainWindowMode = 1, .reportModeIndex = mode - OVNutrientInspector::DayTotalMode};
    }
}

// Each iteration sets the window state for the same mode again and checks the mode index and the
// energy value, so an update that did nothing the first time would be noticed.
void BM_InspectorSwitchesToMode(benchmark::State& state)
{
    YearOfEntries& entries = yearOfEntries();
    const int mode = int(state.range(0));
    // What the report's analyzer hands over: its averages, worked out before.
    const QHash<QString, double> averages{{QStringLiteral("consumedEnergy"), 1850.5}};
    OVNutrientInspector inspector(entries.stack().managedObjectContext());
    // The sources capture by reference. The entries live until the program ends, and the averages
    // are declared before the inspector and so outlive it.
    inspector.setConsumedFoodsSource([&entries] { return entries.consumedFoods(); });
    inspector.setFoodSource([&entries] { return entries.food(); });
    inspector.setReportAveragesSource([&averages] { return averages; });
    // Not read here, but it must exist during the loop, so that handing the values to a table is
    // part of the time.
    const OVNutrientInspectorModel table(inspector);
    // The catalogue is fetched once per run, not at every switch.
    inspector.refresh();
    // The expected energy is the year's sum for modes 0 and 1, the food's own value for the mode
    // per 100 grams, and 1850.5 from the averages for the report modes.
    const double expected = mode <= OVNutrientInspector::TotalMode ? entries.yearsEnergy()
                            : mode == OVNutrientInspector::SelectedFoodPer100GramsMode
                                ? entries.food()->nutrientValues()->nutrientValue(energyKey)
                                : averages.value(QStringLiteral("consumedEnergy"));
    // The check relies on energy being the first description. The pointer is taken after the
    // refresh, which fetches the list.
    OVNutrientDescription* energy = inspector.nutrientDescriptions().first();
    for (auto _ : state) {
        inspector.updateNutrientDescriptionsBindings(stateForMode(mode));
        // The allowed difference is a ten-thousandth of the expected value, but at least 0.0001:
        // 1850.5 may be off by about 0.185, and a value of 0.5 by 0.0001.
        if (inspector.selectedNutrientsInspectorModeIndex() != mode ||
            std::abs(energy->displayValue() - expected) > 1e-4 * std::max(1.0, expected)) {
            state.SkipWithError("the inspector does not show the mode's values");
            break;
        }
    }
}

// The statement is built and prepared before the loop, so only running it and reading one column
// is timed.
void BM_SqlAggregateOfTheYearsNutrients(benchmark::State& state)
{
    YearOfEntries& entries = yearOfEntries();
    std::string sums;
    // One sum per key, in the order of allKeys(). Values are per 100 grams, hence the division:
    // amount 1.5, portion weight 81 and value 0.5 give 0.6075.
    for (const QString& key : OVNutrientKeys::allKeys())
        sums += (sums.empty() ? "" : ", ") +
                ("SUM(c.consumedAmount * p.portionWeight * v.\"" + key.toStdString() + "\") / 100");
    SQLite::Database database(entries.stack().storeFilePath().toStdString(), SQLite::OPEN_READONLY);
    // These are inner joins: an entry without its portion, food or values would drop out of the
    // sums, and the energy check would then fail.
    SQLite::Statement aggregate(database, "SELECT " + sums +
                                              " FROM \"ConsumedFood\" c"
                                              " JOIN \"FoodPortion\" p ON p._pk = c.selectedFoodPortion"
                                              " JOIN \"Food\" f ON f._pk = c.food"
                                              " JOIN \"NutrientValues\" v ON v._pk = f.nutrientValues"
                                              " WHERE c.user = ?");
    aggregate.bind(1, static_cast<int64_t>(entries.user()->objectID().primaryKey()));
    // The columns follow allKeys(), so the position of the key there is the number of its column,
    // both counted from 0.
    const int energyColumn = int(OVNutrientKeys::allKeys().indexOf(energyKey));
    for (auto _ : state) {
        // Rewinds the statement so that the sums are worked out anew each time. The bound user
        // stays bound across a reset.
        aggregate.reset();
        // An aggregate without GROUP BY gives one row. The tolerance is relative, as the model and
        // SQL need not round alike.
        if (!aggregate.executeStep() || std::abs(aggregate.getColumn(energyColumn).getDouble() -
                                                 entries.yearsEnergy()) > 1e-4 * entries.yearsEnergy()) {
            state.SkipWithError("the aggregate does not sum the year's energy");
            break;
        }
    }
}

} // namespace

// DenseRange includes both ends, hence ModeCount - 1. The number arrives as state.range(0).
BENCHMARK(BM_InspectorSwitchesToMode)
    ->ArgName("mode")
    ->DenseRange(0, OVNutrientInspector::ModeCount - 1)
    ->Unit(benchmark::kMillisecond);
// The same floor beside each mode, so that each gets its ratio.
BENCHMARK(BM_SqlAggregateOfTheYearsNutrients)
    ->ArgName("mode")
    ->DenseRange(0, OVNutrientInspector::ModeCount - 1)
    ->Unit(benchmark::kMillisecond);

const BenchmarkProgram program({.ratios = {{"BM_InspectorSwitchesToMode", "BM_SqlAggregateOfTheYearsNutrients"}},
                                .logFilterRules = QStringLiteral("orvella.journal.info=false")});
