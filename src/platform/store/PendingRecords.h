#pragma once

#include <QSet>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

namespace store {

class ManagedObject;
class PendingValueIndex;

// The records of a context with one kind of unsaved change (inserted, updated or deleted). Besides the set, it
// keeps each entity's records in the order they were made, so that a fetch of one entity reads only its own
// records, already in order, however many records of other entities are pending. An entity's records are also
// indexed by the value of each attribute a fetch has asked for by equality (withValue()), from that fetch on.
class PendingRecords
{
public:
    // Sorted by the records' sequence numbers.
    using OfEntity = std::vector<ManagedObject*>;

    PendingRecords();
    ~PendingRecords();
    PendingRecords(const PendingRecords&) = delete;
    PendingRecords& operator=(const PendingRecords&) = delete;

    void insert(ManagedObject* record);
    void remove(ManagedObject* record);
    void clear();

    bool isEmpty() const { return m_all.isEmpty(); }
    qsizetype size() const { return m_all.size(); }
    const QSet<ManagedObject*>& all() const { return m_all; }
    QSet<ManagedObject*>::const_iterator begin() const { return m_all.cbegin(); }
    QSet<ManagedObject*>::const_iterator end() const { return m_all.cend(); }
    QSet<ManagedObject*>::const_iterator cbegin() const { return m_all.cbegin(); }
    QSet<ManagedObject*>::const_iterator cend() const { return m_all.cend(); }

    const OfEntity& ofEntity(int entityIndex) const;
    // The entity's records whose attribute in the slot may equal the value, in order (every one that does is
    // among them); nullopt when the index cannot tell, and then any of ofEntity() may.
    std::optional<const OfEntity*> withValue(int entityIndex, int slot, const QVariant& value);

    // The index the record is in for the attribute in the slot, if any: the record must leave it before the
    // attribute changes and come back after.
    PendingValueIndex* indexHolding(const ManagedObject& record, int slot) const;

    // Keep a vector sorted by the records' sequence numbers.
    static void insertInOrder(OfEntity& records, ManagedObject* record);
    static void eraseFrom(OfEntity& records, const ManagedObject* record);

private:
    struct Entity
    {
        OfEntity records;
        std::vector<std::unique_ptr<PendingValueIndex>> indexes;
    };

    // Where the record is, or belongs, among the entity's records.
    static OfEntity::iterator position(OfEntity& records, const ManagedObject* record);

    QSet<ManagedObject*> m_all;
    std::vector<Entity> m_byEntity; // by entity index
};

} // namespace store
