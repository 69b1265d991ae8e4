/*
 * Scopes must end in reverse order, as each reinstalls what it replaced.
 */
#include "support/PresenterScope.h"

#include "platform/foundation/Presenter.h"

PresenterScope::PresenterScope(Presenter& presenter)
    : m_previous(Presenter::install(&presenter))
{}

PresenterScope::~PresenterScope()
{
    Presenter::install(m_previous);
}
