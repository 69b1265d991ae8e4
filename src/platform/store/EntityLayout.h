#pragma once

#include "platform/store/EntityDescription.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <unordered_map>

namespace store {

// What the store works out once per entity so that no record looks anything up by name on its hot paths: the
// slot of every property in a record, the inverse of every relationship, the columns, and the SQL texts of the
// entity's table. Attribute slots are the attributes' positions in the entity; to-one and to-many relationships
// are numbered separately in declared order.
class EntityLayout
{
public:
    enum class Kind
    {
        Attribute,
        ToOne,
        ToMany
    };

    struct Property
    {
        Kind kind = Kind::Attribute;
        int slot = -1;
    };

    struct ToOne
    {
        const RelationshipDescription* relationship = nullptr;
        const EntityLayout* destination = nullptr;
        // The inverse on the destination: a to-many, a to-one (one-to-one), or slot -1 when there is none.
        Property inverse;
    };

    struct ToMany
    {
        const RelationshipDescription* relationship = nullptr;
        const EntityLayout* destination = nullptr;
        int inverseToOne = -1; // the destination's to-one slot that holds the membership
        QString membersSql;    // the destination's rows that belong to a record, by its primary key
        // The destination's rows that belong to any of several records, by a JSON array of their primary keys.
        QString membersOfOwnersSql;
    };

    // A relationship of some entity whose destination is this entity.
    struct Referrer
    {
        const EntityLayout* source = nullptr;
        int slot = -1; // the source's to-one or to-many slot
    };

    EntityLayout(const EntityDescription& entity, int index);

    const EntityDescription& entity() const { return m_entity; }
    const QString& name() const { return m_entity.name(); }
    int index() const { return m_index; }

    const Property* property(const QString& name) const;
    const AttributeDescription& attribute(int slot) const { return m_entity.attributes().at(slot); }
    int attributeCount() const { return int(m_entity.attributes().size()); }
    const QList<int>& storedAttributes() const { return m_storedAttributes; }
    const QList<ToOne>& toOnes() const { return m_toOnes; }
    const QList<ToMany>& toManys() const { return m_toManys; }
    // Every to-one elsewhere that points here without an inverse: saving a deletion nulls them.
    const QList<Referrer>& referrersWithoutInverse() const { return m_referrersWithoutInverse; }
    // Every to-many elsewhere whose members are records of this entity.
    const QList<Referrer>& toManysHoldingThis() const { return m_toManysHoldingThis; }
    // The attributes' default values, already coerced to their types.
    const QVariantList& defaults() const { return m_defaults; }

    // Stored attributes then to-ones, in slot order: the order of the insert and update parameters.
    const QStringList& columns() const { return m_columns; }
    const QString& selectByKeySql() const { return m_selectByKeySql; }
    // The rows of the primary keys in a JSON array, the one parameter: a list of any length in one statement.
    const QString& selectByKeysSql() const { return m_selectByKeysSql; }
    const QString& insertSql() const { return m_insertSql; }
    const QString& updateSql() const { return m_updateSql; }
    const QString& deleteSql() const { return m_deleteSql; }

    // The table's name as an SQL identifier.
    const QString& quotedTableName() const { return m_quotedTableName; }
    static QString quoted(const QString& identifier);

private:
    friend class ModelLayout;

    void resolve(const QHash<QString, EntityLayout*>& entities);
    void buildSql();

    // Reading a value by name looks its property up every time: a few characters and the length tell an entity's
    // property names apart well enough, where a hash of the whole name cost more than the rest of the read.
    struct PropertyNameHash
    {
        size_t operator()(const QString& name) const noexcept;
    };
    // QString's own == orders the two strings to compare them; equal views only compare their characters.
    struct PropertyNameEqual
    {
        bool operator()(const QString& left, const QString& right) const noexcept
        {
            return QStringView(left) == QStringView(right);
        }
    };

    const EntityDescription& m_entity;
    int m_index;
    std::unordered_map<QString, Property, PropertyNameHash, PropertyNameEqual> m_properties;
    QList<int> m_storedAttributes;
    QList<ToOne> m_toOnes;
    QList<ToMany> m_toManys;
    QList<Referrer> m_referrersWithoutInverse;
    QList<Referrer> m_toManysHoldingThis;
    QVariantList m_defaults;
    QStringList m_columns;
    QString m_quotedTableName;
    QString m_selectByKeySql;
    QString m_selectByKeysSql;
    QString m_insertSql;
    QString m_updateSql;
    QString m_deleteSql;
};

} // namespace store
