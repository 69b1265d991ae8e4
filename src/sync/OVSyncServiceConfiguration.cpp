/*
 * Turns the texts of the service configuration into what callers need: endpoint addresses, a host
 * and port to probe, and the password key. The three address getters differ only in the path key
 * they hand to endpointURL. Nothing is cached here, so each call reads m_services again.
 */
#include "sync/OVSyncServiceConfiguration.h"

#include "platform/services/Crypto.h"
#include "sync/OVSyncServiceError.h"

OVSyncServiceConfiguration::OVSyncServiceConfiguration()
    : m_services()
{}

OVSyncServiceConfiguration::OVSyncServiceConfiguration(ServiceConfiguration services)
    : m_services(std::move(services))
{}

QUrl OVSyncServiceConfiguration::getAccountServiceURL() const
{
    return endpointURL(accountServiceKey);
}

QUrl OVSyncServiceConfiguration::getSyncServiceURL() const
{
    return endpointURL(syncServiceKey);
}

QUrl OVSyncServiceConfiguration::getChangesServiceURL() const
{
    return endpointURL(changesServiceKey);
}

QString OVSyncServiceConfiguration::serviceDomain() const
{
    const QString configured = m_services.value(serviceName, serviceDomainKey);
    return configured.isEmpty() ? m_services.host(serviceName) : configured;
}

quint16 OVSyncServiceConfiguration::servicePort() const
{
    const QUrl base = m_services.baseUrl(serviceName);
    return quint16(base.port(base.scheme() == QLatin1String("https") ? 443 : 80));
}

std::optional<QByteArray> OVSyncServiceConfiguration::passwordKey(Error* error) const
{
    const QByteArray key = m_services.value(serviceName, passwordKeyKey).toUtf8();
    // The length is counted in bytes after the conversion: 15 ASCII letters and one "é" make 17
    // bytes and are refused.
    if (key.size() != Crypto::aesBlockSize) {
        if (error)
            *error = OVSyncServiceError::badPasswordKey(key.size());
        return std::nullopt;
    }
    return key;
}

QUrl OVSyncServiceConfiguration::endpointURL(const QString& pathKey) const
{
    const QString base = m_services.baseUrl(serviceName).toString();
    if (base.isEmpty())
        return {};
    // Both places are filled in one pass, so a "%20" in the base address is not taken for a place
    // marker.
    return QUrl(QStringLiteral("%1/%2").arg(base, m_services.value(serviceName, pathKey)));
}
