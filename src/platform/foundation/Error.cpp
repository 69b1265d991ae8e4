#include "platform/foundation/Error.h"

Error::Error(QString domain, int code, QString localizedDescription, QVariantMap userInfo)
    : m_domain(std::move(domain))
    , m_code(code)
    , m_localizedDescription(std::move(localizedDescription))
    , m_userInfo(std::move(userInfo))
{}

QString Error::description() const
{
    return QStringLiteral("Error Domain=%1 Code=%2 \"%3\"").arg(m_domain).arg(m_code).arg(m_localizedDescription);
}
