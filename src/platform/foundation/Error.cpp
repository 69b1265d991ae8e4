/*
 * Carries a failure's details and formats them for the log, where the errors nested in the user
 * info get a line each.
 */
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

QList<Error> Error::detailedErrors() const
{
    QList<Error> errors;
    // Without the key the list is empty; an entry that holds no Error becomes a default one.
    for (const QVariant& detailed : m_userInfo.value(detailedErrorsKey).toList())
        errors.append(detailed.value<Error>());
    return errors;
}

QStringList Error::logLines() const
{
    QStringList lines{description()};
    // Only one level is unfolded: errors nested in a detailed error get no lines of their own.
    for (const Error& detailed : detailedErrors()) {
        QStringList entries;
        // The map iterates in key order; a value without a text form leaves nothing after the " =
        // ".
        for (auto entry = detailed.userInfo().cbegin(); entry != detailed.userInfo().cend(); ++entry)
            entries.append(entry.key() + QStringLiteral(" = ") + entry.value().toString());
        lines.append(QStringLiteral("Detailed error: {%1}").arg(entries.join(QStringLiteral("; "))));
    }
    return lines;
}
