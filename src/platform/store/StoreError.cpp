/*
 * Builds the store's errors and hands them to callers that may not want them.
 */
#include "platform/store/StoreError.h"

namespace store {

Error StoreError::make(Code code, const QString& message, const QString& path, const QString& reason)
{
    QVariantMap userInfo;
    // An empty path or reason leaves its key out, so a key that is present holds text.
    if (!path.isEmpty())
        userInfo.insert(QStringLiteral("path"), path);
    if (!reason.isEmpty())
        userInfo.insert(QStringLiteral("reason"), reason);
    return Error(domain, code, message, userInfo);
}

void StoreError::report(Error* target, const Error& error)
{
    if (target)
        *target = error;
}

} // namespace store
