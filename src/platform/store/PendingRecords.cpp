#include "platform/store/PendingRecords.h"

#include "platform/store/EntityLayout.h"
#include "platform/store/ManagedObject.h"

#include <algorithm>

namespace store {

void PendingRecords::insert(ManagedObject* record)
{
    if (m_all.contains(record))
        return;
    m_all.insert(record);
    const size_t index = size_t(record->m_layout->index());
    if (index >= m_byEntity.size())
        m_byEntity.resize(index + 1);
    OfEntity& records = m_byEntity[index];
    // Records mostly come in the order they were made; undo and redo bring older ones back.
    if (records.empty() || records.back()->m_sequence < record->m_sequence)
        records.push_back(record);
    else
        records.insert(position(records, record), record);
}

void PendingRecords::remove(ManagedObject* record)
{
    if (!m_all.remove(record))
        return;
    OfEntity& records = m_byEntity[size_t(record->m_layout->index())];
    records.erase(position(records, record));
}

PendingRecords::OfEntity::iterator PendingRecords::position(OfEntity& records, const ManagedObject* record)
{
    return std::lower_bound(
        records.begin(), records.end(), record->m_sequence,
        [](const ManagedObject* member, quint64 sequence) { return member->m_sequence < sequence; });
}

void PendingRecords::clear()
{
    m_all.clear();
    m_byEntity.clear();
}

const PendingRecords::OfEntity& PendingRecords::ofEntity(int entityIndex) const
{
    static const OfEntity none;
    return size_t(entityIndex) < m_byEntity.size() ? m_byEntity[size_t(entityIndex)] : none;
}

} // namespace store
