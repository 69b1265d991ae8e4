/*
 * Runs the Swiss, Canadian and German builders on small fixture folders and compares what they
 * leave behind with the expected foods, portions and amounts. Three parameterised suites share one
 * fixture: full builds with the builders' own start id and language, saved and read back through a
 * second context; builds with a given language and start id; and broken input, which has to end in
 * an error without inserted records. The fixture also installs a change log on the context that is
 * built into, so the first suite can check that a build leaves no trace in it or in the undo
 * history.
 */
#include "fooddatabases/OVAbstractDBImporter.h"
#include "fooddatabases/OVCanadianDBImporter.h"
#include "fooddatabases/OVGermanDBImporter.h"
#include "fooddatabases/OVImportError.h"
#include "fooddatabases/OVSwissDBImporter.h"
#include "fooddatabases/RBTable.h"
#include "model/OVChangesManager.h"
#include "model/OVCountry.h"
#include "model/OVDataModel.h"
#include "model/OVFood.h"
#include "model/OVFoodDatabase.h"
#include "model/OVFoodPortion.h"
#include "model/OVNutrientKeys.h"
#include "model/OVNutrientValues.h"
#include "model/OVSettings.h"
#include "model/OVStoreStack.h"
#include "platform/foundation/AssertionFailure.h"
#include "platform/foundation/Error.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/ObjectContext.h"
#include "support/LogCapture.h"
#include "support/QtPrinters.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QHash>
#include <QTemporaryDir>

#include <memory>
#include <ostream>
#include <vector>

namespace {

using Amounts = QHash<QString, float>;
using Build = bool (*)(const QString& directoryPath, store::ObjectContext* context, Error* error);
using MakeImporter = std::unique_ptr<OVAbstractDBImporter> (*)();

QString fixtureFolder(const char* folder)
{
    return TestData::path(QStringLiteral("fooddatabases/") + QString::fromUtf8(folder));
}

// The three make functions have the signature of MakeImporter, so a case can hold a plain pointer
// to one of them. Each call returns a new importer, which lets the failure test run the same case
// twice without state carried over.
std::unique_ptr<OVAbstractDBImporter> makeSwiss()
{
    return std::make_unique<OVSwissDBImporter>();
}

std::unique_ptr<OVAbstractDBImporter> makeCanadian()
{
    return std::make_unique<OVCanadianDBImporter>();
}

std::unique_ptr<OVAbstractDBImporter> makeGerman()
{
    return std::make_unique<OVGermanDBImporter>();
}

// The first food of the Swiss fixture has every component the builder reads, each at its code + 0.5.
Amounts swissFoodWithEveryComponent()
{
    // The whole part of an amount is the component's code in the file, so energy 55.5 was read
    // from code 55. If two components were mixed up, each would show the other's code. Keys that
    // are not listed, such as caffeine, are expected to be 0.
    return {{"protein", 141.5f},
            {"totalFat", 58.5f},
            {"carbohydrate", 84.5f},
            {"energy", 55.5f},
            {"alcohol", 6.5f},
            {"water", 180.5f},
            {"totalSugars", 183.5f},
            {"totalDietaryFiber", 116.5f},
            {"calcium", 27.5f},
            {"iron", 57.5f},
            {"magnesium", 102.5f},
            {"phosphorus", 125.5f},
            {"potassium", 82.5f},
            {"sodium", 115.5f},
            {"zinc", 181.5f},
            {"retinol", 168.5f},
            {"betaCarotene", 19.5f},
            {"vitaminE", 177.5f},
            {"vitaminC", 170.5f},
            {"thiamin", 171.5f},
            {"riboflavin", 172.5f},
            {"niacin", 119.5f},
            {"vitaminB6", 173.5f},
            {"vitaminB12", 174.5f},
            {"folicAcid", 59.5f},
            {"cholesterol", 37.5f},
            {"totalSaturatedFattyAcids", 145.5f},
            {"totalMonounsaturatedFattyAcids", 42.5f},
            {"totalPolyunsaturatedFattyAcids", 63.5f}};
}

// The first food of the Canadian fixture has every nutrient the builder reads, each at its code + 0.25, and a
// value for code 125, which is no nutrient of the Canadian file.
Amounts canadianFoodWithEveryNutrient()
{
    // As in the Swiss list, the whole part tells which code an amount came from: 208.25 for energy
    // means code 208. Quarters are exact in a float, so no rounding blurs the comparison. The
    // value of code 125 appears under no key here, and if it reached one of the store's nutrients,
    // the comparison over all keys would fail.
    return {{"protein", 203.25f},
            {"totalFat", 204.25f},
            {"carbohydrate", 205.25f},
            {"energy", 208.25f},
            {"alcohol", 221.25f},
            {"water", 255.25f},
            {"caffeine", 262.25f},
            {"theobromine", 263.25f},
            {"totalSugars", 269.25f},
            {"totalDietaryFiber", 291.25f},
            {"calcium", 301.25f},
            {"iron", 303.25f},
            {"magnesium", 304.25f},
            {"phosphorus", 305.25f},
            {"potassium", 306.25f},
            {"sodium", 307.25f},
            {"zinc", 309.25f},
            {"copper", 312.25f},
            {"selenium", 317.25f},
            {"retinol", 319.25f},
            {"betaCarotene", 321.25f},
            {"alphaCarotene", 834.25f},
            {"betaCryptoxanthin", 835.25f},
            {"lycopene", 836.25f},
            {"luteinPlusZeaxanthin", 837.25f},
            {"vitaminC", 401.25f},
            {"thiamin", 404.25f},
            {"riboflavin", 405.25f},
            {"niacin", 409.25f},
            {"vitaminB6", 415.25f},
            {"totalFolate", 417.25f},
            {"vitaminB12", 418.25f},
            {"vitaminK", 430.25f},
            {"folicAcid", 431.25f},
            {"foodFolate", 806.25f},
            {"dfeFolate", 815.25f},
            {"cholesterol", 601.25f},
            {"totalSaturatedFattyAcids", 606.25f},
            {"totalMonounsaturatedFattyAcids", 645.25f},
            {"totalPolyunsaturatedFattyAcids", 646.25f}};
}

// The first food of the German fixture has a distinct amount in every column the builder reads and 1 in every
// other column; most columns are in thousandths of the store's unit.
Amounts germanFoodWithEveryColumn()
{
    // Each remark gives the column and the number in the file. Where both numbers agree, as with
    // MCA 120, the amount is taken over as it is; otherwise it is divided by 1000, as ZF 12000
    // becomes 12. A wrong scale is therefore off by a factor of 1000, and a wrongly chosen column
    // shows up as 1 or 0.001.
    return {{"energy", 250},                           // GCAL 250
            {"water", 80},                             // ZW 80000
            {"protein", 3.5f},                         // ZE 3500
            {"totalFat", 12},                          // ZF 12000
            {"carbohydrate", 45},                      // ZK 45000
            {"alcohol", 0.5f},                         // ZA 500
            {"totalSugars", 6},                        // KMD 6000
            {"calcium", 120},                          // MCA 120
            {"iron", 2.5f},                            // MFE 2500
            {"magnesium", 30},                         // MMG 30
            {"phosphorus", 200},                       // MP 200
            {"potassium", 350},                        // MK 350
            {"sodium", 13},                            // MNA 13
            {"zinc", 1.2f},                            // MZN 1200
            {"copper", 0.3f},                          // MCU 300
            {"vitaminA", 90},                          // VA 90
            {"betaCarotene", 40},                      // VAC 40
            {"vitaminE", 1.5f},                        // VE 1500
            {"vitaminC", 7},                           // VC 7000
            {"thiamin", 0.4f},                         // VB1 400
            {"riboflavin", 0.25f},                     // VB2 250
            {"niacin", 5},                             // VB3 5000
            {"vitaminB6", 0.35f},                      // VB6 350
            {"vitaminB12", 2},                         // VB12 2
            {"vitaminK", 8},                           // VK 8
            {"cholesterol", 60},                       // FC 60
            {"totalSaturatedFattyAcids", 4},           // FS 4000
            {"totalMonounsaturatedFattyAcids", 5.5f},  // FU 5500
            {"totalPolyunsaturatedFattyAcids", 2.2f}}; // FP 2200
}

// A food as the store should hold it after a build: with the code the builder assigned, not the
// one in the file, and with the name as the builder cleaned it.
struct ExpectedFood
{
    qint64 foodCode;
    QString name;
    // Every other nutrient is 0.
    Amounts amounts;
};

// A store of the application's model in a temporary folder, in step with an account and with a change log
// installed, so that anything a builder let into the change log would show.
class NationalDBImporterTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        m_stack = std::make_unique<OVStoreStack>(OVStoreStack::Configuration{
            .applicationSupportRoot = m_root.path(), .modelFactory = OVDataModel::createCurrentModel});
        OVStoreStack::setShared(m_stack.get());
        m_context = m_stack->managedObjectContext();
        // The flag is set and saved before the change log exists, so this edit can't appear among
        // the changes a test looks at.
        OVSettings::putInt(OVChangesManager::appIsInSyncKey, 1, m_context);
        ASSERT_TRUE(m_context->save());
        // Setting the flag was an edit of this context as well. Dropping its undo steps makes
        // canUndo() after a build speak for the builder alone.
        m_context->undoManager().removeAllActions();
        m_changes = std::make_unique<OVChangesManager>(m_context, m_stack->applicationSupportFolder());
        // The manager installed before is kept so that TearDown can put it back.
        m_previousChanges = OVChangesManager::install(m_changes.get());
    }

    void TearDown() override
    {
        // The order matters: the change log is taken out of use before it is destroyed, and
        // destroyed before the stack whose context it was given. The shared pointer is cleared
        // before the stack it points to goes away.
        OVChangesManager::install(m_previousChanges);
        m_changes.reset();
        OVStoreStack::setShared(nullptr);
        m_stack.reset();
    }

    // What the store holds, read by a context of its own.
    std::unique_ptr<store::ObjectContext> reader() const
    {
        return std::make_unique<store::ObjectContext>(m_stack->persistentStoreCoordinator());
    }

    static QList<store::ManagedObject*> fetchAll(store::ObjectContext& context, const QString& entityName,
                                                 const QString& sortKey = {})
    {
        store::FetchRequest request(entityName);
        // Without a key the order is left to the store. Tests that compare foods by position
        // therefore pass "foodCode".
        if (!sortKey.isEmpty())
            request.sortDescriptors = {store::SortDescriptor{sortKey, true}};
        return context.execute(request).value_or(QList<store::ManagedObject*>());
    }

    QTemporaryDir m_root;
    std::unique_ptr<OVStoreStack> m_stack;
    // Not owned: the context belongs to the stack and is gone once m_stack is reset.
    store::ObjectContext* m_context = nullptr;
    std::unique_ptr<OVChangesManager> m_changes;
    OVChangesManager* m_previousChanges = nullptr;
};

// Each food as "code name database country portions", the portions as "name/grams/code".
QStringList foodSummaries(const QList<store::ManagedObject*>& foods)
{
    // The first Swiss food gives "94210232 Apfel, roh database=3 country=1 portions=1 gram
    // portion/1/1". A percent sign in a name, as in "20 %", survives the later arg() calls because
    // no digit follows it; a fixture name with "%1" in it would not.
    QStringList lines;
    for (const store::ManagedObject* record : foods) {
        const auto* food = static_cast<const OVFood*>(record);
        QStringList portions;
        for (const OVFoodPortion* portion : food->orderedFoodPortions())
            portions.append(QStringLiteral("%1/%2/%3")
                                .arg(portion->portionDescription())
                                .arg(portion->portionWeight())
                                .arg(portion->portionCode()));
        // A missing database or country is written as -1, so the comparison of the lines fails
        // with a readable difference instead of a null access.
        const auto* database = food->foodDatabase();
        const auto* country = food->object<OVCountry>(QStringLiteral("country"));
        lines.append(QStringLiteral("%1 %2 database=%3 country=%4 portions=%5")
                         .arg(food->foodCode())
                         .arg(food->mainDescription())
                         .arg(database ? database->identifier() : -1)
                         .arg(country ? country->countryId() : -1)
                         .arg(portions.join(u", ")));
    }
    return lines;
}

QStringList expectedSummaries(const std::vector<ExpectedFood>& foods, qint64 databaseIdentifier)
{
    // Country 1 and the single portion of 1 gram with code 1 are fixed in the text, because every
    // build case expects them for each of its foods. Only code, name and database vary.
    QStringList lines;
    for (const ExpectedFood& food : foods)
        lines.append(QStringLiteral("%1 %2 database=%3 country=1 portions=1 gram portion/1/1")
                         .arg(food.foodCode)
                         .arg(food.name)
                         .arg(databaseIdentifier));
    return lines;
}

void expectAmounts(const QList<store::ManagedObject*>& foods, const std::vector<ExpectedFood>& expected)
{
    // The sizes have to agree before the loop, which uses one index for both lists. The foods must
    // be sorted by code, the order in which the cases list them.
    ASSERT_EQ(foods.size(), qsizetype(expected.size()));
    for (qsizetype index = 0; index < foods.size(); ++index) {
        const OVNutrientValues* values = static_cast<const OVFood*>(foods[index])->nutrientValues();
        // A food without any amounts still needs its values record: "Bündner Fleisch" is expected
        // to have one that is 0 throughout, not none.
        ASSERT_NE(values, nullptr) << expected[index].foodCode;
        // Goes through all the store's keys and not just the expected ones, so an amount written
        // where none belongs fails too. The comparison allows for float rounding, which amounts
        // divided by 1000 need, such as 2200 to 2.2.
        for (const QString& key : OVNutrientKeys::allKeys())
            EXPECT_FLOAT_EQ(values->nutrientValue(key), expected[index].amounts.value(key, 0.0f))
                << expected[index].foodCode << " " << key.toStdString();
    }
}

struct BuildCase
{
    // Also the last part of the test's name, so it has to be unique within the suite and made of
    // letters, digits and underscores.
    const char* name;
    Build build;
    const char* folder;
    qint64 databaseIdentifier;
    QString databaseName;
    QString countryName;
    QString language;
    std::vector<ExpectedFood> foods;
    // Lines the build writes to the log, among others.
    QStringList logLines;
};

// GoogleTest finds this overload through the namespace of the type and prints the case by its
// name; without it a failure would show the raw bytes of the struct.
void PrintTo(const BuildCase& c, std::ostream* out)
{
    *out << c.name;
}

class NationalDBImporterBuildTest : public NationalDBImporterTest, public testing::WithParamInterface<BuildCase>
{};

TEST_P(NationalDBImporterBuildTest, BuildsTheDatabaseFromItsFiles)
{
    const BuildCase& c = GetParam();
    // Starts before the build, so that the lines written during it are captured.
    LogCapture log;
    Error error;
    // The static function takes neither a start id nor a language, so the codes and the language
    // expected by the cases are the builder's own defaults.
    ASSERT_TRUE(c.build(fixtureFolder(c.folder), m_context, &error)) << error.description().toStdString();
    EXPECT_TRUE(error.isNull());
    for (const QString& line : c.logLines)
        EXPECT_TRUE(log.lines().contains(line)) << line.toStdString();
    // Looked at before the test saves: the build has inserted records by now, yet neither the
    // change log nor the undo history may know of them.
    EXPECT_TRUE(m_changes->changes().isEmpty());
    EXPECT_FALSE(m_context->undoManager().canUndo());
    ASSERT_TRUE(m_context->save());

    // Reading through a second context proves that the records reached the store and don't just
    // sit in the context that built them.
    const std::unique_ptr<store::ObjectContext> stored = reader();
    const QList<store::ManagedObject*> databases = fetchAll(*stored, OVFoodDatabase::entityName);
    // The store started without databases and countries, so exactly one of each shows that the
    // builder adds a single record and links all foods to it.
    ASSERT_EQ(databases.size(), 1);
    EXPECT_EQ(static_cast<OVFoodDatabase*>(databases.first())->identifier(), c.databaseIdentifier);
    EXPECT_EQ(static_cast<OVFoodDatabase*>(databases.first())->databaseName(), c.databaseName);
    const QList<store::ManagedObject*> countries = fetchAll(*stored, OVCountry::entityName);
    ASSERT_EQ(countries.size(), 1);
    EXPECT_EQ(static_cast<OVCountry*>(countries.first())->countryId(), 1);
    EXPECT_EQ(static_cast<OVCountry*>(countries.first())->name(), c.countryName);
    // The language is looked up under the bare prefix, with no database identifier added to the
    // key.
    const OVSettings* language = OVSettings::rowForKey(OVFoodDatabase::languageKeyPrefix, stored.get());
    ASSERT_NE(language, nullptr);
    EXPECT_EQ(language->stringValue(QStringLiteral("stringValue")), c.language);

    // Codes are given out in file order, so sorting by code restores that order and lines the
    // foods up with the case.
    const QList<store::ManagedObject*> foods = fetchAll(*stored, OVFood::entityName, QStringLiteral("foodCode"));
    EXPECT_EQ(foodSummaries(foods), expectedSummaries(c.foods, c.databaseIdentifier));
    expectAmounts(foods, c.foods);
}

// The German cases start at the default id itself, the Swiss and Canadian ones one above it. An
// empty list of amounts means that all nutrients are 0. In the cases with wrong field counts, the
// Swiss and Canadian builders log one discarded line for the food file and one for the value file,
// with different field counts, while the German builder reads a single file and logs one.
INSTANTIATE_TEST_SUITE_P(
    Builders, NationalDBImporterBuildTest,
    testing::Values(
        // Codes from the start id + 1 in file order (the file's own codes are 300, 12, 4711); apostrophes are
        // deleted from the names; a food without a fibre line has no fibre.
        BuildCase{"Swiss",
                  &OVSwissDBImporter::importFilesFromDirectory,
                  "swiss/good",
                  3,
                  "Swiss Food Database",
                  "Switzerland",
                  "German",
                  {{94210232, "Apfel, roh", swissFoodWithEveryComponent()},
                   {94210233, "Rüeblis Suppe", {{"energy", 150}, {"protein", 2.5f}}},
                   {94210234, "Bündner Fleisch", {}}},
                  {"country:Switzerland", "food not found with code: 9999", "food not found with code: foodCode",
                   "no nutrient values for food: Bündner Fleisch"}},
        // Potassium comes from code 306 and phosphorus from 305; double quotes are deleted from the names.
        BuildCase{"Canadian",
                  &OVCanadianDBImporter::importFilesFromDirectory,
                  "canadian/good",
                  4,
                  "Canadian Food Database",
                  "Canada",
                  "French",
                  {{94211057, "Fromage bleu", canadianFoodWithEveryNutrient()},
                   {94211058, "Beurre, salé", {{"energy", 717}, {"sodium", 643}}},
                   {94211059, "Pomme crue", {}}},
                  {"country:Canada", "food not found with code: 777", "food not found with code: FD_ID",
                   "no nutrient values for food: Pomme crue"}},
        // The first food gets the start id itself; names stay as they are; empty fields are 0.
        BuildCase{"German",
                  &OVGermanDBImporter::importFilesFromDirectory,
                  "german/good",
                  5,
                  "German Food Database",
                  "Germany",
                  "German",
                  {{94216572, "Vollkornbrot", germanFoodWithEveryColumn()},
                   {94216573, "Müller's \"Quark\", 20 %", {{"energy", 70}, {"protein", 12}}},
                   {94216574, "Wasser", {}}},
                  {"country:Germany"}},
        // The third line of each file has a field too few or too many: the line is skipped, the rest is built
        // and numbered without a gap.
        BuildCase{"SwissWithWrongFieldCounts",
                  &OVSwissDBImporter::importFilesFromDirectory,
                  "swiss/wrong-field-counts",
                  3,
                  "Swiss Food Database",
                  "Switzerland",
                  "German",
                  {{94210232, "Apfel, roh", {{"energy", 52}}}, {94210233, "Rüebli Suppe", {{"energy", 150}}}},
                  {"Discarded line 3: expected 7 fields, read 6.", "Discarded line 3: expected 5 fields, read 6."}},
        BuildCase{"CanadianWithWrongFieldCounts",
                  &OVCanadianDBImporter::importFilesFromDirectory,
                  "canadian/wrong-field-counts",
                  4,
                  "Canadian Food Database",
                  "Canada",
                  "French",
                  {{94211057, "Fromage bleu", {{"energy", 353}}}, {94211058, "Beurre", {{"energy", 717}}}},
                  {"Discarded line 3: expected 12 fields, read 11.", "Discarded line 3: expected 8 fields, read 7."}},
        BuildCase{"GermanWithWrongFieldCounts",
                  &OVGermanDBImporter::importFilesFromDirectory,
                  "german/wrong-field-counts",
                  5,
                  "German Food Database",
                  "Germany",
                  "German",
                  {{94216572, "Vollkornbrot", {{"energy", 250}}}, {94216573, "Wasser", {}}},
                  {"Discarded line 3: expected 139 fields, read 138."}}),
    [](const testing::TestParamInfo<BuildCase>& info) { return std::string(info.param.name); });

// A build with a chosen language and start id, run through a member function of the importer and
// not through the static one with its defaults.
struct LanguageCase
{
    const char* name;
    MakeImporter make;
    const char* folder;
    QString language;
    // The Swiss and Canadian importers give the first food the next number, 1000 becoming 1001,
    // while the German one uses the start itself, 3000.
    qint32 startFoodId;
    // The foods' codes and names, in code order.
    QStringList foods;
};

void PrintTo(const LanguageCase& c, std::ostream* out)
{
    *out << c.name;
}

class NationalDBImporterLanguageTest : public NationalDBImporterTest, public testing::WithParamInterface<LanguageCase>
{};

TEST_P(NationalDBImporterLanguageTest, NamesTheFoodsInTheLanguageAndNumbersThemFromTheStart)
{
    const LanguageCase& c = GetParam();
    Error error;
    // Unlike the static function, this overload takes the start id and the language from the case.
    ASSERT_TRUE(
        c.make()->importFilesFromDirectory(fixtureFolder(c.folder), c.startFoodId, c.language, m_context, &error))
        << error.description().toStdString();

    QStringList foods;
    // Nothing has been saved here; the fetch goes to the context that was built into, which also
    // returns its unsaved records.
    for (const store::ManagedObject* food : fetchAll(*m_context, OVFood::entityName, QStringLiteral("foodCode")))
        foods.append(QStringLiteral("%1 %2")
                         .arg(food->intValue(QStringLiteral("foodCode")))
                         .arg(static_cast<const OVFood*>(food)->mainDescription()));
    EXPECT_EQ(foods, c.foods);
    const OVSettings* language = OVSettings::rowForKey(OVFoodDatabase::languageKeyPrefix, m_context);
    ASSERT_NE(language, nullptr);
    // The language is stored just as it was given, even "Deutsch", which plays no part in choosing
    // the German names.
    EXPECT_EQ(language->stringValue(QStringLiteral("stringValue")), c.language);
}

// The language decides which name column is used and leaves the numbering alone: the Swiss foods
// get 1001 to 1003 in French and in Italian. An apostrophe is deleted without a space in its
// place, which gives "dcarottes". The small start ids lie far from the defaults, so a builder that
// ignored the argument would be noticed.
INSTANTIATE_TEST_SUITE_P(
    Languages, NationalDBImporterLanguageTest,
    testing::Values(LanguageCase{"SwissInFrench",
                                 &makeSwiss,
                                 "swiss/good",
                                 "French",
                                 1000,
                                 {"1001 Pomme, crue", "1002 Soupe dcarottes", "1003 Viande des Grisons"}},
                    LanguageCase{"SwissInItalian",
                                 &makeSwiss,
                                 "swiss/good",
                                 "Italian",
                                 1000,
                                 {"1001 Mela, cruda", "1002 Zuppa di carote", "1003 Carne secca dei Grigioni"}},
                    LanguageCase{"CanadianInEnglish",
                                 &makeCanadian,
                                 "canadian/good",
                                 "English",
                                 2000,
                                 {"2001 Cheese, blue", "2002 Butter, salted", "2003 Apple, raw"}},
                    // The German file has one name column whatever the language given.
                    LanguageCase{"GermanFromAnotherStart",
                                 &makeGerman,
                                 "german/good",
                                 "Deutsch",
                                 3000,
                                 {"3000 Vollkornbrot", "3001 Müller's \"Quark\", 20 %", "3002 Wasser"}}),
    [](const testing::TestParamInfo<LanguageCase>& info) { return std::string(info.param.name); });

// A broken input and the error it must lead to. The codes come from two enumerations, RBTable for
// a file that can't be read or decoded and OVImportError for a missing folder or language, which
// is why the field is a plain int.
struct FailureCase
{
    const char* name;
    MakeImporter make;
    const char* folder;
    QString language;
    // In the domain "Orvella", like every error of the builders and the table reader.
    int code;
    // The path the error names: this file of the folder, or the folder itself when empty.
    QString file;
    // The line of the first invalid byte, 0 when the error names none.
    int line;
};

void PrintTo(const FailureCase& c, std::ostream* out)
{
    *out << c.name;
}

class NationalDBImporterFailureTest : public NationalDBImporterTest, public testing::WithParamInterface<FailureCase>
{};

TEST_P(NationalDBImporterFailureTest, FailsWithAClearErrorAndInsertsNothing)
{
    const FailureCase& c = GetParam();
    const QString folder = fixtureFolder(c.folder);
    // Built the same way for every case, since the error must carry exactly this path, both in its
    // user info and inside the message shown to the user.
    const QString path = c.file.isEmpty() ? folder : QDir(folder).filePath(c.file);

    LogCapture log;
    Error error;
    EXPECT_FALSE(c.make()->importFilesFromDirectory(folder, 1000, c.language, m_context, &error));

    EXPECT_EQ(error.domain(), QStringLiteral("Orvella"));
    EXPECT_EQ(error.code(), c.code);
    EXPECT_EQ(error.userInfo().value(QStringLiteral("path")).toString(), path);
    EXPECT_TRUE(error.localizedDescription().contains(path)) << error.localizedDescription().toStdString();
    // Only text that is not valid UTF-8 has a line to name. For a missing file, folder or language
    // the case holds 0 and the check is left out.
    if (c.line > 0) {
        EXPECT_EQ(error.userInfo().value(QStringLiteral("line")).toInt(), c.line);
        EXPECT_TRUE(error.localizedDescription().contains(QStringLiteral("line %1").arg(c.line)))
            << error.localizedDescription().toStdString();
    }
    // The whole line is compared, so the spelling here has to match the text the importer logs.
    EXPECT_TRUE(log.lines().contains(QStringLiteral("Following Error occured: ") + error.description()));
    // In the case with the broken value file, the foods have already been read when the error
    // occurs. No pending change may be left, or the next save of this context would write half a
    // database.
    EXPECT_FALSE(m_context->hasChanges());

    // Callers that do not want the error get the same answer.
    EXPECT_FALSE(c.make()->importFilesFromDirectory(folder, 1000, c.language, m_context, nullptr));
    // The second run fails at the same point with a null error pointer, so it must clean up just
    // as the first did and must not write through the pointer.
    EXPECT_FALSE(m_context->hasChanges());
}

// Line numbers count from 1. A case with an empty file name expects the path of the folder itself,
// as nothing inside it could be opened. The last case uses an intact folder: the files can be
// read, but the food file has no English names, so the error points to that file without a line.
INSTANTIATE_TEST_SUITE_P(
    BrokenInput, NationalDBImporterFailureTest,
    testing::Values(FailureCase{"SwissFoodFileNotUtf8", &makeSwiss, "swiss/bad-utf8-foods", "German",
                                RBTable::InvalidText, "tblFoodsFIXED.txt", 3},
                    // The foods could be read: none of them may stay.
                    FailureCase{"SwissValueFileNotUtf8", &makeSwiss, "swiss/bad-utf8-values", "German",
                                RBTable::InvalidText, "tblFoodsComponents.txt", 4},
                    FailureCase{"CanadianValueFileNotUtf8", &makeCanadian, "canadian/bad-utf8-values", "French",
                                RBTable::InvalidText, "NT_AMT.txt", 3},
                    FailureCase{"GermanFileNotUtf8", &makeGerman, "german/bad-utf8", "German", RBTable::InvalidText,
                                "BLS_3.0UTF8.txt", 2},
                    FailureCase{"SwissValueFileMissing", &makeSwiss, "swiss/missing-values-file", "German",
                                RBTable::FileNotReadable, "tblFoodsComponents.txt", 0},
                    FailureCase{"SwissFolderMissing", &makeSwiss, "no-such-folder", "German",
                                OVImportError::FolderNotFound, "", 0},
                    FailureCase{"CanadianFolderMissing", &makeCanadian, "no-such-folder", "French",
                                OVImportError::FolderNotFound, "", 0},
                    FailureCase{"GermanFolderMissing", &makeGerman, "no-such-folder", "German",
                                OVImportError::FolderNotFound, "", 0},
                    // The Swiss file names its foods in German, French and Italian only.
                    FailureCase{"SwissNamesMissingForLanguage", &makeSwiss, "swiss/good", "English",
                                OVImportError::NoNamesInLanguage, "tblFoodsFIXED.txt", 0}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// A missing context is a mistake of the caller and not of the input, so it is reported by an
// exception and not through the error argument, which is null here as well.
TEST_F(NationalDBImporterTest, StopsWithAnAssertionWithoutAContext)
{
    try {
        OVSwissDBImporter::importFilesFromDirectory(fixtureFolder("swiss/good"), nullptr, nullptr);
        // Reached only if nothing was thrown. FAIL() records the failure and returns from the
        // test, so the handler below is not involved.
        FAIL() << "no assertion";
    } catch (const AssertionFailure& failure) {
        // Looks for the message within the text, which leaves room for whatever else what()
        // reports.
        EXPECT_TRUE(QString::fromUtf8(failure.what()).contains("managedObjectContext must not be nil."));
    }
}

} // namespace
