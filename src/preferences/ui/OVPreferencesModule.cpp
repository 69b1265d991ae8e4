#include "preferences/ui/OVPreferencesModule.h"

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
