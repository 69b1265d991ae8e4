#include "fooddatabases/OVShippedStoreBuilder.h"

#include "fooddatabases/OVActivityTypesImporter.h"
#include "fooddatabases/OVBulkImportScope.h"
#include "fooddatabases/OVDataImporter.h"
#include "fooddatabases/OVFnddsImporter.h"
#include "fooddatabases/OVImportError.h"
#include "model/OVDataModel.h"
#include "model/OVMeal.h"
#include "platform/store/ObjectContext.h"
#include "platform/store/StoreCoordinator.h"

#include <SQLiteCpp/Database.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

bool storeNotWritten(Error* error, const QString& path, const QString& reason)
{
    return OVImportError::fail(error, OVImportError::StoreNotWritten,
                               QStringLiteral("The store “%1” could not be written: %2").arg(path, reason),
                               {{QStringLiteral("path"), path}});
}

} // namespace

bool OVShippedStoreBuilder::buildIntoContext(const Inputs& inputs, store::ObjectContext* context, Error* error)
{
    if (!OVFnddsImporter::importFnddsFilesFromDirectory(inputs.usFoodFolder, context, error))
        return false;
    OVDataImporter defaultData(context, {.countryListPath = inputs.countryListPath,
                                         .brandFoodListPath = inputs.brandFoodListPath,
                                         .brandWebsite = inputs.brandWebsite});
    if (!defaultData.runImport(error) || !defaultData.insertCustomFoodsDB(error))
        return false;
    {
        const OVBulkImportScope bulkImport(context);
        OVMeal::insertDefaultMeals(context);
    }
    if (!defaultData.updateMeals(error))
        return false;
    if (!OVActivityTypesImporter::importActivityTypesIntoContext(context, inputs.activityTypeListPath, error))
        return false;
    if (inputs.diagnostics) {
        OVFnddsImporter::check(context);
        defaultData.logFoodCountries();
        defaultData.logMeals();
    }
    return context->save(error);
}

bool OVShippedStoreBuilder::buildStoreFile(const Inputs& inputs, const QString& storePath, Error* error)
{
    const QString workingPath = storePath + QStringLiteral(".building");
    removeStoreFiles(workingPath);
    if (!QDir().mkpath(QFileInfo(storePath).absolutePath()))
        return storeNotWritten(error, storePath, QStringLiteral("its folder cannot be made."));
    if (!buildInto(inputs, workingPath, error) || !compact(workingPath, error)) {
        removeStoreFiles(workingPath);
        return false;
    }
    QFile::remove(storePath);
    if (!QFile::rename(workingPath, storePath)) {
        removeStoreFiles(workingPath);
        return storeNotWritten(error, storePath, QStringLiteral("the finished file cannot be moved there."));
    }
    return true;
}

bool OVShippedStoreBuilder::buildInto(const Inputs& inputs, const QString& workingPath, Error* error)
{
    // Closing the last connection at the end of this scope folds the write-ahead log into the file.
    const std::unique_ptr<store::ObjectModel> model = OVDataModel::createCurrentModel();
    store::StoreCoordinator coordinator(*model, OVDataModel::createOlderModels());
    if (!coordinator.addStore(workingPath, {}, error))
        return false;
    store::ObjectContext context(coordinator);
    return buildIntoContext(inputs, &context, error);
}

bool OVShippedStoreBuilder::compact(const QString& path, Error* error)
{
    // One file without a log beside it, so copying the file copies the whole store; the application switches its
    // copy back to a write-ahead log when it opens it. The statistics let a first start's queries take the right
    // index already (all foods of a database by a scan of the table, not through the database index).
    try {
        SQLite::Database database(QFile::encodeName(path).toStdString(), SQLite::OPEN_READWRITE);
        database.exec("PRAGMA journal_mode = DELETE");
        database.exec("ANALYZE");
        database.exec("VACUUM");
        return true;
    } catch (const SQLite::Exception& exception) {
        return storeNotWritten(error, path, QString::fromUtf8(exception.what()));
    }
}

void OVShippedStoreBuilder::removeStoreFiles(const QString& path)
{
    for (const QString& suffix :
         {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
        QFile::remove(path + suffix);
}
