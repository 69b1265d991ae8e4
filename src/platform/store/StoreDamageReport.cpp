/*
 * Tells damage from other SQLite failures and lets one atomic flag decide which thread logs and
 * announces it.
 */
#include "platform/store/StoreDamageReport.h"

#include "platform/foundation/Log.h"

#include <SQLiteCpp/Exception.h>
#include <sqlite3.h>

namespace store {

bool StoreDamageReport::isDamage(const SQLite::Exception& exception)
{
    // The low byte is the primary code: the extended code 267 (SQLITE_CORRUPT_VTAB) becomes 11,
    // which is SQLITE_CORRUPT.
    const int primaryCode = exception.getErrorCode() & 0xff;
    return primaryCode == SQLITE_CORRUPT || primaryCode == SQLITE_NOTADB;
}

void StoreDamageReport::note(const SQLite::Exception& exception, const QString& storePath)
{
    // The damage test comes first so that other errors leave the flag alone; exchange() lets one
    // thread pass.
    if (!isDamage(exception) || m_found.exchange(true))
        return;
    const QString reason = QString::fromUtf8(exception.what());
    Log::warning(lcStore, QStringLiteral("The store %1 is damaged: %2").arg(storePath, reason));
    emit damaged(storePath, reason);
}

} // namespace store
