/*
 * Builds a page's view on demand and settles who deletes it: its parent once it has one, otherwise
 * the module.
 */
#include "preferences/ui/OVPreferencesModule.h"

#include "platform/store/ObjectContext.h"
#include "platform/store/UndoManager.h"

#include <QWidget>

OVPreferencesModule::~OVPreferencesModule()
{
    // A view not yet placed in the window is the module's own.
    if (m_view && !m_view->parent())
        delete m_view;
}

QWidget* OVPreferencesModule::preferencesView()
{
    if (!m_view)
        m_view = loadView();
    return m_view;
}

void OVPreferencesModule::reloadOnStoreChanges(store::ObjectContext* context, const std::function<void()>& reload)
{
    // With `this` as the context object, the connections end when the module is destroyed.
    connect(&context->undoManager(), &store::UndoManager::didUndo, this, reload);
    connect(&context->undoManager(), &store::UndoManager::didRedo, this, reload);
    connect(context, &store::ObjectContext::didMergeChanges, this, reload);
}
