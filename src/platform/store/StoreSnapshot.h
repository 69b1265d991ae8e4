#pragma once

#include <QString>

#include <memory>

namespace SQLite {
class Database;
}

namespace store {

// A read-only connection of its own to a store file, for a worker thread that reads rows without a context:
// everything read through it comes from one committed state of the store, held by one read transaction until the
// snapshot goes. It sees nothing that a context has not saved. Errors throw SQLite::Exception.
class StoreSnapshot
{
public:
    explicit StoreSnapshot(const QString& path);
    ~StoreSnapshot();

    StoreSnapshot(const StoreSnapshot&) = delete;
    StoreSnapshot& operator=(const StoreSnapshot&) = delete;

    SQLite::Database& database() { return *m_database; }

private:
    std::unique_ptr<SQLite::Database> m_database;
};

} // namespace store
