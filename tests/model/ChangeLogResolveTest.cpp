/*
 * Checks that a change log read from disk finds the right record for every entry, at a size where
 * the loader works in batches. The test saves nine kinds of records, writes a log file that refers
 * to them in a shuffled order, resets the context and makes the manager anew from the folder. Each
 * loaded change is then traced back through its changeId, which holds its position in the list of
 * logged records. The ids and food codes must be taken from the records before the reset.
 */
#include "ChangeLogFixture.h"

#include "platform/store/ManagedObject.h"
#include "platform/store/ObjectContext.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>

namespace {

// More records of each kind than one batch of the loader resolves, so that the batches' edges are crossed.
constexpr int recordsPerKind = 1100;
// Above 100000, so the foods are database foods.
constexpr qint64 firstFoodCode = 300000;

QVariant recordValue(store::ManagedObject* record)
{
    return QVariant::fromValue(record);
}

// Passes a null record through as null.
store::ManagedObject* related(store::ManagedObject* record, const QString& key)
{
    return record ? record->primitiveValue(key).value<store::ManagedObject*>() : nullptr;
}

class ChangeLogResolveTest : public ChangeLogFixture
{
protected:
    // Replaces the log with the given entries. The file is closed when the function returns, so a
    // manager made afterwards reads all of it.
    void writeLog(const QJsonArray& forms)
    {
        QFile file(changesFilePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(forms).toJson(QJsonDocument::Compact));
    }
};

// Every loaded change must come back with its own record, not merely with some record: portion codes repeat from
// food to food, and only the food code of the change tells them apart.
TEST_F(ChangeLogResolveTest, ALargeLogFindsEachChangesOwnRecord)
{
    // Describes how one entity type is identified in the log. The same functions write the entries
    // and later check the loaded records, so both sides agree on what an id is.
    struct Kind
    {
        int entityType;
        // The change's id and food code for the record, as the log writes them.
        std::function<QString(store::ManagedObject*)> idOf;
        // Left empty for kinds whose id is enough by itself; an empty function tests as false, and
        // then no food code is written or compared.
        std::function<qint64(store::ManagedObject*)> foodCodeOf;
    };
    const auto foodCode = [](store::ManagedObject* food) { return food->primitiveValue("foodCode").toLongLong(); };
    const auto asText = [](const QVariant& value) { return value.toString(); };
    // The order here must match that of the records list in the loop below, as both are addressed
    // by the same kind index.
    const QList<Kind> kinds = {
        {8, [&](store::ManagedObject* food) { return QString::number(foodCode(food)); }, {}},
        {9, [&](store::ManagedObject* values) { return QString::number(foodCode(related(values, "food"))); },
         [&](store::ManagedObject* values) { return foodCode(related(values, "food")); }},
        {10,
         [&](store::ManagedObject* portion) {
             // Codes run only from 1 to 3, so about a third of the portions share each id and a
             // lookup by code alone would find the wrong food's portion.
             return asText(related(portion, "foodPortionDescription")->primitiveValue("portionCode"));
         },
         [&](store::ManagedObject* portion) { return foodCode(related(portion, "food")); }},
        {7, [&](store::ManagedObject* meal) { return asText(meal->primitiveValue("sequenceNumber")); }, {}},
        {1, [&](store::ManagedObject* user) { return asText(user->primitiveValue("id")); }, {}},
        {4, [&](store::ManagedObject* type) { return asText(type->primitiveValue("id")); }, {}},
        {14, [&](store::ManagedObject* consumed) { return asText(consumed->primitiveValue("orvellaId")); }, {}},
        {6, [&](store::ManagedObject* body) { return asText(body->primitiveValue("orvellaId")); }, {}},
        {5, [&](store::ManagedObject* activity) { return asText(activity->primitiveValue("orvellaId")); }, {}},
    };

    // 1100 rounds of nine kinds give 9900 entries.
    QList<std::pair<int, store::ManagedObject*>> logged; // kind index and record, in log order
    for (int index = 0; index < recordsPerKind; ++index) {
        store::ManagedObject* food = insertFood(firstFoodCode + index);
        // Counts down while the records are inserted, from sync-1100 to sync-1, so the order of
        // these ids runs against the order of insertion.
        const QString syncId = QStringLiteral("sync-%1").arg(recordsPerKind - index);
        const QList<store::ManagedObject*> records = {
            food,
            insert("NutrientValues", {{"food", recordValue(food)}}),
            insertPortion(food, 1 + index % 3),
            insert("Meal", {{"sequenceNumber", index + 10}}),
            insert("User", {{"id", index + 10}}),
            insert("ActivityType", {{"id", index + 1}}),
            insert("ConsumedFood", {{"orvellaId", syncId}}),
            insert("BodyData", {{"orvellaId", syncId}}),
            insert("Activity", {{"orvellaId", syncId}}),
        };
        for (int kind = 0; kind < kinds.size(); ++kind)
            logged.append({kind, records[kind]});
    }
    // The records must be in the store before the context is reset, since the new manager has to
    // find them there.
    ASSERT_TRUE(m_context->save());

    QJsonArray forms;
    // Interleaved from both ends, so that no batch holds the records of one kind in store order.
    for (qsizetype front = 0, back = logged.size() - 1; front <= back; ++front, --back) {
        // With 9900 entries the positions come as 0, 9899, 1, 9898 and so on.
        for (const qsizetype position : {front, back}) {
            const auto& [kind, record] = logged[position];
            QJsonObject form{{"type", 1},
                             {"entityType", kinds[kind].entityType},
                             {"entityId", kinds[kind].idOf(record)},
                             {"changeId", QString::number(position)}};
            if (kinds[kind].foodCodeOf)
                form.insert("properties", QJsonObject{{"foodCode", kinds[kind].foodCodeOf(record)}});
            forms.append(form);
            // With an odd number of entries front and back meet in the middle; leaving here keeps
            // that entry from being written twice.
            if (front == back)
                break;
        }
    }
    writeLog(forms);
    // From here on the record pointers in logged are not used again, only the kind indexes.
    m_context->reset();
    remakeChangesManager();

    const auto changes = m_changes->changes();
    // Stops here on a wrong count, since the loop below compares entry by entry.
    ASSERT_EQ(changes.size(), logged.size());
    int wrong = 0;
    for (const std::shared_ptr<Change>& change : changes) {
        const qsizetype position = change->changeId().toLongLong();
        const int kind = logged[position].first;
        store::ManagedObject* record = change->record();
        // The null check comes first because idOf and foodCodeOf read from the record.
        const bool right = record && kinds[kind].idOf(record) == change->entityId() &&
                           (!kinds[kind].foodCodeOf ||
                            kinds[kind].foodCodeOf(record) == change->properties()->value("foodCode").toLongLong());
        // Counts every mismatch but describes only the first five, so that a broken lookup does
        // not flood the output with thousands of messages.
        if (!right && ++wrong <= 5)
            ADD_FAILURE() << "change " << position << " of entity type " << kinds[kind].entityType << " ("
                          << change->entityId().toStdString() << ") found "
                          << (record ? kinds[kind].idOf(record).toStdString() : std::string("no record"));
    }
    EXPECT_EQ(wrong, 0);
}

} // namespace
