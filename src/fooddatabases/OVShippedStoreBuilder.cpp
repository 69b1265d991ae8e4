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
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>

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
    return buildStoreFile([&inputs](store::ObjectContext* context,
                                    Error* buildError) { return buildIntoContext(inputs, context, buildError); },
                          storePath, error);
}

bool OVShippedStoreBuilder::buildStoreFile(const Build& build, const QString& storePath, Error* error)
{
    const QFileInfo target(storePath);
    if (!QDir().mkpath(target.absolutePath()))
        return storeNotWritten(error, storePath, QStringLiteral("its folder cannot be made."));
    // In the same folder, so that putting it in place is one rename, which happens whole or not at all.
    const QString workingPath = workingPathBeside(target.absoluteFilePath());
    // Taken away again on every way out but success, an exception too.
    class WorkingFiles
    {
    public:
        explicit WorkingFiles(const QString& path)
            : m_path(path)
        {}
        ~WorkingFiles()
        {
            if (!m_placed)
                removeStoreFiles(m_path);
        }
        void placed() { m_placed = true; }

    private:
        const QString& m_path;
        bool m_placed = false;
    } workingFiles(workingPath);
    if (!buildInto(build, workingPath, error) || !compact(workingPath, error))
        return false;
    for (const QString& suffix : logSuffixes()) {
        if (QFileInfo::exists(workingPath + suffix))
            return storeNotWritten(error, storePath,
                                   QStringLiteral("the finished store still has its file “%1” beside it.")
                                       .arg(QFileInfo(workingPath + suffix).fileName()));
    }
    // rename(2) replaces the earlier store in one step: there is always either the earlier or the new one.
    if (std::rename(QFile::encodeName(workingPath).constData(), QFile::encodeName(storePath).constData()) != 0) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        return storeNotWritten(error, storePath,
                               QStringLiteral("the finished file cannot be moved there: %1.").arg(reason));
    }
    workingFiles.placed();
    // The replaced store's log files belong to a file that is gone: beside the new one SQLite would take them for
    // its own.
    for (const QString& suffix : logSuffixes())
        QFile::remove(storePath + suffix);
    return true;
}

QString OVShippedStoreBuilder::workingPathBeside(const QString& storePath)
{
    QString path;
    do {
        path = QStringLiteral("%1.%2.building")
                   .arg(storePath, QString::number(QRandomGenerator::system()->generate64(), 36));
    } while (QFileInfo::exists(path));
    return path;
}

const QStringList& OVShippedStoreBuilder::logSuffixes()
{
    static const QStringList suffixes{QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")};
    return suffixes;
}

bool OVShippedStoreBuilder::buildInto(const Build& build, const QString& workingPath, Error* error)
{
    // Closing the last connection at the end of this scope folds the write-ahead log into the file.
    const std::unique_ptr<store::ObjectModel> model = OVDataModel::createCurrentModel();
    store::StoreCoordinator coordinator(*model, OVDataModel::createOlderModels());
    if (!coordinator.addStore(workingPath, {}, error))
        return false;
    store::ObjectContext context(coordinator);
    return build(&context, error);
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
    QFile::remove(path);
    for (const QString& suffix : logSuffixes())
        QFile::remove(path + suffix);
}
