#include "model/OVChangesManager.h"

#include "model/OVEntityTypeMapper.h"
#include "model/OVSerializationManager.h"
#include "model/OVSettings.h"
#include "model/Utils.h"
#include "platform/foundation/AssertionFailure.h"
#include "platform/foundation/Log.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/ObjectContext.h"
#include "platform/store/StoreCoordinator.h"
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

std::optional<qint64> idNumber(const QVariant& value)
{
    bool ok = false;
    const qint64 number = value.toString().toLongLong(&ok);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

} // namespace

OVChangesManager::OVChangesManager(store::ObjectContext* context, QString directory, QObject* parent)
    : QObject(parent)
    , m_context(context)
    , m_directory(std::move(directory))
{
    OV_ASSERT(m_context, QStringLiteral("managedObjectContext != nil"));
    loadChangesFromDirectory(m_directory);
    // A crash after a save must not lose the changes the save made lasting.
    connect(m_context, &store::ObjectContext::didSave, this, [this] { saveToFileInDirectory(m_directory); });
}

OVChangesManager::~OVChangesManager()
{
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
    Change change(Change::Deleted, OVEntityTypeMapper::entityIdText(entityId).value_or(QString()),
                  OVEntityTypeMapper::sharedEntityTypeMapper().entityTypeForClass(entityName));
    change.setProperties(properties);
    logChange(std::move(change));
}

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
        if (!areChangesPropertiesEqual(pending, change))
            continue;
        if (pending.type() == Change::New && change.type() == Change::Updated) {
            appendChange = false;
        } else if (pending.type() == Change::New && change.type() == Change::Deleted) {
            removals.append(sequence);
            appendChange = false;
        } else if (pending.type() == Change::Updated) {
            removals.append(sequence);
        }
    }
    // A new food's insert carries its portions and nutrient values.
    if (isFoodDependant(change)) {
        if (const std::optional<QString> foodCode = foodCodeText(change)) {
            for (quint64 sequence : m_byRecord.value(RecordKey(foodType, *foodCode))) {
                const Change& pending = *m_log.at(sequence);
                writeComparisonLine(pending);
                if (pending.type() == Change::New)
                    appendChange = false;
            }
        }
    }
    if (change.entityType() == foodType && change.type() == Change::New) {
        for (quint64 sequence : m_foodDependantsByFoodCode.value(change.entityId())) {
            writeComparisonLine(*m_log.at(sequence));
            removals.append(sequence);
        }
    }

    for (quint64 sequence : removals)
        remove(sequence);
    if (appendChange)
        append(std::make_shared<Change>(std::move(change)));
}

void OVChangesManager::enableLogging()
{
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
    store::ManagedObject* row = m_inSyncRow.get();
    if (!row) {
        row = OVSettings::rowForKey(appIsInSyncKey, m_context);
        m_inSyncRow = store::ObjectHandle(row);
    }
    const QVariant value = row ? row->value(QStringLiteral("intValue")) : QVariant();
    return !value.isNull() && value.toLongLong() == 1;
}

bool OVChangesManager::areChangesPropertiesEqual(const Change& change1, const Change& change2)
{
    const std::optional<QVariantMap>& first = change1.properties();
    const std::optional<QVariantMap>& second = change2.properties();
    if (!first || !second)
        return !first && !second;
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
    for (const QJsonValue& element : elements) {
        if (!element.isObject()) {
            Log::warning(lcModel,
                         QStringLiteral("%1 holds an element that is not an object: the change log starts empty.")
                             .arg(changesFileName));
            return;
        }
    }

    QVariantList forms;
    for (const QJsonValue& element : elements) {
        const QVariantMap form = element.toObject().toVariantMap();
        const bool complete = !form.value(QStringLiteral("entityId")).isNull() &&
                              !form.value(QStringLiteral("type")).isNull() &&
                              !form.value(QStringLiteral("entityType")).isNull();
        if (complete)
            forms.append(form);
        else
            Log::warning(lcModel,
                         QStringLiteral("Dropping a change without an entity id or a type from %1: changeId %2")
                             .arg(changesFileName, form.value(QStringLiteral("changeId")).toString()));
    }
    const QList<SerializableObject> loaded = OVSerializationManager::sharedSerializationManager().deserializeArray(
        forms, Change::className, {QStringLiteral("entity")});
    for (const SerializableObject& object : loaded) {
        if (const auto* change = std::get_if<std::shared_ptr<Change>>(&object))
            append(*change);
    }
    loadEntitiesForChanges();
}

void OVChangesManager::loadEntitiesForChanges()
{
    for (const auto& [sequence, change] : m_log) {
        if (change->type() == Change::Deleted || !change->entityType())
            continue;
        if (*change->entityType() ==
            OVEntityTypeMapper::sharedEntityTypeMapper().entityTypeForClass(OVAccountPreference::entityName)) {
            change->setPreference(OVAccountPreference::getAccountPreferenceForKey(change->entityId()));
            continue;
        }
        change->setRecord(findRecord(*change));
    }
}

store::ManagedObject* OVChangesManager::findRecord(const Change& change) const
{
    const OVEntityTypeMapper& mapper = OVEntityTypeMapper::sharedEntityTypeMapper();
    const QString entityName = mapper.entityClassNameForTypeId(*change.entityType());
    if (entityName.isNull() || !m_context->coordinator().model().entity(entityName))
        return nullptr;
    const QString idKey = mapper.entityIdKeyForClass(entityName);
    const std::optional<qint64> number = idNumber(change.entityId());
    store::FetchRequest request(entityName);
    request.fetchLimit = 1;
    if (entityName == QLatin1String("FoodPortion")) {
        const std::optional<qint64> foodCode =
            change.properties() ? idNumber(change.properties()->value(foodCodeKey)) : std::nullopt;
        if (!foodCode || !number)
            return nullptr;
        request.predicate = store::Predicate::format(
            QStringLiteral("(food.foodCode = %@) AND (foodPortionDescription.portionCode = %@)"), {*foodCode, *number});
    } else if (idKey == QLatin1String("orvellaId")) {
        request.predicate = store::Predicate::format(QStringLiteral("%K = %@"), {idKey, change.entityId()});
    } else {
        if (!number)
            return nullptr;
        request.predicate = store::Predicate::format(QStringLiteral("%K = %@"), {idKey, *number});
    }
    const auto records = m_context->execute(request);
    return records && !records->isEmpty() ? records->first() : nullptr;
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

QList<Change> OVChangesManager::snapshotChanges() const
{
    QList<Change> snapshot;
    snapshot.reserve(qsizetype(m_log.size()));
    for (const auto& [sequence, change] : m_log)
        snapshot.append(*change);
    return snapshot;
}

void OVChangesManager::restoreChanges(const QList<Change>& snapshot)
{
    clear();
    for (const Change& change : snapshot)
        append(std::make_shared<Change>(change));
}

OVChangesManager::RecordKey OVChangesManager::recordKey(const Change& change)
{
    return RecordKey(change.entityType().value_or(-1), change.entityId());
}

std::optional<QString> OVChangesManager::foodCodeText(const Change& change)
{
    if (!change.properties() || !change.properties()->contains(foodCodeKey))
        return std::nullopt;
    return OVEntityTypeMapper::entityIdText(change.properties()->value(foodCodeKey));
}

void OVChangesManager::append(std::shared_ptr<Change> change)
{
    const quint64 sequence = m_nextSequence++;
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
    m_log.erase(found);
}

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
    return manager && manager->managedObjectContext() == context ? manager : nullptr;
}
