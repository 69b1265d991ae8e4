#include "platform/store/PendingRecords.h"

#include "platform/store/EntityLayout.h"
#include "platform/store/ManagedObject.h"

namespace store {

void PendingRecords::insert(ManagedObject* record)
{
    if (m_all.contains(record))
        return;
    m_all.insert(record);
    const size_t index = size_t(record->m_layout->index());
    if (index >= m_byEntity.size())
        m_byEntity.resize(index + 1);
    m_byEntity[index].emplace(record->m_sequence, record);
}

void PendingRecords::remove(ManagedObject* record)
{
    if (m_all.remove(record))
        m_byEntity[size_t(record->m_layout->index())].erase(record->m_sequence);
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
