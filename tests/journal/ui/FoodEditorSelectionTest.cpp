/*
 * Makes a new food from the consumed foods selected in the journal and checks its values, portions
 * and portion codes. A single row gives a copy of its food plus a serving, while several rows are
 * added up and scaled to 100 grams. Tests put the selection straight into the fake host, call
 * makeFoodFromSelection and read the result from currentFood.
 */
#include "FoodEditorFixture.h"

#include "model/OVConsumedFood.h"
#include "model/OVFood.h"
#include "model/OVFoodPortion.h"
#include "model/OVNutrientValues.h"
#include "support/QtPrinters.h"

#include <QSet>

namespace {

class FoodEditorSelectionTest : public FoodEditorFixture
{
protected:
    // Finds the portion by its description, and gives null when the food has none.
    OVFoodPortion* serving(const OVFood* food) const
    {
        for (OVFoodPortion* portion : food->foodPortions()) {
            if (portion->portionDescription() == "serving")
                return portion;
        }
        return nullptr;
    }

    // The codes follow the portion order, so the last one belongs to the serving, which is placed
    // after the other portions.
    static QList<qint64> portionCodes(const OVFood* food)
    {
        QList<qint64> codes;
        for (const OVFoodPortion* portion : food->orderedFoodPortions())
            codes.append(portion->portionCode());
        return codes;
    }
};

TEST_F(FoodEditorSelectionTest, OneConsumedFoodGivesACopyOfItsFoodWithAServing)
{
    OVFood* soup = makeFood("Soup", 40, {{"bowl", 250}, {"cup", 150}});
    // The serving weighs what was eaten: 0.6 of the 250 g bowl is 150 g. The energy stays at 40,
    // since a copy of one food needs no scaling.
    m_host->m_selectedConsumedFoods = {consume(soup, "Lunch", 0.6f, 1)};
    m_controller->makeFoodFromSelection();

    OVFood* food = m_controller->currentFood();
    EXPECT_EQ(m_controller->title(), "New Food From Selection");
    EXPECT_EQ(m_controller->updateButtonTitle(), "Add Food");
    EXPECT_EQ(food->mainDescription(), "Soup");
    EXPECT_EQ(food->foodDatabase(), m_customFoods);
    EXPECT_FLOAT_EQ(food->nutrientValues()->nutrientValue("energy"), 40);
    EXPECT_EQ(portionRows(food), (QStringList{"bowl 250 #1", "cup 150 #2", "serving 150 #3"}));
    EXPECT_EQ(serving(food)->portionCode(), 5);
    EXPECT_FLOAT_EQ(serving(food)->defaultAmount(), 1);
}

TEST_F(FoodEditorSelectionTest, TheServingNeverTakesTheCodeOfAnotherPortionOfTheFood)
{
    OVFood* soup = makeFood("Soup", 40, {{"bowl", 250}});
    // The copied portion holds the serving's usual code.
    soup->orderedFoodPortions().first()->setPortionCode(5);
    saveQuietly();
    m_host->m_selectedConsumedFoods = {consume(soup, "Lunch", 1, 1)};
    m_controller->makeFoodFromSelection();

    const QList<qint64> codes = portionCodes(m_controller->currentFood());
    ASSERT_EQ(codes.size(), 2);
    // The copied portion keeps its code and the serving has to give way with another positive one.
    EXPECT_EQ(codes.first(), 5);
    EXPECT_NE(codes.last(), 5);
    EXPECT_GT(codes.last(), 0);
}

TEST_F(FoodEditorSelectionTest, SeveralConsumedFoodsGiveTheirTotalsPer100Grams)
{
    OVFood* apple = makeFood("Apple", 50, {{"100 g", 100}});
    OVFood* pear = makeFood("Pear", 50, {{"100 g", 100}});
    apple->nutrientValues()->setNutrientValue("protein", 2);
    saveQuietly();
    // One apple and three pears of 100 g make 400 g, which becomes the serving's weight. The
    // totals are scaled by 100 / 400, so 200 kcal gives 50 and 2 g of protein gives 0.5.
    m_host->m_selectedConsumedFoods = {consume(apple, "Lunch", 1, 1), consume(pear, "Lunch", 3, 2)};
    m_controller->makeFoodFromSelection();

    OVFood* food = m_controller->currentFood();
    EXPECT_EQ(food->mainDescription(), "New Food From Selection");
    // 50 + 150 kcal in 400 g; 2 g of protein in 400 g.
    EXPECT_FLOAT_EQ(food->nutrientValues()->nutrientValue("energy"), 50);
    EXPECT_FLOAT_EQ(food->nutrientValues()->nutrientValue("protein"), 0.5f);
    // A food made from several rows takes none of their portions: it gets four general ones and
    // then the serving.
    EXPECT_EQ(portionRows(food),
              (QStringList{"1 gram portion 1 #1", "1 millilitre portion 1 #2", "1 ounce portion 28.349524 #3",
                           "1 fluid ounce 29.57353 #4", "serving 400 #5"}));
    const QList<qint64> codes = portionCodes(food);
    // A set drops duplicates, so equal sizes mean that no two portions share a code.
    EXPECT_EQ(QSet<qint64>(codes.cbegin(), codes.cend()).size(), codes.size());
    EXPECT_FLOAT_EQ(m_controller->nutrients().amount("energy"), 50);
}

TEST_F(FoodEditorSelectionTest, ConsumedFoodsOfNoWeightGiveZeroValues)
{
    // The total weight is 0 g, so scaling to 100 grams would divide by zero. The values must come
    // out as 0 and not as NaN.
    OVFood* apple = makeFood("Apple", 50, {{"none", 0}});
    m_host->m_selectedConsumedFoods = {consume(apple, "Lunch", 1, 1), consume(apple, "Dinner", 2, 1)};
    m_controller->makeFoodFromSelection();

    OVFood* food = m_controller->currentFood();
    EXPECT_FLOAT_EQ(food->nutrientValues()->nutrientValue("energy"), 0);
    EXPECT_FLOAT_EQ(serving(food)->portionWeight(), 0);
}

TEST_F(FoodEditorSelectionTest, CancellingGoesBackToTheJournal)
{
    OVFood* apple = makeFood("Apple", 50, {{"100 g", 100}});
    m_host->m_selectedConsumedFoods = {consume(apple, "Lunch", 1, 1), consume(apple, "Dinner", 2, 1)};
    // Logged before the snapshot, so the comparison at the end shows that cancelling removes the
    // new food's entries and keeps the older one.
    logEarlierChange();
    const QStringList before = pendingChanges();
    m_controller->makeFoodFromSelection();
    OVFood* food = m_controller->currentFood();
    // The journal test started outside search mode, so this proves that making the food switched
    // the view. Without it, the check after cancel could pass with no switch back.
    ASSERT_TRUE(m_host->m_searchMode);
    m_controller->cancel();

    EXPECT_FALSE(m_host->m_searchMode);
    EXPECT_TRUE(food->isDeleted());
    EXPECT_TRUE(m_host->m_foundFoods.isEmpty());
    EXPECT_EQ(pendingChanges(), before);
}

} // namespace
