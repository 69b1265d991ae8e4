/*
 * Runs the steps of OVDataImporter one by one and as a whole on fixture lists, and checks the
 * countries, user, databases, foods, companies and meals they leave. Tests of the whole run first
 * load the small US sample into the same context, because the run assigns a database and a country
 * to foods that are already there. Some results are read through a second context, which shows
 * that they were saved, and others through the context the importer worked in. The failure tests
 * check the error and that existing data stayed as it was.
 */
#include "ImportStoreFixture.h"

#include "fooddatabases/OVDataImporter.h"
#include "fooddatabases/OVFnddsImporter.h"
#include "fooddatabases/OVImportError.h"
#include "fooddatabases/RBTable.h"
#include "model/OVCompany.h"
#include "model/OVCountry.h"
#include "model/OVFood.h"
#include "model/OVFoodDatabase.h"
#include "model/OVMeal.h"
#include "model/OVNutrientCatalogue.h"
#include "model/OVNutrientValues.h"
#include "model/OVUser.h"
#include "platform/foundation/Error.h"
#include "support/QtPrinters.h"

#include <QSet>

#include <ostream>
#include <string>

namespace {

using testing::ElementsAre;

// Used where a test names no other list. The United States get id 3 from it, which the tests of
// the whole run rely on.
const QString threeCountries = QStringLiteral("defaultdata/ThreeCountries.txt");

class DataImporterTest : public ImportStoreFixture
{
protected:
    // Each call makes a new importer on the same context, so what two calls share lies in the
    // context and its store.
    OVDataImporter importer(const QString& countryList = threeCountries, const QString& brandFoods = {})
    {
        // An empty brandFoods must stay an empty path, which stands for a run without brand foods;
        // passed through fixture() it could become the path of a folder.
        return OVDataImporter(m_context.get(),
                              {.countryListPath = fixture(countryList),
                               .brandFoodListPath = brandFoods.isEmpty() ? QString() : fixture(brandFoods),
                               .brandWebsite = "https://brand.example"});
    }

    // Each country in id order as "id name", as a new context reads them from the store.
    QStringList savedCountries() const
    {
        const std::unique_ptr<store::ObjectContext> reader = freshContext();
        store::FetchRequest request(OVCountry::entityName);
        request.sortDescriptors = {store::SortDescriptor("id")};
        QStringList lines;
        // A failed fetch becomes an empty list and so shows as a failed comparison. value_or
        // returns the list by value, which keeps it alive for the whole loop although the optional
        // is a temporary.
        for (const store::ManagedObject* record : reader->execute(request).value_or(QList<store::ManagedObject*>())) {
            const auto* country = static_cast<const OVCountry*>(record);
            lines.append(QStringLiteral("%1 %2").arg(country->countryId()).arg(country->name()));
        }
        return lines;
    }

    // "database id/database name/country name" of a food.
    static QString origin(const OVFood* food)
    {
        // A missing link shows as "-", so a food that has not been assigned yet reads "-/-/-".
        const OVFoodDatabase* database = food->foodDatabase();
        const auto* country = food->object<OVCountry>("country");
        return QStringLiteral("%1/%2/%3")
            .arg(database ? QString::number(database->identifier()) : "-", database ? database->databaseName() : "-",
                 country ? country->name() : "-");
    }

    QList<OVFood*> brandFoods() const
    {
        // Brand foods are picked by the brand name in their description and not by their database,
        // so a food with a wrong database is still found and fails the origin check. The order is
        // that of the food codes.
        QList<OVFood*> foods;
        for (store::ManagedObject* record : fetchAll(OVFood::entityName, "foodCode")) {
            auto* food = static_cast<OVFood*>(record);
            if (food->mainDescription().contains(OVDataImporter::brandName))
                foods.append(food);
        }
        return foods;
    }

    void importUsSample()
    {
        // The ASSERT macros return from the function they stand in, so this helper has to be void.
        ASSERT_TRUE(
            OVFnddsImporter::importFnddsFilesFromDirectory(fixture("us-fndds-sample"), m_context.get(), nullptr));
    }
};

TEST_F(DataImporterTest, CountryListOfThreeNamesAndFinalLineFeedGivesFourCountries)
{
    Error error;
    ASSERT_TRUE(importer().importCountryList(&error)) << error.description().toStdString();

    // Sorted by character codes: "Å" comes after every unaccented capital. The empty piece after the last line
    // feed sorts first.
    const QStringList expected{"1 ", "2 Germany", "3 United States", "4 Åland Islands"};
    EXPECT_EQ(savedCountries(), expected);

    // A second import of the same list must neither add countries nor change their ids.
    ASSERT_TRUE(importer().importCountryList(nullptr));
    EXPECT_EQ(savedCountries(), expected);
}

// A list that can't be imported, with the error code and a piece of the message expected for it.
struct BrokenCountryList
{
    const char* name;
    const char* fixture;
    int expectedCode;
    const char* alsoInError;

    friend void PrintTo(const BrokenCountryList& testCase, std::ostream* out) { *out << testCase.name; }
};

class BrokenCountryListTest : public DataImporterTest, public testing::WithParamInterface<BrokenCountryList>
{};

TEST_P(BrokenCountryListTest, IsAnErrorAndLeavesTheCountries)
{
    // A good import comes first, so that there are countries to lose; otherwise two empty lists
    // would be compared.
    ASSERT_TRUE(importer().importCountryList(nullptr));
    const QStringList before = savedCountries();

    Error error;
    EXPECT_FALSE(importer(GetParam().fixture).importCountryList(&error));

    EXPECT_EQ(error.code(), GetParam().expectedCode);
    // The message has to give the full path of the list, not just its name.
    EXPECT_TRUE(error.localizedDescription().contains(fixture(GetParam().fixture)));
    EXPECT_TRUE(error.localizedDescription().contains(GetParam().alsoInError))
        << error.localizedDescription().toStdString();
    EXPECT_EQ(savedCountries(), before);
    // Nothing may be left pending either, or the next save would write parts of the failed import.
    EXPECT_FALSE(m_context->hasChanges());
}

// The two cases fail at different stages: one file can't be opened at all, the other is read but
// fails at the text of its second line, which the message has to name.
INSTANTIATE_TEST_SUITE_P(Cases, BrokenCountryListTest,
                         testing::Values(BrokenCountryList{"Missing", "defaultdata/NoSuchList.txt",
                                                           OVImportError::FileNotFound, "could not"},
                                         BrokenCountryList{"NotUtf8", "defaultdata/CountriesInLatin1.txt",
                                                           OVImportError::InvalidText, "line 2"}),
                         [](const testing::TestParamInfo<BrokenCountryList>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(DataImporterTest, DefaultUserIsTheAdministratorWithIdOne)
{
    // The catalogue comes before the user, who is expected to have one goal for each of its
    // entries.
    OVNutrientCatalogue::insertNutrientDescriptions(m_context.get());

    ASSERT_TRUE(importer().insertDefaultUser(nullptr));

    const std::unique_ptr<store::ObjectContext> reader = freshContext();
    const QList<OVUser*> users = OVUser::getAllUsers(reader.get());
    ASSERT_EQ(users.size(), 1);
    EXPECT_EQ(users.first()->userId(), 1);
    EXPECT_TRUE(users.first()->isAdmin());
    EXPECT_EQ(users.first()->value("password"), QVariant(QString("")));
    EXPECT_EQ(users.first()->goals().size(), OVNutrientCatalogue::entries().size());
}

TEST_F(DataImporterTest, UsFoodsGoToDatabaseOneAndTheUnitedStatesOfTheList)
{
    // The foods have to be in the context before runImport, which adds no US foods itself: the
    // count below is still the five of the sample.
    importUsSample();

    Error error;
    ASSERT_TRUE(importer().runImport(&error)) << error.description().toStdString();

    const QList<store::ManagedObject*> foods = fetchAll(OVFood::entityName);
    // Without this check an empty result would pass the loop below without testing anything.
    ASSERT_EQ(foods.size(), 5);
    for (const store::ManagedObject* food : foods)
        EXPECT_EQ(origin(static_cast<const OVFood*>(food)), "1/USDA Food Database/United States");
    // The id the list gives the United States, not a fixed number.
    EXPECT_EQ(food(10009003)->object<OVCountry>("country")->countryId(), 3);
    // Without a brand food list: no company and no brand database.
    EXPECT_EQ(countOf("Company"), 0);
    EXPECT_EQ(OVFoodDatabase::findFoodDatabaseWithId(OVDataImporter::brandDatabaseIdentifier, m_context.get()),
              nullptr);
    // The whole run saves its own work; the caller has nothing left to save.
    EXPECT_FALSE(m_context->hasChanges());
}

TEST_F(DataImporterTest, BrandFoodsGoToDatabaseTwoAndGermanyWithTheirCompany)
{
    importUsSample();

    Error error;
    ASSERT_TRUE(importer(threeCountries, "defaultdata/BrandFoods.txt").runImport(&error))
        << error.description().toStdString();

    const QList<OVFood*> brand = brandFoods();
    QStringList names;
    QList<qint64> codes;
    // The links are checked food by food, while names and codes are collected so that their order
    // can be compared afterwards.
    for (const OVFood* food : brand) {
        names.append(food->mainDescription());
        codes.append(food->foodCode());
        EXPECT_EQ(origin(food), "2/Haferlo/Germany");
        EXPECT_EQ(food->value("author"), QVariant("Haferlo"));
        EXPECT_EQ(food->referenceCount(), 0);
        EXPECT_TRUE(food->isDefault());
        const auto* vendor = food->object<OVCompany>("vendor");
        // The pointer is used below, so a missing vendor must end the test here.
        ASSERT_NE(vendor, nullptr);
        // Pointers are compared: both links have to lead to the same company record, not to two
        // alike.
        EXPECT_EQ(food->object<OVCompany>("manufacturer"), vendor);
        EXPECT_EQ(vendor->companyId(), 1);
        EXPECT_EQ(vendor->name(), "Haferlo");
        EXPECT_EQ(vendor->website(), "https://brand.example");
        EXPECT_EQ(vendor->country()->name(), "Germany");
    }
    // In list order, numbered on from the highest food code.
    EXPECT_THAT(names, ElementsAre("Crunchy - Nut Mix (Haferlo - Müsli)", "Bircher - Apple Cinnamon (Haferlo - Müsli)",
                                   "Porridge - Oat Classic (Haferlo - Müsli)"));
    // The highest code in the sample is 10018255, so the three brand foods take the next three
    // numbers.
    EXPECT_THAT(codes, ElementsAre(10018256, 10018257, 10018258));
    // A US food keeps its own database and country beside the brand foods.
    EXPECT_EQ(origin(food(10014400)), "1/USDA Food Database/United States");

    // Index 1 is the food with code 10018257, the apple and cinnamon one, since the list is in
    // code order.
    const OVNutrientValues* values = brand.at(1)->nutrientValues();
    const QList<QPair<const char*, float>> expected{
        {"energy", 362},
        {"protein", 9.1f},
        {"carbohydrate", 61.5f},
        {"totalSugars", 16},
        {"totalFat", 6.4f},
        {"totalSaturatedFattyAcids", 1.1f},
        {"totalDietaryFiber", 9.7f},
        {"sodium", 0.01f},
        {"water", 0},
    };
    // Amounts are stored as float, so they are compared with a small tolerance instead of bit by
    // bit.
    for (const auto& [key, amount] : expected)
        EXPECT_FLOAT_EQ(values->nutrientValue(key), amount) << key;
}

TEST_F(DataImporterTest, InsertingTheBrandFoodsAgainReplacesThem)
{
    importUsSample();
    OVDataImporter data = importer(threeCountries, "defaultdata/BrandFoods.txt");
    ASSERT_TRUE(data.runImport(nullptr));

    // The full run has already inserted the brand foods; both calls now meet existing records and
    // have to replace or update them instead of adding more.
    ASSERT_TRUE(data.insertHaferloFoods(nullptr));
    ASSERT_TRUE(data.updateHaferloFoods(nullptr));

    EXPECT_EQ(brandFoods().size(), 3);
    // Five foods of the sample and three of the brand. The two databases counted below are the US
    // one and the brand's.
    EXPECT_EQ(countOf(OVFood::entityName), 8);
    EXPECT_EQ(countOf("Company"), 1);
    EXPECT_EQ(countOf(OVFoodDatabase::entityName), 2);
}

TEST_F(DataImporterTest, ListWithoutTheUnitedStatesIsAnErrorAndLeavesTheFoods)
{
    importUsSample();

    Error error;
    EXPECT_FALSE(importer("defaultdata/CountriesWithoutTheUnitedStates.txt").runImport(&error));

    EXPECT_EQ(error.code(), OVImportError::CountryNotFound);
    EXPECT_TRUE(error.localizedDescription().contains("United States"));
    // The food has neither database nor country: the run must not set the one link when it can't
    // find the record for the other.
    EXPECT_EQ(origin(food(10009003)), "-/-/-");
}

TEST_F(DataImporterTest, MissingBrandFoodListIsAnError)
{
    importUsSample();

    Error error;
    EXPECT_FALSE(importer(threeCountries, "defaultdata/NoSuchList.txt").runImport(&error));

    // The error carries the code of the table reader, not one of OVImportError, so a caller that
    // tells errors apart has to know both sets.
    EXPECT_EQ(error.code(), RBTable::FileNotReadable);
    EXPECT_TRUE(brandFoods().isEmpty());
    EXPECT_EQ(countOf("Company"), 0);
}

TEST_F(DataImporterTest, OwnFoodsDatabaseIsInsertedOnce)
{
    OVDataImporter data = importer();
    ASSERT_TRUE(data.insertCustomFoodsDB(nullptr));
    ASSERT_TRUE(data.insertCustomFoodsDB(nullptr));

    const QList<store::ManagedObject*> databases = fetchAll(OVFoodDatabase::entityName);
    // The own foods take database id 0, beside 1 for the US foods and 2 for the brand.
    ASSERT_EQ(databases.size(), 1);
    EXPECT_EQ(static_cast<const OVFoodDatabase*>(databases.first())->identifier(), 0);
    EXPECT_EQ(static_cast<const OVFoodDatabase*>(databases.first())->databaseName(), "Custom Foods");
}

TEST_F(DataImporterTest, DefaultMealsGetTheirHoursAndOtherMealsKeepTheirs)
{
    // The four default meals take the sequence numbers 1 to 4, so 5 is the first free one for the
    // added meal. Its hours match those of no default meal, and an overwritten value would
    // therefore show.
    OVMeal::insertDefaultMeals(m_context.get());
    OVMeal* brunch = OVMeal::addMealWithName("Brunch", 5, m_context.get());
    brunch->setStartHour("10:00");
    brunch->setEndHour("11:00");
    brunch->setIsCustom(true);

    ASSERT_TRUE(importer().updateMeals(nullptr));

    QStringList meals;
    for (const store::ManagedObject* record : fetchAll(OVMeal::entityName, "sequenceNumber")) {
        const auto* meal = static_cast<const OVMeal*>(record);
        meals.append(QStringLiteral("%1 %2 %3-%4%5")
                         .arg(meal->sequenceNumber())
                         .arg(meal->name(), meal->startHour(), meal->endHour(), meal->isCustom() ? " custom" : ""));
    }
    EXPECT_THAT(meals, ElementsAre("1 Breakfast 07:00-09:00", "2 Lunch 12:00-14:00", "3 Dinner 19:00-21:00",
                                   "4 Snacks 16:00-18:00", "5 Brunch 10:00-11:00"));
    // updateMeals saves the new hours itself.
    EXPECT_FALSE(m_context->hasChanges());
}

} // namespace
