/*
 * Imports a national food database from a folder of files into a store context. Reading and
 * writing are kept apart: readInput() turns the files into a plain list of foods with optional
 * nutrient amounts, and only when that succeeds are records inserted. readFoodAndValueFiles()
 * serves formats with one file of names and one of values, joining the two by the code in the
 * files. The arguments of importFilesFromDirectory() are kept in members that the later steps rely
 * on, so that method has to run first.
 */
#include "fooddatabases/OVAbstractDBImporter.h"

#include "fooddatabases/OVBulkImportScope.h"
#include "fooddatabases/OVImportError.h"
#include "fooddatabases/RBTable.h"
#include "model/OVCountry.h"
#include "model/OVFood.h"
#include "model/OVFoodDatabase.h"
#include "model/OVNutrientValues.h"
#include "model/OVSettings.h"
#include "platform/foundation/AssertionFailure.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NumberParsing.h"
#include "platform/foundation/StringTable.h"
#include "platform/store/ObjectContext.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString foodCodeColumn = QStringLiteral("foodCode");
const QString nutrientCodeColumn = QStringLiteral("nutrientCode");
const QString nutrientValueColumn = QStringLiteral("nutrientValue");
// Code of the one portion that each imported food receives.
constexpr qint64 gramPortionCode = 1;
constexpr qint64 nationalCountryId = 1;

} // namespace

OVAbstractDBImporter::OVAbstractDBImporter(DatabaseDescription database)
    : m_database(std::move(database))
{}

OVAbstractDBImporter::~OVAbstractDBImporter() = default;

bool OVAbstractDBImporter::importFilesFromDirectory(const QString& directoryPath, qint32 startFoodId,
                                                    const QString& language, store::ObjectContext* context,
                                                    Error* error)
{
    OV_ASSERT(context != nullptr, QStringLiteral("managedObjectContext must not be nil."));
    m_startFoodId = startFoodId;
    m_directoryPath = directoryPath;
    m_managedObjectContext = context;
    m_crtLanguage = language;

    Error failure;
    // The whole input is read before the context is touched, so a missing folder or a malformed
    // file leaves no half-imported database behind.
    const std::optional<FoodEntries> foods = readInput(&failure);
    if (!foods) {
        Log::warning(lcFoodDatabases, QStringLiteral("Following Error occured: %1").arg(failure.description()));
        if (error)
            *error = failure;
        return false;
    }

    // Stays in force until the method returns, and so covers both the inserted foods and the
    // language setting.
    const OVBulkImportScope bulkImport(context);
    importFoodsAndMainFoodDescriptions(*foods);
    setLanguage();
    return true;
}

std::optional<OVAbstractDBImporter::FoodEntries> OVAbstractDBImporter::readInput(Error* error) const
{
    // The empty path needs its own test, because Qt resolves relative paths against the working
    // directory.
    if (m_directoryPath.isEmpty() || !QFileInfo(m_directoryPath).isDir()) {
        OVImportError::fail(error, OVImportError::FolderNotFound,
                            QStringLiteral("The folder “%1” of the %2 files does not exist.")
                                .arg(m_directoryPath, m_database.databaseName),
                            {{QStringLiteral("path"), m_directoryPath}});
        return std::nullopt;
    }
    return readFoods(error);
}

bool OVAbstractDBImporter::readTable(RBTable& table, const QString& fileName, Error* error) const
{
    return table.importContentsFromFile(QDir(m_directoryPath).filePath(fileName), error);
}

std::optional<OVAbstractDBImporter::FoodEntries>
OVAbstractDBImporter::readFoodAndValueFiles(const FoodAndValueFiles& files, Error* error) const
{
    RBTable foodTable(QStringLiteral("foods"), files.foodFileColumns);
    foodTable.setSeparator(files.separator);
    if (!readTable(foodTable, files.foodFileName, error))
        return std::nullopt;
    // The language picks the column: "English" reads the names from "nameEnglish". A language
    // without such a column is reported as an error before the value file is read.
    const QString nameColumn = QStringLiteral("name") + m_crtLanguage;
    if (foodTable.indexForColumn(nameColumn) < 0) {
        const QString path = QDir(m_directoryPath).filePath(files.foodFileName);
        OVImportError::fail(
            error, OVImportError::NoNamesInLanguage,
            QStringLiteral("The file “%1” holds no food names in the language “%2”.").arg(path, m_crtLanguage),
            {{QStringLiteral("path"), path}, {QStringLiteral("language"), m_crtLanguage}});
        return std::nullopt;
    }
    RBTable valueTable(QStringLiteral("nutrientValues"), files.valueFileColumns);
    valueTable.setSeparator(files.separator);
    // A header line of the value file ends up as a row whose key names no food.
    const std::optional<RBTable> valuesByFood = valueTable.tableByExpandingRowsOfFileToColumns(
        QDir(m_directoryPath).filePath(files.valueFileName), error, RBTable::LastLine::MayLackLineEnd,
        nutrientCodeColumn, foodCodeColumn, nutrientValueColumn, files.nutrientKeyForCode);
    if (!valuesByFood)
        return std::nullopt;

    FoodEntries foods;
    foods.reserve(foodTable.numberOfRows());
    // Maps a code from the file to a position in foods; a position stays valid while the list
    // grows, which a pointer to an entry might not.
    QHash<QString, qsizetype> foodForFoodCode;
    foodForFoodCode.reserve(foodTable.numberOfRows());
    // The first line of the food file is its header.
    for (int row = 1; row < foodTable.numberOfRows(); ++row) {
        // Must come before the append, since the present size is the index the new entry will get:
        // row 1 is stored at index 0. If a code occurs twice, both foods are kept, but the values
        // go to the later one.
        foodForFoodCode.insert(*foodTable.entryInRow(row, foodCodeColumn), foods.size());
        // Without a row in the value file the amounts remain nullopt, which insertNutrientValues()
        // later logs.
        foods.append({foodTable.entryInRow(row, nameColumn)->remove(files.characterDeletedFromNames), std::nullopt});
    }

    const QList<QString> nutrientKeys = files.nutrientKeyForCode.values();
    // Starts at 0, unlike the loop above, because rows here are pivoted foods and not lines of a
    // file.
    for (int row = 0; row < valuesByFood->numberOfRows(); ++row) {
        const QString foodCode = *valuesByFood->entryInRow(row, foodCodeColumn);
        const auto food = foodForFoodCode.constFind(foodCode);
        if (food == foodForFoodCode.constEnd()) {
            Log::warning(lcFoodDatabases, QStringLiteral("food not found with code: %1").arg(foodCode));
            continue;
        }
        QHash<QString, float> amounts;
        for (const QString& key : nutrientKeys) {
            // A nutrient without an entry is left out of the hash instead of being stored as 0, so
            // unknown and zero remain distinct.
            if (const RBTable::Entry entry = valuesByFood->entryInRow(row, key); entry)
                amounts.insert(key, NumberParsing::leadingFloat(*entry));
        }
        foods[*food].nutrientAmounts = std::move(amounts);
    }
    return foods;
}

void OVAbstractDBImporter::importFoodsAndMainFoodDescriptions(const FoodEntries& foods) const
{
    OVFoodDatabase* database = findOrInsertFoodDatabase();
    // Inserted once per import and shared by all its foods; no existing country record is looked
    // up.
    OVCountry* country = insertCountry();
    Log::info(lcFoodDatabases, QStringLiteral("country:%1").arg(country->name()));
    const QString gramPortionName = StringTable::localizedString(QStringLiteral("1 gram portion"));

    // Stored codes are numbered in list order and do not come from the files, whose codes only
    // join names to values. With a start of 5000 and an offset of 1, the first foods get 5001 and
    // 5002, so the order of the list decides the codes.
    qint64 foodCode = m_startFoodId + m_database.firstFoodCodeOffset;
    for (const FoodEntry& entry : foods) {
        auto* food = static_cast<OVFood*>(m_managedObjectContext->insertObject(OVFood::entityName));
        food->setFoodCode(foodCode++);
        food->setMainDescription(entry.name);
        food->setFoodDatabase(database);
        food->setObject(QStringLiteral("country"), country);
        food->addFoodPortionWithPortionDescription(gramPortionName, 1.0f, gramPortionCode);
        insertNutrientValues(food, entry);
    }
}

OVFoodDatabase* OVAbstractDBImporter::findOrInsertFoodDatabase() const
{
    // An existing database is used as it is, without updating its name, so repeated imports add
    // their foods to the same record.
    if (OVFoodDatabase* database =
            OVFoodDatabase::findFoodDatabaseWithId(m_database.identifier, m_managedObjectContext))
        return database;
    auto* database = static_cast<OVFoodDatabase*>(m_managedObjectContext->insertObject(OVFoodDatabase::entityName));
    database->setValue(QStringLiteral("identifier"), m_database.identifier);
    database->setValue(QStringLiteral("databaseName"), m_database.databaseName);
    return database;
}

OVCountry* OVAbstractDBImporter::insertCountry() const
{
    auto* country = static_cast<OVCountry*>(m_managedObjectContext->insertObject(OVCountry::entityName));
    country->setValue(QStringLiteral("id"), nationalCountryId);
    country->setValue(QStringLiteral("name"), m_database.countryName);
    return country;
}

void OVAbstractDBImporter::insertNutrientValues(OVFood* food, const FoodEntry& entry) const
{
    // Inserted even when there are no amounts, so that every imported food has a nutrient record
    // to refer to.
    auto* values = static_cast<OVNutrientValues*>(m_managedObjectContext->insertObject(OVNutrientValues::entityName));
    if (entry.nutrientAmounts) {
        for (auto amount = entry.nutrientAmounts->cbegin(); amount != entry.nutrientAmounts->cend(); ++amount)
            values->setNutrientValue(amount.key(), amount.value());
    } else {
        Log::debug(lcFoodDatabases, QStringLiteral("no nutrient values for food: %1").arg(entry.name));
    }
    food->setObject(QStringLiteral("nutrientValues"), values);
}

void OVAbstractDBImporter::setLanguage() const
{
    OVSettings::putString(OVFoodDatabase::languageKeyPrefix, m_crtLanguage, m_managedObjectContext);
}
