#pragma once

#include "platform/foundation/Error.h"
#include "sync/OVSyncServiceClient.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QThread>

class OVChangesManager;

namespace store {
class ObjectContext;
}

// Binds the installation to its account: saves the store, runs the first synchronisation's requests on a worker
// thread with a context of its own, and applies the outcome on the main thread: the last-update mark, a
// download with change logging off, and the installation marked in step. One runs at a time.
class OVFirstSynchronization : public QObject
{
    Q_OBJECT

public:
    explicit OVFirstSynchronization(OVChangesManager& changes, OVSyncServiceClient client = {},
                                    QObject* parent = nullptr);

    // False, with `*error` set, when the store cannot be saved or no account is set up; false without an error
    // while one is running already. Otherwise finished() follows.
    bool start(Error* error);
    bool isRunning() const { return m_worker != nullptr; }

    // Writes the account's records into the context: preferences, user 1 and, on a store with one user, the
    // other users; activity types; the default meals' names and hours and the other meals; foods.
    static void applyDownload(const QJsonObject& answer, store::ObjectContext* context);
    // Deletes the store file with its journal files; false (and `*error`) when one of them stays.
    static bool deleteStoreFiles(const QString& storeFilePath, Error* error);

signals:
    // A null error: the installation is in step with its account now.
    void finished(const Error& error);

private:
    void finishedCustomEntitiesPush(const Error& error, const std::optional<QJsonObject>& download,
                                    const QString& lastUpdate);

    OVChangesManager& m_changes;
    OVSyncServiceClient m_client;
    QPointer<QThread> m_worker;
};
