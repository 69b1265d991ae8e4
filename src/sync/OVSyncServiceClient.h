#pragma once

#include "platform/foundation/Error.h"
#include "sync/OVSyncServiceAnswer.h"
#include "sync/OVSyncServiceConfiguration.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <chrono>
#include <optional>

// What a request of the sync and changes endpoints says about the account: its id, its password (prepared for
// the wire by the client) and the device id.
struct OVSyncAccount
{
    qint64 accountId = -1;
    QString password;
    QString deviceId;
};

// The texts of the first upload: compact JSON arrays of forms made with URL escaping on.
struct OVCustomEntitiesUpload
{
    QString users;
    QString preferences;
    QString activityTypes;
    QString meals;
    QString foods;
    QString defaultFoods;
};

struct OVPulledChanges
{
    QString lastUpdate;
    // The whole answer: the arrays of change forms by kind ("foods", "foodportions", ...).
    QJsonObject answer;
};

struct OVPushChangesResult
{
    bool accepted = false;
    // The answer's "lastUpdate" whatever its status.
    std::optional<QString> lastUpdate;
};

// The wire of the synchronisation service: form-encoded POST requests whose values are inserted as they are
// (the caller escapes free text), JSON answers. Each operation blocks until the answer has come. Failures:
// a transport failure or a refusing status sets `*error` (domain "OrvellaSyncService" for a status); an answer
// that is not UTF-8 text ends the operation without a result and without an error. Safe on any thread: the
// client holds no state but its configuration.
class OVSyncServiceClient
{
public:
    enum class Endpoint
    {
        Account,
        Sync,
        Changes,
    };

    struct Field
    {
        QString name;
        QString value;
    };

    static inline const QString contentType = QStringLiteral("application/x-www-form-urlencoded;charset=utf-8");
    // What stands in a field for a value that is missing.
    static inline const QString nullText = QStringLiteral("(null)");
    static inline const QString nullMarkerText = QStringLiteral("<null>");

    OVSyncServiceClient();
    explicit OVSyncServiceClient(OVSyncServiceConfiguration configuration);

    const OVSyncServiceConfiguration& configuration() const { return m_configuration; }

    // "operation=<operation>" and "&<name>=<value>" for each field in order.
    static QString formBody(const QString& operation, const QList<Field>& fields);

    // The "publicKey" value of a password; nothing (and `*error`) when the configured key is unusable.
    std::optional<QString> publicKey(const QString& password, Error* error) const;

    // One request. Nothing on a transport failure (`*error` is the platform's) or when the body is not UTF-8 text
    // (`*error` untouched). The answer text goes to the log (debug) when `logAnswer` is true.
    std::optional<OVSyncServiceAnswer> send(Endpoint endpoint, const QString& operation, const QList<Field>& fields,
                                            std::chrono::seconds timeout, bool logAnswer, Error* error) const;

    // Whether the account holds data already.
    std::optional<bool> accountHasData(const OVSyncAccount& account, Error* error) const;
    // The whole answer: "lastUpdate", "users", "preferences", "activityTypes", "meals", "foods".
    std::optional<QJsonObject> pullCustomEntities(const OVSyncAccount& account, Error* error) const;
    // The answer's "lastUpdate" text (null when it has none) once the service has taken the upload.
    std::optional<QString> pushCustomEntities(const OVSyncAccount& account, const OVCustomEntitiesUpload& upload,
                                              Error* error) const;
    // The changes since `lastUpdate` (none stored: nullopt). Nothing, without an error, for any status but "0".
    std::optional<OVPulledChanges> pullChanges(const OVSyncAccount& account, const std::optional<QString>& lastUpdate,
                                               Error* error) const;
    // `changes`: the compact JSON text of the change forms.
    OVPushChangesResult pushChanges(const OVSyncAccount& account, const QString& changes, Error* error) const;

private:
    QUrl urlOf(Endpoint endpoint) const;
    // "accountId", "publicKey" and "deviceId"; nothing when the password cannot be prepared.
    std::optional<QList<Field>> accountFields(const OVSyncAccount& account, Error* error) const;
    // The first synchronisation's requests: any status but "0" is an error ("2000" with its own text).
    std::optional<OVSyncServiceAnswer> sendSyncOperation(const QString& operation, const OVSyncAccount& account,
                                                         const QList<Field>& moreFields, std::chrono::seconds timeout,
                                                         bool logAnswer, Error* error) const;

    OVSyncServiceConfiguration m_configuration;
};
