/*
 * Keeps the change log in tables of the store's own database, written inside the transaction that
 * saves the records. The constructor registers the object as the context's save participant. Each
 * save writes the difference between the log and the sequences known to be stored, and
 * saveDidCommit() then makes the new set the known one. read() returns the stored entries with the
 * stamp of the log file, and setWrittenSequences() sets the starting point for the next
 * difference.
 */
#include "model/OVChangeLogTable.h"

#include "model/OVSerializationManager.h"
#include "platform/foundation/Log.h"
#include "platform/store/ObjectContext.h"
#include "platform/store/StoreCoordinator.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Statement.h>

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const char* const createChangesTable = "CREATE TABLE IF NOT EXISTS ChangeLogEntry (sequence INTEGER PRIMARY KEY, "
                                       "form TEXT)";
const char* const createFileStampTable = "CREATE TABLE IF NOT EXISTS ChangeLogFileStamp (id INTEGER PRIMARY KEY, "
                                         "size INTEGER, modified INTEGER)";

QByteArray formOf(const std::shared_ptr<Change>& change)
{
    // The manager serializes lists, so the change is wrapped in a list of one and the first form
    // taken out again.
    const QVariantList forms =
        OVSerializationManager::sharedSerializationManager().serializeArray({change}, {QStringLiteral("entity")});
    return QJsonDocument(QJsonObject::fromVariantMap(forms.value(0).toMap())).toJson(QJsonDocument::Compact);
}

} // namespace

OVChangeLogTable::FileStamp OVChangeLogTable::FileStamp::of(const QString& path)
{
    const QFileInfo info(path);
    // A file that does not exist gets the default stamp instead of an error.
    if (!info.exists())
        return {};
    return {info.size(), info.lastModified().toMSecsSinceEpoch()};
}

OVChangeLogTable::OVChangeLogTable(store::ObjectContext& context, const ChangeLog& log, QString filePath)
    : m_context(&context)
    , m_log(log)
    , m_filePath(std::move(filePath))
{
    m_context->setSaveParticipant(this);
}

OVChangeLogTable::~OVChangeLogTable()
{
    // Unregisters the participant, so the context keeps no pointer to a destroyed object.
    if (m_context)
        m_context->setSaveParticipant(nullptr);
}

std::optional<OVChangeLogTable::Stored> OVChangeLogTable::read() const
{
    // Nullopt means that no stored log could be read; a readable but empty log is a Stored without
    // changes.
    if (!m_context)
        return std::nullopt;
    Error error;
    const store::StoreCoordinator& coordinator = m_context->coordinator();
    std::unique_ptr<SQLite::Database> database = coordinator.newConnection(&error);
    if (!database)
        return std::nullopt;
    try {
        // The statements live inside readFrom() and are finalised when it returns, before the
        // connection is given back. If it throws, the connection is closed with its owner instead.
        std::optional<Stored> stored = readFrom(*database);
        coordinator.giveBackConnection(std::move(database));
        return stored;
    } catch (const SQLite::Exception& exception) {
        Log::warning(lcModel, QStringLiteral("The change log of the store cannot be read: %1").arg(exception.what()));
        return std::nullopt;
    }
}

std::optional<OVChangeLogTable::Stored> OVChangeLogTable::readFrom(SQLite::Database& database)
{
    if (!database.tableExists("ChangeLogEntry") || !database.tableExists("ChangeLogFileStamp"))
        return std::nullopt;
    Stored stored;
    SQLite::Statement changes(database, "SELECT sequence, form FROM ChangeLogEntry ORDER BY sequence");
    while (changes.executeStep()) {
        const SQLite::Column form = changes.getColumn(1);
        // The bytes are copied because SQLite's column memory is valid only until the next step.
        stored.changes.append({quint64(changes.getColumn(0).getInt64()),
                               QByteArray(static_cast<const char*>(form.getBlob()), form.getBytes())});
    }
    SQLite::Statement stamp(database, "SELECT size, modified FROM ChangeLogFileStamp WHERE id = 1");
    if (stamp.executeStep())
        stored.file = {stamp.getColumn(0).getInt64(), stamp.getColumn(1).getInt64()};
    return stored;
}

void OVChangeLogTable::setWrittenSequences(std::optional<QSet<quint64>> sequences)
{
    // Nullopt makes the next save clear the table and write the whole log. A given set must match
    // the stored rows, since a sequence listed in it is not inserted again.
    m_written = std::move(sequences);
}

void OVChangeLogTable::saveDidCommit()
{
    // Waiting for the commit keeps m_written at the last committed state, so after a failed save
    // the next difference still starts from what the table holds.
    if (m_writing)
        m_written = std::move(m_writing);
    // Moving out of an optional leaves it engaged, so it has to be reset explicitly.
    m_writing.reset();
}

void OVChangeLogTable::writeInSaveTransaction(SQLite::Database& database)
{
    database.exec(createChangesTable);
    database.exec(createFileStampTable);
    QSet<quint64> writing;
    writing.reserve(qsizetype(m_log.size()));
    if (!m_written) {
        database.exec("DELETE FROM ChangeLogEntry");
    } else {
        SQLite::Statement removal(database, "DELETE FROM ChangeLogEntry WHERE sequence = ?");
        // With 1, 2, 3 written and 2, 3, 4 in the log, row 1 is deleted, 2 and 3 stay untouched
        // and 4 is inserted. This relies on an entry keeping its form once written under a
        // sequence.
        for (quint64 sequence : *m_written) {
            if (m_log.count(sequence))
                continue;
            removal.bind(1, std::int64_t(sequence));
            removal.exec();
            removal.reset();
        }
    }
    SQLite::Statement insertion(database, "INSERT INTO ChangeLogEntry (sequence, form) VALUES (?, ?)");
    for (const auto& [sequence, change] : m_log) {
        // Recorded before the skip below, so the set covers the whole log and not just the new
        // rows.
        writing.insert(sequence);
        if (m_written && m_written->contains(sequence))
            continue;
        const QByteArray form = formOf(change);
        insertion.bind(1, std::int64_t(sequence));
        // Bound as a blob with its length; SQLite does not convert blobs in a TEXT column, so
        // read() gets the same bytes back.
        insertion.bind(2, form.constData(), int(form.size()));
        insertion.exec();
        // A statement must be reset before it can be bound and run again.
        insertion.reset();
    }
    // The stamp describes the log file as it is during this save; the fixed id 1 keeps the table
    // at one row.
    const FileStamp file = FileStamp::of(m_filePath);
    SQLite::Statement stamp(database,
                            "INSERT OR REPLACE INTO ChangeLogFileStamp (id, size, modified) VALUES (1, ?, ?)");
    stamp.bind(1, std::int64_t(file.size));
    stamp.bind(2, std::int64_t(file.modifiedMSecs));
    stamp.exec();
    m_writing = std::move(writing);
}
