/*
 * Checks a store file in steps that go from cheap to costly: the raw header, an SQLite connection,
 * on request a consistency check of the pages, and last the metadata table. inspect() runs them in
 * this order and stops at the first failure, so no connection is made for a file whose header is
 * already wrong. It turns SQLite exceptions into store errors through errorFor(); openReadOnly(),
 * readMetadata() and makeDefensive() let them pass to their caller.
 */
#include "platform/store/StoreFileInspector.h"

#include "platform/store/StoreError.h"
#include "platform/store/StoreSchema.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QUrlQuery>
#include <QtEndian>

namespace store {

namespace {

constexpr qsizetype headerSize = 100;
// The explicit length keeps the closing zero byte, which belongs to the 16-byte magic; without it
// the array would end after 15 characters.
const QByteArray sqliteMagic("SQLite format 3\0", 16);

QString displayName(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

std::unique_ptr<SQLite::Database> StoreFileInspector::openReadOnly(const QString& path, bool defensive)
{
    QUrl uri = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("mode"), QStringLiteral("ro"));
    // With "immutable" SQLite takes the file as unchanging and ignores a write-ahead log. Commits
    // that are still in a "-wal" file would then be missing from what is read, so the option is
    // set only when there is none.
    if (!QFileInfo::exists(path + QStringLiteral("-wal")))
        query.addQueryItem(QStringLiteral("immutable"), QStringLiteral("1"));
    uri.setQuery(query);
    // The full encoding keeps a "?", "#" or "%" in the path from being read as part of the URI's
    // syntax. OPEN_NOMUTEX means that two threads must not use the connection at the same time;
    // 5000 is the busy timeout in milliseconds.
    auto database =
        std::make_unique<SQLite::Database>(uri.toString(QUrl::FullyEncoded).toStdString(),
                                           SQLite::OPEN_READONLY | SQLite::OPEN_URI | SQLite::OPEN_NOMUTEX, 5000);
    if (defensive)
        makeDefensive(*database);
    return database;
}

void StoreFileInspector::makeDefensive(SQLite::Database& database)
{
    // These settings belong to the connection and not to the file, so every new connection needs
    // them again. Triggers and views are switched off because a file can bring its own,
    // cell_size_check makes SQLite look for malformed cells as it loads pages, and query_only
    // refuses statements that would change the file.
    sqlite3* handle = database.getHandle();
    sqlite3_db_config(handle, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(handle, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(handle, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(handle, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    database.exec("PRAGMA trusted_schema = OFF");
    database.exec("PRAGMA cell_size_check = ON");
    database.exec("PRAGMA query_only = ON");
}

std::optional<Error> StoreFileInspector::checkHeader(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return StoreError::make(
            StoreError::CannotOpen,
            QStringLiteral("The store “%1” could not be opened: %2.").arg(displayName(path), file.errorString()), path,
            file.errorString());
    const QByteArray header = file.read(headerSize);
    const qint64 fileSize = file.size();
    // A file shorter than the header, an empty one included, counts as no database rather than as
    // a damaged store.
    if (header.size() < headerSize || !header.startsWith(sqliteMagic))
        return StoreError::make(StoreError::NotADatabase,
                                QStringLiteral("The file “%1” is not a database.").arg(displayName(path)), path);
    const auto* bytes = reinterpret_cast<const uchar*>(header.constData());
    // The header's numbers are big-endian. Two bytes cannot hold 65536, so that page size is
    // stored as 1.
    quint32 pageSize = qFromBigEndian<quint16>(bytes + 16);
    if (pageSize == 1)
        pageSize = 65536;
    // A power of two shares no bit with the number below it: 4096 & 4095 is 0, but 5000 & 4999 is
    // 4992.
    const bool powerOfTwo = pageSize >= 512 && pageSize <= 65536 && (pageSize & (pageSize - 1)) == 0;
    const quint32 changeCounter = qFromBigEndian<quint32>(bytes + 24);
    const quint32 pageCount = qFromBigEndian<quint32>(bytes + 28);
    const quint32 validFor = qFromBigEndian<quint32>(bytes + 92);
    // The page count in the header is only kept by writers that also keep "valid for" equal to the counter.
    const bool pageCountKnown = pageCount != 0 && changeCounter == validFor;
    // The page size is tested first, so a size of 0 never reaches the modulo. With pages of 4096
    // bytes, a file of 40000 bytes ends within a page; one of 36864 bytes holds 9 whole pages and
    // is caught only when the header counts more, such as 10. The product is taken in 64 bits
    // because it can exceed 32.
    const bool cutShort =
        !powerOfTwo || fileSize % pageSize != 0 || (pageCountKnown && qint64(pageCount) * pageSize > fileSize);
    if (cutShort)
        return StoreError::make(
            StoreError::Damaged,
            QStringLiteral("The store “%1” is damaged: the file is incomplete.").arg(displayName(path)), path);
    return std::nullopt;
}

std::optional<StoreMetadata> StoreFileInspector::inspect(const QString& path, Depth depth, Error* error,
                                                         std::unique_ptr<SQLite::Database>* connection,
                                                         const Opener& open)
{
    if (const std::optional<Error> headerError = checkHeader(path)) {
        StoreError::report(error, *headerError);
        return std::nullopt;
    }
    try {
        // A connection from `open` is used as it comes: the defensive settings are made only on
        // one that openReadOnly() creates here.
        std::unique_ptr<SQLite::Database> database = open ? open() : openReadOnly(path, depth == Depth::Thorough);
        if (depth == Depth::Thorough) {
            SQLite::Statement check(*database, "PRAGMA quick_check");
            // quick_check gives the single row "ok" or a row for each problem; the first problem
            // ends the inspection and becomes the reason. The statement lives in this block, so it
            // is finalized before the connection is closed or handed over.
            while (check.executeStep()) {
                const QString result = QString::fromUtf8(check.getColumn(0).getText());
                if (result != QLatin1String("ok")) {
                    StoreError::report(
                        error, StoreError::make(StoreError::Damaged,
                                                QStringLiteral("The store “%1” is damaged.").arg(displayName(path)),
                                                path, result));
                    return std::nullopt;
                }
            }
        }
        std::optional<StoreMetadata> metadata = readMetadata(*database, path, error);
        // The caller becomes the owner only on success. After a failure *connection is left as it
        // was and the database closes on return.
        if (metadata && connection)
            *connection = std::move(database);
        return metadata;
    } catch (const SQLite::Exception& exception) {
        StoreError::report(error, errorFor(exception, path));
        return std::nullopt;
    }
}

bool StoreFileInspector::hasLogBeside(const QString& path)
{
    return QFileInfo::exists(path + QStringLiteral("-journal")) || QFileInfo::exists(path + QStringLiteral("-wal"));
}

std::optional<StoreMetadata> StoreFileInspector::readMetadata(SQLite::Database& database, const QString& path,
                                                              Error* error)
{
    const Error notAStore = StoreError::make(
        StoreError::NotAStore,
        QStringLiteral("The file “%1” is a database, but not a store of this application.").arg(displayName(path)),
        path);
    // Reading the schema is the first read of the file's pages: a damaged or foreign file fails here.
    if (!database.tableExists(StoreSchema::metadataTable.toStdString())) {
        StoreError::report(error, notAStore);
        return std::nullopt;
    }
    SQLite::Statement query(
        database,
        QStringLiteral("SELECT \"key\", \"value\" FROM \"%1\"").arg(StoreSchema::metadataTable).toStdString());
    std::optional<int> version;
    QUuid storeUUID;
    // Unknown keys are skipped. The table has no unique constraint, so a key may occur twice: the
    // later UUID wins, while a version that is not a number leaves an earlier one standing.
    while (query.executeStep()) {
        const QString key = QString::fromUtf8(query.getColumn(0).getText());
        const QString value = QString::fromUtf8(query.getColumn(1).getText());
        if (key == QLatin1String("modelVersion")) {
            bool ok = false;
            const int number = value.toInt(&ok);
            if (ok)
                version = number;
        } else if (key == QLatin1String("storeUUID")) {
            storeUUID = QUuid::fromString(value);
        }
    }
    // Both entries are required. A version such as "abc" or a malformed UUID counts as missing,
    // and the file is then not taken for a store.
    if (!version || storeUUID.isNull()) {
        StoreError::report(error, notAStore);
        return std::nullopt;
    }
    return StoreMetadata{*version, storeUUID};
}

bool StoreFileInspector::hasColumn(SQLite::Database& database, const QString& table, const QString& column)
{
    // The UTF-8 copies need names so that the pointers passed to SQLite stay valid during the
    // call.
    const QByteArray tableName = table.toUtf8();
    const QByteArray columnName = column.toUtf8();
    // A null column name makes SQLite answer for the table alone. "main" keeps attached and
    // temporary databases out of the search.
    return sqlite3_table_column_metadata(database.getHandle(), "main", tableName.constData(),
                                         column.isEmpty() ? nullptr : columnName.constData(), nullptr, nullptr, nullptr,
                                         nullptr, nullptr) == SQLITE_OK;
}

Error StoreFileInspector::errorFor(const SQLite::Exception& exception, const QString& path)
{
    const QString reason = QString::fromUtf8(exception.what());
    switch (exception.getErrorCode()) {
    case SQLITE_NOTADB:
        return StoreError::make(StoreError::NotADatabase,
                                QStringLiteral("The file “%1” is not a database.").arg(displayName(path)), path,
                                reason);
    case SQLITE_CORRUPT:
        return StoreError::make(StoreError::Damaged,
                                QStringLiteral("The store “%1” is damaged.").arg(displayName(path)), path, reason);
    // Every other code ends here, so a file that stays locked beyond the timeout is reported as
    // one that could not be opened, with SQLite's message as the reason.
    default:
        return StoreError::make(
            StoreError::CannotOpen,
            QStringLiteral("The store “%1” could not be opened: %2.").arg(displayName(path), reason), path, reason);
    }
}

} // namespace store
