/*
 * Construction shows the progress message and destruction hides it, each through
 * Presenter::shared() as it then stands.
 */
#include "platform/foundation/ProgressScope.h"

#include "platform/foundation/Presenter.h"

ProgressScope::ProgressScope(const QString& message, QObject* window)
{
    Presenter::shared().showProgress(message, window);
}

ProgressScope::~ProgressScope()
{
    Presenter::shared().hideProgress();
}
