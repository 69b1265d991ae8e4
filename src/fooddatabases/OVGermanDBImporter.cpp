/*
 * Turns the tab-separated food table into the names and nutrient amounts from which the base class
 * builds the database. Two lists drive it: columns() tells the table reader the position of every
 * field, and mappedNutrients() selects the columns to keep and the divisor that brings each to the
 * store's unit. The static import call creates an importer and passes the defaults to the
 * inherited overload, while readFoods supplies the entries. A column used in the mapping must also
 * stand in columns().
 */
#include "fooddatabases/OVGermanDBImporter.h"

#include "fooddatabases/RBTable.h"
#include "platform/foundation/NumberParsing.h"

#include <QStringList>

#include <vector>

namespace {

const QString nameColumn = QStringLiteral("ST");

// The columns of the file, in file order.
const QStringList& columns()
{
    // Fields are matched by position, so a missing or extra name would shift all columns after it.
    // The literals are joined without anything between them, so each piece but the last must end
    // in a space: without it, VB12 and VC would merge into one name. A double space would add an
    // empty column.
    static const QStringList names =
        QStringLiteral(
            "SBLS ST GCAL GJ ZW ZE ZF ZK ZB ZM ZO ZA VA VAR VAC VD VE VEAT VK VB1 VB2 VB3 VB3A VB5 VB6 VB7 VB9G VB12 "
            "VC "
            "MNA MK MCA MMG MP MS MCL MFE MZN MCU MMN MF MJ KAM KAS KAX KA KMT KMF KMG KM KDS KDM KDL KD KMD KPOR KPON "
            "KPG KPS KP KBP KBH KBU KBC KBL KBW KBN EILE ELEU ELYS EMET ECYS EPHE ETYR ETHR ETRP EVAL EARG EHIS EEA "
            "EALA "
            "EASP EGLU EGLY EPRO ESER ENA EH EP F40 F60 F80 F100 F120 F140 F150 F160 F170 F180 F200 F220 F240 FS F141 "
            "F151 F161 F171 F181 F201 F221 F241 FU F162 F164 F182 F183 F184 F193 F202 F203 F204 F205 F222 F223 F224 "
            "F225 F226 FP FK FM FL FO3 FO6 FG FC GFPS GKB GMKO GP")
            .split(u' ');
    return names;
}

// Links a nutrient key of the store to the column that feeds it; several keys may have different
// divisors although their columns stand side by side in the file.
struct MappedNutrient
{
    QString key;
    QString column;
    // The file's amount divided by this is the amount in the store's unit.
    float divisor;
};

const std::vector<MappedNutrient>& mappedNutrients()
{
    // A divisor of 1 keeps the file's number, and 1000 turns thousandths into whole units. Every
    // column named here is read for each food.
    static const std::vector<MappedNutrient> nutrients{
        {QStringLiteral("protein"), QStringLiteral("ZE"), 1000},
        {QStringLiteral("totalFat"), QStringLiteral("ZF"), 1000},
        {QStringLiteral("carbohydrate"), QStringLiteral("ZK"), 1000},
        {QStringLiteral("energy"), QStringLiteral("GCAL"), 1},
        {QStringLiteral("alcohol"), QStringLiteral("ZA"), 1000},
        {QStringLiteral("water"), QStringLiteral("ZW"), 1000},
        {QStringLiteral("totalSugars"), QStringLiteral("KMD"), 1000},
        {QStringLiteral("calcium"), QStringLiteral("MCA"), 1},
        {QStringLiteral("iron"), QStringLiteral("MFE"), 1000},
        {QStringLiteral("magnesium"), QStringLiteral("MMG"), 1},
        {QStringLiteral("phosphorus"), QStringLiteral("MP"), 1},
        {QStringLiteral("potassium"), QStringLiteral("MK"), 1},
        {QStringLiteral("sodium"), QStringLiteral("MNA"), 1},
        {QStringLiteral("zinc"), QStringLiteral("MZN"), 1000},
        {QStringLiteral("copper"), QStringLiteral("MCU"), 1000},
        {QStringLiteral("vitaminA"), QStringLiteral("VA"), 1},
        {QStringLiteral("betaCarotene"), QStringLiteral("VAC"), 1},
        {QStringLiteral("vitaminE"), QStringLiteral("VE"), 1000},
        {QStringLiteral("vitaminC"), QStringLiteral("VC"), 1000},
        {QStringLiteral("thiamin"), QStringLiteral("VB1"), 1000},
        {QStringLiteral("riboflavin"), QStringLiteral("VB2"), 1000},
        {QStringLiteral("niacin"), QStringLiteral("VB3"), 1000},
        {QStringLiteral("vitaminB6"), QStringLiteral("VB6"), 1000},
        {QStringLiteral("vitaminB12"), QStringLiteral("VB12"), 1},
        {QStringLiteral("vitaminK"), QStringLiteral("VK"), 1},
        {QStringLiteral("cholesterol"), QStringLiteral("FC"), 1},
        {QStringLiteral("totalSaturatedFattyAcids"), QStringLiteral("FS"), 1000},
        {QStringLiteral("totalMonounsaturatedFattyAcids"), QStringLiteral("FU"), 1000},
        {QStringLiteral("totalPolyunsaturatedFattyAcids"), QStringLiteral("FP"), 1000},
    };
    return nutrients;
}

} // namespace

// With an offset of 0 and the default start id, the first food gets the code 94216572.
OVGermanDBImporter::OVGermanDBImporter()
    : OVAbstractDBImporter({.identifier = databaseIdentifier,
                            .databaseName = QStringLiteral("German Food Database"),
                            .countryName = QStringLiteral("Germany"),
                            .firstFoodCodeOffset = 0})
{}

bool OVGermanDBImporter::importFilesFromDirectory(const QString& directoryPath, store::ObjectContext* context,
                                                  Error* error)
{
    OVGermanDBImporter importer;
    // This five-argument call goes to the base class's overload, which is visible here only
    // because the header brings it in with a using declaration; the static method of the same name
    // would hide it otherwise.
    return importer.importFilesFromDirectory(directoryPath, defaultStartFoodId, defaultLanguage, context, error);
}

std::optional<OVAbstractDBImporter::FoodEntries> OVGermanDBImporter::readFoods(Error* error) const
{
    RBTable table(QStringLiteral("foods"), columns());
    // Set before reading, because the separator decides how each line is cut into fields.
    table.setSeparator(QStringLiteral("\t"));
    if (!readTable(table, QStringLiteral("BLS_3.0UTF8.txt"), error))
        return std::nullopt;

    FoodEntries foods;
    // The row count includes the header, so this reserves one entry more than is needed.
    foods.reserve(table.numberOfRows());
    // The first line is the file's header.
    for (int row = 1; row < table.numberOfRows(); ++row) {
        QHash<QString, float> amounts;
        // A ZE field of 3400 gives protein 3400 / 1000 = 3.4, while a GCAL field of 64 stays 64.
        // The entries are dereferenced without a check, which relies on the mapped columns being
        // part of the table.
        for (const MappedNutrient& nutrient : mappedNutrients())
            amounts.insert(nutrient.key,
                           NumberParsing::leadingFloat(*table.entryInRow(row, nutrient.column)) / nutrient.divisor);
        foods.append({*table.entryInRow(row, nameColumn), std::move(amounts)});
    }
    // Entries keep the file's order. A table with only the header gives an empty list, not an
    // error.
    return foods;
}
