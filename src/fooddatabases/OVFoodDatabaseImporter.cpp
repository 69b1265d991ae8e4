/*
 * Opens a foreign store with the model of the version that wrote it and hands out its records.
 * openFile must succeed first: it reads the metadata, picks the model and sets up a read-only
 * coordinator. The getters then share one context, made on first use, and run their requests
 * through fetch, which logs failures. Without an open file they return null or nullopt and leave
 * the error untouched.
 */
#include "fooddatabases/OVFoodDatabaseImporter.h"

#include "model/OVDataModel.h"
#include "model/OVFood.h"
#include "model/OVFoodDatabase.h"
#include "model/OVSettings.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/StringTable.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/ObjectContext.h"
#include "platform/store/StoreCoordinator.h"

#include <QFileInfo>

namespace {

// The model of the version that wrote the file; null for a version this application does not know.
std::unique_ptr<store::ObjectModel> modelOfVersion(int version)
{
    if (version == OVDataModel::currentVersion)
        return OVDataModel::createCurrentModel();
    // Older models are created only when the current one does not match, and the matching one is
    // moved out because the caller becomes its owner.
    for (std::unique_ptr<store::ObjectModel>& model : OVDataModel::createOlderModels()) {
        if (model->version() == version)
            return std::move(model);
    }
    return nullptr;
}

// Nullopt means that the request failed, while an empty list means that nothing matched; callers
// rely on the difference. The failure is logged here, so they need not log it again.
std::optional<QList<store::ManagedObject*>> fetch(store::ObjectContext* context, store::FetchRequest request,
                                                  const QString& what, Error* error)
{
    Error fetchError;
    std::optional<QList<store::ManagedObject*>> records = context->execute(request, &fetchError);
    if (!records) {
        Log::warning(
            lcFoodDatabases,
            QStringLiteral("Could not read the %1 of the food-database file: %2").arg(what, fetchError.description()));
        if (error)
            *error = fetchError;
    }
    return records;
}

} // namespace

OVFoodDatabaseImporter::OVFoodDatabaseImporter() = default;

OVFoodDatabaseImporter::~OVFoodDatabaseImporter()
{
    // The context goes before the coordinator it was made on, the coordinator before its model.
    m_managedObjectContext.reset();
    m_foodDBCoordinator.reset();
}

bool OVFoodDatabaseImporter::openFile(const QString& path, Error* error)
{
    // Reading the metadata needs no model, and its version decides which model the coordinator
    // must be built with.
    const std::optional<store::StoreMetadata> metadata = store::StoreCoordinator::metadataForStore(path, error);
    if (!metadata)
        return false;
    m_model = modelOfVersion(metadata->modelVersion);
    if (!m_model) {
        if (error)
            *error = Error(errorDomain, unknownVersionCode,
                           StringTable::localizedString(QStringLiteral("OVFoodDBImport_UnknownVersion")));
        return false;
    }
    // The coordinator is built on the model held in m_model, so the model has to live at least as
    // long.
    m_foodDBCoordinator = std::make_unique<store::StoreCoordinator>(*m_model);
    Log::info(lcFoodDatabases, QStringLiteral("Food-database file: %1").arg(QFileInfo(path).absoluteFilePath()));
    store::StoreOptions options;
    // Both options keep the file unchanged: it is neither written nor migrated to the current
    // model, which is why the model of its own version is needed above.
    options.readOnly = true;
    options.migrateAutomatically = false;
    if (!m_foodDBCoordinator->addStore(path, options, error)) {
        // Dropping the coordinator makes managedObjectContext return null after a failed open, so
        // the getters cannot work on a store that was not added.
        m_foodDBCoordinator.reset();
        return false;
    }
    return true;
}

store::ObjectContext* OVFoodDatabaseImporter::managedObjectContext()
{
    // Created once and then reused, so the database, its foods and its language are all read
    // through the same context.
    if (!m_managedObjectContext && m_foodDBCoordinator)
        m_managedObjectContext = std::make_unique<store::ObjectContext>(*m_foodDBCoordinator);
    return m_managedObjectContext.get();
}

OVFoodDatabase* OVFoodDatabaseImporter::getContainedDatabase(Error* error)
{
    store::ObjectContext* context = managedObjectContext();
    if (!context)
        return nullptr;
    store::FetchRequest request(OVFoodDatabase::entityName);
    request.fetchLimit = 1;
    const auto databases = fetch(context, request, QStringLiteral("database"), error);
    return databases && !databases->isEmpty() ? static_cast<OVFoodDatabase*>(databases->constFirst()) : nullptr;
}

std::optional<QList<OVFood*>> OVFoodDatabaseImporter::foods(Error* error)
{
    store::ObjectContext* context = managedObjectContext();
    if (!context)
        return std::nullopt;
    const auto records = fetch(context, store::FetchRequest(OVFood::entityName), QStringLiteral("foods"), error);
    if (!records)
        return std::nullopt;
    return store::recordsAs<OVFood>(*records);
}

std::optional<QString> OVFoodDatabaseImporter::languageCode(Error* error)
{
    store::ObjectContext* context = managedObjectContext();
    if (!context)
        return std::nullopt;
    store::FetchRequest request(OVSettings::entityName);
    // The key is the bare prefix without an identifier, unlike in the application's store, where
    // the identifier follows it.
    request.predicate = store::Predicate::format(QStringLiteral("key = %@"), {OVFoodDatabase::languageKeyPrefix});
    request.fetchLimit = 1;
    const auto rows = fetch(context, request, QStringLiteral("language"), error);
    if (!rows || rows->isEmpty())
        return std::nullopt;
    const QVariant language = rows->constFirst()->value(QStringLiteral("stringValue"));
    // A row without a text counts as no language, so the caller does not store an empty one.
    if (language.isNull())
        return std::nullopt;
    return language.toString();
}
