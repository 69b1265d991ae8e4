// Loading a change log of 10,000 changes of every kind and finding their records, against parsing the same JSON.
#include "BenchmarkMain.h"

#include "model/OVChangesManager.h"
#include "model/OVDataModel.h"
#include "model/OVSettings.h"
#include "model/OVStoreStack.h"
#include "platform/store/ManagedObject.h"
#include "platform/store/ObjectContext.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {

// Measures how long the change log takes to load from its file and to find the record of each
// change. One LoggedStore, shared by both benchmarks, fills a store and writes a matching log file
// beside it. BM_LoadChangeLog builds an OVChangesManager on that folder and checks that no record
// was lost, while BM_ParseTheSameJson only reads and parses the file. The records and the forms
// are made in the same loop pass, so their ids have to be changed together.
constexpr int changesPerKind = 1000; // ten kinds
constexpr qint64 firstFoodCode = 200000;

// The change id repeats the entity id. The properties are added only when a food code is given, as
// for the portion form, whose entity id is just a portion code.
QJsonObject changeForm(int type, int entityType, const QString& entityId, std::optional<qint64> foodCode = {})
{
    QJsonObject form{{"type", type}, {"entityType", entityType}, {"entityId", entityId}, {"changeId", entityId}};
    if (foodCode)
        form.insert("properties", QJsonObject{{"foodCode", *foodCode}});
    return form;
}

class LoggedStore
{
public:
    LoggedStore()
        : m_stack({.applicationSupportRoot = m_root.path(), .modelFactory = OVDataModel::createCurrentModel})
    {
        OVStoreStack::setShared(&m_stack);
        store::ObjectContext* context = m_stack.managedObjectContext();
        OVSettings::putInt(OVChangesManager::appIsInSyncKey, 1, context);
        // Returns the new record so that another can refer to it: the portion description is
        // inserted inside the values of its portion.
        const auto insert = [context](const QString& entity, const QVariantMap& values) {
            store::ManagedObject* record = context->insertObject(entity);
            for (auto entry = values.cbegin(); entry != values.cend(); ++entry)
                record->setPrimitiveValue(entry.key(), entry.value());
            return record;
        };
        QJsonArray forms;
        // Each pass adds ten forms. Pass 0 uses food code 200000, id 1, sync id sync-0, and 10 for
        // the meal and the user; pass 999 ends at 200999, 1000, sync-999 and 1009.
        for (int index = 0; index < changesPerKind; ++index) {
            const qint64 foodCode = firstFoodCode + index;
            const QString id = QString::number(index + 1);
            const QString syncId = QStringLiteral("sync-%1").arg(index);
            store::ManagedObject* food = insert("Food", {{"foodCode", foodCode}});
            insert("NutrientValues", {{"food", QVariant::fromValue(food)}});
            insert("FoodPortion",
                   {{"food", QVariant::fromValue(food)},
                    {"foodPortionDescription",
                     QVariant::fromValue(insert("FoodPortionDescription", {{"portionCode", index + 1}}))}});
            insert("Meal", {{"sequenceNumber", index + 10}});
            insert("User", {{"id", index + 10}});
            insert("ActivityType", {{"id", index + 1}});
            // The three records share one sync id, so only the entity type in their forms tells
            // their changes apart.
            for (const char* entity : {"ConsumedFood", "BodyData", "Activity"})
                insert(entity, {{"orvellaId", syncId}});
            forms.append(changeForm(1, 8, QString::number(foodCode)));
            forms.append(changeForm(1, 9, QString::number(foodCode), foodCode));
            forms.append(changeForm(1, 10, id, foodCode));
            forms.append(changeForm(1, 7, QString::number(index + 10)));
            forms.append(changeForm(1, 1, QString::number(index + 10)));
            forms.append(changeForm(0, 4, id));
            forms.append(changeForm(0, 14, syncId));
            forms.append(changeForm(0, 6, syncId));
            forms.append(changeForm(1, 5, syncId));
            // Odd passes name a record that was never inserted, even ones a settings-like key.
            // Either way one form is added, which keeps the total at 10 * 1000.
            forms.append(index % 2 ? changeForm(2, 14, QStringLiteral("gone-%1").arg(index))
                                   : changeForm(1, 2, QStringLiteral("OVWeightUnitKey%1").arg(index)));
        }
        m_saved = context->save();
        m_text = QJsonDocument(forms).toJson(QJsonDocument::Compact);
        QFile file(QDir(m_stack.applicationSupportFolder()).filePath(OVChangesManager::changesFileName));
        // Nothing is written if the save failed, and a short write counts as a failure because the
        // byte count must equal the text's size.
        m_saved = m_saved && file.open(QIODevice::WriteOnly) && file.write(m_text) == m_text.size();
    }
    ~LoggedStore() { OVStoreStack::setShared(nullptr); }

    bool saved() const { return m_saved; }
    OVStoreStack& stack() { return m_stack; }
    const QByteArray& text() const { return m_text; }

private:
    // Declared ahead of the stack, so the folder outlasts the store that lies in it.
    QTemporaryDir m_root;
    OVStoreStack m_stack;
    QByteArray m_text;
    bool m_saved = false;
};

// Built on the first call and then kept. The library may call a benchmark function several times
// while it settles the number of iterations, and the store is not filled again for each call.
LoggedStore& loggedStore()
{
    static LoggedStore store;
    return store;
}

// Checks the number first, so a dropped change is noticed too, not only one without its record.
// Changes of type Deleted are let off, as their record is not expected to exist.
bool everyRecordFound(const OVChangesManager& changes)
{
    if (changes.changes().size() != 10 * changesPerKind)
        return false;
    for (const std::shared_ptr<Change>& change : changes.changes()) {
        if (change->type() != Change::Deleted && !change->hasEntity())
            return false;
    }
    return true;
}

void BM_LoadChangeLog(benchmark::State& state)
{
    LoggedStore& store = loggedStore();
    if (!store.saved()) {
        state.SkipWithError("the store or the change log could not be written");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        store.stack().managedObjectContext()->reset(); // every record is read from the store again
        state.ResumeTiming();
        // The constructor is the work being timed. The object is destroyed at the end of the pass,
        // after the timer resumes, so its destruction is timed as well.
        OVChangesManager changes(store.stack().managedObjectContext(), store.stack().applicationSupportFolder());
        state.PauseTiming();
        if (!everyRecordFound(changes)) {
            state.SkipWithError("a change lost its record");
            return;
        }
        state.ResumeTiming();
    }
}

void BM_ParseTheSameJson(benchmark::State& state)
{
    // Fetched ahead of the loop, so that filling the store on a first call stays out of the
    // timing.
    const QByteArray& text = loggedStore().text();
    for (auto _ : state) {
        QFile file(QDir(loggedStore().stack().applicationSupportFolder()).filePath(OVChangesManager::changesFileName));
        file.open(QIODevice::ReadOnly);
        const QJsonArray forms = QJsonDocument::fromJson(file.readAll()).array();
        // Summing one field makes the loop visit every form, and DoNotOptimize keeps the compiler
        // from dropping the sum.
        qint64 types = 0;
        for (const QJsonValue& form : forms)
            types += form.toObject().value("entityType").toInt();
        benchmark::DoNotOptimize(types);
        // A file that cannot be opened or parsed yields an empty array, so the size test catches
        // that as well.
        if (forms.size() != 10 * changesPerKind || text.isEmpty()) {
            state.SkipWithError("the change log could not be parsed");
            return;
        }
    }
}

} // namespace

BENCHMARK(BM_LoadChangeLog)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseTheSameJson)->Unit(benchmark::kMillisecond);

const BenchmarkProgram program({.ratios = {{"BM_LoadChangeLog", "BM_ParseTheSameJson"}}});
