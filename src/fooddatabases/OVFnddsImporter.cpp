/*
 * Turns a folder of six US food text files into foods, descriptions, portions and nutrient values
 * in an object context. A run reads the files into tables held as members, then checks the food
 * codes across them, and only then inserts objects. Whatever can refuse the input comes before the
 * first insert; the insert steps return nothing and skip or log the rows they can't use. Two
 * hashes filled on the way, from food code to food and from portion code to portion description,
 * let later steps link their rows to earlier objects, so the order of the steps matters. A
 * separate check looks through a store for US foods without portions.
 */
#include "fooddatabases/OVFnddsImporter.h"

#include "fooddatabases/OVBulkImportScope.h"
#include "fooddatabases/OVDataImporter.h"
#include "fooddatabases/OVImportError.h"
#include "model/OVFood.h"
#include "model/OVFoodPortionDescription.h"
#include "model/OVNutrientCatalogue.h"
#include "model/OVNutrientKeys.h"
#include "platform/foundation/AssertionFailure.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NumberParsing.h"
#include "platform/foundation/Resources.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/ObjectContext.h"
#include "platform/store/Predicate.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace {

// These names are resolved against the import folder, and some also appear in the error texts that
// tell the user which file is at fault.
const QString mainFoodDescriptionsFile = QStringLiteral("MainFoodDesc.txt");
const QString additionalFoodDescriptionsFile = QStringLiteral("AddFoodDesc.txt");
const QString nutrientDescriptionsFile = QStringLiteral("NutDesc.txt");
const QString foodPortionDescriptionsFile = QStringLiteral("FoodPortionDesc.txt");
const QString foodPortionsFile = QStringLiteral("FoodWeights.txt");
const QString nutrientValuesFile = QStringLiteral("FNDDSNutVal.txt");

const QString foodCodeColumn = QStringLiteral("foodCode");
const QString nutrientCodeColumn = QStringLiteral("nutrientCode");
// This name and sequenceNumberColumn serve twice: as column names in the tables and as attribute
// names in setPrimitiveValue(). Changing one of them changes what is asked of the store as well.
const QString portionCodeColumn = QStringLiteral("portionCode");
const QString sequenceNumberColumn = QStringLiteral("sequenceNumber");

// Portion codes outside this range are not US portions; their portions are skipped.
constexpr qint64 lowestPortionCode = 10000;
constexpr qint64 highestPortionCode = 89999;

// Wraps an object for setPrimitiveValue() when the value is a relationship. The parameter makes an
// OVFood* or OVFoodPortionDescription* a plain ManagedObject* first, so the variant holds the same
// pointer type whatever the class.
QVariant record(store::ManagedObject* object)
{
    return QVariant::fromValue(object);
}

// The columns are looked up once per table, not once per row.
int columnOf(const RBTable& table, const QString& column)
{
    // A missing column means that the name here and the list given to readTable() or the pivot
    // disagree, which is a programming error and not bad input. Where a column may be absent,
    // indexForColumn() is called directly instead.
    const int index = table.indexForColumn(column);
    OV_ASSERT(index >= 0, QStringLiteral("Column not found."));
    return index;
}

// The entry's text (an empty one for the null marker), valid while the row is.
const QString& text(const RBTable::Row& entries, int column)
{
    // Static because the function returns a reference; a local string would be gone before the
    // caller could read it.
    static const QString none;
    const RBTable::Entry& entry = entries.at(column);
    return entry ? *entry : none;
}

// Units of micrograms ("mcg", "mcg_RAE", "mcg_DFE") are written with the micro sign; others stay as they are.
QString unitFromFile(const QString& unit)
{
    // The whole unit is replaced, not just its prefix: "mcg_RAE" becomes "µg" without the suffix,
    // while "mg" does not match and stays "mg".
    return unit.startsWith(QLatin1String("mcg")) ? QStringLiteral("%1g").arg(QChar(0x00B5)) : unit;
}

// A single portion needs no count: "1 cup" is shown as "cup", while "10 cup" and "0.5 cup" keep theirs.
QString portionNameFromDescription(const QString& description)
{
    // The space belongs to the test: without it "10 cup" would match too and lose its count.
    // mid(2) drops the digit and the space together.
    return description.startsWith(QLatin1String("1 ")) ? description.mid(2) : description;
}

// Logs the reason even when the caller passed no error object, so that a refused file leaves a
// trace either way. The caller still has to return its own failure.
void refuseFile(const Error& reason, Error* error)
{
    Log::warning(lcFoodDatabases, QStringLiteral("Following Error occured: %1").arg(reason.description()));
    if (error)
        *error = reason;
}

} // namespace

// Takes the codes as text, since the table cells they are compared with are text. The mapping is
// built from the catalogue on the first call and shared afterwards. It decides which nutrients are
// imported at all: it names the columns of the pivoted values and filters the nutrient
// descriptions.
const QHash<QString, QString>& OVFnddsImporter::nutrientCodeToNutrientValuesKeyMapping()
{
    static const QHash<QString, QString> mapping = [] {
        QHash<QString, QString> made;
        for (const OVNutrientCatalogue::Entry& entry : OVNutrientCatalogue::entries())
            made.insert(QString::number(entry.nutrientCode), entry.key);
        return made;
    }();
    return mapping;
}

// Supplies the names stored with the nutrient descriptions, in place of the names in the file. A
// code that the catalogue has and this list lacks would still be imported, but with an empty name,
// so a nutrient added there needs a line here.
const QHash<QString, QString>& OVFnddsImporter::nutrientCodeToNutrientDescriptionMapping()
{
    static const QHash<QString, QString> mapping = {
        {"203", "Protein"},
        {"204", "Fat"},
        {"205", "Carbohydrate"},
        {"208", "Energy"},
        {"221", "Alcohol"},
        {"255", "Water"},
        {"262", "Caffeine"},
        {"263", "Theobromine"},
        {"269", "Sugars"},
        {"291", "Dietary Fiber"},
        {"301", "Calcium"},
        {"303", "Iron"},
        {"304", "Magnesium"},
        {"305", "Phosphorus"},
        {"306", "Potassium"},
        {"307", "Sodium"},
        {"309", "Zinc"},
        {"312", "Copper"},
        {"317", "Selenium"},
        {"319", "Retinol"},
        {"320", "Vitamin A"},
        {"321", "Beta Carotene"},
        {"322", "Alpha Carotene"},
        {"323", "Vitamin E"},
        {"334", "Beta Cryptoxanthin"},
        {"337", "Lycopene"},
        {"338", "Lutein+Zeaxanthin"},
        {"401", "Vitamin C"},
        {"404", "Thiamin"},
        {"405", "Riboflavin"},
        {"406", "Niacin"},
        {"415", "Vitamin B6"},
        {"417", "Folate"},
        {"418", "Vitamin B12"},
        {"430", "Vitamin K"},
        {"431", "Folic Acid"},
        {"432", "Food Folate"},
        {"435", "Folate (DFE)"},
        {"573", "Vitamin E (added)"},
        {"578", "Vitamin B12 (added)"},
        {"601", "Cholesterol"},
        {"606", "Fatty Acids (sat.)"},
        {"645", "Fatty Acids (mono.)"},
        {"646", "Fatty Acids (poly.)"},
    };
    return mapping;
}

// Runs the import with an importer that lives for this one call; its tables and lookup hashes are
// released on return, whether the import succeeded or not.
bool OVFnddsImporter::importFnddsFilesFromDirectory(const QString& directoryPath, store::ObjectContext* context,
                                                    Error* error)
{
    OV_ASSERT(context != nullptr, QStringLiteral("managedObjectContext must not be nil."));
    OVFnddsImporter importer(directoryPath, context);
    return importer.importFnddsFilesFromDirectory(error);
}

// Takes the first resource root that has the folder, so the order of the roots decides between
// several. The result is empty when none has it; passed on to the import, that ends in
// FolderNotFound.
QString OVFnddsImporter::shippedInputFolder()
{
    for (const QString& root : Resources::roots()) {
        const QString folder = QDir(root).filePath(QStringLiteral("fooddatabases/us-fndds"));
        if (QFileInfo(folder).isDir())
            return folder;
    }
    return {};
}

OVFnddsImporter::OVFnddsImporter(QString directoryPath, store::ObjectContext* context)
    : m_directoryPath(std::move(directoryPath))
    , m_context(context)
{}

// Works in two phases. Up to the last check a failure returns false with nothing inserted; after
// that no step reports failure. A new reason to refuse the input therefore belongs before the bulk
// import scope.
bool OVFnddsImporter::importFnddsFilesFromDirectory(Error* error)
{
    if (!QFileInfo(m_directoryPath).isDir())
        return OVImportError::fail(
            error, OVImportError::FolderNotFound,
            QStringLiteral("The folder “%1” of the US food files does not exist.").arg(m_directoryPath),
            {{QStringLiteral("path"), m_directoryPath}});
    if (!readFiles(error))
        return false;
    // The checks dereference the optional tables without asking, so they must come after
    // readFiles() has returned true.
    const QSet<QString> foodCodes = foodCodesOfFoodFile();
    // Portions and nutrient values link to their food without a test for null, so an unknown code
    // in either file has to stop the import here. The additional descriptions are not checked,
    // because their import skips rows without a food.
    if (!checkFoodCodes(*m_foodPortions, foodPortionsFile, foodCodes, error) ||
        !checkFoodCodes(*m_nutrientValues, nutrientValuesFile, foodCodes, error) ||
        !checkEveryFoodHasNutrientValues(error))
        return false;

    // The scope must be a named variable: an unnamed temporary would be destroyed at the end of
    // this line, before the first step runs.
    const OVBulkImportScope bulkImport(m_context);
    // Foods come first, because the additional descriptions, the portions and the nutrient values
    // look them up by code. Likewise the portion descriptions must precede the portions.
    importFoodsAndMainFoodDescriptions();
    importAdditionalFoodDescriptions();
    importNutrientDescriptions();
    importFoodPortionDescriptions();
    importFoodPortions();
    importNutrientValues();
    updateFoods();
    return true;
}

// Reads one file of the folder into a new table, or returns nothing after logging the reason and
// handing it to the caller. The later steps find their cells through the names in columns, so a
// name changed in one place must be changed in the other.
std::optional<RBTable> OVFnddsImporter::readTable(const QString& fileName, const QString& tableName,
                                                  const QStringList& columns, Error* error) const
{
    RBTable table(tableName, columns);
    Error reason;
    // Lines with a wrong number of fields are left out and reported by the table; a file cut off in its last line
    // is refused, since that line would be read as if it were whole.
    if (!table.importContentsFromFile(QDir(m_directoryPath).filePath(fileName), &reason,
                                      RBTable::LastLine::MustEndWithLineFeed)) {
        refuseFile(reason, error);
        return std::nullopt;
    }
    return table;
}

// Fills the six table members and stops at the first file that is refused, leaving the later
// members empty. The other methods rely on all six, so they may run only after this has returned
// true.
bool OVFnddsImporter::readFiles(Error* error)
{
    m_mainFoodDescriptions =
        readTable(mainFoodDescriptionsFile, QStringLiteral("mainFoodDescriptions"),
                  {foodCodeColumn, "startDate", "endDate", "mainFoodDescription", "abbreviatedDescription"}, error);
    if (!m_mainFoodDescriptions)
        return false;
    m_additionalFoodDescriptions =
        readTable(additionalFoodDescriptionsFile, QStringLiteral("additionalFoodDescriptions"),
                  {foodCodeColumn, sequenceNumberColumn, "startDate", "endDate", "additionalFoodDescription"}, error);
    if (!m_additionalFoodDescriptions)
        return false;
    m_nutrientDescriptions =
        readTable(nutrientDescriptionsFile, QStringLiteral("nutrientDescriptions"),
                  {nutrientCodeColumn, "nutrientDescription", "tagName", "unit", "decimals"}, error);
    if (!m_nutrientDescriptions)
        return false;
    m_foodPortionDescriptions =
        readTable(foodPortionDescriptionsFile, QStringLiteral("foodPortionDescriptions"),
                  {portionCodeColumn, "startDate", "endDate", "portionDescription", "changeType"}, error);
    if (!m_foodPortionDescriptions)
        return false;
    m_foodPortions = readTable(foodPortionsFile, QStringLiteral("foodPortions"),
                               {foodCodeColumn, "subcode", sequenceNumberColumn, portionCodeColumn, "startDate",
                                "endDate", "portionWeight", "changeType"},
                               error);
    if (!m_foodPortions)
        return false;
    m_nutrientValues = readNutrientValuesByFood(error);
    return m_nutrientValues.has_value();
}

// Pivots the file, which has one line per food and nutrient. Two lines for the same food, say code
// 203 with 1.5 and code 204 with 4, become a single row with 1.5 in the column of the key for 203
// and 4 in the one for 204.
std::optional<RBTable> OVFnddsImporter::readNutrientValuesByFood(Error* error) const
{
    RBTable values(QStringLiteral("nutrientValues"),
                   {foodCodeColumn, nutrientCodeColumn, "startDate", "endDate", "nutrientValue"});
    Error reason;
    // One row per food: codes outside the mapping keep their number as column name and are never read.
    std::optional<RBTable> byFood = values.tableByExpandingRowsOfFileToColumns(
        QDir(m_directoryPath).filePath(nutrientValuesFile), &reason, RBTable::LastLine::MustEndWithLineFeed,
        nutrientCodeColumn, foodCodeColumn, QStringLiteral("nutrientValue"), nutrientCodeToNutrientValuesKeyMapping());
    if (!byFood)
        refuseFile(reason, error);
    return byFood;
}

// Collects the codes as text, exactly as they stand in the file.
// importFoodsAndMainFoodDescriptions() uses the same text as hash key, so a code that passes
// checkFoodCodes() is sure to be found when rows are linked later.
QSet<QString> OVFnddsImporter::foodCodesOfFoodFile() const
{
    const RBTable& table = *m_mainFoodDescriptions;
    const int foodCodeIndex = columnOf(table, foodCodeColumn);
    QSet<QString> codes;
    codes.reserve(table.numberOfRows());
    for (int row = 0; row < table.numberOfRows(); ++row)
        codes.insert(text(table.entriesForRow(row), foodCodeIndex));
    return codes;
}

// Stops at the first code that the food file lacks and reports it with the path of the file. Codes
// are compared as text, so "011" and "11" would count as different foods.
bool OVFnddsImporter::checkFoodCodes(const RBTable& table, const QString& fileName, const QSet<QString>& known,
                                     Error* error) const
{
    const int foodCodeIndex = columnOf(table, foodCodeColumn);
    for (int row = 0; row < table.numberOfRows(); ++row) {
        const QString& foodCode = text(table.entriesForRow(row), foodCodeIndex);
        if (!known.contains(foodCode)) {
            const QString path = QDir(m_directoryPath).filePath(fileName);
            return OVImportError::fail(error, OVImportError::UnknownFoodCode,
                                       QStringLiteral("The file “%1” names the food code “%2”, which “%3” lacks.")
                                           .arg(path, foodCode, mainFoodDescriptionsFile),
                                       {{QStringLiteral("path"), path}, {QStringLiteral("foodCode"), foodCode}});
        }
    }
    return true;
}

// Goes through the values first, collecting the foods that have at least one usable value, and
// then holds the food file against that set. The error gives the number of foods left over and the
// first of them in file order.
bool OVFnddsImporter::checkEveryFoodHasNutrientValues(Error* error) const
{
    const RBTable& values = *m_nutrientValues;
    // Only columns named by a nutrient key count. A food whose lines all carry codes outside the
    // mapping does have a row, but none of its values would be imported, so the mere presence of a
    // row proves nothing.
    QList<int> keyColumns;
    for (const QString& key : OVNutrientKeys::allKeys())
        if (const int column = values.indexForColumn(key); column >= 0)
            keyColumns.append(column);
    const int foodCodeIndex = columnOf(values, foodCodeColumn);
    QSet<QString> foodsWithValues;
    for (int row = 0; row < values.numberOfRows(); ++row) {
        const RBTable::Row& entries = values.entriesForRow(row);
        // The test is for a cell that is present, not for its amount: a food whose only value is 0
        // passes.
        if (std::any_of(keyColumns.begin(), keyColumns.end(),
                        [&entries](int column) { return entries.at(column).has_value(); }))
            foodsWithValues.insert(text(entries, foodCodeIndex));
    }

    const RBTable& foods = *m_mainFoodDescriptions;
    const int foodFileCodeIndex = columnOf(foods, foodCodeColumn);
    QStringList without;
    for (int row = 0; row < foods.numberOfRows(); ++row) {
        const QString& foodCode = text(foods.entriesForRow(row), foodFileCodeIndex);
        if (!foodsWithValues.contains(foodCode))
            without.append(foodCode);
    }
    if (without.isEmpty())
        return true;
    const QString path = QDir(m_directoryPath).filePath(nutrientValuesFile);
    return OVImportError::fail(
        error, OVImportError::FoodWithoutNutrientValues,
        QStringLiteral("The file “%1” has no nutrient value for %2 foods, the first of them the food code “%3”.")
            .arg(path)
            .arg(without.size())
            .arg(without.first()),
        {{QStringLiteral("path"), path}, {QStringLiteral("foodCode"), without.first()}});
}

// Creates an object in the context and asserts that the model knows the entity, so callers can set
// values without testing for null.
store::ManagedObject* OVFnddsImporter::insert(const QString& entityName) const
{
    store::ManagedObject* made = m_context->insertObject(entityName);
    OV_ASSERT(made != nullptr, QStringLiteral("The model lacks the entity %1.").arg(entityName));
    return made;
}

// Makes a food and its main description for each row, and fills both m_foods, for the final pass,
// and the hash that the other steps use to find a food. If a code were repeated, each row would
// make a food, but the hash would lead to the last one.
void OVFnddsImporter::importFoodsAndMainFoodDescriptions()
{
    const RBTable& table = *m_mainFoodDescriptions;
    m_foods.reserve(table.numberOfRows());
    m_foodForFoodCode.reserve(table.numberOfRows());
    const int foodCodeIndex = columnOf(table, foodCodeColumn);
    const int mainFoodDescriptionIndex = columnOf(table, QStringLiteral("mainFoodDescription"));
    for (int row = 0; row < table.numberOfRows(); ++row) {
        const RBTable::Row& entries = table.entriesForRow(row);
        const QString& foodCode = text(entries, foodCodeIndex);
        store::ManagedObject* description = insert(QStringLiteral("MainFoodDescription"));
        description->setPrimitiveValue(QStringLiteral("mainFoodDescription"), text(entries, mainFoodDescriptionIndex));
        // The cast is not checked at run time; it relies on the store creating an OVFood for this
        // entity.
        auto* food = static_cast<OVFood*>(insert(OVFood::entityName));
        // The food stores its code as a number, while the hash below keeps the text, so that
        // lookups need no conversion and match the earlier checks.
        food->setPrimitiveValue(QStringLiteral("foodCode"), NumberParsing::leadingInt64(foodCode));
        food->setPrimitiveValue(QStringLiteral("mainFoodDescription"), record(description));
        m_foods.append(food);
        m_foodForFoodCode.insert(foodCode, food);
    }
}

void OVFnddsImporter::importAdditionalFoodDescriptions()
{
    const RBTable& table = *m_additionalFoodDescriptions;
    const int foodCodeIndex = columnOf(table, foodCodeColumn);
    const int sequenceNumberIndex = columnOf(table, sequenceNumberColumn);
    const int additionalFoodDescriptionIndex = columnOf(table, QStringLiteral("additionalFoodDescription"));
    for (int row = 0; row < table.numberOfRows(); ++row) {
        const RBTable::Row& entries = table.entriesForRow(row);
        const QString& foodCode = text(entries, foodCodeIndex);
        // value() gives a null pointer for an unknown code. Here that is tolerated: the row is
        // logged and left out, and the import goes on.
        OVFood* food = m_foodForFoodCode.value(foodCode);
        if (!food) {
            Log::warning(lcFoodDatabases,
                         QStringLiteral("additional description of food code '%1' has no food and will be skipped.")
                             .arg(foodCode));
            continue;
        }
        store::ManagedObject* description = insert(QStringLiteral("AdditionalFoodDescription"));
        description->setPrimitiveValue(QStringLiteral("additionalFoodDescription"),
                                       text(entries, additionalFoodDescriptionIndex));
        description->setPrimitiveValue(sequenceNumberColumn,
                                       NumberParsing::leadingInt64(text(entries, sequenceNumberIndex)));
        description->setPrimitiveValue(QStringLiteral("food"), record(food));
    }
}

// Imports a description only for nutrients the catalogue knows. Tag, unit and decimals come from
// the file, the name from the fixed list, and the stored key ties the description to the matching
// attribute of NutrientValues.
void OVFnddsImporter::importNutrientDescriptions()
{
    const RBTable& table = *m_nutrientDescriptions;
    const QHash<QString, QString>& keys = nutrientCodeToNutrientValuesKeyMapping();
    const QHash<QString, QString>& names = nutrientCodeToNutrientDescriptionMapping();
    const int nutrientCodeIndex = columnOf(table, nutrientCodeColumn);
    const int tagNameIndex = columnOf(table, QStringLiteral("tagName"));
    const int unitIndex = columnOf(table, QStringLiteral("unit"));
    const int decimalsIndex = columnOf(table, QStringLiteral("decimals"));
    for (int row = 0; row < table.numberOfRows(); ++row) {
        const RBTable::Row& entries = table.entriesForRow(row);
        const QString& code = text(entries, nutrientCodeIndex);
        if (!keys.contains(code))
            continue;
        store::ManagedObject* description = insert(QStringLiteral("NutrientDescription"));
        description->setPrimitiveValue(QStringLiteral("nutrientCode"), NumberParsing::leadingInt64(code));
        description->setPrimitiveValue(QStringLiteral("nutrientDescription"), names.value(code));
        description->setPrimitiveValue(QStringLiteral("tagName"), text(entries, tagNameIndex));
        description->setPrimitiveValue(QStringLiteral("unit"), unitFromFile(text(entries, unitIndex)));
        description->setPrimitiveValue(QStringLiteral("decimals"),
                                       NumberParsing::leadingInt(text(entries, decimalsIndex)));
        description->setPrimitiveValue(QStringLiteral("nutrientValuesKey"), keys.value(code));
    }
}

// Skipped codes never enter the hash, which is how the range also decides over the portions:
// importFoodPortions() finds no description for them and leaves them out.
void OVFnddsImporter::importFoodPortionDescriptions()
{
    const RBTable& table = *m_foodPortionDescriptions;
    const int portionCodeIndex = columnOf(table, portionCodeColumn);
    const int portionDescriptionIndex = columnOf(table, QStringLiteral("portionDescription"));
    for (int row = 0; row < table.numberOfRows(); ++row) {
        const RBTable::Row& entries = table.entriesForRow(row);
        const QString& codeText = text(entries, portionCodeIndex);
        const qint64 portionCode = NumberParsing::leadingInt64(codeText);
        // Both bounds belong to the range: 10000 and 89999 are imported, 9999 and 90000 are not.
        if (portionCode < lowestPortionCode || portionCode > highestPortionCode)
            continue;
        auto* description = static_cast<OVFoodPortionDescription*>(insert(OVFoodPortionDescription::entityName));
        description->setPrimitiveValue(QStringLiteral("foodPortionDescription"),
                                       portionNameFromDescription(text(entries, portionDescriptionIndex)));
        description->setPrimitiveValue(portionCodeColumn, portionCode);
        // The key is the text from the file, not the parsed number, because the portions look it
        // up with their own cell text.
        m_foodPortionDescriptionForPortionCode.insert(codeText, description);
    }
}

// Links each portion to its food and to the description shared by all portions with the same code.
// Rows whose code has no description are logged and skipped.
void OVFnddsImporter::importFoodPortions()
{
    const RBTable& table = *m_foodPortions;
    const int foodCodeIndex = columnOf(table, foodCodeColumn);
    const int sequenceNumberIndex = columnOf(table, sequenceNumberColumn);
    const int portionCodeIndex = columnOf(table, portionCodeColumn);
    const int portionWeightIndex = columnOf(table, QStringLiteral("portionWeight"));
    for (int row = 0; row < table.numberOfRows(); ++row) {
        const RBTable::Row& entries = table.entriesForRow(row);
        const QString& portionCode = text(entries, portionCodeIndex);
        OVFoodPortionDescription* description = m_foodPortionDescriptionForPortionCode.value(portionCode);
        if (!description) {
            Log::warning(
                lcFoodDatabases,
                QStringLiteral("food portion with code '%1' has no description and will be skipped.").arg(portionCode));
            continue;
        }
        const QString& weightText = text(entries, portionWeightIndex);
        const float weight = NumberParsing::leadingFloat(weightText);
        // A negative weight is only logged; the portion is still inserted with the weight as read.
        if (weight < 0)
            Log::warning(
                lcFoodDatabases,
                QStringLiteral("food portion with code '%1' has the negative weight %2.").arg(portionCode, weightText));
        store::ManagedObject* portion = insert(QStringLiteral("FoodPortion"));
        portion->setPrimitiveValue(QStringLiteral("defaultAmount"), 1.0f);
        portion->setPrimitiveValue(QStringLiteral("portionWeight"), weight);
        portion->setPrimitiveValue(sequenceNumberColumn, NumberParsing::leadingInt(text(entries, sequenceNumberIndex)));
        // This lookup can't miss, since checkFoodCodes() has already compared this table with the
        // codes of the food file.
        portion->setPrimitiveValue(QStringLiteral("food"),
                                   record(m_foodForFoodCode.value(text(entries, foodCodeIndex))));
        portion->setPrimitiveValue(QStringLiteral("foodPortionDescription"), record(description));
    }
}

// Inserts one NutrientValues object per row, that is per food, and copies the cells whose column
// is named by a nutrient key. Columns of other codes are never looked at.
void OVFnddsImporter::importNutrientValues()
{
    const RBTable& table = *m_nutrientValues;
    const QStringList& keys = OVNutrientKeys::allKeys();
    // A key without a value for the food keeps the declared 0: a missing cell, and a key no food has a value for,
    // which has no column at all.
    const int foodCodeIndex = columnOf(table, foodCodeColumn);
    // Runs parallel to keys: the entry at an index is the column of the key at that index, or
    // negative when the table has none. Both must keep the same order and length.
    QList<int> columnOfKey;
    columnOfKey.reserve(keys.size());
    for (const QString& key : keys)
        columnOfKey.append(table.indexForColumn(key));
    for (int row = 0; row < table.numberOfRows(); ++row) {
        const RBTable::Row& entries = table.entriesForRow(row);
        store::ManagedObject* values = insert(QStringLiteral("NutrientValues"));
        for (qsizetype index = 0; index < keys.size(); ++index) {
            const int column = columnOfKey.at(index);
            // The column test must come first, as a negative index can't be used to read an entry.
            if (column >= 0 && entries.at(column).has_value())
                values->setPrimitiveValue(keys.at(index), NumberParsing::leadingFloat(*entries.at(column)));
        }
        values->setPrimitiveValue(QStringLiteral("food"),
                                  record(m_foodForFoodCode.value(text(entries, foodCodeIndex))));
    }
}

// Lets each imported food add its metric portions. It goes through m_foods and not the hash, so it
// needs importFoodsAndMainFoodDescriptions() to have run and reaches foods with a repeated code
// too.
void OVFnddsImporter::updateFoods()
{
    for (OVFood* food : std::as_const(m_foods))
        food->addMetricFoodPortions();
}

// Logs every US food without portions and then their number. The result is true whatever the
// count, so the log is where to look for the outcome.
bool OVFnddsImporter::check(store::ObjectContext* context)
{
    store::FetchRequest request(OVFood::entityName);
    // The import above does not assign a food database, so foods match only once they have been
    // given the US one, as OVDataImporter::updateUSDAFoods() is declared to do.
    request.predicate = store::Predicate::format(QStringLiteral("foodDatabase.identifier == %d"),
                                                 {OVDataImporter::usDatabaseIdentifier});
    int invalid = 0;
    // A fetch that yields no result is treated like an empty list, and the count then stays 0.
    for (const store::ManagedObject* record : context->execute(request).value_or(QList<store::ManagedObject*>())) {
        const auto* food = static_cast<const OVFood*>(record);
        if (!food->foodPortions().isEmpty())
            continue;
        ++invalid;
        Log::debug(lcFoodDatabases,
                   QStringLiteral("food with description: %1 has zero food portions.").arg(food->mainDescription()));
    }
    Log::info(lcFoodDatabases, QStringLiteral("Check completed. %1 foods not valid.").arg(invalid));
    return true;
}
