/*
 * Answers where a service is and how it is set up, from a JSON object with one entry per service
 * and from user defaults that take precedence. The JSON is read once, at construction, while the
 * defaults are asked at each call. A file that cannot be opened or is no JSON object is logged and
 * leaves an empty object, so that only overrides give values.
 */
#include "platform/services/ServiceConfiguration.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Resources.h"
#include "platform/foundation/UserDefaults.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>

namespace {

const QString baseUrlKey = QStringLiteral("baseURL");

QJsonObject readServices(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Log::warning(lcServices, QStringLiteral("cannot open the service configuration %1").arg(path));
        return {};
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    // True for broken JSON, which gives a null document, and for valid JSON with an array at the
    // top.
    if (!document.isObject()) {
        Log::warning(
            lcServices,
            QStringLiteral("the service configuration %1 is no JSON object: %2").arg(path, parseError.errorString()));
        return {};
    }
    return document.object();
}

} // namespace

ServiceConfiguration::ServiceConfiguration()
    : ServiceConfiguration(Resources::pathForResource(QStringLiteral("Services"), QStringLiteral("json")),
                           UserDefaults::standardUserDefaults())
{}

ServiceConfiguration::ServiceConfiguration(const QString& configurationPath, UserDefaults& defaults)
    : m_services(readServices(configurationPath))
    , m_defaults(defaults)
{}

QString ServiceConfiguration::overrideKey(const QString& serviceName)
{
    return QStringLiteral("OVServiceURL_") + serviceName;
}

QString ServiceConfiguration::overrideKey(const QString& serviceName, const QString& key)
{
    // "sync" and "region" give "OVService_sync_region". Both markers are filled in one call, so a
    // "%2" inside the service name is not replaced.
    return QStringLiteral("OVService_%1_%2").arg(serviceName, key);
}

QUrl ServiceConfiguration::baseUrl(const QString& serviceName) const
{
    const QString overridden = m_defaults.stringForKey(overrideKey(serviceName));
    if (!overridden.isEmpty())
        return QUrl(overridden);
    // A missing service or key becomes an empty object or text on the way, so the result is an
    // empty QUrl.
    return QUrl(m_services.value(serviceName).toObject().value(baseUrlKey).toString());
}

QString ServiceConfiguration::host(const QString& serviceName) const
{
    return baseUrl(serviceName).host();
}

QString ServiceConfiguration::value(const QString& serviceName, const QString& key) const
{
    const QVariant overridden = m_defaults.objectForKey(overrideKey(serviceName, key));
    // Here a stored empty text wins and blanks out the configured value, whereas baseUrl() takes
    // an empty override as not set.
    if (overridden.isValid())
        return overridden.toString();
    const QJsonValue configured = m_services.value(serviceName).toObject().value(key);
    // A number or boolean in the file counts as absent: 8080 gives a null text, "8080" in quotes
    // is returned.
    return configured.isString() ? configured.toString() : QString();
}
