// Rebuilding the day's journal (the cache, the outline and its expanded meals) on stores of a month, a year and five
// years of entries, against plain SQLite queries of the same rows: the meals, then the day's entries.
#include "BenchmarkMain.h"
#include "WidgetApplication.h"

#include "journal/ui/OVJournalController.h"
#include "model/OVConsumedFood.h"
#include "model/OVFood.h"
#include "model/OVFoodPortion.h"
#include "model/OVMeal.h"
#include "model/OVNutrientValues.h"
#include "model/OVStoreStack.h"
#include "model/OVUser.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/store/ObjectContext.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QDate>
#include <QTemporaryDir>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace {

constexpr int foodsPerDay = 14;
constexpr int mealCount = 4;
constexpr qint64 journalUserId = 1;
const QDate firstDay(2024, 1, 1);

// A store with the four default meals at their usual hours, one user, a number of foods and that many days of the
// user's journal, 14 entries a day. It is filled, closed and opened again, as by the application's next start.
class JournalStore
{
public:
    JournalStore(int days, int foodCount)
        : m_day(firstDay.addDays(days / 2).toString(Qt::ISODate))
    {
        UserDefaults::setStandardUserDefaultsFile(m_root.filePath("defaults.conf"));
        {
            OVStoreStack filling(configuration());
            fill(filling.managedObjectContext(), days, foodCount);
        }
        m_stack = std::make_unique<OVStoreStack>(configuration());
        m_user = OVUser::findUserWithId(journalUserId, m_stack->managedObjectContext());
        if (!m_user)
            qFatal("the benchmark store lost its user");
    }

    OVStoreStack& stack() { return *m_stack; }
    OVUser* user() const { return m_user; }
    // The day in the middle of the journal.
    const QString& day() const { return m_day; }

private:
    OVStoreStack::Configuration configuration() const { return {.applicationSupportRoot = m_root.path()}; }

    static QVariant record(store::ManagedObject* object) { return QVariant::fromValue(object); }

    static void fill(store::ObjectContext* context, int days, int foodCount)
    {
        context->undoManager().disableUndoRegistration();
        auto* user = static_cast<OVUser*>(context->insertObject(OVUser::entityName));
        user->setPrimitiveValue("id", journalUserId);
        const QList<OVFood*> foods = insertFoods(context, foodCount);
        QList<OVMeal*> meals;
        const QStringList mealNames{"Breakfast", "Lunch", "Dinner", "Snacks"};
        const QStringList startHours{"07:00", "12:00", "18:00", "15:00"};
        for (int index = 0; index < mealCount; ++index) {
            meals.append(OVMeal::addMealWithName(mealNames.at(index), index + 1, context));
            meals.last()->setStartHour(startHours.at(index));
        }
        for (int day = 0; day < days; ++day) {
            const QString dayId = firstDay.addDays(day).toString(Qt::ISODate);
            for (int entry = 0; entry < foodsPerDay; ++entry) {
                OVFood* food = foods.at((day * foodsPerDay + entry) % foodCount);
                store::ManagedObject* consumed = context->insertObject(OVConsumedFood::entityName);
                consumed->setPrimitiveValue("consumedOnDay", dayId);
                consumed->setPrimitiveValue("consumedAmount", 1.5f);
                consumed->setPrimitiveValue("sequenceNumber", entry + 1);
                consumed->setPrimitiveValue("food", record(food));
                consumed->setPrimitiveValue("selectedFoodPortion", record(food->orderedFoodPortions().first()));
                consumed->setPrimitiveValue("meal", record(meals.at(entry % meals.size())));
                consumed->setPrimitiveValue("user", record(user));
            }
        }
        if (!context->save())
            qFatal("cannot fill the benchmark store");
    }

    static QList<OVFood*> insertFoods(store::ObjectContext* context, int foodCount)
    {
        QList<OVFood*> foods;
        for (int code = 1; code <= foodCount; ++code) {
            OVFood* food = OVFood::insertCustomFoodIntoManagedObjectContext(context, false);
            food->setFoodCode(code);
            food->setMainDescription(QStringLiteral("Food %1").arg(code));
            food->nutrientValues()->setNutrientValue(QStringLiteral("energy"), 50.0f + code);
            food->addFoodPortionWithPortionDescription(QStringLiteral("portion"), 100.0f, 10);
            food->addFoodPortionWithPortionDescription(QStringLiteral("g"), 1.0f, 1);
            foods.append(food);
        }
        return foods;
    }

    QTemporaryDir m_root;
    std::unique_ptr<OVStoreStack> m_stack;
    OVUser* m_user = nullptr;
    QString m_day;
};

// The store of the benchmark's arguments (days, foods), made on first use.
JournalStore& journalStore(const benchmark::State& state)
{
    static std::map<std::pair<int64_t, int64_t>, std::unique_ptr<JournalStore>> stores;
    std::unique_ptr<JournalStore>& store = stores[{state.range(0), state.range(1)}];
    if (!store)
        store = std::make_unique<JournalStore>(int(state.range(0)), int(state.range(1)));
    return *store;
}

// The journal's rebuild: the meals by their start hour, then the day's entries of the user by their sequence
// number, which it shows by meal in the outline.
void BM_JournalRebuild(benchmark::State& state)
{
    JournalStore& store = journalStore(state);
    OVJournalController journal(
        store.stack().managedObjectContext(), [&store] { return store.day(); }, [&store] { return store.user(); });
    for (auto _ : state) {
        journal.updateConsumedFoodsFilterPredicate();
        if (journal.allConsumedFoods().size() != foodsPerDay) {
            state.SkipWithError("the day's journal is incomplete");
            break;
        }
    }
}

// Every column of the statement's row, each read as the type it is stored as.
void readRow(SQLite::Statement& statement)
{
    for (int column = 0; column < statement.getColumnCount(); ++column) {
        const SQLite::Column value = statement.getColumn(column);
        switch (value.getType()) {
        case SQLITE_INTEGER:
            benchmark::DoNotOptimize(value.getInt64());
            break;
        case SQLITE_FLOAT:
            benchmark::DoNotOptimize(value.getDouble());
            break;
        case SQLITE_TEXT:
            benchmark::DoNotOptimize(std::string(value.getText(), size_t(value.getBytes())));
            break;
        default:
            break;
        }
    }
}

// The same two queries in the same order with plain SQLite.
void BM_RawDayQuery(benchmark::State& state)
{
    JournalStore& store = journalStore(state);
    SQLite::Database database(store.stack().storeFilePath().toStdString(), SQLite::OPEN_READONLY);
    const int64_t user = store.user()->objectID().primaryKey();
    SQLite::Statement meals(database, "SELECT * FROM \"Meal\" ORDER BY \"startHour\"");
    SQLite::Statement day(database, "SELECT * FROM \"ConsumedFood\" WHERE \"consumedOnDay\" = ? AND \"user\" = ? "
                                    "ORDER BY \"sequenceNumber\"");
    const std::string dayId = store.day().toStdString();
    for (auto _ : state) {
        int mealRows = 0;
        while (meals.executeStep()) {
            readRow(meals);
            ++mealRows;
        }
        meals.reset();
        day.bind(1, dayId);
        day.bind(2, user);
        int dayRows = 0;
        while (day.executeStep()) {
            readRow(day);
            ++dayRows;
        }
        day.reset();
        if (mealRows != mealCount || dayRows != foodsPerDay) {
            state.SkipWithError("the day's rows are incomplete");
            break;
        }
    }
}

// Days of journal, and foods in the store.
void storeSizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgNames({"days", "foods"})->ArgsProduct({{30, 365, 5 * 365}, {200, 2000}});
}

} // namespace

BENCHMARK(BM_JournalRebuild)->Apply(storeSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawDayQuery)->Apply(storeSizes)->Unit(benchmark::kMillisecond);

const BenchmarkProgram program({.ratios = {{"BM_JournalRebuild", "BM_RawDayQuery"}},
                                .makeApplication = offscreenWidgetApplication});
