#pragma once

class OVChangesManager;

namespace store {
class ObjectContext;
}

// For the lifetime of the scope, the records an import writes into the context are neither recorded in the change
// log nor registered for undo: a food databank is not a change to send to the service, nor one to take back with
// Undo. Scopes may nest.
class OVBulkImportScope
{
public:
    explicit OVBulkImportScope(store::ObjectContext* context);
    ~OVBulkImportScope();

    OVBulkImportScope(const OVBulkImportScope&) = delete;
    OVBulkImportScope& operator=(const OVBulkImportScope&) = delete;

private:
    store::ObjectContext* m_context;
    OVChangesManager* m_changesManager;
};
