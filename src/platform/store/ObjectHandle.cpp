/*
 * Follows the stored record pointer only while the context's generation equals the one noted at
 * construction. Once they differ the pointer is left alone, and the remembered id, forwarded from
 * temporary to permanent, finds the row again.
 */
#include "platform/store/ObjectHandle.h"

#include "platform/store/ManagedObject.h"
#include "platform/store/ObjectContext.h"

namespace store {

ObjectHandle::ObjectHandle(ManagedObject* record)
{
    if (!record || !record->context())
        return;
    m_context = record->context();
    m_record = record;
    m_generation = m_context->generation();
    m_id = record->objectID();
}

ManagedObject* ObjectHandle::get() const
{
    if (!m_context)
        return nullptr;
    if (m_generation == m_context->generation())
        return m_record->isDeleted() ? nullptr : m_record;
    // The context was reset, and the record object with it: look the row up again.
    const ObjectID id = m_context->forwardedID(m_id);
    // An id still temporary after forwarding has no primary key to look a row up by.
    return id.isTemporary() ? nullptr : m_context->existingObject(id);
}

ObjectID ObjectHandle::objectID() const
{
    if (m_context && m_generation == m_context->generation())
        return m_record->objectID();
    return m_context ? m_context->forwardedID(m_id) : m_id;
}

bool ObjectHandle::isNull() const
{
    return !m_context;
}

} // namespace store
