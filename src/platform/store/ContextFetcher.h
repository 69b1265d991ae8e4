#pragma once

#include "platform/foundation/Error.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/PendingRecords.h"
#include "platform/store/SqlFragment.h"

#include <QList>
#include <QString>

#include <optional>

namespace SQLite {
class Exception;
}

namespace store {

class EntityLayout;
class ManagedObject;
class ObjectContext;

// Runs one fetch request on a context. The store gives the rows (filtered in SQL when the predicate has an SQL
// form), then the context's own state is merged in: deleted records drop out, records changed in memory are
// judged by their values in memory, unsaved inserts join. Sorting and the limit come last, so they see the
// merged result; SQL applies them itself only when the context has no pending change of the entity.
class ContextFetcher
{
public:
    ContextFetcher(ObjectContext& context, const FetchRequest& request);

    std::optional<QList<ManagedObject*>> fetch(Error* error);
    std::optional<int> count(Error* error);

private:
    bool prepare(Error* error);
    bool hasPendingChanges() const;
    bool sortsInSql() const;
    // The rows the request chooses from the store, as the given result columns of the entity's table t0.
    QString selectSql(const QString& columns, bool pushDown) const;
    QList<ManagedObject*> merged(const QList<ManagedObject*>& stored) const;
    void reportReadFailure(const SQLite::Exception& exception, const QString& message, Error* error) const;
    bool matches(const ManagedObject* record) const;
    // The unsaved inserts that may match: for a predicate that asks an attribute to equal a value, only those
    // holding that value.
    const PendingRecords::OfEntity& pendingInsertsToJudge() const;
    void sort(QList<ManagedObject*>& records) const;

    ObjectContext& m_context;
    const FetchRequest& m_request;
    const EntityLayout* m_entity = nullptr;
    // The predicate as SQL; empty for no predicate, nullopt when it must be judged in memory.
    std::optional<SqlFragment> m_sql;
};

} // namespace store
