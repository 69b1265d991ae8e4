/*
 * Asks the shared factory for a handler that takes the change's type and runs it; without one the
 * change is dropped.
 */
#include "sync/ChangeEngine.h"

#include "model/Change.h"
#include "sync/ChangeHandler.h"
#include "sync/ChangeHandlerFactory.h"

void ChangeEngine::processChange(const Change& change)
{
    if (const ChangeHandler* handler = ChangeHandlerFactory::sharedChangeHandlerFactory().getHandler(change.type()))
        handler->handleChange(change);
}
