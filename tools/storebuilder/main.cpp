// Builds the shipped store from its sources; see StoreBuilderOptions for the command line. Exits with 0 when the
// store was written, 1 when building failed and 2 for a wrong command line, with the reason on stderr.
#include "StoreBuilderOptions.h"

#include "fooddatabases/OVDataExporter.h"
#include "fooddatabases/OVFoodDatabaseFileBuilder.h"
#include "fooddatabases/OVShippedStoreBuilder.h"
#include "model/OVDataModel.h"
#include "platform/foundation/Error.h"
#include "platform/store/ObjectContext.h"
#include "platform/store/StoreCoordinator.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTextStream>

#include <exception>

namespace {

// The English name files of the store just written, the source of the translation files.
bool exportNames(const QString& storePath, const QString& folder, Error* error)
{
    // The coordinator is built on the model and the context on the coordinator. Destruction runs
    // in reverse, so keep the three in this order.
    const auto model = OVDataModel::createCurrentModel();
    store::StoreCoordinator coordinator(*model);
    store::StoreOptions options;
    // The file is the finished product of the build, and the export only needs to read it.
    options.readOnly = true;
    if (!coordinator.addStore(storePath, options, error))
        return false;
    store::ObjectContext context(coordinator);
    const OVDataExporter exporter(&context, folder);
    // The second export is tried only if the first succeeds. Both report just success or failure,
    // so the error text is made here, whereas addStore() above is given the caller's error to
    // fill.
    if (exporter.exportFoodNames() && exporter.exportFoodPortionNames())
        return true;
    *error =
        Error(QStringLiteral("Orvella"), 0, QStringLiteral("The name files could not be written to %1.").arg(folder));
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    // The application object must exist before QCoreApplication::arguments() is called below.
    QCoreApplication application(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    StoreBuilderOptions options;
    const StoreBuilderOptions::Outcome outcome = options.parse(QCoreApplication::arguments());
    // Help was asked for, so it goes to standard output; a wrong command line goes to standard
    // error. Both build outcomes leave the switch and share the logging and error handling that
    // follow.
    switch (outcome) {
    case StoreBuilderOptions::Outcome::ShowHelp:
        out << options.message();
        return 0;
    case StoreBuilderOptions::Outcome::Invalid:
        err << options.message();
        return 2;
    case StoreBuilderOptions::Outcome::Build:
    case StoreBuilderOptions::Outcome::BuildFoodDatabase:
        break;
    }
    // The rules are set before building starts, so the builder's first lines are covered.
    // --verbose takes precedence and opens all "orvella." categories; --check alone opens only the
    // food database category.
    if (options.verbose())
        QLoggingCategory::setFilterRules(QStringLiteral("orvella.*=true"));
    else if (options.inputs().diagnostics)
        QLoggingCategory::setFilterRules(QStringLiteral("orvella.fooddatabases=true"));

    Error error;
    // This stays false when a builder throws, so the handler only has to fill in the error and the
    // check below reports both kinds of failure.
    bool built = false;
    try {
        built = outcome == StoreBuilderOptions::Outcome::BuildFoodDatabase
                    ? OVFoodDatabaseFileBuilder::buildFile(options.foodDatabaseTable(), options.foodDatabaseFolder(),
                                                           options.outputPath(), &error)
                    : OVShippedStoreBuilder::buildStoreFile(options.inputs(), options.outputPath(), &error);
    } catch (const std::exception& exception) { // a broken assumption in the builder: say so, never crash
        error = Error(QStringLiteral("Orvella"), 0, QString::fromUtf8(exception.what()));
    }
    if (!built) {
        err << "orvella_store_builder: " << error.localizedDescription() << '\n';
        return 1;
    }
    // The export reads the store back from the output path, so it can only follow a successful
    // build. If it fails, the program exits with 1 although the store file has been written and is
    // left in place.
    if (!options.exportFolder().isEmpty() && !exportNames(options.outputPath(), options.exportFolder(), &error)) {
        err << "orvella_store_builder: " << error.localizedDescription() << '\n';
        return 1;
    }
    // The size is read from the file on disk after all the work, not counted while writing.
    out << "Wrote " << options.outputPath() << " (" << QFileInfo(options.outputPath()).size() << " bytes)\n";
    return 0;
}
