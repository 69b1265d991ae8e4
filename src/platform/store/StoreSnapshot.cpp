#include "platform/store/StoreSnapshot.h"

#include <SQLiteCpp/Database.h>

namespace store {

namespace {

// As long as a writer of the store may hold its lock while committing.
constexpr int busyTimeoutMilliseconds = 5000;

} // namespace

StoreSnapshot::StoreSnapshot(const QString& path)
    : m_database(std::make_unique<SQLite::Database>(path.toStdString(), SQLite::OPEN_READONLY | SQLite::OPEN_NOMUTEX,
                                                    busyTimeoutMilliseconds))
{
    // A deferred transaction takes its snapshot at the first read; every read after it sees the same state.
    m_database->exec("BEGIN");
}

StoreSnapshot::~StoreSnapshot()
{
    try {
        m_database->exec("COMMIT");
    } catch (const SQLite::Exception&) {
        // Closing the connection ends the transaction as well.
    }
}

} // namespace store
