/*
 * Checks food databases through their records, their on/off flag in the user defaults and their
 * language setting in the store. The flag is created lazily: asking a database whether it is
 * active writes the default for its identifier when no flag exists. Listing the available
 * databases combines that flag with the rows visible in one context. Deleting a database touches
 * all three places as well as the foods that belong to it.
 */
#include "FoodFixture.h"

#include "model/OVFood.h"
#include "model/OVFoodDatabase.h"
#include "model/OVSettings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/store/ObjectContext.h"
#include "platform/store/StoreCoordinator.h"
#include "support/QtPrinters.h"

#include <ostream>

namespace {

class FoodDatabaseTest : public FoodFixture
{
protected:
    OVFoodDatabase* makeDatabase(qint64 identifier, const QString& name, store::ObjectContext* context = nullptr)
    {
        // A null context stands for the fixture's own; another one is passed to create a row that
        // only that context can see until it is saved.
        context = context ? context : m_context;
        auto* database = static_cast<OVFoodDatabase*>(context->insertObject(OVFoodDatabase::entityName));
        database->setPrimitiveValue("identifier", identifier);
        database->setPrimitiveValue("databaseName", name);
        return database;
    }
};

struct ActiveCase
{
    const char* name;
    qint64 identifier;
    bool expectedActive;

    friend void PrintTo(const ActiveCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class FoodDatabaseActiveTest : public FoodDatabaseTest, public testing::WithParamInterface<ActiveCase>
{};

TEST_P(FoodDatabaseActiveTest, MissingFlagIsWrittenFromTheDefaultDatabases)
{
    OVFoodDatabase* database = makeDatabase(GetParam().identifier, "Some foods");
    const QString key = "OVFoodDatabaseActive" + QString::number(GetParam().identifier);
    // This must come before the call to active(), because that call writes the missing flag.
    EXPECT_FALSE(UserDefaults::standardUserDefaults().objectForKey(key).isValid());
    EXPECT_EQ(database->active(), GetParam().expectedActive);
    EXPECT_EQ(UserDefaults::standardUserDefaults().boolForKey(key), GetParam().expectedActive);
    database->setActive(!GetParam().expectedActive);
    EXPECT_EQ(database->active(), !GetParam().expectedActive);
}

// Identifiers 0, 1 and 2 start switched on; 3 and 17 start switched off.
INSTANTIATE_TEST_SUITE_P(Databases, FoodDatabaseActiveTest,
                         testing::Values(ActiveCase{"OwnFoods", 0, true}, ActiveCase{"UnitedStates", 1, true},
                                         ActiveCase{"Brands", 2, true}, ActiveCase{"Swiss", 3, false},
                                         ActiveCase{"ImportedFile", 17, false}),
                         [](const testing::TestParamInfo<ActiveCase>& info) { return std::string(info.param.name); });

TEST_F(FoodDatabaseTest, NamesAndLanguages)
{
    OVFoodDatabase* own = makeDatabase(0, "stored name");
    OVFoodDatabase* swiss = makeDatabase(3, "Swiss foods");
    // Identifier 0 shows a fixed name and ignores the stored one, while databaseName() still
    // returns what was stored.
    EXPECT_EQ(own->name(), "My Foods");
    EXPECT_EQ(swiss->name(), "Swiss foods");
    // Without a setting the language is empty. The setting's key ends in the identifier, 3 here.
    EXPECT_EQ(swiss->language(), "");
    OVSettings::putString("OVAdditionalFoodDBLanguageSettingKey3", "de", m_context);
    EXPECT_EQ(swiss->language(), "de"); // the language table has no display name for it
    EXPECT_FALSE(own->allowsTranslation());
    EXPECT_TRUE(makeDatabase(1, "US")->allowsTranslation());
}

TEST_F(FoodDatabaseTest, AvailableDatabasesAreTheActiveOnesOfTheGivenContext)
{
    makeDatabase(0, "own");
    makeDatabase(3, "Swiss");
    // The save puts both rows into the shared store; without it the worker context could not see
    // them.
    ASSERT_TRUE(m_context->save());
    store::ObjectContext worker(m_stack->persistentStoreCoordinator());
    // Active but not saved, so the worker lists it while the main context finds no database 4
    // below.
    makeDatabase(4, "Canadian", &worker)->setActive(true);
    QStringList names;
    for (const OVFoodDatabase* database : OVFoodDatabase::getAvailableDatabasesInContext(&worker))
        names.append(database->databaseName());
    // Database 3 is absent because its flag defaults to off.
    EXPECT_EQ(names, (QStringList{"own", "Canadian"}));
    EXPECT_EQ(OVFoodDatabase::findFoodDatabaseWithId(4, m_context), nullptr);
    EXPECT_EQ(OVFoodDatabase::getCustomFoodDatabase()->databaseName(), "own");
}

TEST_F(FoodDatabaseTest, DeletingADatabaseDeletesUnusedFoodsHidesUsedOnesAndForgetsItsSettings)
{
    OVFoodDatabase* swiss = makeDatabase(3, "Swiss");
    swiss->setActive(true);
    OVSettings::putString("OVAdditionalFoodDBLanguageSettingKey3", "de", m_context);
    OVFood* unused = makeFood(300001);
    // The count of 4 matters later: hiding this food turns it into -4, so the old value stays
    // readable.
    OVFood* used = makeFood(300002, 4);
    OVFood* own = makeFood(12);
    unused->setPrimitiveValue("foodDatabase", QVariant::fromValue<store::ManagedObject*>(swiss));
    used->setPrimitiveValue("foodDatabase", QVariant::fromValue<store::ManagedObject*>(swiss));
    useFood(used);
    // From here on the pending list is expected to hold just the two foods affected by the
    // deletion.
    saveQuietly();

    OVFoodDatabase::deleteFoodDatabase(swiss, m_context);
    // Both foods are logged in the same way, although one is deleted and the other merely hidden.
    // The entries exist before the save.
    EXPECT_EQ(pendingChanges(), (QStringList{"2/8/300001", "2/8/300002"}));
    ASSERT_TRUE(m_context->save());
    // The hidden food and the own food remain. The latter belongs to no deleted database and keeps
    // its count of 1.
    EXPECT_EQ(countOf("Food"), 2);
    EXPECT_FALSE(unused->context());
    EXPECT_EQ(used->referenceCount(), -4);
    EXPECT_EQ(used->foodDatabase(), nullptr);
    EXPECT_EQ(own->referenceCount(), 1);
    EXPECT_EQ(OVFoodDatabase::findFoodDatabaseWithId(3, m_context), nullptr);
    EXPECT_FALSE(UserDefaults::standardUserDefaults().objectForKey("OVFoodDatabaseActive3").isValid());
    EXPECT_EQ(OVSettings::rowForKey("OVAdditionalFoodDBLanguageSettingKey3", m_context), nullptr);
}

} // namespace
