/*
 * Describes the Canadian tables to the base class, which does the importing. The constructor
 * supplies the identity of the database, readFoods() the layout of the two text files, and the
 * mapping the nutrient codes worth keeping. The static entry point creates a builder and starts
 * the base class's import, which gets its foods back through readFoods().
 */
#include "fooddatabases/OVCanadianDBImporter.h"

// The offset of 1 is added to the start id: with the default 94211056 the first food gets code
// 94211057 and the second 94211058.
OVCanadianDBImporter::OVCanadianDBImporter()
    : OVAbstractDBImporter({.identifier = databaseIdentifier,
                            .databaseName = QStringLiteral("Canadian Food Database"),
                            .countryName = QStringLiteral("Canada"),
                            .firstFoodCodeOffset = 1})
{}

bool OVCanadianDBImporter::importFilesFromDirectory(const QString& directoryPath, store::ObjectContext* context,
                                                    Error* error)
{
    // A builder serves a single import, so each call makes its own. The call with five arguments
    // selects the base class's overload, which the using declaration in the header keeps visible
    // beside the static one.
    OVCanadianDBImporter importer;
    return importer.importFilesFromDirectory(directoryPath, defaultStartFoodId, defaultLanguage, context, error);
}

// The table is built on the first call and lives until the program ends. That lifetime matters
// because FoodAndValueFiles keeps only a reference to it. Codes are compared as text, so "203"
// finds protein while "0203" would find nothing.
const QHash<QString, QString>& OVCanadianDBImporter::nutrientCodeToNutrientValuesKeyMapping()
{
    static const QHash<QString, QString> mapping{
        {QStringLiteral("203"), QStringLiteral("protein")},
        {QStringLiteral("204"), QStringLiteral("totalFat")},
        {QStringLiteral("205"), QStringLiteral("carbohydrate")},
        {QStringLiteral("208"), QStringLiteral("energy")},
        {QStringLiteral("221"), QStringLiteral("alcohol")},
        {QStringLiteral("255"), QStringLiteral("water")},
        {QStringLiteral("262"), QStringLiteral("caffeine")},
        {QStringLiteral("263"), QStringLiteral("theobromine")},
        {QStringLiteral("269"), QStringLiteral("totalSugars")},
        {QStringLiteral("291"), QStringLiteral("totalDietaryFiber")},
        {QStringLiteral("301"), QStringLiteral("calcium")},
        {QStringLiteral("303"), QStringLiteral("iron")},
        {QStringLiteral("304"), QStringLiteral("magnesium")},
        {QStringLiteral("305"), QStringLiteral("phosphorus")},
        {QStringLiteral("306"), QStringLiteral("potassium")},
        {QStringLiteral("307"), QStringLiteral("sodium")},
        {QStringLiteral("309"), QStringLiteral("zinc")},
        {QStringLiteral("312"), QStringLiteral("copper")},
        {QStringLiteral("317"), QStringLiteral("selenium")},
        {QStringLiteral("319"), QStringLiteral("retinol")},
        {QStringLiteral("321"), QStringLiteral("betaCarotene")},
        {QStringLiteral("834"), QStringLiteral("alphaCarotene")},
        {QStringLiteral("835"), QStringLiteral("betaCryptoxanthin")},
        {QStringLiteral("836"), QStringLiteral("lycopene")},
        {QStringLiteral("837"), QStringLiteral("luteinPlusZeaxanthin")},
        {QStringLiteral("401"), QStringLiteral("vitaminC")},
        {QStringLiteral("404"), QStringLiteral("thiamin")},
        {QStringLiteral("405"), QStringLiteral("riboflavin")},
        {QStringLiteral("409"), QStringLiteral("niacin")},
        {QStringLiteral("415"), QStringLiteral("vitaminB6")},
        {QStringLiteral("417"), QStringLiteral("totalFolate")},
        {QStringLiteral("418"), QStringLiteral("vitaminB12")},
        {QStringLiteral("430"), QStringLiteral("vitaminK")},
        {QStringLiteral("431"), QStringLiteral("folicAcid")},
        {QStringLiteral("806"), QStringLiteral("foodFolate")},
        {QStringLiteral("815"), QStringLiteral("dfeFolate")},
        {QStringLiteral("601"), QStringLiteral("cholesterol")},
        {QStringLiteral("606"), QStringLiteral("totalSaturatedFattyAcids")},
        {QStringLiteral("645"), QStringLiteral("totalMonounsaturatedFattyAcids")},
        {QStringLiteral("646"), QStringLiteral("totalPolyunsaturatedFattyAcids")},
    };
    return mapping;
}

std::optional<OVAbstractDBImporter::FoodEntries> OVCanadianDBImporter::readFoods(Error* error) const
{
    // The column names stand in the order of the fields, 12 in the food file and 8 in the value
    // file. Columns that are not used must stay listed, since they hold the position of the others
    // and make up the expected field count. The name column is found as "name" plus the language:
    // "French" selects "nameFrench", the seventh field, and "English" the sixth. A language such
    // as "German" has no column here and makes the build fail.
    return readFoodAndValueFiles(
        {.separator = QStringLiteral("$"),
         .foodFileName = QStringLiteral("FOOD_NM.txt"),
         .foodFileColumns = {QStringLiteral("foodCode"), QStringLiteral("groupCode"), QStringLiteral("srcCode"),
                             QStringLiteral("nameEnglishCaps"), QStringLiteral("nameFrenchCaps"),
                             QStringLiteral("nameEnglish"), QStringLiteral("nameFrench"), QStringLiteral("CFG_SG_C"),
                             QStringLiteral("COUNTRY_C"), QStringLiteral("FD_DT_ENT"), QStringLiteral("FD_DT_PUB"),
                             QStringLiteral("SCI_NM")},
         .valueFileName = QStringLiteral("NT_AMT.txt"),
         .valueFileColumns = {QStringLiteral("foodCode"), QStringLiteral("nutrientCode"),
                              QStringLiteral("nutrientValue"), QStringLiteral("STD_ERR"), QStringLiteral("NUM_OBS"),
                              QStringLiteral("NT_SRC_C"), QStringLiteral("NT_DT_ENT"), QStringLiteral("NT_TR")},
         .characterDeletedFromNames = u'"',
         .nutrientKeyForCode = nutrientCodeToNutrientValuesKeyMapping()},
        error);
}
