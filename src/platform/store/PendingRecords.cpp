/*
 * Keeps the same records in a set, which answers membership, and in one vector per entity, sorted
 * by sequence number. Inserting and removing ask the set first, then change the vector and the
 * value indexes built so far, so that all of them agree. An index is built by the first
 * withValue() for its slot and dropped by clear().
 */
#include "platform/store/PendingRecords.h"

#include "platform/store/EntityLayout.h"
#include "platform/store/ManagedObject.h"
#include "platform/store/PendingValueIndex.h"

#include <algorithm>

namespace store {

PendingRecords::OfEntity::iterator PendingRecords::position(OfEntity& records, const ManagedObject* record)
{
    // A binary search, so a record's sequence number must not change while it is in the vector.
    // With 3, 5 and 9 present, 7 gives the place of 9, and inserting there keeps the order.
    return std::lower_bound(
        records.begin(), records.end(), record->m_sequence,
        [](const ManagedObject* member, quint64 sequence) { return member->m_sequence < sequence; });
}

PendingRecords::PendingRecords() = default;
PendingRecords::~PendingRecords() = default;

void PendingRecords::insertInOrder(OfEntity& records, ManagedObject* record)
{
    // Records mostly come in the order they were made; undo and redo bring older ones back.
    if (records.empty() || records.back()->m_sequence < record->m_sequence)
        records.push_back(record);
    else
        records.insert(position(records, record), record);
}

void PendingRecords::eraseFrom(OfEntity& records, const ManagedObject* record)
{
    const auto found = position(records, record);
    // The search gives the first record not below the sequence number, which may be another record
    // or the end.
    if (found != records.end() && *found == record)
        records.erase(found);
}

void PendingRecords::insert(ManagedObject* record)
{
    // A second insert would put the record in the vector twice, and a removal takes out only one.
    if (m_all.contains(record))
        return;
    m_all.insert(record);
    const size_t index = size_t(record->m_layout->index());
    if (index >= m_byEntity.size())
        m_byEntity.resize(index + 1);
    Entity& entity = m_byEntity[index];
    insertInOrder(entity.records, record);
    for (const std::unique_ptr<PendingValueIndex>& valueIndex : entity.indexes)
        valueIndex->insert(record);
}

void PendingRecords::remove(ManagedObject* record)
{
    if (!m_all.remove(record))
        return;
    Entity& entity = m_byEntity[size_t(record->m_layout->index())];
    eraseFrom(entity.records, record);
    for (const std::unique_ptr<PendingValueIndex>& valueIndex : entity.indexes)
        valueIndex->remove(record);
}

void PendingRecords::clear()
{
    m_all.clear();
    m_byEntity.clear();
}

// The reference holds until the next insert() or clear(): growing m_byEntity for a higher entity
// index moves the vectors' owners.
const PendingRecords::OfEntity& PendingRecords::ofEntity(int entityIndex) const
{
    static const OfEntity none;
    return size_t(entityIndex) < m_byEntity.size() ? m_byEntity[size_t(entityIndex)].records : none;
}

std::optional<const PendingRecords::OfEntity*> PendingRecords::withValue(int entityIndex, int slot,
                                                                         const QVariant& value)
{
    if (size_t(entityIndex) >= m_byEntity.size())
        return &ofEntity(entityIndex);
    Entity& entity = m_byEntity[size_t(entityIndex)];
    auto found = std::find_if(entity.indexes.begin(), entity.indexes.end(),
                              [slot](const auto& valueIndex) { return valueIndex->slot() == slot; });
    if (found == entity.indexes.end()) {
        // The new index takes in the records already pending; later ones reach it through
        // insert().
        entity.indexes.push_back(std::make_unique<PendingValueIndex>(slot, entity.records));
        found = entity.indexes.end() - 1;
    }
    return (*found)->withValue(value);
}

PendingValueIndex* PendingRecords::indexHolding(const ManagedObject& record, int slot) const
{
    const size_t index = size_t(record.m_layout->index());
    // The set is asked last, which spares a hash look-up while the entity has no index. It must be
    // asked, since an index can exist without holding this record.
    if (index >= m_byEntity.size() || m_byEntity[index].indexes.empty() ||
        !m_all.contains(const_cast<ManagedObject*>(&record)))
        return nullptr;
    for (const std::unique_ptr<PendingValueIndex>& valueIndex : m_byEntity[index].indexes) {
        if (valueIndex->slot() == slot)
            return valueIndex.get();
    }
    return nullptr;
}

} // namespace store
