#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// A failure the user may have to see: a domain ("Orvella", "OrvellaSyncService", "Store", ...), a code, a
// localised description and details for the log.
class Error
{
public:
    // The user info key of the errors a failure is made of, when it has several: a QVariantList of Error values.
    static inline const QString detailedErrorsKey = QStringLiteral("NSDetailedErrors");

    Error() = default;
    Error(QString domain, int code, QString localizedDescription, QVariantMap userInfo = {});

    bool isNull() const { return m_domain.isEmpty() && m_code == 0 && m_localizedDescription.isEmpty(); }

    const QString& domain() const { return m_domain; }
    int code() const { return m_code; }
    const QString& localizedDescription() const { return m_localizedDescription; }
    const QVariantMap& userInfo() const { return m_userInfo; }

    // "Error Domain=<domain> Code=<code> \"<description>\"", the form written to the log.
    QString description() const;
    // The errors under detailedErrorsKey, in their order.
    QList<Error> detailedErrors() const;
    // What the log gets of a failure: the description, then the user info of each detailed error
    // ("Detailed error: {key = value; ...}", keys in order).
    QStringList logLines() const;

private:
    QString m_domain;
    int m_code = 0;
    QString m_localizedDescription;
    QVariantMap m_userInfo;
};

Q_DECLARE_METATYPE(Error)
