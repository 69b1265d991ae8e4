#pragma once

#include "platform/foundation/Error.h"
#include "platform/store/StoreMetadata.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace SQLite {
class Database;
class Exception;
} // namespace SQLite

namespace store {

// Looks at an existing store file without ever writing to it: that it is an SQLite database at all, that it is
// not cut short or damaged where that can be seen cheaply, and that it carries this application's metadata.
class StoreFileInspector
{
public:
    enum class Depth
    {
        Quick,   // header, schema and metadata: cheap enough for every start
        Thorough // also SQLite's own consistency check of every page: for files from outside
    };

    // Opens the file for reading only. Without a write-ahead log beside it the file is opened as immutable, so
    // not even a lock or a shared-memory file is made. Defensive adds SQLite's defences against a hostile file.
    static std::unique_ptr<SQLite::Database> openReadOnly(const QString& path, bool defensive);

    using Opener = std::function<std::unique_ptr<SQLite::Database>()>;

    // The store's metadata, read on a connection openReadOnly() makes (defensive for Depth::Thorough), or `open`
    // when given, which is called only once the file's header showed a whole SQLite database and must return a
    // connection that does not write; when `connection` is given and the metadata could be read, it receives that
    // connection for further reading.
    static std::optional<StoreMetadata> inspect(const QString& path, Depth depth, Error* error,
                                                std::unique_ptr<SQLite::Database>* connection = nullptr,
                                                const Opener& open = {});
    // Whether a rollback journal or a write-ahead log lies beside the file: the first read of a writable
    // connection plays a rollback journal back into the file, and the close of the last one moves a write-ahead
    // log into it.
    static bool hasLogBeside(const QString& path);
    static std::optional<StoreMetadata> readMetadata(SQLite::Database& database, const QString& path, Error* error);
    // Whether the table (not a view) has the column, or with an empty column whether the table exists; asked of
    // the schema the connection has read already, without a query.
    static bool hasColumn(SQLite::Database& database, const QString& table, const QString& column = {});

    // A store error for an SQLite failure on the file: damaged, not a database, or could not be opened.
    static Error errorFor(const SQLite::Exception& exception, const QString& path);

private:
    static std::optional<Error> checkHeader(const QString& path);
    static void makeDefensive(SQLite::Database& database);
};

} // namespace store
