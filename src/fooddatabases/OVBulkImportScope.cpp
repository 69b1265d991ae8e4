/*
 * Pauses change logging and undo registration during construction and resumes them in reverse
 * order on destruction; the context must therefore outlive the scope.
 */
#include "fooddatabases/OVBulkImportScope.h"

#include "model/OVChangesManager.h"
#include "platform/store/ObjectContext.h"

OVBulkImportScope::OVBulkImportScope(store::ObjectContext* context)
    : m_context(context)
    , m_changesManager(OVChangesManager::forContext(context))
{
    // Without a changes manager, only undo is paused.
    if (m_changesManager)
        m_changesManager->disableLogging();
    m_context->undoManager().disableUndoRegistration();
}

OVBulkImportScope::~OVBulkImportScope()
{
    m_context->undoManager().enableUndoRegistration();
    if (m_changesManager)
        m_changesManager->enableLogging();
}
