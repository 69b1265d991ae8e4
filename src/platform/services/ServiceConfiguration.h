#pragma once

#include <QJsonObject>
#include <QString>
#include <QUrl>

class UserDefaults;

// The base addresses of the services the application talks to, by service name ("OrvellaSyncService", ...):
// from the resource "Services.json", unless the user defaults hold an address under overrideKey(name), which
// is how tests point a client at a server on 127.0.0.1.
class ServiceConfiguration
{
public:
    // The shipped configuration, with the application's user defaults.
    ServiceConfiguration();
    // A configuration file of the same form: {"<service name>": {"baseURL": "<address>"}, ...}.
    ServiceConfiguration(const QString& configurationPath, UserDefaults& defaults);

    // "OVServiceURL_" + the service name.
    static QString overrideKey(const QString& serviceName);

    // An empty URL when the service is neither configured nor overridden.
    QUrl baseUrl(const QString& serviceName) const;
    // The host of baseUrl(), the one whose reachability tells whether the service can be used.
    QString host(const QString& serviceName) const;

private:
    QJsonObject m_services;
    UserDefaults& m_defaults;
};
