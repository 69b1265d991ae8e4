/*
 * Checks that food names read from the saved store file match those the search builds from food
 * records in the object context. The fixture adds foods and saves them; read() then hands the
 * store's path and the keys of the available databases to the reader. Names from both sides are
 * turned into text and compared in order. Whatever a test wants the reader to see has to be saved
 * first.
 */
#include "FoodSearchFixture.h"

#include "journal/OVFoodSearchDriver.h"
#include "journal/OVStoredFoodNames.h"
#include "model/OVFood.h"
#include "model/OVFoodDatabase.h"
#include "platform/foundation/Error.h"
#include "platform/store/ObjectContext.h"
#include "platform/store/StoreCoordinator.h"
#include "support/QtPrinters.h"

#include <QStringList>

namespace {

class StoredFoodNamesTest : public FoodSearchFixture
{
protected:
    std::optional<OVStoredFoodNames> read(Error* error = nullptr)
    {
        QList<qint64> databaseKeys;
        for (const OVFoodDatabase* database : OVFoodDatabase::getAvailableDatabasesInContext(m_context))
            databaseKeys.append(database->objectID().primaryKey());
        return OVStoredFoodNames::read(m_context->coordinator().storePath(), databaseKeys, error);
    }

    // Every part of each name that the search reads.
    static QStringList described(const std::vector<OVSearchableFoods::Name>& names)
    {
        QStringList texts;
        // The ascii: prefix keeps a name held as ASCII bytes apart from one held as folded text,
        // so the comparison also fails when the two sides chose different forms.
        for (const OVSearchableFoods::Name& name : names)
            texts.append(QStringLiteral("%1 %2 %3")
                             .arg(name.foodIndex)
                             .arg(name.asciiText.isNull()
                                      ? name.foldedText
                                      : QStringLiteral("ascii:") + QString::fromLatin1(name.asciiText))
                             .arg(name.storedLength));
        return texts;
    }
};

TEST_F(StoredFoodNamesTest, HoldWhatTheRecordsOfTheOfferedFoodsHold)
{
    OVFood* juice = addFood(m_usFoods, "Apple Juice", {"Cider", "most"});
    addFood(m_ownFoods, "Cre\u0300me bru\u0302le\u0301e", {"CARAMEL custard"}, 2);
    addFood(m_usFoods, "Apple sauce, hidden", {"apple"}, -1);
    addFood(m_swissFoods, "Apfel", {"apple"});
    addFood(m_usFoods, "Water");
    save();
    // A name added later has a higher key than the other foods' names, yet belongs to the first food.
    store::ManagedObject* line = m_context->insertObject("AdditionalFoodDescription");
    line->setValue("additionalFoodDescription", "Apfelsaft");
    line->setObject("food", juice);
    save();

    const QList<OVFood*> offered = OVFoodSearchDriver::allFoods(m_context);
    OVSearchableFoods fromRecords(offered);
    Error error;
    const std::optional<OVStoredFoodNames> stored = read(&error);
    ASSERT_TRUE(stored) << error.description().toStdString();
    // foodIndex in a name is a position in this list, so the keys have to agree in order too, not
    // just as a set.
    std::vector<qint64> keys;
    for (const OVFood* food : offered)
        keys.push_back(food->objectID().primaryKey());
    EXPECT_EQ(stored->foodKeys, keys);
    EXPECT_EQ(described(stored->mainNames), described(fromRecords.mainNames()));
    EXPECT_EQ(described(stored->additionalNames), described(fromRecords.additionalNames()));
    // Cider, most, CARAMEL custard and Apfelsaft make four; the two foods that carry apple as an
    // additional name are not offered.
    EXPECT_EQ(described(stored->additionalNames).size(), 4);
}

TEST_F(StoredFoodNamesTest, LackTheContextsUnsavedChanges)
{
    OVFood* juice = addFood(m_usFoods, "Apple juice");
    save();
    juice->setMainDescription("Orange juice");
    addFood(m_usFoods, "Green apple");

    const std::optional<OVStoredFoodNames> stored = read();
    ASSERT_TRUE(stored);
    // The saved text still counts: 11 is the length of Apple juice, while the unsaved Orange juice
    // would give 12, and Green apple has no line.
    EXPECT_EQ(described(stored->mainNames), QStringList{"0 ascii:apple juice 11"});
}

TEST_F(StoredFoodNamesTest, AStoreThatCannotBeReadIsAnError)
{
    Error error;
    EXPECT_FALSE(OVStoredFoodNames::read(m_root.filePath("missing/store.sqlite"), {1}, &error));
    EXPECT_FALSE(error.description().isEmpty());
}

} // namespace
