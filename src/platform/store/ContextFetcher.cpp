/*
 * Answers a fetch request by combining rows from SQLite with the unsaved state of the context.
 * prepare() must succeed first, since it sets the entity layout and the SQL form of the predicate
 * that the other methods read. fetch() then selects rows, merges pending changes, sorts and cuts
 * to the limit; count() asks SQLite alone when it can and otherwise counts what fetch() returns.
 * The fetcher keeps references to the context and the request, so both must outlive it.
 */
#include "platform/store/ContextFetcher.h"

#include "platform/store/EntityLayout.h"
#include "platform/store/ManagedObject.h"
#include "platform/store/ObjectContext.h"
#include "platform/store/StoreConnection.h"
#include "platform/store/StoreCoordinator.h"
#include "platform/store/StoreDamageReport.h"
#include "platform/store/StoreError.h"
#include "platform/store/ValueComparison.h"

#include <SQLiteCpp/Exception.h>

#include <algorithm>

namespace store {

namespace {

// The primary key of the fetched entity's table t0.
const QString& keyColumn()
{
    // Built once, because each select ends its ORDER BY with it.
    static const QString column = QStringLiteral("t0.") + EntityLayout::quoted(EntityDescription::primaryKeyColumn);
    return column;
}

} // namespace

ContextFetcher::ContextFetcher(ObjectContext& context, const FetchRequest& request)
    : m_context(context)
    , m_request(request)
{}

bool ContextFetcher::prepare(Error* error)
{
    m_entity = m_context.layoutOf(m_request.entityName);
    if (!m_entity) {
        StoreError::report(error,
                           StoreError::make(StoreError::FetchFailed,
                                            QStringLiteral("The store has no entity “%1”.").arg(m_request.entityName)));
        return false;
    }
    if (!m_context.connection(error))
        return false;
    // Without a predicate the fragment is present but empty, so SQL chooses each row. If toSql()
    // gives nullopt, the select has no WHERE and merged() judges the rows in memory.
    m_sql = m_request.predicate ? m_request.predicate->toSql(m_entity->entity()) : SqlFragment{};
    return true;
}

bool ContextFetcher::hasPendingChanges() const
{
    const int entity = m_entity->index();
    return !m_context.m_inserted.ofEntity(entity).empty() || !m_context.m_updated.ofEntity(entity).empty() ||
           !m_context.m_deleted.ofEntity(entity).empty();
}

// SQL orders a plain stored attribute exactly as the sort descriptors do: null first, numbers by value, text by
// code point (SQLite's binary order of UTF-8), dates by their milliseconds, data bytewise.
bool ContextFetcher::sortsInSql() const
{
    // With no sort descriptors this is true, and the primary key alone gives the order. A key that
    // is no property of the entity itself, or is a relationship or a transient attribute, makes it
    // false.
    return std::all_of(m_request.sortDescriptors.cbegin(), m_request.sortDescriptors.cend(),
                       [this](const SortDescriptor& descriptor) {
                           const EntityLayout::Property* property = m_entity->property(descriptor.key);
                           return property && property->kind == EntityLayout::Kind::Attribute &&
                                  !m_entity->attribute(property->slot).transient;
                       });
}

// For a request sorted by date descending with limit 10, the pushed-down text is, quoting aside:
// SELECT columns FROM table t0 WHERE condition ORDER BY t0.date DESC, t0.key LIMIT 10. Without
// push-down the sort columns and the limit are left out.
QString ContextFetcher::selectSql(const QString& columns, bool pushDown) const
{
    // Made for every fetch: appended into one text rather than formatted.
    QString sql;
    sql.reserve(160);
    sql += QLatin1String("SELECT ");
    sql += columns;
    sql += QLatin1String(" FROM ");
    sql += m_entity->quotedTableName();
    sql += QLatin1String(" t0");
    if (m_sql && !m_sql->joins.isEmpty()) {
        sql += QLatin1Char(' ');
        sql += m_sql->joins;
    }
    if (m_sql && !m_sql->where.isEmpty()) {
        sql += QLatin1String(" WHERE ");
        sql += m_sql->where;
    }
    sql += QLatin1String(" ORDER BY ");
    if (pushDown) {
        for (const SortDescriptor& descriptor : m_request.sortDescriptors) {
            sql += QLatin1String("t0.");
            sql += EntityLayout::quoted(descriptor.key);
            sql += descriptor.ascending ? QLatin1String(" ASC, ") : QLatin1String(" DESC, ");
        }
    }
    // The primary key settles ties, so equal sort values come in the same order each time. Without
    // push-down it is the whole order, which the stable sort in sort() later relies on.
    sql += keyColumn();
    if (pushDown)
        sql += QStringLiteral(" LIMIT %1").arg(m_request.fetchLimit);
    return sql;
}

std::optional<QList<ManagedObject*>> ContextFetcher::fetch(Error* error)
{
    if (!prepare(error))
        return std::nullopt;
    // A limit in SQL is right only if nothing changes the rows afterwards. With limit 10 and one
    // of the ten deleted in memory, the result would hold nine records although an eleventh row
    // could fill the place. The same holds if the predicate or the order had to be applied in
    // memory after the cut.
    const bool pushDown = m_request.fetchLimit > 0 && m_sql && !hasPendingChanges() && sortsInSql();
    const QVariantList bindings = m_sql ? m_sql->bindings : QVariantList();
    std::optional<QList<ManagedObject*>> stored;
    try {
        // Most fetches find their records loaded already: their keys alone tell them, without reading every column.
        stored = m_context.registeredRows(*m_entity, selectSql(keyColumn(), pushDown), bindings);
        // An unset result means that the keys alone did not suffice, so the same rows are selected
        // again with their columns.
        if (!stored)
            stored = m_context.loadRows(*m_entity, selectSql(QStringLiteral("t0.*"), pushDown), bindings);
    } catch (const SQLite::Exception& exception) {
        reportReadFailure(exception, QStringLiteral("Records of %1 could not be read from the store “%2”: %3."), error);
        return std::nullopt;
    }
    QList<ManagedObject*> records = merged(*stored);
    // Rows already ordered by SQL keep their places, since the sort is stable and compares by the
    // same descriptors.
    sort(records);
    if (m_request.fetchLimit > 0 && records.size() > m_request.fetchLimit)
        records.resize(m_request.fetchLimit);
    return records;
}

std::optional<int> ContextFetcher::count(Error* error)
{
    if (!prepare(error))
        return std::nullopt;
    // COUNT(*) sees only stored rows, so a predicate without SQL form or a pending change of the
    // entity needs the merged records. fetch() has then applied the limit already.
    if (!m_sql || hasPendingChanges()) {
        const std::optional<QList<ManagedObject*>> records = fetch(error);
        return records ? std::optional<int>(int(records->size())) : std::nullopt;
    }
    QString sql =
        QStringLiteral("SELECT COUNT(*) FROM %1 t0").arg(EntityLayout::quoted(m_entity->entity().tableName()));
    if (!m_sql->joins.isEmpty())
        sql += QLatin1Char(' ') + m_sql->joins;
    if (!m_sql->where.isEmpty())
        sql += QStringLiteral(" WHERE ") + m_sql->where;
    try {
        PreparedStatement& statement = m_context.m_connection->statement(sql).prepared;
        for (int index = 0; index < m_sql->bindings.size(); ++index)
            statement.bind(index + 1, m_sql->bindings.at(index));
        statement.step();
        qint64 count = statement.int64At(0);
        statement.reset();
        // The LIMIT of a select would not restrict COUNT(*), which yields a single row, so the
        // limit is applied here: 25 matches with limit 10 count as 10.
        if (m_request.fetchLimit > 0)
            count = std::min<qint64>(count, m_request.fetchLimit);
        return int(count);
    } catch (const SQLite::Exception& exception) {
        reportReadFailure(exception, QStringLiteral("Records of %1 could not be counted in the store “%2”: %3."),
                          error);
        return std::nullopt;
    }
}

// The failure noted with the store's damage report and told in the message: its arguments are the entity, the
// store and SQLite's reason.
void ContextFetcher::reportReadFailure(const SQLite::Exception& exception, const QString& message, Error* error) const
{
    const QString& storePath = m_context.m_coordinator.storePath();
    m_context.m_coordinator.damageReport().note(exception, storePath);
    const QString reason = QString::fromUtf8(exception.what());
    // The damage report is told of each failure that arrives here; only the error code depends on
    // whether SQLite's reason counts as damage.
    StoreError::report(
        error, StoreError::make(StoreDamageReport::isDamage(exception) ? StoreError::Damaged : StoreError::FetchFailed,
                                message.arg(m_entity->name(), storePath, reason), storePath, reason));
}

bool ContextFetcher::matches(const ManagedObject* record) const
{
    return !m_request.predicate || m_request.predicate->evaluate(record);
}

QList<ManagedObject*> ContextFetcher::merged(const QList<ManagedObject*>& stored) const
{
    QList<ManagedObject*> records;
    records.reserve(stored.size());
    for (ManagedObject* record : stored) {
        // A record deleted in this context still has its row in the store, so it has to be dropped
        // here.
        if (!record->isAlive())
            continue;
        // A row the SQL chose stands unless the record has changed in memory since.
        const bool chosenBySql = m_sql.has_value() && !record->m_dirty;
        if (chosenBySql || matches(record))
            records.append(record);
    }
    // Records changed in memory may match now where their stored row did not.
    const PendingRecords::OfEntity& changed = m_context.m_updated.ofEntity(m_entity->index());
    if (!changed.empty()) {
        // Holds the stored rows rejected above too, so no record is judged twice. Say a rating is
        // stored as 2 and changed to 5 in memory: for "rating equals 5" SQL leaves the row out,
        // and this loop adds the record.
        const QSet<ManagedObject*> seen(stored.cbegin(), stored.cend());
        bool added = false;
        for (ManagedObject* record : changed) {
            if (!seen.contains(record) && matches(record)) {
                records.append(record);
                added = true;
            }
        }
        // The additions stand at the end and would break the primary key order of the stored rows.
        // Inserts are appended only after this, so they follow the stored records wherever the
        // sort descriptors find a tie.
        if (added)
            std::sort(records.begin(), records.end(), [](const ManagedObject* left, const ManagedObject* right) {
                return left->objectID().primaryKey() < right->objectID().primaryKey();
            });
    }
    for (ManagedObject* record : pendingInsertsToJudge()) {
        if (matches(record))
            records.append(record);
    }
    return records;
}

const PendingRecords::OfEntity& ContextFetcher::pendingInsertsToJudge() const
{
    PendingRecords& inserted = m_context.m_inserted;
    const int entity = m_entity->index();
    // Among a few records, judging each costs less than indexing them.
    constexpr size_t fewestToIndex = 8;
    if (m_request.predicate && inserted.ofEntity(entity).size() >= fewestToIndex) {
        // A match has to meet each of these equalities, so the first one that can be looked up is
        // enough to narrow the choice. The caller still judges the candidates by the whole
        // predicate.
        for (const Predicate::Equality& equality : m_request.predicate->requiredEqualities()) {
            const EntityLayout::Property* property = m_entity->property(equality.key);
            if (!property || property->kind != EntityLayout::Kind::Attribute)
                continue;
            // An unset optional means no lookup is possible for this value, and the next equality
            // is tried. A set one points to a group owned by the pending records, hence the double
            // dereference.
            if (const std::optional<const PendingRecords::OfEntity*> candidates =
                    inserted.withValue(entity, property->slot, equality.value))
                return **candidates;
        }
    }
    return inserted.ofEntity(entity);
}

void ContextFetcher::sort(QList<ManagedObject*>& records) const
{
    const QList<SortDescriptor>& descriptors = m_request.sortDescriptors;
    if (descriptors.isEmpty() || records.size() < 2)
        return;
    // Each record's sort values are read once, not at every comparison.
    struct Keyed
    {
        ManagedObject* record;
        QVariantList values;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(records.size());
    for (ManagedObject* record : records) {
        QVariantList values;
        values.reserve(descriptors.size());
        for (const SortDescriptor& descriptor : descriptors)
            values.append(record->valueForKeyPath(descriptor.key));
        keyed.push_back({record, std::move(values)});
    }
    // Stability keeps the order of merged() among records whose sort values are all equal.
    std::stable_sort(keyed.begin(), keyed.end(), [&descriptors](const Keyed& left, const Keyed& right) {
        // The first descriptor that tells two records apart decides. With name ascending and age
        // descending, (Ann, 30) comes before (Ann, 20), because the names tie and the larger age
        // goes first.
        for (int index = 0; index < descriptors.size(); ++index) {
            const int order = ValueComparison::compare(left.values.at(index), right.values.at(index));
            if (order != 0)
                return descriptors.at(index).ascending ? order < 0 : order > 0;
        }
        return false;
    });
    for (int index = 0; index < records.size(); ++index)
        records[index] = keyed[size_t(index)].record;
}

} // namespace store
