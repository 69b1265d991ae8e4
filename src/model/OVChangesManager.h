#pragma once

#include "model/Change.h"
#include "model/OVChangeLogTable.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QVariant>

#include <map>
#include <memory>
#include <optional>

namespace store {
class ManagedObject;
class ObjectContext;
} // namespace store

// The log of local changes the synchronisation service has not accepted yet. Changes are recorded only while the
// installation is in step with an account (the store setting "APP_IS_IN_SYNC" is 1) and logging is on, only for
// records of the main context, and coalesced per record so the log holds what the next push must send. The log
// is kept in a table of the store, written in the transaction of every save of the main context, and in
// "Changes.chg" in the application-support folder, written after every such save and whenever
// saveToFileInDirectory() is called. When the manager is made it reads the table, or the file when the file is
// newer than the table. Main thread only.
class OVChangesManager : public QObject
{
    Q_OBJECT

public:
    static inline const QString changesFileName = QStringLiteral("Changes.chg");
    static inline const QString appIsInSyncKey = QStringLiteral("APP_IS_IN_SYNC");

    // Loads the log from "Changes.chg" in `directory` and finds the records of its changes in `context`.
    OVChangesManager(store::ObjectContext* context, QString directory, QObject* parent = nullptr);
    ~OVChangesManager() override;

    // The manager the application installed at launch.
    static OVChangesManager& sharedChangesManager();
    // The installed manager, or null when there is none (then record changes are not logged).
    static OVChangesManager* installedChangesManager();
    // The installed manager when it logs the records of `context`, else null: only the main context's records are
    // logged, so a worker's inserts and deletes never are.
    static OVChangesManager* forContext(const store::ObjectContext* context);
    // The manager used from now on (null for none); gives back the previous one, which the caller owns.
    static OVChangesManager* install(OVChangesManager* manager);

    store::ObjectContext* managedObjectContext() const { return m_context; }
    const QString& directory() const { return m_directory; }

    // Without properties, a portion's or nutrient values' insert carries {"foodCode": the food's code}.
    void logInsertedChange(const QString& entityId, const QString& entityName, store::ManagedObject* entity,
                           const std::optional<QVariantMap>& properties = std::nullopt);
    // The id value as id text (a number) or unchanged (a text).
    void logDeletedChange(const QVariant& entityId, const QString& entityName,
                          const std::optional<QVariantMap>& properties = std::nullopt);
    // Enters the change (with a new change id), coalescing it with the pending changes of the same record.
    void logChange(Change change);

    // Calls nest: logging resumes when every disable has been matched by an enable.
    void enableLogging();
    void disableLogging();
    void setLoggingEnabled(bool enabled);
    bool loggingEnabled() const { return m_disabledCount == 0; }

    bool isAppInSync() const;
    // Writes the in-sync state into the store's settings and tells appInSyncChanged().
    void setAppInSync(bool inSync);

    // Numbers compare by value whatever their type.
    static bool areChangesPropertiesEqual(const Change& change1, const Change& change2);

    // Replaces the log with the file's content, or, for the manager's own folder, with the store's table when the
    // file is not newer than it. A missing or unusable file gives an empty log and one log line saying why;
    // entries without an entity id or a type, or with a field of the wrong type, are dropped, each with a log line.
    void loadChangesFromDirectory(const QString& directory);
    void loadEntitiesForChanges();
    // Writes the log atomically; a failure is logged and otherwise ignored.
    void saveToFileInDirectory(const QString& directory) const;

    // The pending changes, oldest first. Change them only through the manager: the log is indexed by record.
    QList<std::shared_ptr<Change>> changes() const;
    // Copies of the pending changes, for an edit that may be cancelled: restoreChanges() brings the log back to
    // them, so that nothing the cancelled edit logged is sent and nothing it coalesced away is lost.
    QList<Change> snapshotChanges() const;
    void restoreChanges(const QList<Change>& snapshot);
    // The pending changes of one entity type, in log order.
    QList<std::shared_ptr<Change>> getChangesForEntityType(int entityType) const;
    // The pending changes of one record, in log order.
    QList<std::shared_ptr<Change>> pendingChangesOfRecord(int entityType, const QString& entityId) const;
    // Removes these pending changes (the same objects, as changes() gave them).
    void removeChanges(const QList<std::shared_ptr<Change>>& pending);
    // Names the record of a pending change by a new id, after the record was given one.
    void setEntityIdOfChange(const std::shared_ptr<Change>& pending, const QString& entityId);

signals:
    void appInSyncChanged(bool inSync);

private:
    using RecordKey = QPair<int, QString>;

    static RecordKey recordKey(const Change& change);
    static std::optional<QString> foodCodeText(const Change& change);
    bool loadChangesFromTable(const QString& filePath);
    void loadChangesFromFile(const QString& filePath);
    // Enters a loaded entry as it stands (no coalescing), under its stored sequence when it has one; false when the
    // entry is dropped.
    bool appendLoaded(const QJsonObject& form, std::optional<quint64> sequence);
    void append(std::shared_ptr<Change> change, std::optional<quint64> sequence = std::nullopt);
    std::optional<quint64> sequenceOf(const std::shared_ptr<Change>& pending) const;
    void remove(quint64 sequence);
    void clear();
    void writeComparisonLine(const Change& pending) const;

    store::ObjectContext* m_context;
    QString m_directory;
    // The settings row of the in-sync state once found: logChange() reads it for every change.
    mutable store::ObjectHandle m_inSyncRow;
    int m_disabledCount = 0;
    quint64 m_nextSequence = 1;
    std::map<quint64, std::shared_ptr<Change>> m_log;          // by sequence: log order
    QHash<RecordKey, QList<quint64>> m_byRecord;               // by entity type and entity id
    QHash<QString, QList<quint64>> m_foodDependantsByFoodCode; // portion and nutrient-value changes
    OVChangeLogTable m_table;
};
