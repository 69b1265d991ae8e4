// A synchronisation's own work apart from the network: applying a pull of new consumed foods (the answer's text
// read, each change resolved against the pending log and applied) and making the text of a push of as many pending
// changes, each beside a floor that serialises the same records to JSON text.
#include "BenchmarkMain.h"

#include "model/OVChangesManager.h"
#include "model/OVConsumedFood.h"
#include "model/OVFood.h"
#include "model/OVFoodPortion.h"
#include "model/OVMeal.h"
#include "model/OVNutrientCatalogue.h"
#include "model/OVSerializationManager.h"
#include "model/OVSettings.h"
#include "model/OVStoreStack.h"
#include "model/OVUser.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/ObjectContext.h"
#include "sync/ChangeHandlerFactory.h"
#include "sync/OVChangesSynchronizer.h"

#include <benchmark/benchmark.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {

// Written as the entityType of each change in pullAnswer.
constexpr int consumedFoodType = 14;
// Shared by the store's one food and by each pulled change, so that a received record refers to a
// food that exists locally.
constexpr qint64 foodCode = 100001;

// A saved store in step with an account, with user 1, the default meals and one food with a cup portion (code 2),
// and its installed change log.
class SyncStore
{
public:
    // The order matters: the defaults file and the shared stack are set before the context is
    // first used, and the changes manager is built on that context before any user, meal or food
    // is inserted.
    SyncStore()
        : m_stack({.applicationSupportRoot = m_root.path()})
    {
        UserDefaults::setStandardUserDefaultsFile(m_root.filePath("defaults.conf"));
        OVStoreStack::setShared(&m_stack);
        store::ObjectContext* context = m_stack.managedObjectContext();
        OVSettings::putInt(OVChangesManager::appIsInSyncKey, 1, context);
        OVNutrientCatalogue::insertNutrientDescriptions(context);
        m_changes = std::make_unique<OVChangesManager>(context, m_stack.applicationSupportFolder());
        OVChangesManager::install(m_changes.get());
        // Logging is off while the basic records are made, so they add nothing to the pending log.
        // BM_PushChanges relies on this: it expects exactly as many pending changes as consumed
        // foods.
        m_changes->disableLogging();
        OVUser::insertNewUserIntoMOC(context)->setPrimitiveValue("id", 1);
        OVMeal::insertDefaultMeals(context);
        OVFood* food = OVFood::insertCustomFoodIntoManagedObjectContext(context, false);
        food->setFoodCode(foodCode);
        food->setMainDescription("Oat flakes");
        m_portion = food->addFoodPortionWithPortionDescription("cup", 80, 2);
        m_food = food;
        m_changes->enableLogging();
        // Saving makes these records part of the state that a later rollback returns to.
        context->save();
    }
    // The manager is uninstalled before it is destroyed, and destroyed while the stack whose
    // context it was given still exists. The members m_stack and then m_root go only after this
    // body has run.
    ~SyncStore()
    {
        OVChangesManager::install(nullptr);
        m_changes.reset();
        OVStoreStack::setShared(nullptr);
    }

    store::ObjectContext* context() { return m_stack.managedObjectContext(); }
    OVChangesManager& changes() { return *m_changes; }

    // Pending new consumed foods, logged as the journal logs them.
    QList<store::ManagedObject*> addConsumedFoods(int count)
    {
        QList<store::ManagedObject*> records;
        const QList<OVMeal*> meals = {mealNumber(1), mealNumber(2), mealNumber(3), mealNumber(4)};
        for (int index = 0; index < count; ++index) {
            // The setters run with logging off and the finished record is then logged once as an
            // insertion, which gives one pending change for each record instead of further ones
            // for its values.
            m_changes->disableLogging();
            auto* consumed = static_cast<OVConsumedFood*>(context()->insertObject(OVConsumedFood::entityName));
            consumed->setFood(m_food);
            consumed->setSelectedFoodPortion(m_portion);
            consumed->setMeal(meals.at(index % 4));
            consumed->setUser(OVUser::findUserWithId(1, context()));
            // The prefix differs from the "R-" of pullAnswer, so a pulled record never has the id
            // of a local one.
            consumed->setConsumedFoodId(QStringLiteral("L-%1").arg(index));
            // The day runs from 01 to 28 and is padded to two digits: index 0 gives 2026-12-01,
            // index 27 gives 2026-12-28 and index 28 starts again at 2026-12-01.
            consumed->setConsumedOnDay(QStringLiteral("2026-12-%1").arg(1 + index % 28, 2, 10, QLatin1Char('0')));
            consumed->setConsumedAmount(1.5f);
            consumed->setSequenceNumber(index);
            m_changes->enableLogging();
            m_changes->logInsertedChange(consumed->consumedFoodId(), OVConsumedFood::entityName, consumed);
            records.append(consumed);
        }
        return records;
    }

private:
    // The number must be that of a meal already in the store, since the first match is taken
    // directly; the constructor's default meals have to provide 1 to 4.
    OVMeal* mealNumber(qint64 number)
    {
        store::FetchRequest request(OVMeal::entityName);
        request.predicate = store::Predicate::format("sequenceNumber = %@", {number});
        return static_cast<OVMeal*>(context()->execute(request)->first());
    }

    // Declared before m_stack because members are built in this order and destroyed in reverse:
    // the folder exists when the stack receives its path and is removed after the stack is gone.
    QTemporaryDir m_root;
    OVStoreStack m_stack;
    std::unique_ptr<OVChangesManager> m_changes;
    OVFood* m_food = nullptr;
    OVFoodPortion* m_portion = nullptr;
};

// Each change uses one id as entityId, changeId and consumedFoodId, and refers to user 1, the food
// and portion 2 that SyncStore creates. Meals cycle through 1 to 4, so index 5 gets meal 2.
QByteArray pullAnswer(int count)
{
    QJsonArray forms;
    for (int index = 0; index < count; ++index) {
        const QString id = QStringLiteral("R-%1").arg(index);
        forms.append(QJsonObject{{"type", 0},
                                 {"entityType", consumedFoodType},
                                 {"entityId", id},
                                 {"changeId", id},
                                 {"entity", QJsonObject{{"consumedFoodId", id},
                                                        {"orvellaUserId", 1},
                                                        {"foodCode", foodCode},
                                                        {"mealSequenceNumber", 1 + index % 4},
                                                        {"selectedFoodPortionCode", 2},
                                                        {"consumedOnDay", "2026-12-01"},
                                                        {"consumedAmount", 1500},
                                                        {"sequenceNumber", index}}}});
    }
    return QJsonDocument(QJsonObject{{"status", "0"}, {"lastUpdate", "1"}, {"consumedfoods", forms}})
        .toJson(QJsonDocument::Compact);
}

// A failed count becomes -1, which makes the difference taken in BM_PullChanges miss the expected
// number instead of passing unnoticed.
qint64 consumedFoodCount(store::ObjectContext* context)
{
    return context->count(store::FetchRequest(OVConsumedFood::entityName)).value_or(-1);
}

void BM_PullChanges(benchmark::State& state)
{
    SyncStore sync;
    const int count = int(state.range(0));
    // A pending log as long as the pull: each received change is looked up in it.
    sync.addConsumedFoods(count);
    // Saved so that the rollback in the loop discards only what the pull made and keeps the local
    // foods and their log.
    sync.context()->save();
    const qint64 before = consumedFoodCount(sync.context());
    const QByteArray answer = pullAnswer(count);
    OVChangesSynchronizer synchronizer(sync.changes());
    for (auto _ : state) {
        // Parsing belongs to the measured work; only building the answer is left outside the loop.
        const QJsonObject object = QJsonDocument::fromJson(answer).object();
        // The factory is shared and outlives an iteration, so it is cleared before each pull.
        ChangeHandlerFactory::sharedChangeHandlerFactory().clearChangedFoods();
        // Applied changes must not enter the pending log as if they had been made locally.
        sync.changes().disableLogging();
        for (const QString& kind : OVChangesSynchronizer::pullOrder())
            synchronizer.processChanges(object.value(kind));
        sync.changes().enableLogging();
        // Counting and rolling back are not timed. With 1000 local foods the count goes from 1000
        // to 2000, so made is 1000; the rollback then lets the next iteration insert the same ids
        // as new again.
        state.PauseTiming();
        const qint64 made = consumedFoodCount(sync.context()) - before;
        sync.context()->rollback();
        state.ResumeTiming();
        if (made != count) {
            state.SkipWithError("the pull left another number of consumed foods");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_PushChanges(benchmark::State& state)
{
    SyncStore sync;
    const int count = int(state.range(0));
    sync.addConsumedFoods(count);
    for (auto _ : state) {
        // Gathered by type in push order. The loop leaves the log as it is, so each iteration must
        // find the same number of changes.
        QList<std::shared_ptr<Change>> pushed;
        for (int entityType : OVChangesSynchronizer::pushOrder())
            pushed += sync.changes().getChangesForEntityType(entityType);
        const QString text = OVChangesSynchronizer::serializeChanges(pushed);
        benchmark::DoNotOptimize(text.data());
        if (pushed.size() != count || text.isEmpty()) {
            state.SkipWithError("the push holds another number of changes");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
}

// The floor for both other benchmarks: the records go straight to a variant list and then to
// compact JSON, with no change log involved.
void BM_SerializeRecordsToJson(benchmark::State& state)
{
    SyncStore sync;
    const int count = int(state.range(0));
    const QList<store::ManagedObject*> records = sync.addConsumedFoods(count);
    for (auto _ : state) {
        QList<SerializableObject> objects;
        for (store::ManagedObject* record : records)
            objects.append(record);
        const QVariantList forms =
            OVSerializationManager::sharedSerializationManager().serializeArray(objects, {}, true);
        const QString text =
            QString::fromUtf8(QJsonDocument(QJsonArray::fromVariantList(forms)).toJson(QJsonDocument::Compact));
        benchmark::DoNotOptimize(text.data());
        if (forms.size() != count) {
            state.SkipWithError("another number of records was serialised");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
}

} // namespace

// The argument is both the number of changes handled and the length of the pending log, so the
// pull at 10000 resolves 10000 received changes against 10000 local ones.
BENCHMARK(BM_PullChanges)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PushChanges)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SerializeRecordsToJson)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Each pair names a measured benchmark and then its floor. The filter rule uses Qt's logging
// syntax and turns off info messages of the categories beginning with "orvella.".
const BenchmarkProgram program({.ratios = {{"BM_PullChanges", "BM_SerializeRecordsToJson"},
                                           {"BM_PushChanges", "BM_SerializeRecordsToJson"}},
                                .logFilterRules = QStringLiteral("orvella.*.info=false")});
