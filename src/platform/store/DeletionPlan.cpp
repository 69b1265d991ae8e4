/*
 * Carries out a deletion on the records in memory and keeps what is needed to take it back. The
 * work starts in remove(), where visit() follows the delete rules and collects records and cleared
 * to-ones, and takeAway() then moves the collected records between the context's sets. The undo
 * entry holds the finished plan, whose restore() reverses it and registers a fresh remove() for
 * the opposite step. No SQL runs here: records that have a row wait in the context's deleted set
 * for ContextSaver.
 */
#include "platform/store/DeletionPlan.h"

#include "platform/store/EntityLayout.h"
#include "platform/store/ManagedObject.h"
#include "platform/store/ObjectContext.h"
#include "platform/store/StoreCoordinator.h"

#include <memory>

namespace store {

DeletionPlan::DeletionPlan(ObjectContext& context, ManagedObject* root)
    : m_context(context)
    , m_root(root)
{}

void DeletionPlan::remove(ObjectContext& context, ManagedObject* root)
{
    // A null root, a record of another context or one already taken away is ignored, so repeating
    // a deletion registers no second undo entry.
    if (!root || root->m_context != &context || !root->isAlive())
        return;
    // Shared, because the undo closure keeps the plan after this call has returned.
    auto plan = std::make_shared<DeletionPlan>(context, root);
    plan->visit(root);
    plan->takeAway();
    UndoManager& undo = context.m_undoManager;
    if (undo.isUndoRegistrationEnabled())
        undo.registerUndo([plan] { plan->restore(); });
    plan->callHooks(false);
}

void DeletionPlan::visit(ManagedObject* record)
{
    if (!record->isAlive() || m_visited.contains(record))
        return;
    // Marked before the relationships are followed, so cycles end: if A cascades to B and B back
    // to A, the second visit of A returns at once. The state could not serve for this, as it
    // changes only in takeAway().
    m_visited.insert(record);
    m_removed.push_back(record);
    const EntityLayout& layout = *record->m_layout;
    for (int slot = 0; slot < int(layout.toOnes().size()); ++slot) {
        const EntityLayout::ToOne& toOne = layout.toOnes().at(slot);
        ManagedObject* destination = record->toOne(slot);
        if (!destination)
            continue;
        switch (toOne.relationship->deleteRule) {
        case DeleteRule::Cascade:
            visit(destination);
            break;
        case DeleteRule::Nullify:
            // Only the other side is changed. The record keeps its own to-one, from which
            // restore() later finds the list it has to rejoin.
            if (toOne.inverse.slot < 0)
                break;
            if (toOne.inverse.kind == EntityLayout::Kind::ToMany)
                destination->removeMember(toOne.inverse.slot, record);
            else if (destination->toOne(toOne.inverse.slot) == record)
                nullify(destination, toOne.inverse.slot, record);
            break;
        // Not enforced here: ContextSaver::checkDenyRules() refuses the save if the relationship
        // still holds records then.
        case DeleteRule::Deny:
            break;
        }
    }
    for (int slot = 0; slot < int(layout.toManys().size()); ++slot) {
        const EntityLayout::ToMany& toMany = layout.toManys().at(slot);
        // A copy, so the loop does not depend on what visiting or nullifying a member does to the
        // list.
        const QList<ManagedObject*> members = record->toManyMembers(slot);
        for (ManagedObject* member : members) {
            // A member already visited is being deleted too and keeps its to-one, so that
            // restore() can put it back among the members.
            if (toMany.relationship->deleteRule == DeleteRule::Cascade)
                visit(member);
            else if (toMany.relationship->deleteRule == DeleteRule::Nullify && !m_visited.contains(member))
                nullify(member, toMany.inverseToOne, record);
        }
    }
}

void DeletionPlan::nullify(ManagedObject* record, int slot, ManagedObject* destination)
{
    // The old destination is noted before the to-one is cleared, since restore() has no other
    // source for it.
    m_nullified.push_back({record, slot, destination});
    record->relate(slot, nullptr);
}

void DeletionPlan::takeAway()
{
    for (ManagedObject* record : m_removed) {
        m_context.noteStoredChange(*record->m_layout);
        // An unsaved insert has no row to delete, so it is gone at once and the next save does not
        // see it.
        if (record->m_state == ManagedObject::State::Inserted) {
            m_context.m_inserted.remove(record);
            m_context.m_temporaries.remove(record->objectID().temporaryNumber());
            record->m_state = ManagedObject::State::Gone;
            m_context.noteGoneRecord();
        } else {
            // The dirty flag is left alone: it tells restore() whether the record belongs among
            // the updated ones again.
            m_context.m_updated.remove(record);
            m_context.m_deleted.insert(record);
            record->m_state = ManagedObject::State::Deleted;
        }
    }
}

void DeletionPlan::restore()
{
    for (ManagedObject* record : m_removed) {
        m_context.noteStoredChange(*record->m_layout);
        // No save has happened since, so the row still exists and leaving the deleted set is
        // enough.
        if (record->m_state == ManagedObject::State::Deleted) {
            m_context.m_deleted.remove(record);
            record->m_state = ManagedObject::State::Committed;
            if (record->m_dirty)
                m_context.m_updated.insert(record);
            continue;
        }
        if (record->m_state != ManagedObject::State::Gone)
            continue;
        // An insert that was taken away, or a deletion that has been saved since: the record comes back as a
        // new insert, its row (if it had one) being gone.
        if (!record->objectID().isTemporary()) {
            // A permanent id here means that a save has deleted the row. The old key is not used
            // again: the record gets a new temporary number, and the next save assigns it a key.
            record->m_objectID = ObjectID::temporary(record->m_layout->name(), ObjectContext::nextTemporaryNumber(),
                                                     m_context.m_coordinator.storeUUID());
            record->m_committed.reset();
            record->m_dirty = false;
            // No stored row can point at a record with a temporary id, so there are no members to
            // fetch.
            for (ManagedObject::ToManySlot& slot : record->m_toManys)
                slot.loaded = true;
        }
        record->m_state = ManagedObject::State::Inserted;
        m_context.m_temporaries.insert(record->objectID().temporaryNumber(), record);
        m_context.m_inserted.insert(record);
    }
    // The records come back into the to-manys they were members of.
    for (ManagedObject* record : m_removed) {
        // This needs a pass of its own, after the states are back, because a destination may
        // itself be one of the removed records.
        const QList<EntityLayout::ToOne>& toOnes = record->m_layout->toOnes();
        for (int slot = 0; slot < int(toOnes.size()); ++slot) {
            const EntityLayout::Property& inverse = toOnes.at(slot).inverse;
            ManagedObject* destination = record->toOne(slot);
            if (inverse.kind == EntityLayout::Kind::ToMany && inverse.slot >= 0 && destination)
                destination->addMember(inverse.slot, record);
        }
    }
    // Relationships are set again last to first, and only now, as their destinations are removed
    // records that had to come back before.
    for (auto entry = m_nullified.rbegin(); entry != m_nullified.rend(); ++entry)
        entry->record->relate(entry->slot, entry->destination);
    UndoManager& undo = m_context.m_undoManager;
    if (undo.isUndoRegistrationEnabled()) {
        // The closure takes the root and not this plan, so the deletion is worked out anew from
        // the relationships as they are when it runs.
        ObjectContext* context = &m_context;
        ManagedObject* root = m_root;
        undo.registerUndo([context, root] { remove(*context, root); });
    }
    callHooks(true);
}

void DeletionPlan::callHooks(bool restored)
{
    // An ordinary deletion runs no hook. During an undo, restored records had their deletion
    // undone and removed ones their insertion; during a redo, restored means inserted again and
    // removed means deleted again.
    const UndoManager& undo = m_context.m_undoManager;
    for (ManagedObject* record : m_removed) {
        if (undo.isUndoing())
            restored ? record->didUndoDelete() : record->didUndoInsert();
        else if (undo.isRedoing())
            restored ? record->didRedoInsert() : record->didRedoDelete();
    }
}

} // namespace store
