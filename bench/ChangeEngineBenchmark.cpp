// Applying a pull of new consumed foods: the change engine, against inserting the same records after the same
// look-ups (no twin with the id, the food by its code, the meal by its number, the user by its id).
#include "BenchmarkMain.h"

#include "model/Change.h"
#include "model/OVConsumedFood.h"
#include "model/OVFood.h"
#include "model/OVFoodPortion.h"
#include "model/OVMeal.h"
#include "model/OVNutrientCatalogue.h"
#include "model/OVStoreStack.h"
#include "model/OVUser.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/ObjectContext.h"
#include "sync/ChangeEngine.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

namespace {

// Times two ways of turning the same list of received changes into consumed foods. Both benchmarks
// go through applyPull(), which builds a JournalStore, makes the changes once and hands each to
// the way under test. After each pass it counts the records and rolls the context back, so that
// the next pass starts from the saved store again. The codes and ids in the forms must match what
// the JournalStore constructor saved, or the look-ups find nothing.
constexpr int consumedFoodType = 14;
// Shared by the stored food and the forms; insertDirectly() uses the food it finds by this code
// without a null check.
constexpr qint64 foodCode = 100001;

// A saved store with user 1, the default meals and one food with a cup portion (code 2).
class JournalStore
{
public:
    JournalStore()
        : m_stack({.applicationSupportRoot = m_root.path()})
    {
        UserDefaults::setStandardUserDefaultsFile(m_root.filePath("defaults.conf"));
        // processChange() is handed no context, only the change, so the store under test has to be
        // the shared one.
        OVStoreStack::setShared(&m_stack);
        store::ObjectContext* context = m_stack.managedObjectContext();
        OVNutrientCatalogue::insertNutrientDescriptions(context);
        OVUser::insertNewUserIntoMOC(context)->setPrimitiveValue("id", 1);
        OVMeal::insertDefaultMeals(context);
        OVFood* food = OVFood::insertCustomFoodIntoManagedObjectContext(context, false);
        food->setFoodCode(foodCode);
        food->setMainDescription("Oat flakes");
        food->addFoodPortionWithPortionDescription("cup", 80, 2);
        // Saved so that the rollback after each pass removes the consumed foods but leaves the
        // user, meals and food in place.
        context->save();
    }
    // Runs before the members are destroyed, so the shared pointer never refers to a stack that is
    // gone.
    ~JournalStore() { OVStoreStack::setShared(nullptr); }

    store::ObjectContext* context() { return m_stack.managedObjectContext(); }

private:
    // Declared before the stack, which is built from its path and is destroyed first, while the
    // folder still exists.
    QTemporaryDir m_root;
    OVStoreStack m_stack;
};

// Spreads the records over meals 1 to 4 and days 1 to 28. Index 30 gives id C-30, meal 1 + 30 % 4
// = 3 and day 1 + 30 % 28 = 3, written 2026-12-03.
QVariantMap consumedFoodForm(int index)
{
    return {{"consumedFoodId", QStringLiteral("C-%1").arg(index)},
            {"orvellaUserId", 1},
            {"foodCode", foodCode},
            {"mealSequenceNumber", 1 + index % 4},
            {"selectedFoodPortionCode", 2},
            {"consumedOnDay", QStringLiteral("2026-12-%1").arg(1 + index % 28, 2, 10, QLatin1Char('0'))},
            {"consumedAmount", 1500},
            {"sequenceNumber", index}};
}

QList<Change> receivedChanges(int count)
{
    QList<Change> changes;
    for (int index = 0; index < count; ++index) {
        Change change(Change::New, QStringLiteral("C-%1").arg(index), consumedFoodType);
        change.setReceivedForm(consumedFoodForm(index));
        changes.append(change);
    }
    return changes;
}

// Gives null both when the fetch fails and when nothing matches. The caller casts the result to
// the class that belongs to the entity name.
store::ManagedObject* first(store::ObjectContext* context, const QString& entityName, const QString& key,
                            const QVariant& value)
{
    store::FetchRequest request(entityName);
    request.predicate = store::Predicate::format("%K = %@", {key, value});
    request.fetchLimit = 1;
    const auto records = context->execute(request);
    return records && !records->isEmpty() ? records->first() : nullptr;
}

void insertDirectly(store::ObjectContext* context, const QVariantMap& form)
{
    if (first(context, OVConsumedFood::entityName, "orvellaId", form.value("consumedFoodId")))
        return;
    auto* food = static_cast<OVFood*>(first(context, OVFood::entityName, "foodCode", form.value("foodCode")));
    auto* meal =
        static_cast<OVMeal*>(first(context, OVMeal::entityName, "sequenceNumber", form.value("mealSequenceNumber")));
    OVUser* user = OVUser::findUserWithId(form.value("orvellaUserId").toLongLong(), context);
    // Takes the end of the food's ordered list instead of looking up selectedFoodPortionCode, so
    // the list must not be empty.
    OVFoodPortion* portion = food->orderedFoodPortions().last();
    auto* consumed = static_cast<OVConsumedFood*>(context->insertObject(OVConsumedFood::entityName));
    consumed->setFood(food);
    consumed->setSelectedFoodPortion(portion);
    consumed->setMeal(meal);
    consumed->setUser(user);
    consumed->setConsumedFoodId(form.value("consumedFoodId").toString());
    consumed->setConsumedOnDay(form.value("consumedOnDay").toString());
    // The form carries thousandths: 1500 becomes 1.5.
    consumed->setConsumedAmount(form.value("consumedAmount").toFloat() / 1000);
    consumed->setSequenceNumber(form.value("sequenceNumber").toLongLong());
}

// The store and the changes are made ahead of the loop and so are not timed. The same changes
// serve every pass, which is why they are handed over as const.
template <typename Apply> void applyPull(benchmark::State& state, Apply apply)
{
    JournalStore journal;
    const int count = int(state.range(0));
    const QList<Change> changes = receivedChanges(count);
    for (auto _ : state) {
        for (const Change& change : changes)
            apply(journal.context(), change);
        state.PauseTiming();
        // A failed count becomes -1, which equals no requested count and so is reported as a wrong
        // result.
        const qint64 made = journal.context()->count(store::FetchRequest(OVConsumedFood::entityName)).value_or(-1);
        // Without this the next direct pass would find each id present and insert nothing, while
        // the count still came out right.
        journal.context()->rollback();
        state.ResumeTiming();
        if (made != count) {
            state.SkipWithError("the pull left another number of consumed foods");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_ApplyReceivedConsumedFoods(benchmark::State& state)
{
    applyPull(state, [](store::ObjectContext*, const Change& change) { ChangeEngine::processChange(change); });
}

void BM_InsertConsumedFoodsDirectly(benchmark::State& state)
{
    applyPull(state, [](store::ObjectContext* context, const Change& change) {
        // Relies on receivedChanges() having given each change a form.
        insertDirectly(context, *change.receivedForm());
    });
}

} // namespace

// Both benchmarks need the same arguments, since a ratio is made only for an argument set that
// both ran with.
BENCHMARK(BM_ApplyReceivedConsumedFoods)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsertConsumedFoodsDirectly)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

const BenchmarkProgram program({.ratios = {{"BM_ApplyReceivedConsumedFoods", "BM_InsertConsumedFoodsDirectly"}},
                                .logFilterRules = QStringLiteral("orvella.*.info=false")});
