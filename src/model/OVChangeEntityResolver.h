#pragma once

#include <QHash>
#include <QList>
#include <QString>

class Change;

namespace store {
class ManagedObject;
class ObjectContext;
} // namespace store

// Finds the records of many loaded changes at once: one fetch through the id's index per kind and batch of ids, and
// for portions and nutrient values one fetch of their foods by code with the parts loaded alongside. A change whose
// record is not found keeps no entity.
class OVChangeEntityResolver
{
public:
    explicit OVChangeEntityResolver(store::ObjectContext& context);

    // Deletes are left alone.
    void resolve(const QList<Change*>& changes);

private:
    using ChangesById = QHash<QString, QList<Change*>>;

    void resolveById(const QString& entityName, const QList<Change*>& changes);
    void resolveFoodParts(const QList<Change*>& nutrientValueChanges, const QList<Change*>& portionChanges);
    // The records of the entity whose key path holds one of the ids, fetched in batches.
    QList<store::ManagedObject*> fetchIn(const QString& entityName, const QString& keyPath, const QVariantList& ids);
    static void giveFirstFound(ChangesById& waiting, const QString& id, store::ManagedObject* record);

    store::ObjectContext& m_context;
};
