#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace store {
class ManagedObject;
class ObjectContext;
} // namespace store

// What the upgrade handlers share: fetching from either store, finding the new store's counterpart of an old
// record, copying attribute values across model versions, and saving the fresh store.
class OVMigrationRecords
{
public:
    using Records = QList<store::ManagedObject*>;

    // Null (logged) when the fetch fails.
    static std::optional<Records> fetch(store::ObjectContext* context, const QString& entityName,
                                        const QString& predicateFormat = {}, const QVariantList& arguments = {});
    // The first record whose attribute equals the value; when several do, the line (with %@ for the value) is
    // logged.
    static store::ManagedObject* findFirst(store::ObjectContext* context, const QString& entityName, const QString& key,
                                           const QVariant& value, const QString& moreLine = {});

    static store::ManagedObject* findFoodWithCode(const QVariant& foodCode, store::ObjectContext* context,
                                                  const QString& name);
    static store::ManagedObject* findMealWithSequenceNo(const QVariant& sequenceNumber, store::ObjectContext* context);
    static store::ManagedObject* findFoodPortionforFood(const store::ManagedObject* food,
                                                        const QVariant& sequenceNumber);
    static store::ManagedObject* findUserWithId(const QVariant& userId, store::ObjectContext* context);
    // The new store's user with the old record's user id; null when the old record has no user.
    static store::ManagedObject* counterpartUser(const store::ManagedObject* oldRecord,
                                                 store::ObjectContext* newContext);

    // Every attribute both records' entities declare, except the given ones.
    static void copyAttributes(const store::ManagedObject* from, store::ManagedObject* to,
                               const QStringList& except = {});
    static store::ManagedObject* insertCopy(const store::ManagedObject* from, store::ObjectContext* newContext,
                                            const QStringList& except = {});

    // Saves when there are changes; a failure is presented, logged with its details, and answers false.
    static bool save(store::ObjectContext* context);
};
