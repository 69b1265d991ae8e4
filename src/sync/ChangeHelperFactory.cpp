/*
 * Chooses a helper by the change's type. Unlike the handlers, which their factory keeps, a helper
 * is built anew on each call and belongs to the caller.
 */
#include "sync/ChangeHelperFactory.h"

#include "model/Change.h"
#include "sync/EntityDeletedChangeHelper.h"
#include "sync/EntityUpdatedChangeHelper.h"
#include "sync/NewEntityChangeHelper.h"

ChangeHelperFactory& ChangeHelperFactory::sharedChangeHelperFactory()
{
    static ChangeHelperFactory factory;
    return factory;
}

std::unique_ptr<ChangeHelper> ChangeHelperFactory::getHelper(int type) const
{
    switch (type) {
    case Change::Updated:
        return std::make_unique<EntityUpdatedChangeHelper>();
    case Change::New:
        return std::make_unique<NewEntityChangeHelper>();
    case Change::Deleted:
        return std::make_unique<EntityDeletedChangeHelper>();
    default:
        // Callers have to check for null before using the result.
        return nullptr;
    }
}
