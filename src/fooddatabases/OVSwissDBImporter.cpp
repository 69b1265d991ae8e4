/*
 * Describes the Swiss tables to the shared importer base class: which database and country to
 * create, which files to read with which columns, and which component codes become which
 * nutrients. The static import makes an importer and calls the inherited import on it with the
 * default start id and language. readFoods() is the override through which the base class gets the
 * foods, and it passes the nutrient mapping on with the file layout.
 */
#include "fooddatabases/OVSwissDBImporter.h"

OVSwissDBImporter::OVSwissDBImporter()
    : OVAbstractDBImporter({.identifier = databaseIdentifier,
                            .databaseName = QStringLiteral("Swiss Food Database"),
                            .countryName = QStringLiteral("Switzerland"),
                            .firstFoodCodeOffset = 1})
{}

// The start id and language are fixed here; a caller that needs others uses the inherited
// overload, which the using-declaration in the header keeps visible beside this one. With the
// default start id 94210231 and the offset 1 from the constructor, the first food gets code
// 94210232.
bool OVSwissDBImporter::importFilesFromDirectory(const QString& directoryPath, store::ObjectContext* context,
                                                 Error* error)
{
    OVSwissDBImporter importer;
    return importer.importFilesFromDirectory(directoryPath, defaultStartFoodId, defaultLanguage, context, error);
}

const QHash<QString, QString>& OVSwissDBImporter::nutrientCodeToNutrientValuesKeyMapping()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The keys are texts, not numbers: "58" finds "totalFat", but "058" would find nothing.
    static const QHash<QString, QString> mapping{
        {QStringLiteral("141"), QStringLiteral("protein")},
        {QStringLiteral("58"), QStringLiteral("totalFat")},
        {QStringLiteral("84"), QStringLiteral("carbohydrate")},
        {QStringLiteral("55"), QStringLiteral("energy")},
        {QStringLiteral("6"), QStringLiteral("alcohol")},
        {QStringLiteral("180"), QStringLiteral("water")},
        {QStringLiteral("183"), QStringLiteral("totalSugars")},
        {QStringLiteral("116"), QStringLiteral("totalDietaryFiber")},
        {QStringLiteral("27"), QStringLiteral("calcium")},
        {QStringLiteral("57"), QStringLiteral("iron")},
        {QStringLiteral("102"), QStringLiteral("magnesium")},
        {QStringLiteral("125"), QStringLiteral("phosphorus")},
        {QStringLiteral("82"), QStringLiteral("potassium")},
        {QStringLiteral("115"), QStringLiteral("sodium")},
        {QStringLiteral("181"), QStringLiteral("zinc")},
        {QStringLiteral("168"), QStringLiteral("retinol")},
        {QStringLiteral("19"), QStringLiteral("betaCarotene")},
        {QStringLiteral("177"), QStringLiteral("vitaminE")},
        {QStringLiteral("170"), QStringLiteral("vitaminC")},
        {QStringLiteral("171"), QStringLiteral("thiamin")},
        {QStringLiteral("172"), QStringLiteral("riboflavin")},
        {QStringLiteral("119"), QStringLiteral("niacin")},
        {QStringLiteral("173"), QStringLiteral("vitaminB6")},
        {QStringLiteral("174"), QStringLiteral("vitaminB12")},
        {QStringLiteral("59"), QStringLiteral("folicAcid")},
        {QStringLiteral("37"), QStringLiteral("cholesterol")},
        {QStringLiteral("145"), QStringLiteral("totalSaturatedFattyAcids")},
        {QStringLiteral("42"), QStringLiteral("totalMonounsaturatedFattyAcids")},
        {QStringLiteral("63"), QStringLiteral("totalPolyunsaturatedFattyAcids")},
    };
    return mapping;
}

std::optional<OVAbstractDBImporter::FoodEntries> OVSwissDBImporter::readFoods(Error* error) const
{
    // "foodCode" stands in both column lists, as it is what ties a component line to its food. The
    // designated initialisers must keep the order in which the struct declares its members, or
    // this does not compile.
    return readFoodAndValueFiles(
        {.separator = QStringLiteral(";"),
         .foodFileName = QStringLiteral("tblFoodsFIXED.txt"),
         .foodFileColumns = {QStringLiteral("foodCode"), QStringLiteral("nameGerman"), QStringLiteral("nameFrench"),
                             QStringLiteral("nameItalian"), QStringLiteral("refId"),
                             QStringLiteral("Ref_FoodsSourcesDB_ID"), QStringLiteral("public")},
         .valueFileName = QStringLiteral("tblFoodsComponents.txt"),
         .valueFileColumns = {QStringLiteral("nutValId"), QStringLiteral("foodCode"), QStringLiteral("nutrientCode"),
                              QStringLiteral("nutrientValue"), QStringLiteral("est")},
         .characterDeletedFromNames = u'\'',
         .nutrientKeyForCode = nutrientCodeToNutrientValuesKeyMapping()},
        error);
}
