/*
 * Runs OVUserDataMigrator on real store files and checks what is left of a user's journal
 * afterwards. SetUp writes a fresh shipped databank; a test then places an older or unreadable
 * file at the store path, lets the migrator work and opens the outcome through OpenedStore. After
 * an upgrade the store is the shipped databank with the user's records carried into it, and the
 * old file remains as a backup. The helpers at the top build and query records, and the two
 * fixture stores differ on purpose in foods, meals, goals and settings, so that each way of
 * matching records shows up in a count or value.
 */
#include "model/OVDataModel.h"
#include "model/OVNutrientCatalogue.h"
#include "model/OVStoreStack.h"
#include "model/OVUserDataMigrator.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/ManagedObject.h"
#include "platform/store/ObjectContext.h"
#include "platform/store/StoreCoordinator.h"

#include "support/PresenterScope.h"
#include "support/ScriptedPresenter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

namespace {

using store::ManagedObject;
using store::ObjectContext;

// A store file of the application's model, filled by the given code and saved.
void writeStore(const QString& path, const std::function<void(ObjectContext&)>& fill)
{
    // Model, coordinator and context refer to one another in this order, and leaving the function
    // destroys them in reverse, which closes the file before anyone else opens it.
    const auto model = OVDataModel::createCurrentModel();
    store::StoreCoordinator coordinator(*model);
    Error error;
    // In a helper, ASSERT leaves just the helper: the test goes on, but is marked as failed.
    ASSERT_TRUE(coordinator.addStore(path, {}, &error)) << error.description().toStdString();
    ObjectContext context(coordinator);
    fill(context);
    ASSERT_TRUE(context.save(&error)) << error.description().toStdString();
}

ManagedObject* insert(ObjectContext& context, const QString& entity, const QVariantMap& values)
{
    ManagedObject* record = context.insertObject(entity);
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        // A record pointer means a relationship and anything else a plain attribute. The check is
        // on the stored type, not the value, so a null pointer wrapped by ref() also goes to
        // setObject and leaves the relationship empty.
        if (it.value().metaType() == QMetaType::fromType<ManagedObject*>())
            record->setObject(it.key(), it.value().value<ManagedObject*>());
        else
            record->setValue(it.key(), it.value());
    }
    return record;
}

QVariant ref(ManagedObject* record)
{
    return QVariant::fromValue(record);
}

// Builds a food with all the records that hang on it: name, nutrient values and the given number
// of portions, numbered from 1. Portion n weighs 50 * n, so the second one weighs 100.
ManagedObject* insertFood(ObjectContext& context, ManagedObject* database, qint64 code, const QString& name,
                          int portions)
{
    ManagedObject* food =
        insert(context, "Food", {{"foodCode", code}, {"referenceCount", 1}, {"foodDatabase", ref(database)}});
    insert(context, "MainFoodDescription", {{"mainFoodDescription", name}, {"food", ref(food)}});
    // The energy follows from the code, so foods can be told apart by it: code 5 gives 105, code
    // 100100 gives 200.
    insert(context, "NutrientValues", {{"energy", 100.0 + code % 1000}, {"food", ref(food)}});
    for (int number = 1; number <= portions; ++number) {
        ManagedObject* description =
            insert(context, "FoodPortionDescription",
                   {{"foodPortionDescription", QStringLiteral("%1 portion %2").arg(name).arg(number)},
                    {"portionCode", 1000 + number}});
        insert(context, "FoodPortion",
               {{"portionWeight", 50.0 * number},
                {"defaultAmount", 1.0},
                {"sequenceNumber", number},
                {"foodPortionDescription", ref(description)},
                {"food", ref(food)}});
    }
    return food;
}

void insertMeals(ObjectContext& context, int count)
{
    for (int number = 1; number <= count; ++number)
        insert(context, "Meal", {{"sequenceNumber", number}, {"name", QStringLiteral("Meal %1").arg(number)}});
}

// Gives null both when nothing matches and when the fetch fails. No sort order is set, so the
// condition should match a single record.
ManagedObject* fetchFirst(ObjectContext& context, const QString& entity, const QString& format,
                          const QVariantList& arguments)
{
    store::FetchRequest request(entity);
    request.predicate = store::Predicate::format(format, arguments);
    const auto records = context.execute(request);
    return records && !records->isEmpty() ? records->first() : nullptr;
}

QList<ManagedObject*> fetchAll(ObjectContext& context, const QString& entity, const QString& format = {},
                               const QVariantList& arguments = {})
{
    store::FetchRequest request(entity);
    if (!format.isEmpty())
        request.predicate = store::Predicate::format(format, arguments);
    // A failed fetch comes back as an empty list; the tests notice it because they expect a size
    // above zero.
    return context.execute(request).value_or(QList<ManagedObject*>());
}

class UserDataMigratorTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        // Sends the standard defaults to a file in the temporary folder, so the tests neither read
        // nor change the settings of the account they run under.
        UserDefaults::setStandardUserDefaultsFile(m_root.filePath("defaults.conf"));
        writeShippedStore();
    }

    QString storePath() const { return m_root.filePath("Orvella.orvelladata"); }
    QString shippedPath() const { return m_root.filePath("shipped.orvelladata"); }

    // The fresh databank: three database foods, the custom-foods database, four meals, user 1 and one activity
    // type.
    void writeShippedStore()
    {
        writeStore(shippedPath(), [](ObjectContext& context) {
            ManagedObject* custom = insert(context, "FoodDatabase", {{"identifier", 0}});
            ManagedObject* us = insert(context, "FoodDatabase", {{"identifier", 1}});
            insertFood(context, us, 100100, "Apple, raw", 2);
            // The old journal has this food under code 100250, so the code does not lead to it and
            // the name has to.
            insertFood(context, us, 100200, "Haferlo Crunchy", 1);
            insertFood(context, us, 100300, "Bread, rye", 1);
            // The custom database stays empty here; it is the place where the user's own foods
            // arrive during the upgrade.
            Q_UNUSED(custom);
            insertMeals(context, 4);
            ManagedObject* user = insert(context, "User", {{"id", 1}, {"firstName", "Default"}});
            // A default goal for user 1, who also exists in the old journal with 1800. The upgrade
            // has to replace this one instead of adding a second.
            insert(context, "NutrientUserGoals",
                   {{"nutrientKey", "energy"}, {"goalValue", 2000.0}, {"user", ref(user)}});
            insert(context, "ActivityType", {{"id", 1}, {"name", "Walking"}});
            insert(context, "Settings", {{"key", "OVAdditionalFoodDBLanguageSettingKey1"}, {"stringValue", "English"}});
            OVNutrientCatalogue::insertNutrientDescriptions(&context);
        });
    }

    // The previous installation's journal on an older databank of two database foods (the brand food under
    // another code).
    void writeOldJournal() { writeOldJournalAt(storePath()); }
    // Takes the path as a parameter because one test needs the same journal in the folder of the
    // previous installation.
    void writeOldJournalAt(const QString& path)
    {
        writeStore(path, [](ObjectContext& context) {
            ManagedObject* custom = insert(context, "FoodDatabase", {{"identifier", 0}});
            ManagedObject* us = insert(context, "FoodDatabase", {{"identifier", 1}});
            ManagedObject* apple = insertFood(context, us, 100100, "Apple, raw", 2);
            ManagedObject* brand = insertFood(context, us, 100250, "Haferlo Crunchy", 1);
            // Code 5 in the custom database marks a food the user entered, which no shipped
            // databank contains.
            ManagedObject* soup = insertFood(context, custom, 5, "My soup", 2);
            insert(context, "AdditionalFoodDescription",
                   {{"additionalFoodDescription", "with leeks"}, {"sequenceNumber", 1}, {"food", ref(soup)}});
            // Needed just long enough for a consumed food to refer to it; it is deleted further
            // down.
            ManagedObject* gone = insertFood(context, custom, 6, "Gone", 1);
            insertMeals(context, 4);
            // The shipped databank ends at meal 4, so this fifth meal has to be carried over.
            ManagedObject* lateMeal = insert(context, "Meal", {{"sequenceNumber", 5}, {"name", "Late snack"}});
            // The fetch finds the meal although nothing has been saved yet, since pending records
            // are searched as well.
            ManagedObject* firstMeal = fetchFirst(context, "Meal", "sequenceNumber = %@", {1});

            ManagedObject* ann = insert(context, "User", {{"id", 1}, {"firstName", "Ann"}});
            insert(context, "NutrientUserGoals",
                   {{"nutrientKey", "energy"}, {"goalValue", 1800.0}, {"user", ref(ann)}});
            ManagedObject* ben = insert(context, "User", {{"id", 2}, {"firstName", "Ben"}});
            insert(context, "NutrientUserGoals",
                   {{"nutrientKey", "energy"}, {"goalValue", 2500.0}, {"user", ref(ben)}});
            insert(context, "AdditionalUserData",
                   {{"key", "OVWithingsPublicKey"}, {"value", "abc"}, {"user", ref(ben)}});

            // Writes one consumed food on a fixed day. The sequence numbers 1 to 7 are unique
            // across the journal, and the tests use them to find a certain record again after the
            // upgrade.
            const auto consumed = [&](ManagedObject* food, ManagedObject* meal, ManagedObject* user, int portion,
                                      int sequence) {
                // The portion is looked up by food and number, so it belongs to that very food;
                // without a food there is none.
                ManagedObject* portionRecord =
                    food ? fetchFirst(context, "FoodPortion", "(food = %@) AND (sequenceNumber = %@)",
                                      {ref(food), portion})
                         : nullptr;
                return insert(context, "ConsumedFood",
                              {{"consumedOnDay", "2026-03-01"},
                               {"sequenceNumber", sequence},
                               {"consumedAmount", 1.5},
                               {"food", ref(food)},
                               {"meal", ref(meal)},
                               {"user", ref(user)},
                               {"selectedFoodPortion", ref(portionRecord)}});
            };
            // Three records on one own food, in the fifth meal, for the second user and with the
            // second portion: if the upgrade fell back to a first or default record anywhere, it
            // would show.
            for (int sequence = 1; sequence <= 3; ++sequence)
                consumed(soup, lateMeal, ben, 2, sequence);
            consumed(apple, firstMeal, ann, 1, 4);
            consumed(brand, firstMeal, ann, 1, 5);
            consumed(gone, firstMeal, ann, 1, 6);
            // A record without a user, which the upgrade has to give to user 1.
            consumed(soup, firstMeal, nullptr, 1, 7);
            // Deleting the food after it was eaten leaves consumed food 6 without one. Such a
            // record must survive the upgrade with its amount.
            context.deleteObject(gone);

            insert(context, "BodyData",
                   {{"orvellaId", "body-1"}, {"consumedOnDay", "2026-03-01"}, {"weight", 70.5}, {"user", ref(ben)}});
            // The shipped databank knows just activity type 1, so type 7 has to come over along
            // with the activity.
            ManagedObject* rowing = insert(context, "ActivityType", {{"id", 7}, {"name", "Rowing"}});
            insert(context, "Activity",
                   {{"orvellaId", "activity-1"},
                    {"consumedOnDay", "2026-03-01"},
                    {"timeAmountInMinutes", 30},
                    {"activityType", ref(rowing)},
                    {"user", ref(ben)}});
            // The first setting is missing from the shipped databank and must be copied. The
            // second exists there with the value English, which must win over the German stored
            // here.
            insert(context, "Settings", {{"key", "APP_IS_IN_SYNC"}, {"intValue", 1}});
            insert(context, "Settings", {{"key", "OVAdditionalFoodDBLanguageSettingKey1"}, {"stringValue", "German"}});
        });
    }

    QTemporaryDir m_root;
    ScriptedPresenter m_presenter;
    PresenterScope m_presenterScope{m_presenter};
};

// Opens the upgraded file as the application would.
class OpenedStore
{
public:
    explicit OpenedStore(const QString& path)
        : m_model(OVDataModel::createCurrentModel())
        , m_coordinator(*m_model)
    {
        // EXPECT instead of ASSERT, because ASSERT contains a return statement that a constructor
        // does not allow.
        EXPECT_TRUE(m_coordinator.addStore(path));
        m_context = std::make_unique<ObjectContext>(m_coordinator);
    }
    ObjectContext& context() { return *m_context; }

private:
    // The order of the members matters: the coordinator is built on the model and the context on
    // the coordinator, and they are destroyed the other way round.
    std::unique_ptr<store::ObjectModel> m_model;
    store::StoreCoordinator m_coordinator;
    std::unique_ptr<ObjectContext> m_context;
};

QString firstNameOf(const ManagedObject* record)
{
    const ManagedObject* user = record ? record->object("user") : nullptr;
    return user ? user->stringValue("firstName") : QStringLiteral("<none>");
}

TEST_F(UserDataMigratorTest, AJournalOnTheCurrentDatabankIsUsedUnchanged)
{
    // A byte-for-byte copy of the shipped file has the same databank by definition, so there is
    // nothing to upgrade.
    QFile::copy(shippedPath(), storePath());
    OVUserDataMigrator migrator(storePath(), shippedPath());
    EXPECT_FALSE(migrator.needsDataMigration());
}

TEST_F(UserDataMigratorTest, AJournalOnAnOlderDatabankIsUpgradedWithNothingLost)
{
    writeOldJournal();
    OVUserDataMigrator migrator(storePath(), shippedPath());
    ASSERT_TRUE(migrator.needsDataMigration());
    migrator.migrateUserData();
    EXPECT_TRUE(m_presenter.errors().isEmpty());
    ASSERT_TRUE(QFileInfo::exists(migrator.backupStorePath()));

    OpenedStore upgraded(storePath());
    ObjectContext& context = upgraded.context();
    // Three shipped foods, not four: the old code 100250 was matched to 100200 and did not come
    // over as a food of its own. The limit leaves out the user's own food with code 5.
    EXPECT_EQ(fetchAll(context, "Food", "foodCode > 100000").size(), 3);

    // Users with their goals and data.
    ManagedObject* ann = fetchFirst(context, "User", "id = 1", {});
    ManagedObject* ben = fetchFirst(context, "User", "id = 2", {});
    ASSERT_TRUE(ann && ben);
    EXPECT_EQ(ann->stringValue("firstName"), "Ann");
    EXPECT_EQ(ben->stringValue("firstName"), "Ben");
    // One goal and not two: the user's 1800 took the place of the shipped 2000.
    ASSERT_EQ(ann->objects("goals").size(), 1);
    EXPECT_EQ(ann->objects("goals").first()->doubleValue("goalValue"), 1800.0);
    ASSERT_EQ(ben->objects("goals").size(), 1);
    EXPECT_EQ(ben->objects("goals").first()->doubleValue("goalValue"), 2500.0);
    ASSERT_EQ(ben->objects("additionalUserData").size(), 1);
    EXPECT_EQ(ben->objects("additionalUserData").first()->stringValue("value"), "abc");

    // The own food comes over once, with its values, lines and portions, and its consumed foods on it.
    const QList<ManagedObject*> soups = fetchAll(context, "Food", "foodCode = 5");
    // Three consumed foods in the late meal and one in the first refer to the soup, yet it may be
    // copied just once.
    ASSERT_EQ(soups.size(), 1);
    ManagedObject* soup = soups.first();
    EXPECT_EQ(soup->valueForKeyPath("mainFoodDescription.mainFoodDescription").toString(), "My soup");
    // 100 + 5 % 1000, the energy insertFood gave to code 5.
    EXPECT_EQ(soup->valueForKeyPath("nutrientValues.energy").toDouble(), 105.0);
    EXPECT_EQ(soup->valueForKeyPath("foodDatabase.identifier").toInt(), 0);
    EXPECT_EQ(soup->objects("additionalFoodDescriptions").size(), 1);
    EXPECT_EQ(soup->objects("foodPortions").size(), 2);
    const QList<ManagedObject*> lateSoups =
        fetchAll(context, "ConsumedFood", "(food = %@) AND (meal.sequenceNumber = 5)", {ref(soup)});
    ASSERT_EQ(lateSoups.size(), 3);
    for (const ManagedObject* consumed : lateSoups) {
        // The second portion has to be found again on the copied soup; taking its first portion
        // would give 1.
        EXPECT_EQ(consumed->valueForKeyPath("selectedFoodPortion.sequenceNumber").toInt(), 2);
        EXPECT_EQ(consumed->valueForKeyPath("meal.name").toString(), "Late snack");
        EXPECT_EQ(firstNameOf(consumed), "Ben");
        EXPECT_FALSE(consumed->stringValue("orvellaId").isEmpty());
    }

    // Database foods by code, the brand food by its name; every consumed food is there.
    EXPECT_EQ(fetchAll(context, "ConsumedFood").size(), 7);
    ManagedObject* apple = fetchFirst(context, "ConsumedFood", "sequenceNumber = 4", {});
    EXPECT_EQ(apple->valueForKeyPath("food.foodCode").toInt(), 100100);
    EXPECT_EQ(apple->valueForKeyPath("selectedFoodPortion.sequenceNumber").toInt(), 1);
    EXPECT_EQ(firstNameOf(apple), "Ann");
    // Eaten as code 100250 in the old journal, and now on the shipped food of the same name.
    EXPECT_EQ(fetchFirst(context, "ConsumedFood", "sequenceNumber = 5", {})->valueForKeyPath("food.foodCode").toInt(),
              100200);
    ManagedObject* withoutFood = fetchFirst(context, "ConsumedFood", "sequenceNumber = 6", {});
    ASSERT_NE(withoutFood, nullptr);
    // The deleted food is not replaced by some other one; the record stays, with its amount and
    // its user.
    EXPECT_EQ(withoutFood->object("food"), nullptr);
    EXPECT_DOUBLE_EQ(withoutFood->doubleValue("consumedAmount"), 1.5);
    EXPECT_EQ(firstNameOf(fetchFirst(context, "ConsumedFood", "sequenceNumber = 7", {})), "Ann");

    // Body data and activities keep their ids, users and types; the old settings come over where the fresh
    // databank has none of its own.
    ManagedObject* body = fetchFirst(context, "BodyData", "orvellaId = %@", {"body-1"});
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->floatValue("weight"), 70.5f);
    EXPECT_EQ(firstNameOf(body), "Ben");
    ManagedObject* activity = fetchFirst(context, "Activity", "orvellaId = %@", {"activity-1"});
    ASSERT_NE(activity, nullptr);
    EXPECT_EQ(activity->valueForKeyPath("activityType.name").toString(), "Rowing");
    EXPECT_EQ(firstNameOf(activity), "Ben");
    // Walking from the shipped databank and Rowing from the journal; the meals on the next line
    // are the four shipped ones plus the late snack.
    EXPECT_EQ(fetchAll(context, "ActivityType").size(), 2);
    EXPECT_EQ(fetchAll(context, "Meal").size(), 5);
    EXPECT_EQ(fetchFirst(context, "Settings", "key = %@", {"APP_IS_IN_SYNC"})->intValue("intValue"), 1);
    EXPECT_EQ(fetchFirst(context, "Settings", "key = %@", {"OVAdditionalFoodDBLanguageSettingKey1"})
                  ->stringValue("stringValue"),
              "English");
}

TEST_F(UserDataMigratorTest, ConsumedFoodsGetNewSyncIds)
{
    writeOldJournal();
    QStringList oldIds;
    {
        // The old ids are read before the upgrade puts another file at this path. The block closes
        // the store first, so the migrator finds the file unused.
        OpenedStore old(storePath());
        for (const ManagedObject* consumed : fetchAll(old.context(), "ConsumedFood"))
            oldIds.append(consumed->stringValue("orvellaId"));
    }
    OVUserDataMigrator migrator(storePath(), shippedPath());
    migrator.migrateUserData();
    OpenedStore upgraded(storePath());
    for (const ManagedObject* consumed : fetchAll(upgraded.context(), "ConsumedFood")) {
        EXPECT_FALSE(consumed->stringValue("orvellaId").isEmpty());
        EXPECT_FALSE(oldIds.contains(consumed->stringValue("orvellaId")));
    }
}

TEST_F(UserDataMigratorTest, AStoreWithoutUsersTakesUserOnesGoalsFromTheDefaults)
{
    // The key a daily goal has in the defaults, with a value that differs from the 2000 the
    // shipped databank holds for user 1.
    UserDefaults::standardUserDefaults().setValue("OVDailyIntakeGoalForEnergy", 1750.0);
    // A journal with one meal and no user at all, so there is no record the goals could be copied
    // from.
    writeStore(storePath(), [](ObjectContext& context) { insert(context, "Meal", {{"sequenceNumber", 1}}); });
    OVUserDataMigrator migrator(storePath(), shippedPath());
    ASSERT_TRUE(migrator.needsDataMigration());
    migrator.migrateUserData();

    OpenedStore upgraded(storePath());
    ManagedObject* user = fetchFirst(upgraded.context(), "User", "id = 1", {});
    ASSERT_NE(user, nullptr);
    // Again a single goal: 1750 replaces the shipped value, and nutrients without an entry in the
    // defaults get no goal.
    ASSERT_EQ(user->objects("goals").size(), 1);
    EXPECT_EQ(user->objects("goals").first()->doubleValue("goalValue"), 1750.0);
}

TEST_F(UserDataMigratorTest, AFileOfNoKnownVersionIsReplacedAndKeptAsTheBackup)
{
    {
        // The block ends the life of the file object, which flushes and closes it before the
        // migrator looks at the path.
        QFile file(storePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a store");
    }
    OVUserDataMigrator migrator(storePath(), shippedPath());
    // A file that is no store counts as needing the upgrade, although no record can be carried
    // over from it.
    ASSERT_TRUE(migrator.needsDataMigration());
    migrator.migrateUserData();

    QFile backup(migrator.backupStorePath());
    ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
    // The backup must hold the original bytes, so that nothing the user had is thrown away.
    EXPECT_EQ(backup.readAll(), "not a store");
    OpenedStore upgraded(storePath());
    // No condition is needed here, since nothing was carried over: these are exactly the three
    // shipped foods.
    EXPECT_EQ(fetchAll(upgraded.context(), "Food").size(), 3);
}

TEST_F(UserDataMigratorTest, WithoutAShippedStoreTheFileIsLeftInPlace)
{
    writeOldJournal();
    // With an empty shipped path there is no databank to upgrade to, so the answer is no even for
    // an old journal.
    OVUserDataMigrator migrator(storePath(), QString());
    EXPECT_FALSE(migrator.needsDataMigration());
    // Called in spite of that answer, to show that the method itself leaves the file alone and
    // does not rely on the caller having asked.
    migrator.migrateUserData();
    EXPECT_FALSE(QFileInfo::exists(migrator.backupStorePath()));
    OpenedStore kept(storePath());
    EXPECT_EQ(fetchAll(kept.context(), "ConsumedFood").size(), 7);
}

// Runs the stack and the real migrator together: the stack copies the previous installation's
// journal to its own folder, and the migrator upgrades that copy.
TEST_F(UserDataMigratorTest, TheFirstStartAfterThePreviousVersionOpensTheUpgradedJournal)
{
    const QString previousFolder = m_root.filePath("support/Orvella");
    QDir().mkpath(previousFolder);
    writeOldJournalAt(previousFolder + "/Orvella.orvelladata");
    // No store exists in the new program folder yet, so the stack goes on to the previous
    // installation's file before it considers the shipped one.
    OVStoreStack stack({.applicationSupportRoot = m_root.filePath("support"),
                        .shippedStorePath = shippedPath(),
                        .migratorFactory = OVUserDataMigrator::factory(shippedPath())});
    OVStoreStack::setShared(&stack);
    ObjectContext& context = *stack.managedObjectContext();

    EXPECT_EQ(fetchAll(context, "ConsumedFood").size(), 7);
    EXPECT_EQ(fetchAll(context, "Food", "foodCode > 100000").size(), 3);
    // The backup lies next to the new store and holds the copied journal as it was before the
    // upgrade.
    EXPECT_TRUE(QFileInfo::exists(stack.storeFilePath() + ".backup"));
    EXPECT_TRUE(QFileInfo::exists(previousFolder + "/Orvella.orvelladata")) << "the previous installation stays";
    // One step for showing the sheet and one for hiding it.
    EXPECT_EQ(m_presenter.progressSteps().size(), 2) << "the upgrade runs behind the progress sheet";
    // The stack is a local object, so the shared pointer is cleared before it goes out of scope;
    // later code would otherwise reach a destroyed stack.
    OVStoreStack::setShared(nullptr);
}

} // namespace
