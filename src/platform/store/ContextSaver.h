#pragma once

#include "platform/foundation/Error.h"

#include <QList>

#include <vector>

namespace store {

class EntityLayout;
class ManagedObject;
class ObjectContext;
class PreparedStatement;
class StoreConnection;

// One save of a context. Validation and the deny rules are checked first; then deletions (with the nulling of
// to-ones without an inverse that point at them), inserts and updates are written in one transaction. Nothing
// in memory changes until the transaction has committed, so a failed save leaves every change pending as it
// was.
class ContextSaver
{
public:
    explicit ContextSaver(ObjectContext& context);

    bool save(Error* error);

private:
    bool validate(Error* error);
    bool checkDenyRules(Error* error) const;
    // Throws SQLite::Exception.
    void write(StoreConnection& connection);
    void assignKeys(StoreConnection& connection);
    void bindColumns(PreparedStatement& statement, const ManagedObject& record, int firstIndex) const;
    // The key a to-one column holds; 0 for null.
    qint64 columnOf(const ManagedObject& record, int toOneSlot) const;
    bool columnsChanged(const ManagedObject& record) const;
    void finish();

    ObjectContext& m_context;
    QList<ManagedObject*> m_inserted;
    QList<ManagedObject*> m_updated;
    QList<ManagedObject*> m_deleted;
    std::vector<qsizetype> m_insertedByEntity; // by entity index
};

} // namespace store
