#pragma once

#include "model/OVAccountPreference.h"
#include "platform/store/ObjectContext.h"
#include "platform/store/ObjectHandle.h"

#include <QString>
#include <QVariantMap>

#include <optional>
#include <variant>

namespace store {
class ManagedObject;
}

// One change of one synchronised record: new, updated or deleted. Its entity is the changed record (held weakly:
// the record may be deleted or its insert undone while the change waits), a preference, or the JSON form of a
// record received from the service.
class Change
{
public:
    enum Type
    {
        New = 0,
        Updated = 1,
        Deleted = 2
    };

    // The name the serializers know changes by.
    static inline const QString className = QStringLiteral("Change");

    Change() = default;
    Change(int type, QString entityId, std::optional<int> entityType);

    int type() const { return m_type; }
    void setType(int type) { m_type = type; }
    const QString& entityId() const { return m_entityId; }
    void setEntityId(const QString& entityId) { m_entityId = entityId; }
    std::optional<int> entityType() const { return m_entityType; }
    void setEntityType(std::optional<int> entityType) { m_entityType = entityType; }
    const QString& changeId() const { return m_changeId; }
    void setChangeId(const QString& changeId) { m_changeId = changeId; }
    const std::optional<QVariantMap>& properties() const { return m_properties; }
    void setProperties(const std::optional<QVariantMap>& properties) { m_properties = properties; }

    bool hasEntity() const;
    // The record while it is still in its context; once it is gone the reference is dropped, "faulty object to
    // nil:%@" is logged, and null is returned.
    store::ManagedObject* record() const;
    const OVAccountPreference* preference() const;
    const QVariantMap* receivedForm() const;
    void setRecord(store::ManagedObject* record);
    void setPreference(const OVAccountPreference& preference);
    void setReceivedForm(const QVariantMap& form);
    void clearEntity();

    // "type: %@; entityType: %@, entityId: %@" with the entity name of the code.
    QString description() const;

private:
    using Entity = std::variant<std::monostate, store::ObjectHandle, OVAccountPreference, QVariantMap>;

    int m_type = Updated;
    QString m_entityId;
    std::optional<int> m_entityType;
    QString m_changeId;
    mutable Entity m_entity;
    std::optional<QVariantMap> m_properties;
};
