/*
 * Dumps the names of foods and of food portions into text files for translation. Each export
 * fetches its records, joins them into one text in memory and hands it to write(), which replaces
 * the file in the output folder. A failed fetch returns before write(), so an earlier file stays
 * as it was.
 */
#include "fooddatabases/OVDataExporter.h"

#include "model/OVFood.h"
#include "model/OVFoodPortion.h"
#include "model/OVFoodPortionDescription.h"
#include "platform/foundation/Log.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/ManagedObject.h"
#include "platform/store/ObjectContext.h"

#include <QDir>
#include <QFile>

namespace {

// Code 12 with the text "Apple" gives "12##Apple" and a line feed. Both values go into one arg()
// call, so a "%1" inside a name is not taken for a placeholder.
QString line(const QVariant& code, const QString& text)
{
    return QStringLiteral("%1##%2\n").arg(QString::number(code.toLongLong()), text);
}

} // namespace

OVDataExporter::OVDataExporter(store::ObjectContext* context, QString outputFolder)
    : m_context(context)
    , m_outputFolder(std::move(outputFolder))
{}

bool OVDataExporter::exportFoodNames() const
{
    store::FetchRequest request(OVFood::entityName);
    // Sorting by code keeps the order of the lines independent of the order in which the store
    // returns the foods.
    request.sortDescriptors = {store::SortDescriptor{QStringLiteral("foodCode")}};
    const auto foods = m_context->execute(request);
    if (!foods)
        return false;
    QString text;
    for (const store::ManagedObject* food : *foods)
        text += line(food->value(QStringLiteral("foodCode")),
                     food->valueForKeyPath(QStringLiteral("mainFoodDescription.mainFoodDescription")).toString());
    return write(QStringLiteral("FoodNames.txt"), text);
}

bool OVDataExporter::exportFoodPortionNames() const
{
    const auto descriptions = m_context->execute(store::FetchRequest(OVFoodPortionDescription::entityName));
    if (!descriptions)
        return false;
    Log::info(lcFoodDatabases, QString::number(descriptions->size()));
    // The count is for the log only; if it fails, 0 is logged and the export continues.
    Log::info(lcFoodDatabases,
              QString::number(m_context->count(store::FetchRequest(OVFoodPortion::entityName)).value_or(0)));
    QString text;
    for (const store::ManagedObject* description : *descriptions)
        text += line(description->value(QStringLiteral("portionCode")),
                     description->stringValue(QStringLiteral("foodPortionDescription")));
    return write(QStringLiteral("FoodPortionNames.txt"), text);
}

bool OVDataExporter::write(const QString& fileName, const QString& text) const
{
    QFile file(QDir(m_outputFolder).filePath(fileName));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        Log::warning(lcFoodDatabases, QStringLiteral("%1: %2").arg(file.fileName(), file.errorString()));
        return false;
    }
    // An empty text writes 0 bytes, which still counts as success and leaves an empty file.
    return file.write(text.toUtf8()) >= 0;
}
