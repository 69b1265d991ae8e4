/*
 * Reports a failed step in one call: false comes back even when the caller passed no error to
 * fill.
 */
#include "fooddatabases/OVImportError.h"

#include "platform/foundation/Error.h"

bool OVImportError::fail(Error* error, Code code, const QString& message, const QVariantMap& userInfo)
{
    if (error)
        *error = Error(QStringLiteral("Orvella"), code, message, userInfo);
    return false;
}
