/*
 * Turns an entity's description into numbered slots and ready SQL text, so that records can keep
 * values by position and saving need not assemble its main statements. The constructor numbers the
 * properties and builds the statements that concern only its own table. Links to other entities
 * follow in resolve(), which needs the layouts of all destinations to exist. The column order set
 * here, stored attributes and then to-ones, is the one ContextSaver::bindColumns() binds in.
 */
#include "platform/store/EntityLayout.h"

#include "platform/store/ValueCoercion.h"

namespace store {

EntityLayout::EntityLayout(const EntityDescription& entity, int index)
    : m_entity(entity)
    , m_index(index)
{
    const QList<AttributeDescription>& attributes = entity.attributes();
    for (int slot = 0; slot < attributes.size(); ++slot) {
        const AttributeDescription& attribute = attributes.at(slot);
        m_properties.insert_or_assign(attribute.name, Property{Kind::Attribute, slot});
        m_defaults.append(ValueCoercion::coerce(attribute.defaultValue, attribute.type));
        // A transient attribute takes a slot but no column: with a stored, b transient and c
        // stored, the slots are 0, 1 and 2, the stored attributes 0 and 2, and the columns a and
        // c.
        if (!attribute.transient) {
            m_storedAttributes.append(slot);
            m_columns.append(attribute.name);
        }
    }
    // To-ones and to-manys are counted separately, each slot being the list's size before the
    // append. A to-many gets no column, as its members hold the key. The pointers kept here lead
    // into the entity's own list, which must stay unchanged.
    for (const RelationshipDescription& relationship : entity.relationships()) {
        if (relationship.toMany) {
            m_properties.insert_or_assign(relationship.name, Property{Kind::ToMany, int(m_toManys.size())});
            m_toManys.append({&relationship, nullptr, -1});
        } else {
            m_properties.insert_or_assign(relationship.name, Property{Kind::ToOne, int(m_toOnes.size())});
            m_toOnes.append({&relationship, nullptr, {}});
            m_columns.append(relationship.name);
        }
    }
    buildSql();
}

const EntityLayout::Property* EntityLayout::property(const QString& name) const
{
    const auto found = m_properties.find(name);
    return found == m_properties.end() ? nullptr : &found->second;
}

size_t EntityLayout::PropertyNameHash::operator()(const QString& name) const noexcept
{
    const qsizetype length = name.size();
    // The reads of the first and last character below need at least one.
    if (length == 0)
        return 0;
    const QChar* characters = name.constData();
    // Only the length and three characters count, so the cost does not grow with the name. For
    // "name" these are 4, n, m and e; "abcde" and "axcye" collide and are told apart by
    // comparison.
    return size_t(length) ^ (size_t(characters[0].unicode()) << 8) ^ (size_t(characters[length / 2].unicode()) << 24) ^
           (size_t(characters[length - 1].unicode()) << 40);
}

QString EntityLayout::quoted(const QString& identifier)
{
    QString text;
    text.reserve(identifier.size() + 2);
    text += QLatin1Char('"');
    for (const QChar character : identifier) {
        // A quote inside the name is doubled, as SQL requires: a"b becomes "a""b".
        if (character == QLatin1Char('"'))
            text += character;
        text += character;
    }
    text += QLatin1Char('"');
    return text;
}

// To be called once per layout: it also appends to the lists of the destinations, and a second
// call would enter everything twice.
void EntityLayout::resolve(const QHash<QString, EntityLayout*>& entities)
{
    for (ToOne& toOne : m_toOnes) {
        EntityLayout* destination = entities.value(toOne.relationship->destinationEntityName);
        Q_ASSERT_X(destination, "EntityLayout", "relationship to an entity the model lacks");
        if (!destination)
            continue;
        toOne.destination = destination;
        const Property* inverse =
            toOne.relationship->hasInverse() ? destination->property(toOne.relationship->inverseName) : nullptr;
        // A to-one without a usable inverse is entered at its destination, because nothing in
        // memory leads from there back to it. ContextSaver::write() goes through these entries to
        // null the columns that point at a deleted row.
        if (inverse && inverse->kind != Kind::Attribute)
            toOne.inverse = *inverse;
        else
            destination->m_referrersWithoutInverse.append({this, int(&toOne - m_toOnes.data())});
    }
    for (ToMany& toMany : m_toManys) {
        EntityLayout* destination = entities.value(toMany.relationship->destinationEntityName);
        Q_ASSERT_X(destination, "EntityLayout", "relationship to an entity the model lacks");
        if (!destination)
            continue;
        toMany.destination = destination;
        const Property* inverse = destination->property(toMany.relationship->inverseName);
        Q_ASSERT_X(inverse && inverse->kind == Kind::ToOne, "EntityLayout", "a to-many needs a to-one inverse");
        toMany.inverseToOne = inverse ? inverse->slot : -1;
        const QString destinationTable = quoted(destination->entity().tableName());
        const QString inverseColumn = quoted(toMany.relationship->inverseName);
        const QString key = quoted(EntityDescription::primaryKeyColumn);
        toMany.membersSql = QStringLiteral("SELECT t0.* FROM %1 t0 WHERE t0.%2 = ? ORDER BY t0.%3")
                                .arg(destinationTable, inverseColumn, key);
        // The owners' keys arrive as one JSON array such as [3,7], so the same statement serves
        // any number of them. Rows come in the order of the members' keys, not grouped by owner.
        toMany.membersOfOwnersSql =
            QStringLiteral("SELECT t0.* FROM %1 t0 WHERE t0.%2 IN (SELECT value FROM json_each(?)) ORDER BY t0.%3")
                .arg(destinationTable, inverseColumn, key);
        destination->m_toManysHoldingThis.append({this, int(&toMany - m_toManys.data())});
    }
}

void EntityLayout::buildSql()
{
    m_quotedTableName = quoted(m_entity.tableName());
    const QString& table = m_quotedTableName;
    const QString key = quoted(EntityDescription::primaryKeyColumn);
    QStringList columns;
    QStringList parameters;
    QStringList assignments;
    for (const QString& column : m_columns) {
        columns.append(quoted(column));
        parameters.append(QStringLiteral("?"));
        assignments.append(quoted(column) + QStringLiteral(" = ?"));
    }
    m_selectByKeySql = QStringLiteral("SELECT t0.* FROM %1 t0 WHERE t0.%2 = ?").arg(table, key);
    m_selectByKeysSql =
        QStringLiteral("SELECT t0.* FROM %1 t0 WHERE t0.%2 IN (SELECT value FROM json_each(?))").arg(table, key);
    // The key is the first parameter here but the last in the update, which is why bindColumns()
    // starts at 2 for one and at 1 for the other. Columns a and b give three parameters: key, a,
    // b.
    m_insertSql = QStringLiteral("INSERT INTO %1 (%2) VALUES (?%3)")
                      .arg(table, (QStringList{key} + columns).join(QStringLiteral(", ")),
                           QString(QStringLiteral(", ?")).repeated(columns.size()));
    // With no columns there is nothing to set and the text stays empty.
    // ContextSaver::columnsChanged() then has nothing to compare, so no update is run.
    m_updateSql =
        assignments.isEmpty()
            ? QString()
            : QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(table, assignments.join(QStringLiteral(", ")), key);
    m_deleteSql = QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table, key);
}

} // namespace store
