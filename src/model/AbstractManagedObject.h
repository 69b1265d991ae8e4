#pragma once

#include "platform/store/ManagedObject.h"

#include <QString>

class OVChangesManager;

// The base of the synchronised records. Every change of an attribute or to-one of a record of the change log's
// context becomes an updated change (the entity's excluded attributes aside), with a few extra changes for
// portions and consumed foods; undoing or redoing an insert or a delete logs the matching delete or insert.
class AbstractManagedObject : public store::ManagedObject
{
public:
    void didChangeValueForKey(const QString& key) override;
    void didUndoInsert() override;
    void didUndoDelete() override;
    void didRedoInsert() override;
    void didRedoDelete() override;

protected:
    // For a portion: its food sees a change of "mainDescription", so the food is updated too.
    void handleCustomCases();

private:
    // The change log that records this record's changes now; null while logging is off or for a record of
    // another context (a worker's).
    OVChangesManager* recordingChangesManager() const;
    // The change log while an undo or redo of the main context runs (the record may be out of its context).
    static OVChangesManager* undoingChangesManager();
    void logExtraChanges(OVChangesManager& manager, const QString& key) const;
    void logInsertion(OVChangesManager& manager);
    void logDeletion(OVChangesManager& manager) const;
};
