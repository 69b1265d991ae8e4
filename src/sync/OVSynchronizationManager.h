#pragma once

#include "platform/foundation/Error.h"
#include "sync/OVSyncServiceClient.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace store {
class ManagedObject;
class ObjectContext;
} // namespace store

// The requests of an installation's first synchronisation with its account: an account without data receives
// this installation's own records; an account with data is downloaded, but only into a clean installation (at
// most one user and the four default meals, no own activity type, no own food). Reads the store only, through
// the context it is given, so it runs on a worker thread with a context of its own.
class OVSynchronizationManager
{
public:
    static constexpr int mostUsedFoodCount = 20;

    struct Result
    {
        // The account's data, when they were downloaded; nothing when this installation's were uploaded.
        std::optional<QJsonObject> download;
        QString lastUpdate;
    };

    // `preferences`: the compact JSON text of the synchronised preferences, read where the defaults live.
    OVSynchronizationManager(store::ObjectContext& context, OVSyncAccount account, QString preferences,
                             OVSyncServiceClient client = {});

    // Nothing, with `*error` set, when a request failed or the installation is not clean for a download; an
    // answer that is not UTF-8 text is such a failure too.
    std::optional<Result> pushCustomEntities(Error* error) const;

    // The database foods in use, most used first, at most mostUsedFoodCount.
    QList<store::ManagedObject*> getMostUsedDefaultFoodCodes() const;
    bool isClean() const;
    OVCustomEntitiesUpload upload() const;

private:
    QList<store::ManagedObject*> fetch(const QString& entityName, const QString& format = {},
                                       const QVariantList& arguments = {}) const;
    qint64 count(const QString& entityName, const QString& format = {}, const QVariantList& arguments = {}) const;

    store::ObjectContext& m_context;
    OVSyncAccount m_account;
    QString m_preferences;
    OVSyncServiceClient m_client;
};
