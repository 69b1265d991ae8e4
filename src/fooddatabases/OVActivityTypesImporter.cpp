/*
 * Fills an empty store with default activity types from a semicolon-separated list. The shorter
 * overload looks up the bundled resource and passes its path to the longer one, which checks the
 * store, reads the whole list into a table and only then inserts. That order leaves the context
 * untouched when reading fails.
 */
#include "fooddatabases/OVActivityTypesImporter.h"

#include "fooddatabases/OVBulkImportScope.h"
#include "fooddatabases/OVImportError.h"
#include "fooddatabases/RBTable.h"
#include "model/OVActivityType.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NumberParsing.h"
#include "platform/foundation/Resources.h"

namespace {

const QString nameColumn = QStringLiteral("activityTypeName");
const QString consumedPerHourColumn = QStringLiteral("consumedPerH");

} // namespace

bool OVActivityTypesImporter::importActivityTypesIntoContext(store::ObjectContext* context)
{
    return importActivityTypesIntoContext(
        context, Resources::pathForResource(QStringLiteral("ActivityTypes"), QStringLiteral("csv")));
}

bool OVActivityTypesImporter::importActivityTypesIntoContext(store::ObjectContext* context, const QString& path,
                                                             Error* error)
{
    // A count that fails yields no value and is taken as 0, so the import then goes ahead.
    if (OVActivityType::numberOfActivityTypesInContext(context, nullptr).value_or(0) > 0)
        return true;

    RBTable table(QStringLiteral("activityTypes"), {nameColumn, consumedPerHourColumn});
    table.setSeparator(QStringLiteral(";"));
    // Collected locally so that the log line has its text even when the caller passes no error
    // object.
    Error reason;
    const bool read = path.isEmpty()
                          ? OVImportError::fail(&reason, OVImportError::FileNotFound,
                                                QStringLiteral("The application has no list of activity types."))
                          : table.importContentsFromFile(path, &reason);
    if (!read) {
        Log::warning(lcFoodDatabases, QStringLiteral("Following Error occured: %1").arg(reason.description()));
        if (error)
            *error = reason;
        return false;
    }

    const OVBulkImportScope bulkImport(context);
    // Row 0 is the header: a line the reader discarded takes no id, so the ids stay consecutive.
    for (int row = 1; row < table.numberOfRows(); ++row) {
        // Row 1 becomes id 2, row 2 id 3. A field without an entry is passed on as empty text.
        OVActivityType* type = OVActivityType::insertActivityTypeWithName(
            table.entryInRow(row, nameColumn).value_or(QString()),
            NumberParsing::leadingFloat(table.entryInRow(row, consumedPerHourColumn).value_or(QString())), row + 1,
            context);
        type->setIsDefault(true);
    }
    return true;
}
