/*
 * Moves foods between two contexts: the importer's, which reads the file, and a local one on the
 * application's coordinator, which receives newly inserted records. Source objects are not linked
 * into the target; their values are copied and countries are looked up again by name. The database
 * record is inserted before the foods because each copy points to it. One save at the end makes
 * the result permanent, so an early return leaves nothing behind.
 */
#include "fooddatabases/OVFoodDatabaseFileImport.h"

#include "fooddatabases/OVBulkImportScope.h"
#include "fooddatabases/OVFoodDatabaseImporter.h"
#include "model/OVCountry.h"
#include "model/OVFood.h"
#include "model/OVFoodDatabase.h"
#include "model/OVNutrientValues.h"
#include "model/OVSettings.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/StringTable.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/ObjectContext.h"

namespace {

// Finds the target context's own country record, since the one in the file belongs to another
// store. An empty name, an unknown name and a failed fetch all give null, and the food is then
// copied without a country.
OVCountry* countryNamed(const QString& name, store::ObjectContext* context)
{
    if (name.isEmpty())
        return nullptr;
    store::FetchRequest request(OVCountry::entityName);
    request.predicate = store::Predicate::format(QStringLiteral("name = %@"), {name});
    request.fetchLimit = 1;
    const auto countries = context->execute(request);
    return countries && !countries->isEmpty() ? static_cast<OVCountry*>(countries->constFirst()) : nullptr;
}

// The new food first gets its own nutrient values record, code, database and country;
// updateFromFood comes last and works on that prepared record.
void copyFood(const OVFood* source, OVFoodDatabase* database, store::ObjectContext* context)
{
    auto* values = context->insertObject(OVNutrientValues::entityName);
    auto* food = static_cast<OVFood*>(context->insertObject(OVFood::entityName));
    food->setMainDescription(StringTable::localizedString(QStringLiteral("New Food")));
    food->setObject(QStringLiteral("nutrientValues"), values);
    food->setFoodCode(source->foodCode());
    food->setValue(QStringLiteral("referenceCount"), 0);
    food->setFoodDatabase(database);
    const auto* sourceCountry = source->object<OVCountry>(QStringLiteral("country"));
    food->setObject(QStringLiteral("country"), sourceCountry ? countryNamed(sourceCountry->name(), context) : nullptr);
    food->updateFromFood(source);
}

} // namespace

OVFoodDatabaseFileImport::Outcome OVFoodDatabaseFileImport::importFoods(const QString& path,
                                                                        store::StoreCoordinator& coordinator,
                                                                        store::ObjectContext* mainContext, Error* error)
{
    // Declared before the target context, so it is destroyed after it and the source foods stay
    // alive while they are copied.
    OVFoodDatabaseImporter importer;
    if (!importer.openFile(path, error)) {
        Log::warning(lcFoodDatabases, QStringLiteral("The food-database file cannot be opened: %1")
                                          .arg(error ? error->description() : QString()));
        return Outcome::Failed;
    }
    store::ObjectContext context(coordinator);
    // The queued connection makes the merge run in the main context's thread, not in the worker
    // thread that saves.
    if (mainContext)
        QObject::connect(&context, &store::ObjectContext::didSave, mainContext,
                         &store::ObjectContext::mergeChangesFromContextDidSave, Qt::QueuedConnection);
    const OVBulkImportScope bulkImport(&context);
    const OVFoodDatabase* fileDatabase = importer.getContainedDatabase(error);
    if (!fileDatabase)
        return Outcome::NoDatabase;
    const qint64 identifier = fileDatabase->identifier();
    // Identifiers must stay unique in the store: a file with identifier 5 is refused when a
    // database 5 exists. The check comes before the first insert.
    if (OVFoodDatabase::findFoodDatabaseWithId(identifier, &context)) {
        if (error)
            *error = Error(errorDomain, sameDatabaseCode,
                           StringTable::localizedString(QStringLiteral("OVCannotImportSameDB")));
        return Outcome::Failed;
    }
    auto* database = static_cast<OVFoodDatabase*>(context.insertObject(OVFoodDatabase::entityName));
    database->setValue(QStringLiteral("identifier"), identifier);
    database->setValue(QStringLiteral("databaseName"), fileDatabase->value(QStringLiteral("databaseName")));
    // The language is optional, so its failure goes into a separate error and does not stop the
    // import. The file keeps it under the bare prefix; here the identifier is appended, such as 5,
    // so that several databases can each have one.
    Error languageError;
    if (const std::optional<QString> language = importer.languageCode(&languageError))
        OVSettings::putString(OVFoodDatabase::languageKeyPrefix + QString::number(identifier), *language, &context);
    const std::optional<QList<OVFood*>> foods = importer.foods(error);
    if (!foods)
        return Outcome::Failed;
    for (const OVFood* food : *foods)
        copyFood(food, database, &context);
    Log::info(lcFoodDatabases, QStringLiteral("new foods: %1").arg(foods->size()));
    return context.save(error) ? Outcome::Imported : Outcome::Failed;
}
