#pragma once

#include <QString>
#include <QVariantMap>

// A failure the user may have to see: a domain ("Orvella", "OrvellaSyncService", "Store", ...), a code, a
// localised description and details for the log.
class Error
{
public:
    Error() = default;
    Error(QString domain, int code, QString localizedDescription, QVariantMap userInfo = {});

    bool isNull() const { return m_domain.isEmpty() && m_code == 0 && m_localizedDescription.isEmpty(); }

    const QString& domain() const { return m_domain; }
    int code() const { return m_code; }
    const QString& localizedDescription() const { return m_localizedDescription; }
    const QVariantMap& userInfo() const { return m_userInfo; }

    // "Error Domain=<domain> Code=<code> \"<description>\"", the form written to the log.
    QString description() const;

private:
    QString m_domain;
    int m_code = 0;
    QString m_localizedDescription;
    QVariantMap m_userInfo;
};
