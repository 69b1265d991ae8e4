/*
 * Imports folders of FNDDS text files and checks the foods, portions, nutrient catalogue and
 * nutrient values built from them. The first tests use an intact sample, the next a folder of edge
 * cases, and the last ones mostly a copy of the sample that a case damages before the import.
 * Damage falls into two kinds: some ends the import with an error and must leave the context as it
 * was, while some only costs the damaged lines, which are then reported in the log. The import
 * itself doesn't save, so tests that depend on stored rows save first.
 */
#include "ImportStoreFixture.h"

#include "fooddatabases/OVFnddsImporter.h"
#include "fooddatabases/OVImportError.h"
#include "fooddatabases/RBTable.h"
#include "model/OVChangesManager.h"
#include "model/OVFood.h"
#include "model/OVFoodPortion.h"
#include "model/OVFoodPortionDescription.h"
#include "model/OVMeal.h"
#include "model/OVNutrientDescription.h"
#include "model/OVNutrientKeys.h"
#include "model/OVNutrientValues.h"
#include "model/OVSettings.h"
#include "platform/foundation/Error.h"
#include "platform/store/FetchRequest.h"
#include "support/LogCapture.h"
#include "support/QtPrinters.h"
#include "support/TestData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>

namespace {

using testing::ElementsAre;

// Both tests that copy the sample copy exactly these files, so an input file missing from the list
// would be missing from each copy as well.
const QStringList inputFiles{"MainFoodDesc.txt",    "AddFoodDesc.txt", "NutDesc.txt",
                             "FoodPortionDesc.txt", "FoodWeights.txt", "FNDDSNutVal.txt"};

class FnddsImporterTest : public ImportStoreFixture
{
protected:
    // Leaves the new records unsaved in the fixture's context; a test that needs them in the store
    // calls save() itself.
    bool import(const QString& folder, Error* error = nullptr)
    {
        return OVFnddsImporter::importFnddsFilesFromDirectory(folder, m_context.get(), error);
    }

    QList<qint64> foodCodesInStoreOrder() const
    {
        QList<qint64> codes;
        // No sort key is passed, because sorting would hide the very order that is to be checked.
        for (const store::ManagedObject* record : fetchAll(OVFood::entityName))
            codes.append(static_cast<const OVFood*>(record)->foodCode());
        return codes;
    }
};

TEST_F(FnddsImporterTest, SampleFoodsKeepFileOrderCodesAndNames)
{
    ASSERT_TRUE(import(fixture("us-fndds-sample")));
    // The order of interest is that of the stored rows, so the save has to come before the
    // fetches.
    ASSERT_TRUE(m_context->save());

    // The sample lists its foods by ascending code, so this alone can't tell file order from code
    // order; the edge case folder, with 20000002 before 20000001, can.
    EXPECT_THAT(foodCodesInStoreOrder(), ElementsAre(10009003, 10011124, 10014153, 10014400, 10018255));
    // The gram portions are added food by food in the same order, so two builds write the same rows.
    QList<qint64> foodsOfGramPortions;
    for (const store::ManagedObject* record : fetchAll(OVFoodPortion::entityName)) {
        const auto* portion = static_cast<const OVFoodPortion*>(record);
        // Code 1 marks the gram portion that each food gets and code 2 the millilitre portion; the
        // portions from the files have codes from 10000 up.
        if (portion->portionCode() == 1)
            foodsOfGramPortions.append(portion->food()->foodCode());
    }
    EXPECT_THAT(foodsOfGramPortions, ElementsAre(10009003, 10011124, 10014153, 10014400, 10018255));
    EXPECT_EQ(food(10009003)->mainDescription(), "Apples, raw, with skin");
    EXPECT_EQ(food(10018255)->mainDescription(), "Doughnuts, yeast-leavened, glazed, enriched (includes honey buns)");
    EXPECT_THAT(food(10014153)->additionalDescriptions(), ElementsAre("pop", "soda", "soft drink"));
    EXPECT_THAT(food(10018255)->additionalDescriptions(), ElementsAre("donut"));
    EXPECT_THAT(food(10011124)->additionalDescriptions(), ElementsAre("Includes USDA commodity food A099"));
}

// A summary reads name/grams/portion code. The weight of a millilitre is that of the fluid ounce
// divided by its 29.5735 ml: 30.7 / 29.5735 = 1.03809. The metric portions come after those of the
// file.
TEST_F(FnddsImporterTest, SamplePortionsHaveTheirWeightsAndMetricPortions)
{
    ASSERT_TRUE(import(fixture("us-fndds-sample")));

    // "1 fl oz" is shown as "fl oz", and a fluid ounce of 30.7 g makes a millilitre of 1.03809 g.
    EXPECT_THAT(portionSummary(food(10014153)),
                ElementsAre("fl oz/30.7/10033", "can or bottle (16 fl oz)/491/11031",
                            "can or bottle (12 fl oz)/368/11020", "1 gram portion/1/1", "ml/1.03809/2"));
    // No portion is named "cup" or "fl oz" exactly: no millilitre portion.
    EXPECT_THAT(portionSummary(food(10009003)),
                ElementsAre("cup, quartered or chopped/125/10421", "cup slices/109/10422",
                            "large (3-1/4\" dia)/223/10423", "medium (3\" dia)/182/10424",
                            "small (2-3/4\" dia)/149/10425", "extra small (2-1/2\" dia)/101/10426",
                            "NLEA serving/242/10427", "1 gram portion/1/1"));
    const QStringList doughnut = portionSummary(food(10018255));
    // The gram portion is counted too, so 14 of the 15 come from the file.
    EXPECT_EQ(doughnut.size(), 15);
    EXPECT_EQ(doughnut.first(), "oz/28.35/10004");
    EXPECT_EQ(doughnut.last(), "1 gram portion/1/1");

    // One description serves the fluid ounce of both sodas.
    const auto fluidOunce = [this](qint64 foodCode) {
        // Relies on the fluid ounce being the first portion of the food, as it is for both sodas.
        return food(foodCode)->orderedFoodPortions().first()->foodPortionDescription();
    };
    // Pointers are compared, so two separate descriptions with the same text would fail.
    EXPECT_EQ(fluidOunce(10014153), fluidOunce(10014400));
    for (const OVFoodPortion* portion : food(10014400)->foodPortions())
        EXPECT_EQ(portion->defaultAmount(), 1.0f);
}

TEST_F(FnddsImporterTest, SampleValuesFillEveryNutrientKey)
{
    ASSERT_TRUE(import(fixture("us-fndds-sample")));

    // The amounts expected for the apple, with one entry for each nutrient key, zeros included.
    const QMap<QString, float> apple = {
        {"addedVitaminB12", 0},
        {"addedVitaminE", 0},
        {"alcohol", 0},
        {"alphaCarotene", 0},
        {"betaCarotene", 27},
        {"betaCryptoxanthin", 11},
        {"caffeine", 0},
        {"calcium", 6},
        {"carbohydrate", 13.81f},
        {"cholesterol", 0},
        {"copper", 0.027f},
        {"dfeFolate", 3},
        {"energy", 52},
        {"folicAcid", 0},
        {"foodFolate", 3},
        {"iron", 0.12f},
        {"luteinPlusZeaxanthin", 29},
        {"lycopene", 0},
        {"magnesium", 5},
        {"niacin", 0.091f},
        {"phosphorus", 11},
        {"potassium", 107},
        {"protein", 0.26f},
        {"retinol", 0},
        {"riboflavin", 0.026f},
        {"selenium", 0},
        {"sodium", 1},
        {"theobromine", 0},
        {"thiamin", 0.017f},
        {"totalDietaryFiber", 2.4f},
        {"totalFat", 0.17f},
        {"totalFolate", 3},
        {"totalMonounsaturatedFattyAcids", 0.007f},
        {"totalPolyunsaturatedFattyAcids", 0.051f},
        {"totalSaturatedFattyAcids", 0.028f},
        {"totalSugars", 10.39f},
        {"vitaminA", 3},
        {"vitaminB6", 0.041f},
        {"vitaminB12", 0},
        {"vitaminC", 4.6f},
        {"vitaminE", 0.18f},
        {"vitaminK", 2.2f},
        {"water", 85.56f},
        {"zinc", 0.04f},
    };
    // QMap gives its keys in ascending order, so the other list is sorted before the comparison. A
    // nutrient key added to the program makes this fail until the table above has an amount for
    // it.
    ASSERT_EQ(apple.keys(), [] {
        QStringList keys = OVNutrientKeys::allKeys();
        keys.sort();
        return keys;
    }());
    const OVNutrientValues* values = food(10009003)->nutrientValues();
    // The loop below uses the pointer, so the test ends here when the food has no values.
    ASSERT_NE(values, nullptr);
    for (auto entry = apple.cbegin(); entry != apple.cend(); ++entry)
        EXPECT_FLOAT_EQ(values->nutrientValue(entry.key()), entry.value()) << entry.key().toStdString();

    // The pepper-type soda has no rows for sugars, the carotenoids and vitamin K: they are 0 beside its others.
    const OVNutrientValues* soda = food(10014153)->nutrientValues();
    // These two amounts show that the soda does have values of its own, so the zeros checked next
    // don't come from an empty record.
    EXPECT_FLOAT_EQ(soda->nutrientValue("energy"), 41);
    EXPECT_FLOAT_EQ(soda->nutrientValue("carbohydrate"), 10.4f);
    for (const char* missing : {"totalSugars", "betaCarotene", "lycopene", "vitaminK"})
        EXPECT_FLOAT_EQ(soda->nutrientValue(missing), 0) << missing;
    // The other soda has a sugar row, so the zero above belongs to the one food and not to a
    // nutrient that was lost altogether.
    EXPECT_FLOAT_EQ(food(10014400)->nutrientValues()->nutrientValue("totalSugars"), 8.97f);
}

// What the catalogue should say about one nutrient. The texts are UTF-8, which matters for the
// micro sign in the unit.
struct CatalogueRow
{
    const char* key;
    qint64 code;
    const char* description;
    const char* tagName;
    const char* unit;
    int decimals;
};

TEST_F(FnddsImporterTest, SampleCatalogueHasTheFortyFourNutrientsWithMicrogramsAsMicroSign)
{
    ASSERT_TRUE(import(fixture("us-fndds-sample")));

    // Rows with the same key would overwrite each other in this map and go unnoticed; the separate
    // count of 44 below catches them.
    QMap<QString, const OVNutrientDescription*> byKey;
    for (const store::ManagedObject* record : fetchAll(OVNutrientDescription::entityName)) {
        const auto* row = static_cast<const OVNutrientDescription*>(record);
        EXPECT_FALSE(row->nutrientDescription().isEmpty()) << row->nutrientCode();
        byKey.insert(row->nutrientValuesKey(), row);
    }
    QStringList keys = OVNutrientKeys::allKeys();
    keys.sort();
    // Equal lists mean that no key lacks its row and that no row has a key unknown to the program.
    EXPECT_EQ(byKey.keys(), keys);
    EXPECT_EQ(countOf(OVNutrientDescription::entityName), 44);

    // A selection, not the whole catalogue: it covers the three microgram spellings that end as
    // one unit, a nutrient without a tag name and different numbers of decimals.
    const CatalogueRow expected[] = {
        {"energy", 208, "Energy", "ENERC_KCAL", "kcal", 0},
        {"totalFat", 204, "Fat", "FAT", "g", 2},
        {"selenium", 317, "Selenium", "SE", "µg", 1},
        {"vitaminA", 320, "Vitamin A", "VITA_RAE", "µg", 0},   // mcg_RAE
        {"dfeFolate", 435, "Folate (DFE)", "FOLDFE", "µg", 0}, // mcg_DFE
        {"addedVitaminB12", 578, "Vitamin B12 (added)", "", "µg", 2},
        {"copper", 312, "Copper", "CU", "mg", 3},
        {"totalMonounsaturatedFattyAcids", 645, "Fatty Acids (mono.)", "FAMS", "g", 3},
    };
    for (const CatalogueRow& row : expected) {
        // Adds the key to each failure message inside the loop, which would otherwise not tell the
        // rows apart.
        SCOPED_TRACE(row.key);
        const OVNutrientDescription* found = byKey.value(row.key);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->nutrientCode(), row.code);
        EXPECT_EQ(found->nutrientDescription(), row.description);
        EXPECT_EQ(found->tagName(), row.tagName);
        EXPECT_EQ(found->unit(), QString::fromUtf8(row.unit));
        EXPECT_EQ(found->decimals(), row.decimals);
    }
}

TEST_F(FnddsImporterTest, ImportIsNotSavedLoggedOrUndoable)
{
    OVSettings::putInt(OVChangesManager::appIsInSyncKey, 1, m_context.get());
    // The setting is saved and the undo stack emptied first, so that whatever is found afterwards
    // comes from the import alone.
    ASSERT_TRUE(m_context->save());
    m_context->undoManager().removeAllActions();
    OVChangesManager changes(m_context.get(), m_folder.path());
    // install hands back the manager it replaces, which has to be put back after the import
    // because the new one is a local object.
    OVChangesManager* previous = OVChangesManager::install(&changes);

    ASSERT_TRUE(import(fixture("us-fndds-sample")));
    OVChangesManager::install(previous);

    EXPECT_TRUE(changes.changes().isEmpty());
    // Logging and undo registration both have to be on after the import; if either stayed off,
    // later edits would go unlogged or could not be undone.
    EXPECT_TRUE(changes.loggingEnabled());
    EXPECT_FALSE(m_context->undoManager().canUndo());
    EXPECT_TRUE(m_context->undoManager().isUndoRegistrationEnabled());
    // The records are pending in this context while a new one finds no food: saving, or giving up
    // the import, is left to the caller.
    EXPECT_TRUE(m_context->hasChanges());
    EXPECT_EQ(freshContext()->count(store::FetchRequest(OVFood::entityName)), 0);
}

// Foods out of code order, a line with too few fields, portion codes at and beyond both ends of the range, counts
// other than one, a nutrient that is not kept and values that some foods lack.
TEST_F(FnddsImporterTest, EdgeCasesOfCodesPortionTextsAndMissingValues)
{
    LogCapture log;
    ASSERT_TRUE(import(fixture("us-fndds-edges")));
    ASSERT_TRUE(m_context->save());

    // The file order, which is not the code order here.
    EXPECT_THAT(foodCodesInStoreOrder(), ElementsAre(20000002, 20000001, 20000004));

    QStringList descriptions;
    for (const store::ManagedObject* record : fetchAll(OVFoodPortionDescription::entityName, "portionCode")) {
        const auto* description = static_cast<const OVFoodPortionDescription*>(record);
        // Leaves out the descriptions of the gram and millilitre portions, whose codes are 1 and
        // 2.
        if (description->portionCode() >= 10000)
            descriptions.append(
                QStringLiteral("%1 %2").arg(description->portionCode()).arg(description->foodPortionDescription()));
    }
    // Codes from 10000 to 89999 are kept, both ends included. A count of one is dropped from the
    // text, so that it reads "cup", while other counts stay, as in "10 cup" and "0.5 cup".
    EXPECT_THAT(descriptions, ElementsAre("10000 cup", "10001 10 cup", "10002 fl oz", "10003 0.5 cup",
                                          "10004 large 1 each", "89999 tbsp"));

    // The fluid ounce gives the millilitre before the cup does; without a fluid ounce the cup gives it.
    EXPECT_THAT(portionSummary(food(20000002)),
                ElementsAre("fl oz/31/10002", "cup/248/10000", "1 gram portion/1/1", "ml/1.04823/2"));
    // The cup holds 236.588 ml, so 125 g a cup make 125 / 236.588 = 0.528344 g a millilitre. Only
    // the plain "cup" serves for this, not "10 cup" or "0.5 cup".
    EXPECT_THAT(portionSummary(food(20000001)), ElementsAre("cup/125/10000", "10 cup/1250/10001", "0.5 cup/62.5/10003",
                                                            "tbsp/7.8/89999", "1 gram portion/1/1", "ml/0.528344/2"));
    // With neither a cup nor a fluid ounce there is nothing to derive a millilitre from, so the
    // gram portion is the only one added.
    EXPECT_THAT(portionSummary(food(20000004)), ElementsAre("large 1 each/6/10004", "1 gram portion/1/1"));
    // 9999 and 90000 lie one step outside the range and 95000 well beyond it. Such a portion is
    // skipped with a warning and the import goes on.
    for (const char* code : {"95000", "9999", "90000"})
        EXPECT_TRUE(log.lines().contains(
            QStringLiteral("food portion with code '%1' has no description and will be skipped.").arg(code)))
            << code;

    EXPECT_THAT(food(20000001)->additionalDescriptions(), ElementsAre("plain flour"));
    EXPECT_EQ(countOf("AdditionalFoodDescription"), 1);

    QStringList units;
    for (const store::ManagedObject* record : fetchAll(OVNutrientDescription::entityName, "nutrientCode")) {
        const auto* row = static_cast<const OVNutrientDescription*>(record);
        units.append(QStringLiteral("%1 %2").arg(row->nutrientCode()).arg(row->unit()));
    }
    // Only nutrients the program keeps get a row, and the two microgram nutrients have the same
    // unit whatever their spelling in the file.
    EXPECT_THAT(units, ElementsAre("208 kcal", "291 g", "317 µg", "320 µg"));

    const OVNutrientValues* juice = food(20000002)->nutrientValues();
    const OVNutrientValues* flour = food(20000001)->nutrientValues();
    // Fibre is present for the juice and missing for the flour: one food's amount must not carry
    // over to another, and the gap reads as 0.
    EXPECT_FLOAT_EQ(juice->nutrientValue("totalDietaryFiber"), 0.2f);
    EXPECT_FLOAT_EQ(flour->nutrientValue("totalDietaryFiber"), 0);
    EXPECT_FLOAT_EQ(flour->nutrientValue("selenium"), 33.9f);
    EXPECT_FLOAT_EQ(flour->nutrientValue("energy"), 364);
    EXPECT_FLOAT_EQ(food(20000004)->nutrientValues()->nutrientValue("energy"), 0);
    for (const qint64 code : {20000002, 20000001, 20000004}) // no food has vitamin A: there is no column for it
        EXPECT_FLOAT_EQ(food(code)->nutrientValues()->nutrientValue("vitaminA"), 0) << code;
}

// Deletes the separators of the given 1-based lines, so that each is a single field: still UTF-8, but garbled.
QString garbleLines(const QString& copy, const QString& fileName, const QList<int>& lines)
{
    QFile file(QDir(copy).filePath(fileName));
    EXPECT_TRUE(file.open(QIODevice::ReadWrite));
    // Splitting and joining at the line feed keeps the number of lines and the final line end, so
    // the file looks complete and only the given lines are damaged.
    QList<QByteArray> content = file.readAll().split('\n');
    // The numbers must lie within the file, since the index isn't checked here.
    for (const int line : lines)
        content[line - 1].replace('^', "");
    // Shrinking the file also moves the position back to its start, so the write below begins at
    // byte 0.
    file.resize(0);
    file.write(content.join('\n'));
    return copy;
}

// One way to damage the input and the error it should lead to. Both expected texts must appear in
// the message: the path shows where the trouble is, the other text what it is.
struct BrokenInput
{
    const char* name;
    // Makes the broken folder from a copy of the sample; returns the folder to import.
    std::function<QString(const QString& copy)> breakIt;
    // A plain int, because the codes come from two enumerations, OVImportError and RBTable.
    int expectedCode;
    const char* fileNamedInError; // empty when the error names the folder
    const char* alsoInError;

    // Keeps the test output to the case's name, as the stored function has no readable form.
    friend void PrintTo(const BrokenInput& testCase, std::ostream* out) { *out << testCase.name; }
};

class FnddsBrokenInputTest : public FnddsImporterTest, public testing::WithParamInterface<BrokenInput>
{};

// Adds one complete line at the end. The files of the sample end with a line end, so the new text
// doesn't run into their last line.
QString appendLine(const QString& copy, const QString& fileName, const QByteArray& line)
{
    QFile file(QDir(copy).filePath(fileName));
    EXPECT_TRUE(file.open(QIODevice::Append));
    file.write(line + '\n');
    return copy;
}

// Keeps the first `bytes` bytes of the file, as a copy that stopped early would.
QString cutAfterBytes(const QString& copy, const QString& fileName, qint64 bytes)
{
    EXPECT_TRUE(QFile::resize(QDir(copy).filePath(fileName), bytes));
    return copy;
}

// Keeps the file's first `lines` lines, each with its line end.
QString cutAfterLines(const QString& copy, const QString& fileName, int lines)
{
    QFile file(QDir(copy).filePath(fileName));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    qint64 kept = 0;
    // readLine returns the line with its line end, so the sizes add up to the offset at which the
    // next line starts. Beyond the end of the file it returns nothing and adds 0.
    for (int line = 0; line < lines; ++line)
        kept += file.readLine().size();
    // Closed before the file is resized by its path.
    file.close();
    return cutAfterBytes(copy, fileName, kept);
}

TEST_P(FnddsBrokenInputTest, EndsWithAnErrorAndLeavesTheContextAsItWas)
{
    const BrokenInput& input = GetParam();
    const QString copy = QDir(m_folder.path()).filePath("copy");
    ASSERT_TRUE(QDir().mkpath(copy));
    // The damage is done to a copy, so the sample stays intact for the other tests.
    for (const QString& name : inputFiles)
        ASSERT_TRUE(QFile::copy(QDir(fixture("us-fndds-sample")).filePath(name), QDir(copy).filePath(name)));
    // A case may return another folder than the copy: one names a folder that doesn't exist,
    // another a fixture of its own.
    const QString folder = input.breakIt(copy);
    // Work of others that waits in the context to be saved.
    OVMeal* pending = OVMeal::addMealWithName("Brunch", 5, m_context.get());

    Error error;
    EXPECT_FALSE(import(folder, &error));

    EXPECT_EQ(error.code(), input.expectedCode);
    // The first character is tested: an empty name means that the message has to give the folder
    // itself.
    const QString named = *input.fileNamedInError ? QDir(folder).filePath(input.fileNamedInError) : folder;
    EXPECT_TRUE(error.localizedDescription().contains(named)) << error.localizedDescription().toStdString();
    EXPECT_TRUE(error.localizedDescription().contains(input.alsoInError)) << error.localizedDescription().toStdString();
    // The waiting meal must be the only inserted object left. Foods built before the error have to
    // go, but a rollback of the whole context would take the meal with them and fail here.
    EXPECT_THAT(m_context->insertedObjects(), ElementsAre(pending));
}

// A cut within a line and a cut at a line end are found in different ways. The first leaves a last
// line without its end, which the table reader reports. The second leaves a file that looks
// complete, and it shows only when foods turn out to have no nutrient values: after 109 lines two
// of the five foods have none, and in the empty file all five.
INSTANTIATE_TEST_SUITE_P(
    Cases, FnddsBrokenInputTest,
    testing::Values(
        BrokenInput{"MissingFolder", [](const QString& copy) { return copy + "/none"; }, OVImportError::FolderNotFound,
                    "", "does not exist"},
        BrokenInput{"MissingFoodFile",
                    [](const QString& copy) {
                        // Removes the copied file only.
                        QFile::remove(copy + "/MainFoodDesc.txt");
                        return copy;
                    },
                    RBTable::FileNotReadable, "MainFoodDesc.txt", "could not be read"},
        BrokenInput{"MissingValueFile",
                    [](const QString& copy) {
                        QFile::remove(copy + "/FNDDSNutVal.txt");
                        return copy;
                    },
                    RBTable::FileNotReadable, "FNDDSNutVal.txt", "could not be read"},
        BrokenInput{"ValueFileNotUtf8",
                    [](const QString&) { return TestData::path("fooddatabases/us-fndds-bad-utf8"); },
                    RBTable::InvalidText, "FNDDSNutVal.txt", "line 3"},
        BrokenInput{"PortionOfAnUnknownFood",
                    [](const QString& copy) {
                        // The line is complete apart from its food code, which no food has. The
                        // import therefore can't drop it as garbled and has to refuse it as a
                        // portion without a food.
                        return appendLine(copy, "FoodWeights.txt", "99999999^0^1^10033^1/1/2000^12/31/2100^30^~~");
                    },
                    OVImportError::UnknownFoodCode, "FoodWeights.txt", "99999999"},
        BrokenInput{"ValueOfAnUnknownFood",
                    [](const QString& copy) {
                        // All fields are there again, so the unknown food code is the only reason
                        // to refuse the line.
                        return appendLine(copy, "FNDDSNutVal.txt", "99999998^208^1/1/2000^12/31/2100^12");
                    },
                    OVImportError::UnknownFoodCode, "FNDDSNutVal.txt", "99999998"},
        BrokenInput{"FoodFileCutInItsLastLine",
                    [](const QString& copy) {
                        return cutAfterBytes(copy, "MainFoodDesc.txt",
                                             QFileInfo(copy + "/MainFoodDesc.txt").size() - 12);
                    },
                    RBTable::LastLineCutOff, "MainFoodDesc.txt", "line 5, has no line end"},
        BrokenInput{"PortionFileCutInItsThirdLine",
                    [](const QString& copy) { return cutAfterBytes(copy, "FoodWeights.txt", 100); },
                    RBTable::LastLineCutOff, "FoodWeights.txt", "line 3, has no line end"},
        BrokenInput{"ValueFileCutInItsFirstLine",
                    [](const QString& copy) { return cutAfterBytes(copy, "FNDDSNutVal.txt", 9); },
                    RBTable::LastLineCutOff, "FNDDSNutVal.txt", "line 1, has no line end"},
        // Cut after the values of three of the five foods, at a line end.
        BrokenInput{"ValueFileCutBetweenFoods",
                    [](const QString& copy) { return cutAfterLines(copy, "FNDDSNutVal.txt", 109); },
                    OVImportError::FoodWithoutNutrientValues, "FNDDSNutVal.txt",
                    "no nutrient value for 2 foods, the first of them the food code “10014400”"},
        BrokenInput{"ValueFileEmpty", [](const QString& copy) { return cutAfterBytes(copy, "FNDDSNutVal.txt", 0); },
                    OVImportError::FoodWithoutNutrientValues, "FNDDSNutVal.txt", "no nutrient value for 5 foods"},
        // The portions of a food whose food line lost its separators name a food the file lacks.
        BrokenInput{"FoodLineGarbled", [](const QString& copy) { return garbleLines(copy, "MainFoodDesc.txt", {2}); },
                    OVImportError::UnknownFoodCode, "FoodWeights.txt", "10011124"}),
    [](const testing::TestParamInfo<BrokenInput>& info) { return std::string(info.param.name); });

// Damage that the import survives: the lines to garble, the exact warning expected and how many
// records of one entity should be left.
struct GarbledInput
{
    const char* name;
    const char* file;
    // Counted from 1, as in the warning.
    QList<int> lines;
    // The warning with "%1" for the file.
    const char* report;
    const char* entity;
    qsizetype recordsLeft;

    friend void PrintTo(const GarbledInput& testCase, std::ostream* out) { *out << testCase.name; }
};

class FnddsGarbledInputTest : public FnddsImporterTest, public testing::WithParamInterface<GarbledInput>
{};

TEST_P(FnddsGarbledInputTest, BuildsWithoutTheLinesAndReportsThem)
{
    const GarbledInput& input = GetParam();
    const QString copy = QDir(m_folder.path()).filePath("copy");
    ASSERT_TRUE(QDir().mkpath(copy));
    for (const QString& name : inputFiles)
        ASSERT_TRUE(QFile::copy(QDir(fixture("us-fndds-sample")).filePath(name), QDir(copy).filePath(name)));
    // The return value, the copy's folder, isn't needed here.
    garbleLines(copy, input.file, input.lines);

    // Has to be in place before the import, whose warnings it collects.
    LogCapture log;
    Error error;
    ASSERT_TRUE(import(copy, &error)) << error.localizedDescription().toStdString();

    // The text holds typographic quotation marks, so it is decoded as UTF-8 before the path is put
    // in.
    const QString report = QString::fromUtf8(input.report).arg(QDir(copy).filePath(input.file));
    const auto warnings = log.entries();
    // Both the level and the whole line must match, so a changed wording or a lower level fails
    // the test. Other messages may stand beside it.
    EXPECT_TRUE(std::any_of(warnings.begin(), warnings.end(), [&report](const LogCapture::Entry& entry) {
        return entry.level == QtWarningMsg && entry.line == report;
    })) << report.toStdString();
    EXPECT_EQ(fetchAll(input.entity).size(), input.recordsLeft);
}

// The warning names at most five lines and counts the rest: seven garbled lines give five numbers
// "and 2 more". Of 44 nutrients 37 are left. Of 40 portions 38 are left, and five gram and two
// millilitre portions make 45. A food that loses a single value line keeps its record of values,
// so there are still five; only a food without any value is an error.
INSTANTIATE_TEST_SUITE_P(
    Cases, FnddsGarbledInputTest,
    testing::Values(
        GarbledInput{"NutrientDescriptions",
                     "NutDesc.txt",
                     {3, 5, 7, 9, 11, 13, 15},
                     "Discarded 7 lines of “%1” with a wrong number of fields: lines 3, 5, 7, 9, 11 and 2 more.",
                     "NutrientDescription",
                     37},
        GarbledInput{"Portions",
                     "FoodWeights.txt",
                     {1, 40},
                     "Discarded 2 lines of “%1” with a wrong number of fields: lines 1, 40.",
                     "FoodPortion",
                     45}, // the 38 portions left with the gram and millilitre portions
        GarbledInput{"ValuesOfOneFoodButNotAll",
                     "FNDDSNutVal.txt",
                     {2},
                     "Discarded 1 line of “%1” with a wrong number of fields: line 2.",
                     "NutrientValues",
                     5}),
    [](const testing::TestParamInfo<GarbledInput>& info) { return std::string(info.param.name); });

TEST(FnddsShippedInputFolderTest, HoldsTheSixFiles)
{
    const QString folder = OVFnddsImporter::shippedInputFolder();
    // An empty path must stop the test, since QDir would take it for the current directory and the
    // checks below would look there.
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_TRUE(folder.endsWith("fooddatabases/us-fndds")) << folder.toStdString();
    for (const QString& name : inputFiles)
        EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath(name))) << name.toStdString();
}

} // namespace
