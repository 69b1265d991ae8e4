/*
 * Checks which edits of records end up in the change log, in which order and under which id. The
 * tests set up records with the fixture's helpers, which log nothing, then edit through setValue()
 * or call the manager directly, and compare the pending changes as "type/entityType/entityId". In
 * these strings type 0 is an insert, 1 an update and 2 a delete; entity type 7 is Meal, 8 Food, 10
 * FoodPortion and 14 ConsumedFood.
 */
#include "ChangeLogFixture.h"

#include "platform/store/ManagedObject.h"
#include "platform/store/ObjectContext.h"
#include "platform/store/StoreCoordinator.h"
#include "support/QtPrinters.h"

namespace {

using ChangeLogRecordTest = ChangeLogFixture;

TEST_F(ChangeLogRecordTest, AttributeChangeGivesExactlyOneUpdatedChangeOfTheRecord)
{
    store::ManagedObject* meal = insert("Meal", {{"sequenceNumber", 4}});
    meal->setValue("name", "Brunch");
    EXPECT_EQ(pendingChanges(), QStringList{"1/7/4"});
    const auto changes = m_changes->changes();
    EXPECT_EQ(changes.first()->record(), meal);
}

// The three excluded attributes are set first and must leave the log empty; the author then shows
// that the same food is logged for other attributes, so the silence is not due to the food itself.
TEST_F(ChangeLogRecordTest, ExcludedFoodAttributesRecordNothing)
{
    store::ManagedObject* food = insertFood(5);
    food->setValue("referenceCount", 3);
    food->setValue("relevance", 0.5);
    food->setValue("searchHit", true);
    EXPECT_TRUE(pendingChanges().isEmpty());
    food->setValue("author", "Apple grower");
    EXPECT_EQ(pendingChanges(), QStringList{"1/8/5"});
}

// The code 200001 is above 100000, which makes this a database food. A single edit of the portion
// gives two entries, the portion's before the food's. The portion's id is its code, 31, and the
// food code goes along as a property.
TEST_F(ChangeLogRecordTest, PortionOfADatabaseFoodAlsoUpdatesTheFoodOnce)
{
    store::ManagedObject* food = insertFood(200001, "Bread");
    insertPortion(food, 31)->setValue("portionWeight", 25.0);
    EXPECT_EQ(pendingChanges(), (QStringList{"1/10/31 foodCode=200001", "1/8/200001"}));
}

// Both foods have codes below 100000. Food 12 has a description and gets its own update after the
// portion's; food 13 has none, so only its portion is logged. That makes three entries for two
// edits.
TEST_F(ChangeLogRecordTest, PortionOfACustomFoodUpdatesTheFoodThroughItsDescription)
{
    store::ManagedObject* withDescription = insertFood(12, "Soup");
    store::ManagedObject* withoutDescription = insertFood(13);
    insertPortion(withDescription, 31)->setValue("portionWeight", 25.0);
    insertPortion(withoutDescription, 32)->setValue("portionWeight", 25.0);
    EXPECT_EQ(pendingChanges(), (QStringList{"1/10/31 foodCode=12", "1/8/12", "1/10/32 foodCode=13"}));
}

// Setting the relation logs the consumed food first, under its orvellaId, and then the chosen
// portion. Food 13 gets no entry.
TEST_F(ChangeLogRecordTest, SelectingAPortionUpdatesTheConsumedFoodAndThePortion)
{
    store::ManagedObject* portion = insertPortion(insertFood(13), 32);
    store::ManagedObject* consumed = insert("ConsumedFood", {{"orvellaId", "C-1"}});
    consumed->setValue("selectedFoodPortion", QVariant::fromValue(portion));
    EXPECT_EQ(pendingChanges(), (QStringList{"1/14/C-1", "1/10/32 foodCode=13"}));
}

TEST_F(ChangeLogRecordTest, RecordWithoutIdOrOfAWorkerIsNotLogged)
{
    // This meal has no sequenceNumber, so there is no id to log it under.
    insert("Meal")->setValue("name", "No number yet");
    // A second context on the same coordinator. Its meal does have a number, so only the context
    // can be the reason that nothing is logged.
    store::ObjectContext worker(m_stack->persistentStoreCoordinator());
    store::ManagedObject* meal = worker.insertObject("Meal");
    meal->setPrimitiveValue("sequenceNumber", 9);
    meal->setValue("name", "Imported");
    EXPECT_TRUE(pendingChanges().isEmpty());
    // The worker's import did not switch logging off for the main context.
    insert("Meal", {{"sequenceNumber", 4}})->setValue("name", "Edited meanwhile");
    EXPECT_EQ(pendingChanges(), QStringList{"1/7/4"});
}

TEST_F(ChangeLogRecordTest, LoggingOffRecordsNothing)
{
    store::ManagedObject* meal = insert("Meal", {{"sequenceNumber", 4}});
    m_changes->disableLogging();
    meal->setValue("name", "Quiet");
    m_changes->enableLogging();
    // Changes made while logging is off are not caught up when it is turned on again.
    EXPECT_TRUE(pendingChanges().isEmpty());
}

TEST_F(ChangeLogRecordTest, UndoAndRedoOfAnInsertKeepTheLogInStep)
{
    ASSERT_TRUE(m_context->save());
    // An empty undo stack makes the single undo() below take back just the insert and its log
    // entry.
    m_context->undoManager().removeAllActions();
    store::ManagedObject* meal = insert("Meal", {{"sequenceNumber", 5}});
    // Logged by hand, because inserting the record writes no entry.
    m_changes->logInsertedChange("5", "Meal", meal);
    m_context->undoManager().undo();
    EXPECT_TRUE(pendingChanges().isEmpty());
    m_context->undoManager().redo();
    EXPECT_EQ(pendingChanges(), QStringList{"0/7/5"});
}

TEST_F(ChangeLogRecordTest, UndoAndRedoOfADeleteKeepTheLogInStep)
{
    store::ManagedObject* meal = insert("Meal", {{"sequenceNumber", 5}});
    ASSERT_TRUE(m_context->save());
    m_context->undoManager().removeAllActions();
    m_context->deleteObject(meal);
    m_changes->logDeletedChange(qint64(5), "Meal");
    m_context->undoManager().undo();
    // Undoing a delete does not remove its entry: an insert of the same id is added behind it.
    // Redo then drops that insert and leaves the delete alone, so the order of the two matters.
    EXPECT_EQ(pendingChanges(), (QStringList{"2/7/5", "0/7/5"}));
    m_context->undoManager().redo();
    EXPECT_EQ(pendingChanges(), (QStringList{"2/7/5"}));
}

// The entry outlives its record: deleteObject() adds nothing to the log, and the one update stays
// but answers null instead of a dangling pointer.
TEST_F(ChangeLogRecordTest, ChangeLosesItsRecordWhenTheRecordIsGone)
{
    store::ManagedObject* meal = insert("Meal", {{"sequenceNumber", 4}});
    meal->setValue("name", "Gone soon");
    m_context->deleteObject(meal);
    const auto changes = m_changes->changes();
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes.first()->record(), nullptr);
    EXPECT_FALSE(changes.first()->hasEntity());
}

} // namespace
