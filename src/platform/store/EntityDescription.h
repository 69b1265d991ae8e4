#pragma once

#include "platform/store/AttributeDescription.h"
#include "platform/store/RelationshipDescription.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace store {

class ManagedObject;
class ObjectModel;

// An entity of the model: its table is named after the entity, its primary key column is "_pk", and every
// stored attribute and to-one relationship has a column named after the property.
class EntityDescription
{
public:
    using RecordFactory = std::function<std::unique_ptr<ManagedObject>()>;

    static inline const QString primaryKeyColumn = QStringLiteral("_pk");

    EntityDescription(QString name, RecordFactory factory);

    const QString& name() const { return m_name; }
    const QString& tableName() const { return m_name; }

    EntityDescription& addAttribute(AttributeDescription attribute);
    EntityDescription& addRelationship(RelationshipDescription relationship);

    const QList<AttributeDescription>& attributes() const { return m_attributes; }
    const QList<RelationshipDescription>& relationships() const { return m_relationships; }
    const AttributeDescription* attribute(const QString& name) const;
    const RelationshipDescription* relationship(const QString& name) const;
    bool hasProperty(const QString& name) const;

    // The destination of a relationship, resolved through the model this entity belongs to.
    const EntityDescription* destinationEntity(const RelationshipDescription& relationship) const;
    const RelationshipDescription* inverseRelationship(const RelationshipDescription& relationship) const;

    std::unique_ptr<ManagedObject> makeRecord() const;

    const ObjectModel* model() const { return m_model; }

private:
    friend class ObjectModel;

    QString m_name;
    RecordFactory m_factory;
    QList<AttributeDescription> m_attributes;
    QList<RelationshipDescription> m_relationships;
    const ObjectModel* m_model = nullptr;
};

} // namespace store
