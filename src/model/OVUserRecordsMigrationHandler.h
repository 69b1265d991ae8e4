#pragma once

#include "model/OVMigrationHandler.h"

#include <QString>

// Carries the user's own records into the fresh store: users with their goals and data, meals and activity
// types (each replacing the fresh store's one with the same id or sequence number), body data and activities
// with their sync ids, and every setting the fresh store does not hold itself. It runs first, so that the
// consumed foods find their meals and users.
class OVUserRecordsMigrationHandler : public OVMigrationHandler
{
public:
    using OVMigrationHandler::OVMigrationHandler;

    int identifier() const override { return 4; }
    bool handleMigration(store::ObjectContext* oldContext, store::ObjectContext* newContext) override;

private:
    static bool carryUsers(store::ObjectContext* oldContext, store::ObjectContext* newContext);
    static bool carryMatched(store::ObjectContext* oldContext, store::ObjectContext* newContext,
                             const QString& entityName, const QString& key);
    static bool carryJournal(store::ObjectContext* oldContext, store::ObjectContext* newContext,
                             const QString& entityName);
    static bool carrySettings(store::ObjectContext* oldContext, store::ObjectContext* newContext);
};
