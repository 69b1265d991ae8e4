// Rebuilding the day's journal (the cache, the outline and its expanded meals) on a store with a year of entries,
// against a plain SQLite query of the same day's rows.
#include "RatioReporter.h"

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

#include <QApplication>
#include <QDate>
#include <QTemporaryDir>

#include <cstdint>
#include <string>
#include <utility>

namespace {

constexpr int dayCount = 365;
constexpr int foodsPerDay = 14; // about 5,000 consumed foods in the year
constexpr int foodCount = 200;
const QDate firstDay(2024, 1, 1);
const QString benchmarkDay = firstDay.addDays(dayCount / 2).toString(Qt::ISODate);

// A store with the four default meals at their usual hours, one user, 200 foods and a year of that user's journal.
class YearOfEntries
{
public:
    YearOfEntries()
        : m_stack({.applicationSupportRoot = m_root.path()})
    {
        UserDefaults::setStandardUserDefaultsFile(m_root.filePath("defaults.conf"));
        store::ObjectContext* context = m_stack.managedObjectContext();
        context->undoManager().disableUndoRegistration();
        m_user = static_cast<OVUser*>(context->insertObject(OVUser::entityName));
        m_user->setPrimitiveValue("id", 1);
        const QList<OVFood*> foods = insertFoods(context);
        QList<OVMeal*> meals;
        const QStringList mealNames{"Breakfast", "Lunch", "Dinner", "Snacks"};
        const QStringList startHours{"07:00", "12:00", "18:00", "15:00"};
        for (int index = 0; index < mealNames.size(); ++index) {
            meals.append(OVMeal::addMealWithName(mealNames.at(index), index + 1, context));
            meals.last()->setStartHour(startHours.at(index));
        }
        for (int day = 0; day < dayCount; ++day) {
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
                consumed->setPrimitiveValue("user", record(m_user));
            }
        }
        if (!context->save())
            qFatal("cannot fill the benchmark store");
    }

    OVStoreStack& stack() { return m_stack; }
    OVUser* user() const { return m_user; }

private:
    static QVariant record(store::ManagedObject* object) { return QVariant::fromValue(object); }

    static QList<OVFood*> insertFoods(store::ObjectContext* context)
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
    OVStoreStack m_stack;
    OVUser* m_user = nullptr;
};

YearOfEntries& yearOfEntries()
{
    static YearOfEntries store;
    return store;
}

void BM_JournalRebuild(benchmark::State& state)
{
    YearOfEntries& store = yearOfEntries();
    OVJournalController journal(
        store.stack().managedObjectContext(), [] { return benchmarkDay; }, [&store] { return store.user(); });
    for (auto _ : state) {
        journal.updateConsumedFoodsFilterPredicate();
        if (journal.allConsumedFoods().size() != foodsPerDay)
            state.SkipWithError("the day's journal is incomplete");
    }
}

void BM_RawDayQuery(benchmark::State& state)
{
    YearOfEntries& store = yearOfEntries();
    SQLite::Database database(store.stack().storeFilePath().toStdString(), SQLite::OPEN_READONLY);
    SQLite::Statement userKey(database, "SELECT \"_pk\" FROM \"User\" WHERE \"id\" = 1");
    if (!userKey.executeStep())
        qFatal("the benchmark store has no user");
    const int64_t user = userKey.getColumn(0).getInt64();
    SQLite::Statement select(database, "SELECT * FROM \"ConsumedFood\" WHERE \"consumedOnDay\" = ? AND \"user\" = ? "
                                       "ORDER BY \"sequenceNumber\"");
    const std::string day = benchmarkDay.toStdString();
    for (auto _ : state) {
        select.bind(1, day);
        select.bind(2, user);
        int rows = 0;
        while (select.executeStep()) {
            for (int column = 0; column < select.getColumnCount(); ++column)
                benchmark::DoNotOptimize(select.getColumn(column).getText());
            ++rows;
        }
        select.reset();
        if (rows != foodsPerDay)
            state.SkipWithError("the day's rows are incomplete");
    }
}

} // namespace

BENCHMARK(BM_JournalRebuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawDayQuery)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter({std::pair<std::string, std::string>{"BM_JournalRebuild", "BM_RawDayQuery"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
