/*
 * Fills a store file from one national table: buildFile hands OVShippedStoreBuilder a callback
 * that picks the importer for the table and then saves the context it was given.
 */
#include "fooddatabases/OVFoodDatabaseFileBuilder.h"

#include "fooddatabases/OVCanadianDBImporter.h"
#include "fooddatabases/OVGermanDBImporter.h"
#include "fooddatabases/OVShippedStoreBuilder.h"
#include "fooddatabases/OVSwissDBImporter.h"
#include "platform/store/ObjectContext.h"

namespace {

bool importTable(OVFoodDatabaseFileBuilder::Table table, const QString& folder, store::ObjectContext* context,
                 Error* error)
{
    // There is no default case, so a compiler can warn when a new table is added without its
    // importer.
    switch (table) {
    case OVFoodDatabaseFileBuilder::Table::Swiss:
        return OVSwissDBImporter::importFilesFromDirectory(folder, context, error);
    case OVFoodDatabaseFileBuilder::Table::Canadian:
        return OVCanadianDBImporter::importFilesFromDirectory(folder, context, error);
    case OVFoodDatabaseFileBuilder::Table::German:
        return OVGermanDBImporter::importFilesFromDirectory(folder, context, error);
    }
    return false;
}

} // namespace

bool OVFoodDatabaseFileBuilder::buildFile(Table table, const QString& folder, const QString& path, Error* error)
{
    return OVShippedStoreBuilder::buildStoreFile(
        [table, &folder](store::ObjectContext* context, Error* buildError) {
            // The order matters: save runs only after a successful import, and both steps report
            // through the same buildError.
            return importTable(table, folder, context, buildError) && context->save(buildError);
        },
        path, error);
}
