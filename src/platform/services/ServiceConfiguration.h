#pragma once

#include <QJsonObject>
#include <QString>
#include <QUrl>

class UserDefaults;

// The base addresses and further settings (endpoint paths, shared keys) of the services the application talks
// to, by service name ("OrvellaSyncService", ...): from the resource "Services.json", unless the user defaults
// hold a value under overrideKey(), which is how tests point a client at a server on 127.0.0.1.
class ServiceConfiguration
{
public:
    // The shipped configuration, with the application's user defaults.
    ServiceConfiguration();
    // A configuration file of the same form: {"<service name>": {"baseURL": "<address>", "<key>": "<text>"}, ...}.
    ServiceConfiguration(const QString& configurationPath, UserDefaults& defaults);

    // "OVServiceURL_" + the service name.
    static QString overrideKey(const QString& serviceName);
    // "OVService_" + the service name + "_" + the key.
    static QString overrideKey(const QString& serviceName, const QString& key);

    // An empty URL when the service is neither configured nor overridden.
    QUrl baseUrl(const QString& serviceName) const;
    // The host of baseUrl(), the one whose reachability tells whether the service can be used.
    QString host(const QString& serviceName) const;
    // A null text when the service has no such setting and none is overridden.
    QString value(const QString& serviceName, const QString& key) const;

private:
    QJsonObject m_services;
    UserDefaults& m_defaults;
};
