#pragma once

#include <QSet>

#include <vector>

namespace store {

class ManagedObject;

// The records of a context with one kind of unsaved change (inserted, updated or deleted). Besides the set, it
// keeps each entity's records in the order they were made, so that a fetch of one entity reads only its own
// records, already in order, however many records of other entities are pending.
class PendingRecords
{
public:
    // Sorted by the records' sequence numbers.
    using OfEntity = std::vector<ManagedObject*>;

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

private:
    // Where the record is, or belongs, among the entity's records.
    static OfEntity::iterator position(OfEntity& records, const ManagedObject* record);

    QSet<ManagedObject*> m_all;
    std::vector<OfEntity> m_byEntity; // by entity index
};

} // namespace store
