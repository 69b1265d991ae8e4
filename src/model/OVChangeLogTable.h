#pragma once

#include "model/Change.h"
#include "platform/store/SaveParticipant.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>

#include <map>
#include <memory>
#include <optional>

#include "platform/store/ObjectContext.h"

// The pending changes kept in a table of the store and written in the transaction of every save of the context, so
// that no record the store holds after a crash is missing from the log. "Changes.chg" is written from the log after
// the save has committed; the table also keeps the size and time the file had at that save, so a file that still
// has them is older than the table. Each save writes only the changes that entered or left the log since the last.
class OVChangeLogTable : public store::SaveParticipant
{
public:
    using ChangeLog = std::map<quint64, std::shared_ptr<Change>>;

    struct FileStamp
    {
        qint64 size = -1; // -1: no file
        qint64 modifiedMSecs = 0;

        static FileStamp of(const QString& path);
        bool operator==(const FileStamp&) const = default;
    };

    struct StoredChange
    {
        quint64 sequence;
        QByteArray form; // the change's JSON form as in the file
    };

    struct Stored
    {
        QList<StoredChange> changes; // log order
        FileStamp file;
    };

    // Takes part in the context's saves until it is destroyed; `log` is the log it writes, by sequence.
    OVChangeLogTable(store::ObjectContext& context, const ChangeLog& log, QString filePath);
    ~OVChangeLogTable() override;

    OVChangeLogTable(const OVChangeLogTable&) = delete;
    OVChangeLogTable& operator=(const OVChangeLogTable&) = delete;

    // Nothing when the store holds no change log yet or it cannot be read.
    std::optional<Stored> read() const;
    // The sequences the table holds now; nothing when that is not known, so the next save replaces the whole table.
    void setWrittenSequences(std::optional<QSet<quint64>> sequences);
    // To be called when the save has committed: what it wrote is then in the table.
    void saveDidCommit();

    void writeInSaveTransaction(SQLite::Database& database) override;

private:
    // Throws SQLite::Exception.
    static std::optional<Stored> readFrom(SQLite::Database& database);

    // The context may go first.
    QPointer<store::ObjectContext> m_context;
    const ChangeLog& m_log;
    QString m_filePath;
    std::optional<QSet<quint64>> m_written;
    std::optional<QSet<quint64>> m_writing; // in the save's open transaction
};
