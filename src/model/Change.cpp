/*
 * Keeps the entity of a change in one variant, so setting a record, a preference or a received
 * form replaces whichever was there. Each getter gives null unless its own kind is held.
 */
#include "model/Change.h"

#include "model/OVEntityTypeMapper.h"
#include "platform/foundation/Log.h"
#include "platform/store/ManagedObject.h"

Change::Change(int type, QString entityId, std::optional<int> entityType)
    : m_type(type)
    , m_entityId(std::move(entityId))
    , m_entityType(entityType)
{}

// For a record this asks record(), so the query itself can drop a dead reference.
bool Change::hasEntity() const
{
    if (std::holds_alternative<store::ObjectHandle>(m_entity))
        return record() != nullptr;
    return !std::holds_alternative<std::monostate>(m_entity);
}

store::ManagedObject* Change::record() const
{
    const auto* handle = std::get_if<store::ObjectHandle>(&m_entity);
    if (!handle)
        return nullptr;
    store::ManagedObject* record = handle->get();
    if (!record) {
        // Logged before the reset, because handle points into m_entity and dangles once the
        // variant changes.
        Log::info(lcModel,
                  QStringLiteral("faulty object to nil:%1").arg(handle->objectID().uriRepresentation().toString()));
        m_entity = std::monostate();
    }
    return record;
}

const OVAccountPreference* Change::preference() const
{
    return std::get_if<OVAccountPreference>(&m_entity);
}

const QVariantMap* Change::receivedForm() const
{
    return std::get_if<QVariantMap>(&m_entity);
}

void Change::setRecord(store::ManagedObject* record)
{
    if (record)
        m_entity = store::ObjectHandle(record);
    else
        m_entity = std::monostate();
}

void Change::setPreference(const OVAccountPreference& preference)
{
    m_entity = preference;
}

void Change::setReceivedForm(const QVariantMap& form)
{
    m_entity = form;
}

void Change::clearEntity()
{
    m_entity = std::monostate();
}

QString Change::description() const
{
    const QString entityName =
        m_entityType ? OVEntityTypeMapper::sharedEntityTypeMapper().entityClassNameForTypeId(*m_entityType) : QString();
    // The two texts go into one arg call, so a "%3" inside the name is not replaced by the id.
    return QStringLiteral("type: %1; entityType: %2, entityId: %3").arg(m_type).arg(entityName, m_entityId);
}
