/*
 * Brings a stored record in line with a received update, or has NewEntityChangeHandler build it
 * when the lookup finds none, and runs the update follow-up in either case. updateRecord is the
 * shorter way in for NewEntityChangeHandler, which has already found the record and needs no
 * second lookup.
 */
#include "sync/EntityUpdatedChangeHandler.h"

#include "model/Change.h"
#include "platform/foundation/Log.h"
#include "sync/ChangeHelper.h"
#include "sync/ChangeHelperFactory.h"
#include "sync/NewEntityChangeHandler.h"

namespace {

void runFollowUp(const Change& change)
{
    if (const std::unique_ptr<ChangeHelper> helper =
            ChangeHelperFactory::sharedChangeHelperFactory().getHelper(Change::Updated))
        helper->handleChange(change);
}

} // namespace

void EntityUpdatedChangeHandler::handleChange(const Change& change) const
{
    const SerializableObject entity = loadEntity(change);
    if (std::holds_alternative<std::monostate>(entity)) {
        Log::info(
            lcSync,
            QStringLiteral("The entity for Change: <%1> was not found, we are creating it").arg(change.description()));
        // insertRecord may build nothing, for instance a portion without its food. The follow-up
        // still runs, as it looks up the record it needs by itself.
        NewEntityChangeHandler::insertRecord(change);
    } else if (auto* const* record = std::get_if<store::ManagedObject*>(&entity)) {
        updateFields(*record, change);
    }
    // A preference has no fields of its own to update: its follow-up applies it.
    runFollowUp(change);
}

bool EntityUpdatedChangeHandler::canHandleChangeType(int type) const
{
    return type == Change::Updated;
}

void EntityUpdatedChangeHandler::updateRecord(store::ManagedObject* record, const Change& change)
{
    updateFields(record, change);
    runFollowUp(change);
}
