#pragma once

#include "platform/foundation/Error.h"
#include "platform/services/ServiceConfiguration.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

// Where the synchronisation service answers and the key it shares with the client, from the service
// configuration "OrvellaSyncService": the base address, the paths of the account, sync and changes endpoints,
// the host whose reachability is tested and the 16-character key that prepares passwords for the wire.
class OVSyncServiceConfiguration
{
public:
    static inline const QString serviceName = QStringLiteral("OrvellaSyncService");
    static inline const QString accountServiceKey = QStringLiteral("AccountService");
    static inline const QString syncServiceKey = QStringLiteral("SyncService");
    static inline const QString changesServiceKey = QStringLiteral("ChangesService");
    static inline const QString serviceDomainKey = QStringLiteral("OrvellaSyncServiceDomain");
    static inline const QString passwordKeyKey = QStringLiteral("PasswordKey");

    // The shipped configuration with the application's user defaults.
    OVSyncServiceConfiguration();
    explicit OVSyncServiceConfiguration(ServiceConfiguration services);

    // The base address, "/" and the endpoint's path.
    QUrl getAccountServiceURL() const;
    QUrl getSyncServiceURL() const;
    QUrl getChangesServiceURL() const;

    // The configured host, else the base address's host.
    QString serviceDomain() const;
    // The base address's port, else that of its scheme (443 for https, 80 otherwise).
    quint16 servicePort() const;

    // The key's UTF-8 bytes; nothing, with `*error` saying so, when they are not exactly 16.
    std::optional<QByteArray> passwordKey(Error* error = nullptr) const;

private:
    QUrl endpointURL(const QString& pathKey) const;

    ServiceConfiguration m_services;
};
