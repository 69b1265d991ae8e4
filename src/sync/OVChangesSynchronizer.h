#pragma once

#include "platform/foundation/Error.h"
#include "sync/OVSyncServiceClient.h"

#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class Change;
class OVChangesManager;

namespace store {
class ManagedObject;
}

// One synchronisation of an installation that is in step with its account: checks the pending changes of the
// change log, pulls what other installations changed since the last-update mark and applies it against the
// pending changes (pending updates and deletes win; a pending new record whose id a received one takes is
// renumbered first), pushes the pending changes and removes them once the service has accepted them. A pull that
// fails stops the cycle before the push, so the mark never passes changes that were not applied. Main thread only.
class OVChangesSynchronizer
{
public:
    explicit OVChangesSynchronizer(OVChangesManager& changes, OVSyncServiceClient client = {});

    // One cycle; false with `*error` set when the pull or the push failed. Marks the installation in step in
    // every case.
    bool synchronize(Error* error);

    // Removes pending changes that can no longer be sent.
    void verifyChanges();
    // Applies the changes since the stored mark, then moves the mark; false (and `*error`) when the service gave
    // no changes.
    bool pullChangesFromServer(Error* error);
    // True when the service accepted the pending changes; false at once, without an error, when none is pending.
    bool pushChangesToServer(Error* error);

    // Reads an array of received change forms and applies them against the pending changes; anything but an
    // array applies nothing.
    void processChanges(const QJsonValue& forms);
    void processChangesArray(const QList<std::shared_ptr<Change>>& received);
    // As processChanges(), keeping the installation within its limits of users and meals. A local record is
    // never given up for a received one: what does not fit stays on the service.
    void processUserChanges(const QJsonValue& forms);
    void processMealChanges(const QJsonValue& forms);

    // Gives a local record a new id of its kind; its new id text, or a null text for a kind that keeps its id.
    static QString generateNewIdForEntity(store::ManagedObject* record);
    // The compact JSON text of the changes' forms, made with URL escaping on.
    static QString serializeChanges(const QList<std::shared_ptr<Change>>& changes);

    // The kinds of the pull's answer, in the order they are applied.
    static const QStringList& pullOrder();
    // The entity types, in the order their changes are pushed.
    static const QList<int>& pushOrder();

private:
    struct Limit;

    static QList<std::shared_ptr<Change>> readChanges(const QJsonValue& forms);
    void processLimitedChanges(const QJsonValue& forms, const Limit& limit);
    // The pending changes of the received change's record with equal properties.
    QList<std::shared_ptr<Change>> pendingChangesOfRecord(const Change& received) const;
    // Moves every pending new record that has the received change's id to a new id.
    void renumberCollidingRecords(const Change& received);
    void storeLastUpdate(const QString& lastUpdate);

    OVChangesManager& m_changes;
    OVSyncServiceClient m_client;
    QList<std::shared_ptr<Change>> m_pushedChanges;
};
