/*
 * Keeps pending changes in a map ordered by sequence, beside two hash indexes that lead from a
 * record, or from a food code, to the sequences concerned. A newly logged change is first compared
 * with the pending ones and may replace them, cancel them or be dropped, while loaded and restored
 * changes are entered as they stand. The map and the indexes are altered together, and the index
 * keys are computed from the change itself, so its id, type and food code must stay fixed while it
 * is in the log. Loading fills the log first and then looks up the records of its changes.
 */
#include "model/OVChangesManager.h"

#include "model/OVChangeEntityResolver.h"
#include "model/OVChangeFormCheck.h"
#include "model/OVEntityTypeMapper.h"
#include "model/OVSerializationManager.h"
#include "model/OVSettings.h"
#include "model/Utils.h"
#include "platform/foundation/AssertionFailure.h"
#include "platform/foundation/Log.h"
#include "platform/store/ObjectContext.h"
#include "platform/store/ValueComparison.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace {

OVChangesManager* installedManager = nullptr;

constexpr int foodType = 8;
constexpr int nutrientValuesType = 9;
constexpr int foodPortionType = 10;

const QString foodCodeKey = QStringLiteral("foodCode");

bool isFoodDependant(const Change& change)
{
    return change.entityType() == nutrientValuesType || change.entityType() == foodPortionType;
}

} // namespace

// The table keeps a reference to m_log and takes part in saves until destroyed. m_log is declared
// before m_table, so it is constructed earlier and destroyed later than its user; keep that order
// of members.
OVChangesManager::OVChangesManager(store::ObjectContext* context, QString directory, QObject* parent)
    : QObject(parent)
    , m_context(context)
    , m_directory(std::move(directory))
    , m_table(*context, m_log, QDir(m_directory).filePath(changesFileName))
{
    OV_ASSERT(m_context, QStringLiteral("managedObjectContext != nil"));
    loadChangesFromDirectory(m_directory);
    // The table holds what the save made lasting; the file follows it for the readers of the file.
    connect(m_context, &store::ObjectContext::didSave, this, [this] {
        // The table is told first, then the file is rewritten. The table holds the stamp the file
        // had during the save, so if the process ends between commit and rewrite, the stamps still
        // match and the next start loads the table. After a rewrite the file has a new stamp and
        // is itself loaded.
        m_table.saveDidCommit();
        saveToFileInDirectory(m_directory);
    });
}

OVChangesManager::~OVChangesManager()
{
    // The installed pointer does not own the manager, so it is cleared here to keep
    // installedChangesManager() from returning a destroyed object. Another manager installed in
    // the meantime is left in place.
    if (installedManager == this)
        installedManager = nullptr;
}

OVChangesManager& OVChangesManager::sharedChangesManager()
{
    OV_ASSERT(installedManager, QStringLiteral("no change log installed"));
    return *installedManager;
}

OVChangesManager* OVChangesManager::installedChangesManager()
{
    return installedManager;
}

OVChangesManager* OVChangesManager::install(OVChangesManager* manager)
{
    OVChangesManager* previous = installedManager;
    installedManager = manager;
    return previous;
}

void OVChangesManager::logInsertedChange(const QString& entityId, const QString& entityName,
                                         store::ManagedObject* entity, const std::optional<QVariantMap>& properties)
{
    if (!loggingEnabled())
        return;
    Change change(Change::New, entityId, OVEntityTypeMapper::sharedEntityTypeMapper().entityTypeForClass(entityName));
    change.setRecord(entity);
    // Properties given by the caller are used as they are, even an empty map; the mapper is asked
    // only when none were given.
    change.setProperties(
        properties ? properties
                   : OVEntityTypeMapper::sharedEntityTypeMapper().getPropertiesForUpdatedOrInsertedChange(entity));
    logChange(std::move(change));
}

void OVChangesManager::logDeletedChange(const QVariant& entityId, const QString& entityName,
                                        const std::optional<QVariantMap>& properties)
{
    if (!loggingEnabled())
        return;
    // An id that has no text form becomes an empty string, which logChange() then refuses. No
    // record is attached, so the change carries just its id, type and properties.
    Change change(Change::Deleted, OVEntityTypeMapper::entityIdText(entityId).value_or(QString()),
                  OVEntityTypeMapper::sharedEntityTypeMapper().entityTypeForClass(entityName));
    change.setProperties(properties);
    logChange(std::move(change));
}

// Compares the new change with the pending ones of its record, then with those of its food, and
// only afterwards alters the log. Example: with an update pending as sequence 5, a delete with
// equal properties removes 5 and is appended under the next sequence. With an insert pending
// instead, the insert is removed and the delete is not entered, so nothing is left to send.
void OVChangesManager::logChange(Change change)
{
    if (!loggingEnabled() || !isAppInSync())
        return;
    change.setChangeId(Utils::stringWithUUID());
    if (change.entityId().isEmpty() || !change.entityType())
        return;

    bool appendChange = true;
    QList<quint64> removals;
    for (quint64 sequence : m_byRecord.value(recordKey(change))) {
        const Change& pending = *m_log.at(sequence);
        writeComparisonLine(pending);
        // Changes of the same record with different properties are independent: neither replaces
        // nor cancels the other.
        if (!areChangesPropertiesEqual(pending, change))
            continue;
        // The pending insert refers to the record itself, whose form is built when the change is
        // serialized, so it already covers the update.
        if (pending.type() == Change::New && change.type() == Change::Updated) {
            appendChange = false;
        } else if (pending.type() == Change::New && change.type() == Change::Deleted) {
            removals.append(sequence);
            appendChange = false;
        } else if (pending.type() == Change::Updated) {
            // An update is superseded by whatever follows it, be it a newer update or a delete. A
            // pending delete matches none of these cases: it stays, and the new change is entered
            // after it.
            removals.append(sequence);
        }
    }
    // A new food's insert carries its portions and nutrient values.
    if (isFoodDependant(change)) {
        // The food code in the properties is matched against the entity id of pending food
        // changes. Only a pending insert of the food absorbs this change; a pending update of the
        // food does not.
        if (const std::optional<QString> foodCode = foodCodeText(change)) {
            for (quint64 sequence : m_byRecord.value(RecordKey(foodType, *foodCode))) {
                const Change& pending = *m_log.at(sequence);
                writeComparisonLine(pending);
                if (pending.type() == Change::New)
                    appendChange = false;
            }
        }
    }
    // The same rule in the other order: portion and nutrient-value changes logged before their
    // food's insert are dropped, because the insert carries them.
    if (change.entityType() == foodType && change.type() == Change::New) {
        for (quint64 sequence : m_foodDependantsByFoodCode.value(change.entityId())) {
            writeComparisonLine(*m_log.at(sequence));
            removals.append(sequence);
        }
    }

    // The loops above only collect sequences, so the map and the indexes stay unchanged until
    // every comparison is done.
    for (quint64 sequence : removals)
        remove(sequence);
    if (appendChange)
        append(std::make_shared<Change>(std::move(change)));
}

void OVChangesManager::enableLogging()
{
    // The count must not fall below zero, or a later disable would bring it back to 0 and leave
    // logging on. After two disables, one enable lowers the count to 1 and logging is still off.
    if (m_disabledCount == 0) {
        Log::warning(lcModel, QStringLiteral("enableLogging without a matching disableLogging"));
        return;
    }
    --m_disabledCount;
}

void OVChangesManager::disableLogging()
{
    ++m_disabledCount;
}

void OVChangesManager::setLoggingEnabled(bool enabled)
{
    enabled ? enableLogging() : disableLogging();
}

bool OVChangesManager::isAppInSync() const
{
    // The settings row is looked up again when the handle yields no record, which includes the
    // case that no row existed before. A missing row or a null value counts as not in sync.
    store::ManagedObject* row = m_inSyncRow.get();
    if (!row) {
        row = OVSettings::rowForKey(appIsInSyncKey, m_context);
        m_inSyncRow = store::ObjectHandle(row);
    }
    const QVariant value = row ? row->value(QStringLiteral("intValue")) : QVariant();
    return !value.isNull() && value.toLongLong() == 1;
}

void OVChangesManager::setAppInSync(bool inSync)
{
    OVSettings::putInt(appIsInSyncKey, inSync ? 1 : 0, m_context);
    // Dropping the cached row makes the next isAppInSync() look it up afresh after the write. The
    // signal below is sent even when the state was already the same.
    m_inSyncRow = store::ObjectHandle();
    Log::info(lcModel, QStringLiteral("setting the app in sync: %1").arg(inSync ? "YES" : "NO"));
    emit appInSyncChanged(inSync);
}

bool OVChangesManager::areChangesPropertiesEqual(const Change& change1, const Change& change2)
{
    const std::optional<QVariantMap>& first = change1.properties();
    const std::optional<QVariantMap>& second = change2.properties();
    // Two changes without properties are equal, but a change without properties differs from one
    // with an empty map.
    if (!first || !second)
        return !first && !second;
    // With equal sizes, finding each key of the first map in the second proves that both have the
    // same keys, so one pass is enough.
    if (first->size() != second->size())
        return false;
    for (auto entry = first->cbegin(); entry != first->cend(); ++entry) {
        const auto other = second->constFind(entry.key());
        if (other == second->cend() || !store::ValueComparison::equal(entry.value(), *other))
            return false;
    }
    return true;
}

void OVChangesManager::loadChangesFromDirectory(const QString& directory)
{
    clear();
    const QString path = QDir(directory).filePath(changesFileName);
    // The table belongs to the manager's own folder, so another folder is read from its file
    // alone. Whenever the file is the source, the sequences in the table no longer correspond to
    // the log, and the next save must replace the whole table.
    if (directory != m_directory || !loadChangesFromTable(path)) {
        m_table.setWrittenSequences(std::nullopt);
        loadChangesFromFile(path);
    }
    loadEntitiesForChanges();
}

bool OVChangesManager::loadChangesFromTable(const QString& filePath)
{
    const std::optional<OVChangeLogTable::Stored> stored = m_table.read();
    // A different size or time means the file was written after the table's last save, so the file
    // is preferred. Returning before anything is appended leaves the log empty for the file's
    // content.
    if (!stored || stored->file != OVChangeLogTable::FileStamp::of(filePath))
        return false;
    Log::info(lcModel, QStringLiteral("%1 is not newer than the change log of the store: the store's is loaded.")
                           .arg(changesFileName));
    QSet<quint64> written;
    for (const OVChangeLogTable::StoredChange& row : stored->changes) {
        // The sequence is noted even if its row is then dropped: the table does hold it, and the
        // next save can remove it only if it is known as written.
        written.insert(row.sequence);
        const QJsonDocument document = QJsonDocument::fromJson(row.form);
        if (document.isObject())
            appendLoaded(document.object(), row.sequence);
        else
            Log::warning(lcModel, QStringLiteral("Dropping an unreadable change from the change log of the store."));
        // New changes must get sequences above the stored ones. Rows 4 and 6, for example, leave
        // the counter at 7.
        m_nextSequence = std::max(m_nextSequence, row.sequence + 1);
    }
    m_table.setWrittenSequences(std::move(written));
    return true;
}

void OVChangesManager::loadChangesFromFile(const QString& path)
{
    QFile file(path);
    if (!file.exists()) {
        Log::info(lcModel, QStringLiteral("No %1 found: the change log starts empty.").arg(changesFileName));
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        Log::warning(lcModel, QStringLiteral("%1 cannot be read (%2): the change log starts empty.")
                                  .arg(changesFileName, file.errorString()));
        return;
    }
    const QByteArray text = file.readAll();
    if (text.trimmed().isEmpty()) {
        Log::info(lcModel, QStringLiteral("%1 is empty: the change log starts empty.").arg(changesFileName));
        return;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError) {
        Log::warning(lcModel, QStringLiteral("%1 is not valid JSON (%2 at offset %3): the change log starts empty.")
                                  .arg(changesFileName, error.errorString())
                                  .arg(error.offset));
        return;
    }
    if (!document.isArray()) {
        Log::warning(lcModel,
                     QStringLiteral("%1 does not hold an array: the change log starts empty.").arg(changesFileName));
        return;
    }
    const QJsonArray elements = document.array();
    // All elements are checked before the first is entered, so an array with a wrong element gives
    // an empty log and not a partly loaded one. Objects with faulty fields are handled
    // differently: appendLoaded() drops them singly.
    for (const QJsonValue& element : elements) {
        if (!element.isObject()) {
            Log::warning(lcModel,
                         QStringLiteral("%1 holds an element that is not an object: the change log starts empty.")
                             .arg(changesFileName));
            return;
        }
    }
    // The file holds no sequences, so its entries are numbered anew in the order of the array.
    for (const QJsonValue& element : elements)
        appendLoaded(element.toObject(), std::nullopt);
}

bool OVChangesManager::appendLoaded(const QJsonObject& form, std::optional<quint64> sequence)
{
    const QString problem = OVChangeFormCheck::problemOf(form);
    if (!problem.isNull()) {
        Log::warning(lcModel, QStringLiteral("Dropping a change of the change log: %1; changeId %2")
                                  .arg(problem, form.value(QLatin1String("changeId")).toString()));
        return false;
    }
    QVariantMap fields = form.toVariantMap();
    // The stored form of the entity is left out, so the change gets no received form, which would
    // otherwise take precedence over the record that loadEntitiesForChanges() finds.
    fields.remove(QStringLiteral("entity"));
    SerializableObject object =
        OVSerializationManager::sharedSerializationManager().deserializeEntity(fields, Change::className);
    auto* change = std::get_if<std::shared_ptr<Change>>(&object);
    if (!change || !*change)
        return false;
    append(*change, sequence);
    return true;
}

void OVChangesManager::loadEntitiesForChanges()
{
    // The resolver works on plain pointers to changes the log owns, so no change may leave the log
    // while it runs.
    QList<Change*> pending;
    pending.reserve(qsizetype(m_log.size()));
    for (const auto& [sequence, change] : m_log)
        pending.append(change.get());
    OVChangeEntityResolver(*m_context).resolve(pending);
}

void OVChangesManager::saveToFileInDirectory(const QString& directory) const
{
    QList<SerializableObject> objects;
    for (const auto& [sequence, change] : m_log)
        objects.append(change);
    const QVariantList forms =
        OVSerializationManager::sharedSerializationManager().serializeArray(objects, {QStringLiteral("entity")}, false);
    const QByteArray json = QJsonDocument(QJsonArray::fromVariantList(forms)).toJson(QJsonDocument::Compact);
    Log::info(
        lcModel,
        QStringLiteral("Writing %1: %2 changes, %3 bytes.").arg(changesFileName).arg(forms.size()).arg(json.size()));
    // QSaveFile replaces the old file only at commit(). If opening or writing fails, the commit is
    // not reached and the previous file stays as it was.
    QSaveFile file(QDir(directory).filePath(changesFileName));
    if (!file.open(QIODevice::WriteOnly) || file.write(json) != json.size() || !file.commit())
        Log::warning(lcModel, QStringLiteral("%1 could not be written: %2").arg(changesFileName, file.errorString()));
}

QList<std::shared_ptr<Change>> OVChangesManager::changes() const
{
    QList<std::shared_ptr<Change>> pending;
    pending.reserve(qsizetype(m_log.size()));
    for (const auto& [sequence, change] : m_log)
        pending.append(change);
    return pending;
}

// The changes themselves are copied, not the shared pointers, so later edits to a pending change
// do not reach the snapshot.
QList<Change> OVChangesManager::snapshotChanges() const
{
    QList<Change> snapshot;
    snapshot.reserve(qsizetype(m_log.size()));
    for (const auto& [sequence, change] : m_log)
        snapshot.append(*change);
    return snapshot;
}

// The restored changes are new objects under new sequences, in the snapshot's order. Pointers
// obtained from changes() beforehand therefore no longer identify anything in the log.
void OVChangesManager::restoreChanges(const QList<Change>& snapshot)
{
    clear();
    for (const Change& change : snapshot)
        append(std::make_shared<Change>(change));
}

QList<std::shared_ptr<Change>> OVChangesManager::getChangesForEntityType(int entityType) const
{
    QList<std::shared_ptr<Change>> ofType;
    for (const auto& [sequence, change] : m_log) {
        if (change->entityType() == entityType)
            ofType.append(change);
    }
    return ofType;
}

QList<std::shared_ptr<Change>> OVChangesManager::pendingChangesOfRecord(int entityType, const QString& entityId) const
{
    QList<std::shared_ptr<Change>> ofRecord;
    for (quint64 sequence : m_byRecord.value(RecordKey(entityType, entityId)))
        ofRecord.append(m_log.at(sequence));
    return ofRecord;
}

void OVChangesManager::removeChanges(const QList<std::shared_ptr<Change>>& pending)
{
    // A change that has already left the log is passed over, so a list fetched earlier may be
    // handed in.
    for (const std::shared_ptr<Change>& change : pending) {
        if (const std::optional<quint64> sequence = sequenceOf(change))
            remove(*sequence);
    }
}

void OVChangesManager::setEntityIdOfChange(const std::shared_ptr<Change>& pending, const QString& entityId)
{
    const std::optional<quint64> sequence = sequenceOf(pending);
    if (!sequence)
        return;
    // The record index is keyed by the entity id, so the change has to leave under its old id
    // before the new one is set. Entering it again under the same sequence keeps its place in the
    // log.
    remove(*sequence);
    pending->setEntityId(entityId);
    append(pending, sequence);
}

// Searches the bucket of the change's present id and type and compares pointers, so an equal copy
// is not found, nor is a change whose id was altered outside the manager.
std::optional<quint64> OVChangesManager::sequenceOf(const std::shared_ptr<Change>& pending) const
{
    for (quint64 sequence : m_byRecord.value(recordKey(*pending))) {
        if (m_log.at(sequence) == pending)
            return sequence;
    }
    return std::nullopt;
}

OVChangesManager::RecordKey OVChangesManager::recordKey(const Change& change)
{
    return RecordKey(change.entityType().value_or(-1), change.entityId());
}

std::optional<QString> OVChangesManager::foodCodeText(const Change& change)
{
    if (!change.properties() || !change.properties()->contains(foodCodeKey))
        return std::nullopt;
    // The code goes through the same conversion as the id of a deleted record, so that it can be
    // compared with a food's entity id.
    return OVEntityTypeMapper::entityIdText(change.properties()->value(foodCodeKey));
}

void OVChangesManager::append(std::shared_ptr<Change> change, std::optional<quint64> givenSequence)
{
    // The argument of value_or() is evaluated in either case, so the counter also advances when a
    // sequence is given. Sequences can have gaps; only their order matters.
    const quint64 sequence = givenSequence.value_or(m_nextSequence++);
    m_byRecord[recordKey(*change)].append(sequence);
    if (isFoodDependant(*change)) {
        if (const std::optional<QString> foodCode = foodCodeText(*change))
            m_foodDependantsByFoodCode[*foodCode].append(sequence);
    }
    m_log.emplace(sequence, std::move(change));
}

void OVChangesManager::remove(quint64 sequence)
{
    const auto found = m_log.find(sequence);
    if (found == m_log.end())
        return;
    const Change& change = *found->second;
    // Removes the sequence from one bucket and drops the bucket once empty, so the indexes do not
    // collect keys of records without pending changes.
    const auto dropFrom = [sequence](auto& index, const auto& key) {
        auto bucket = index.find(key);
        if (bucket == index.end())
            return;
        bucket->removeOne(sequence);
        if (bucket->isEmpty())
            index.erase(bucket);
    };
    dropFrom(m_byRecord, recordKey(change));
    if (isFoodDependant(change)) {
        if (const std::optional<QString> foodCode = foodCodeText(change))
            dropFrom(m_foodDependantsByFoodCode, *foodCode);
    }
    // This must come last: the reference to the change points into this entry, and erasing it may
    // destroy the object the keys above were computed from.
    m_log.erase(found);
}

// The sequence counter is deliberately not reset here: a number used again could be taken for the
// change the table already holds under it.
void OVChangesManager::clear()
{
    m_log.clear();
    m_byRecord.clear();
    m_foodDependantsByFoodCode.clear();
}

void OVChangesManager::writeComparisonLine(const Change& pending) const
{
    Log::debug(lcModel, QStringLiteral("type:%1,entityType:%2, entityId:%3")
                            .arg(pending.type())
                            .arg(pending.entityType().value_or(-1))
                            .arg(pending.entityId()));
}

OVChangesManager* OVChangesManager::forContext(const store::ObjectContext* context)
{
    OVChangesManager* manager = installedChangesManager();
    // Contexts are compared by identity, so a worker context gets null even when it works on the
    // same store.
    return manager && manager->managedObjectContext() == context ? manager : nullptr;
}
