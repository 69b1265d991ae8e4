/*
 * Runs whole searches over six saved foods and checks which foods come back, in what order and
 * with what relevance. A search walks the main names first and the additional names after them, a
 * batch for each findMatches() call, and leaves its result on the foods themselves as searchHit()
 * and relevance(). Because that state sits on shared objects, the tests also check that a new
 * search starts afresh and that searching marks nothing as changed.
 */
#include "FoodSearchFixture.h"

#include "journal/OVFoodSearch.h"
#include "model/OVFood.h"
#include "platform/foundation/AssertionFailure.h"
#include "platform/store/ObjectContext.h"
#include "support/QtPrinters.h"

namespace {

// Five foods in store order; "apple" is in the main names of three, in an additional name of two more (one of
// them already found by its main name), and nowhere in the last.
class FoodSearchMatchingTest : public FoodSearchFixture
{
protected:
    void SetUp() override
    {
        // The base class has to run first: it makes the context and the databases that addFood()
        // needs.
        FoodSearchFixture::SetUp();
        m_juice = addFood(m_usFoods, "Apple juice", {"Fruit drink"});
        m_green = addFood(m_usFoods, "Green apple");
        m_banana = addFood(m_usFoods, "Banana", {"ripe", "apple flavoured"});
        m_pie = addFood(m_usFoods, "Apple pie", {"apple dessert"});
        m_carrot = addFood(m_usFoods, "Carrot", {"root"});
        m_cake = addFood(m_ownFoods, "Cake", {"with apples"});
        save();
        // Matches are expected in the order of this list, whichever database a food belongs to.
        m_foods = {m_juice, m_green, m_banana, m_pie, m_carrot, m_cake};
    }

    OVFood* m_juice = nullptr;
    OVFood* m_green = nullptr;
    OVFood* m_banana = nullptr;
    OVFood* m_pie = nullptr;
    OVFood* m_carrot = nullptr;
    OVFood* m_cake = nullptr;
    QList<OVFood*> m_foods;
};

TEST_F(FoodSearchMatchingTest, BatchesGoThroughTheMainNamesThenTheAdditionalNames)
{
    OVFoodSearch search(m_foods, "apple");
    EXPECT_TRUE(search.moreMatchesAvailable());
    EXPECT_EQ(search.findMatches(2), (QList<OVFood*>{m_juice, m_green}));
    // Reaching the end of the main names ends the call, even with room for more.
    EXPECT_EQ(search.findMatches(2), (QList<OVFood*>{m_pie}));
    EXPECT_TRUE(search.moreMatchesAvailable());
    EXPECT_EQ(search.findMatches(1), (QList<OVFood*>{m_banana}));
    EXPECT_TRUE(search.moreMatchesAvailable());
    // The pie stands between the banana and the cake and its "apple dessert" matches too, but it
    // was already found by its main name, so only the cake is left.
    EXPECT_EQ(search.findMatches(5), (QList<OVFood*>{m_cake}));
    EXPECT_FALSE(search.moreMatchesAvailable());
    EXPECT_EQ(search.findMatches(5), QList<OVFood*>());
}

TEST_F(FoodSearchMatchingTest, RelevanceIsTheScoreOfTheFirstMatchingNameTimesTenForAMainName)
{
    OVFoodSearch search(m_foods, "apple");
    // One call is not enough even with room for 200: it would stop at the end of the main names
    // and leave the banana and the cake without a score.
    while (search.moreMatchesAvailable())
        search.findMatches(200);
    EXPECT_FLOAT_EQ(m_juice->relevance(), 2100);
    EXPECT_FLOAT_EQ(m_green->relevance(), (10 + 10.0f / 6 + 90) * 10);
    // Also in the additional name "apple dessert", which would score 196.
    EXPECT_FLOAT_EQ(m_pie->relevance(), (120 + 111) * 10);
    // An additional name is not multiplied by ten. "apple flavoured" starts with the word and has
    // 15 characters, so it scores 120 + 66 = 186; the integer division drops the remainder.
    EXPECT_FLOAT_EQ(m_banana->relevance(), 120 + 1000 / 15);
    // "apple" is at index 5 of the 11 characters of "with apples": 10 + 2 + 90 = 102.
    EXPECT_FLOAT_EQ(m_cake->relevance(), 10 + 10.0f / 5 + 1000 / 11);
    for (OVFood* food : m_foods)
        EXPECT_EQ(food->searchHit(), food != m_carrot) << food->mainDescription().toStdString();
}

// Names in plain ASCII are compared as bytes, the others as text: both score as scoreForString() scores the name
// as stored (a decomposed accent counts in its length).
TEST_F(FoodSearchMatchingTest, PlainAndAccentedNamesScoreAsTheirText)
{
    OVFood* accented = addFood(m_usFoods, "Café au lait");
    OVFood* plain = addFood(m_usFoods, "Cafe latte, cafe");
    OVFood* decomposed = addFood(m_usFoods, QStringLiteral("Cafe\u0301 au chocolat"));
    save();
    for (const QString& query : {QStringLiteral("café"), QStringLiteral("CAFE"), QStringLiteral("lait"),
                                 QStringLiteral("latte cafe"), QStringLiteral("cafe\u0301 au")}) {
        OVFoodSearch search(QList<OVFood*>{accented, plain, decomposed}, query);
        // There is room for all three foods and none has additional names, so this one call
        // settles the whole search.
        const QList<OVFood*> found = search.findMatches(10);
        for (OVFood* food : {accented, plain, decomposed}) {
            const float score =
                OVFoodSearch::scoreForString(food->mainDescription(), OVFoodSearch::searchWordsFromString(query));
            EXPECT_EQ(found.contains(food), score > 0)
                << query.toStdString() << " in " << food->mainDescription().toStdString();
            if (score > 0) {
                EXPECT_FLOAT_EQ(food->relevance(), score * 10) << query.toStdString();
            }
        }
        // Without this, a query that matched nothing would pass the loop above with every score at
        // 0.
        EXPECT_FALSE(found.isEmpty()) << query.toStdString();
    }
}

TEST_F(FoodSearchMatchingTest, EachFoodIsFoundOncePerSearchAndAgainByTheNextSearch)
{
    QList<OVFood*> found;
    OVFoodSearch first(m_foods, "apple");
    while (first.moreMatchesAvailable())
        found += first.findMatches(1);
    EXPECT_EQ(found.size(), 5);
    EXPECT_EQ(QSet<OVFood*>(found.begin(), found.end()).size(), 5);

    OVFoodSearch second(m_foods, "APPLE JUICE");
    // Checked before any findMatches() call: making the second search has already cleared the hit
    // left by the first. A hit left standing would make the juice look as if it had been found
    // already.
    EXPECT_FALSE(m_juice->searchHit());
    EXPECT_EQ(second.findMatches(10), (QList<OVFood*>{m_juice}));
}

TEST_F(FoodSearchMatchingTest, QueryWithoutWordsFindsNothing)
{
    OVFoodSearch search(m_foods, "--");
    EXPECT_EQ(search.findMatches(200), QList<OVFood*>());
    EXPECT_EQ(search.findMatches(200), QList<OVFood*>());
    EXPECT_FALSE(search.moreMatchesAvailable());
}

TEST_F(FoodSearchMatchingTest, SearchingLeavesNothingToSaveOrToSynchronise)
{
    OVFoodSearch search(m_foods, "apple");
    while (search.moreMatchesAvailable())
        search.findMatches(200);
    // SetUp() has saved the foods, so a change seen here could only come from the search writing
    // its hits and relevances.
    EXPECT_FALSE(m_context->hasChanges());
    EXPECT_TRUE(m_changes->changes().isEmpty());
}

TEST_F(FoodSearchMatchingTest, NoMatchesAskedForOrANullFoodIsAProgrammingError)
{
    OVFoodSearch search(m_foods, "apple");
    EXPECT_THROW(search.findMatches(0), AssertionFailure);
    // The null is caught when the search is made, before anything is matched.
    EXPECT_THROW(OVFoodSearch({m_juice, nullptr}, "apple"), AssertionFailure);
}

} // namespace
