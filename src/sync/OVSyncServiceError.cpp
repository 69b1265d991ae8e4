/*
 * Builds the Error values of the synchronisation code, all in one domain. Errors made from a
 * service answer take their code from codeForStatus, while the client's own failures carry a fixed
 * ClientCode. Descriptions come from the string table, except in fromStatus, which passes on the
 * text it is given. The functions only return the error; storing it is up to the caller.
 */
#include "sync/OVSyncServiceError.h"

#include "platform/foundation/NumberParsing.h"
#include "platform/foundation/StringTable.h"

#include <algorithm>

int OVSyncServiceError::codeForStatus(const QString& status)
{
    // The floor of 0 keeps a status out of the ClientCode range: "22" gives 22, but "-3" gives 0
    // and not BadPasswordKeyCode.
    return std::max(NumberParsing::leadingInt(status), 0);
}

Error OVSyncServiceError::fromStatus(const QString& status, const QString& serviceText)
{
    return Error(domain, codeForStatus(status), serviceText);
}

Error OVSyncServiceError::withMessageKey(const QString& status, const QString& messageKey)
{
    return Error(domain, codeForStatus(status), StringTable::localizedString(messageKey));
}

Error OVSyncServiceError::notClean()
{
    return Error(domain, NotCleanCode, StringTable::localizedString(QStringLiteral("SyncAppNotCleanWarn")));
}

Error OVSyncServiceError::badPasswordKey(qsizetype byteCount)
{
    return Error(domain, BadPasswordKeyCode, StringTable::localizedString(QStringLiteral("SyncService_BadPasswordKey")),
                 {{QStringLiteral("keyBytes"), qint64(byteCount)}});
}

Error OVSyncServiceError::noAccount(const Error& cause)
{
    QVariantMap userInfo;
    // With the default, null cause the error carries no detailed errors entry.
    if (!cause.isNull())
        userInfo.insert(Error::detailedErrorsKey, QVariantList{QVariant::fromValue(cause)});
    return Error(domain, NoAccountCode, StringTable::localizedString(QStringLiteral("SyncService_NoAccount")),
                 userInfo);
}

Error OVSyncServiceError::pullNotAnswered()
{
    return Error(domain, PullNotAnsweredCode,
                 StringTable::localizedString(QStringLiteral("SyncService_PullNotAnswered")));
}

Error OVSyncServiceError::unreadableAnswer()
{
    return Error(domain, UnreadableAnswerCode,
                 StringTable::localizedString(QStringLiteral("SyncService_UnreadableAnswer")));
}
