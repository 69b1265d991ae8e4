/*
 * Checks the food search: which foods a query finds, in what order and with what relevance, and
 * how results arrive in batches. A search delivers its first batch inside searchFoods and the rest
 * from the event loop, so tests run finishSearch before they look at complete results. The driver
 * also keeps foods and names between searches and can read them ahead. The parameterized tests
 * change the store around those steps and compare the result with a fixed list or with a fresh
 * driver that has prepared nothing.
 */
#include "FoodSearchFixture.h"

#include "journal/OVFoodSearchDriver.h"
#include "model/OVFood.h"
#include "model/OVFoodDatabase.h"
#include "platform/store/ObjectContext.h"
#include "support/QtPrinters.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>
#include <ostream>
#include <sstream>
#include <tuple>

namespace {

class FoodSearchDriverTest : public FoodSearchFixture
{
protected:
    void SetUp() override
    {
        // The base fixture comes first because the driver is built on its context.
        FoodSearchFixture::SetUp();
        m_driver = std::make_unique<OVFoodSearchDriver>(m_context);
    }

    void TearDown() override
    {
        // Undoes SetUp in reverse, so the driver is gone before the fixture takes down what it was
        // built on.
        m_driver.reset();
        FoodSearchFixture::TearDown();
    }

    // Runs the queued batches until the search is complete; false when it is not after many more turns of the
    // event loop than it has batches.
    static bool finishSearch(const OVFoodSearchDriver& driver)
    {
        // The limit makes a search that never ends fail the test instead of hanging it.
        for (int turn = 0; turn < 100 && driver.moreSearchResultsAvailable(); ++turn)
            QCoreApplication::processEvents();
        return !driver.moreSearchResultsAvailable();
    }

    // Runs the event loop until the driver has prepared its foods; false when that takes more than seconds.
    static bool finishPreparation(const OVFoodSearchDriver& driver)
    {
        // Waits by time, in milliseconds, and not by turns as finishSearch does: reading done by a
        // worker does not depend on how often this thread's event loop runs. It returns as soon as
        // the preparation is over.
        return QTest::qWaitFor([&] { return !driver.isPreparingSearchableFoods(); }, 10000);
    }

    // The whole search: the found foods' main names.
    static QStringList search(OVFoodSearchDriver& driver, const QString& query)
    {
        driver.searchFoods(query);
        EXPECT_TRUE(finishSearch(driver));
        return mainNames(driver.foundFoods());
    }

    // `count` foods named "Soup 1", "Soup 2", ... in the US database.
    void addSoups(int count)
    {
        for (int number = 1; number <= count; ++number)
            addFood(m_usFoods, QStringLiteral("Soup %1").arg(number));
    }

    std::unique_ptr<OVFoodSearchDriver> m_driver;
};

TEST_F(FoodSearchDriverTest, OffersTheShownFoodsOfTheAvailableDatabases)
{
    // The last argument is the use count. Zero still counts as shown while -2 hides the food, and
    // "Apfel" is missing at first because the Swiss database starts switched off.
    addFood(m_usFoods, "Apple, raw", {}, 0);
    addFood(m_ownFoods, "My apple cake", {}, 3);
    addFood(m_usFoods, "Apple, hidden", {}, -2);
    addFood(m_swissFoods, "Apfel", {"apple"}, 1);
    save();
    EXPECT_EQ(mainNames(OVFoodSearchDriver::allFoods(m_context)), (QStringList{"Apple, raw", "My apple cake"}));

    m_driver->searchFoods("apple");
    ASSERT_TRUE(finishSearch(*m_driver));
    // The order differs from that of allFoods above: the cake leads here because its count is 3
    // and the raw apple's is 0.
    EXPECT_EQ(mainNames(m_driver->foundFoods()), (QStringList{"My apple cake", "Apple, raw"}));

    // Switching takes effect without a save, as the next call already shows.
    m_swissFoods->setActive(true);
    m_usFoods->setActive(false);
    EXPECT_EQ(mainNames(OVFoodSearchDriver::allFoods(m_context)), (QStringList{"My apple cake", "Apfel"}));
    // With no database left switched on, the answer is an empty list and not the foods of all
    // databases.
    m_ownFoods->setActive(false);
    m_swissFoods->setActive(false);
    EXPECT_EQ(OVFoodSearchDriver::allFoods(m_context), QList<OVFood*>());
}

TEST_F(FoodSearchDriverTest, SortsByUseCountThenByRelevance)
{
    // Two foods share the count 4, and there the match in a main name beats the one in an
    // additional name. "Apple" with count 1 follows, then the two with 0, where the word at the
    // start of the name beats the word at its end.
    addFood(m_usFoods, "Green apple", {}, 0);
    addFood(m_usFoods, "Apple juice", {}, 0);
    addFood(m_usFoods, "Dried apple rings", {}, 4);
    addFood(m_usFoods, "Apple", {}, 1);
    addFood(m_usFoods, "Cereal", {"with apple"}, 4);
    save();
    m_driver->searchFoods("apple");
    ASSERT_TRUE(finishSearch(*m_driver));
    EXPECT_EQ(mainNames(m_driver->foundFoods()),
              (QStringList{"Dried apple rings", "Cereal", "Apple", "Apple juice", "Green apple"}));
    // The maximum covers the whole list and not its first entry: 3200 belongs to "Apple", which
    // stands third. The second summand falls as the name grows, from 200 for these 5 characters to
    // 166 for "Soup 1" with 6 and 111 for "Apple pie" with 9.
    EXPECT_FLOAT_EQ(m_driver->maximumRelevanceForFoundFoods(), (120 + 200) * 10);
}

TEST_F(FoodSearchDriverTest, FoodFoundByBothNamesIsListedOnceWithTheMainNamesRelevance)
{
    // Matches three times, once by its main name and twice by additional ones, which arrive in a
    // later batch. That batch must neither add the food again nor replace its relevance of 2310.
    OVFood* pie = addFood(m_usFoods, "Apple pie", {"apple dessert", "baked apple"});
    save();
    m_driver->searchFoods("apple");
    ASSERT_TRUE(finishSearch(*m_driver));
    EXPECT_EQ(m_driver->foundFoods(), QList<OVFood*>{pie});
    EXPECT_FLOAT_EQ(pie->relevance(), (120 + 111) * 10);
}

TEST_F(FoodSearchDriverTest, FirstBatchAtOnceTheOthersAtLaterTurnsOfTheEventLoop)
{
    addSoups(450);
    addFood(m_usFoods, "Pea", {"soup base"});
    save();
    // Attached before the search, because the first signal is sent inside searchFoods.
    const QSignalSpy changes(m_driver.get(), &OVFoodSearchDriver::foundFoodsChanged);
    m_driver->searchFoods("soup");
    // No turn of the event loop has passed yet, so these 200 foods come from the call itself.
    EXPECT_EQ(m_driver->foundFoods().size(), 200);
    EXPECT_TRUE(m_driver->moreSearchResultsAvailable());
    EXPECT_EQ(changes.count(), 1);

    ASSERT_TRUE(finishSearch(*m_driver));
    // 450 main names arrive as 200, 200 and 50, and the batch of additional names adds "Pea".
    EXPECT_EQ(m_driver->foundFoods().size(), 451);
    // The foods of the main names (three batches), then the batch of the additional names.
    EXPECT_EQ(changes.count(), 4);
    // Shorter names score higher: "Soup 1" to "Soup 9" lead, the additional name's food comes last.
    EXPECT_EQ(m_driver->foundFoods().first()->mainDescription(), "Soup 1");
    // "Pea" is the shortest main name, but the match was in "soup base", so its relevance comes
    // from there.
    EXPECT_EQ(m_driver->foundFoods().last()->mainDescription(), "Pea");
    EXPECT_FLOAT_EQ(m_driver->maximumRelevanceForFoundFoods(), (120 + 166) * 10);
}

TEST_F(FoodSearchDriverTest, NewQueryDropsTheBatchesOfTheSearchBefore)
{
    addSoups(450);
    addFood(m_usFoods, "Tomato soup");
    addFood(m_usFoods, "Tomato");
    save();
    m_driver->searchFoods("soup");
    // Stops halfway on purpose: the remaining soup batches are still queued when the next query
    // starts.
    ASSERT_EQ(m_driver->foundFoods().size(), 200);
    m_driver->searchFoods("tomato");
    EXPECT_EQ(mainNames(m_driver->foundFoods()), (QStringList{"Tomato", "Tomato soup"}));
    ASSERT_TRUE(finishSearch(*m_driver));
    // One more turn after the search is complete, so that a leftover soup batch would run now and
    // spoil the list checked below.
    QCoreApplication::processEvents();
    EXPECT_EQ(mainNames(m_driver->foundFoods()), (QStringList{"Tomato", "Tomato soup"}));
    EXPECT_FLOAT_EQ(m_driver->maximumRelevanceForFoundFoods(), (120 + 166) * 10);

    m_driver->searchFoods("nothing like it");
    // Not compared with an empty list: Qt would hand memcmp a null pointer for it.
    EXPECT_TRUE(m_driver->foundFoods().isEmpty());
    // The maximum must fall back to 0 and not keep the 2860 of the search before.
    EXPECT_FLOAT_EQ(m_driver->maximumRelevanceForFoundFoods(), 0);
}

TEST_F(FoodSearchDriverTest, AnnouncesEveryChangeBeforeItHappens)
{
    addFood(m_usFoods, "Apple");
    addFood(m_usFoods, "Apple juice");
    addFood(m_usFoods, "Pear", {"apple pear"});
    save();
    // Runs before the slots are connected, so its own signals are not recorded. It leaves three
    // foods, which is the first "before" count below.
    m_driver->searchFoods("apple");
    ASSERT_TRUE(finishSearch(*m_driver));

    QStringList events;
    // Driver and slots live in one thread, so the slot runs during the emit and sees the list as
    // it is at that moment. A signal sent too late would record the new size.
    QObject::connect(m_driver.get(), &OVFoodSearchDriver::foundFoodsAboutToChange, m_driver.get(),
                     [&] { events.append(QStringLiteral("before: %1").arg(m_driver->foundFoods().size())); });
    QObject::connect(m_driver.get(), &OVFoodSearchDriver::foundFoodsChanged, m_driver.get(),
                     [&] { events.append(QStringLiteral("after: %1").arg(m_driver->foundFoods().size())); });
    m_driver->searchFoods("apple juice");
    ASSERT_TRUE(finishSearch(*m_driver));
    // The first pair replaces three foods with one. The second pair is the batch of additional
    // names, which is announced even though it adds nothing.
    EXPECT_EQ(events, (QStringList{"before: 3", "after: 1", "before: 1", "after: 1"}));
}

TEST_F(FoodSearchDriverTest, EachSearchClearsTheHitsOfTheOneBefore)
{
    OVFood* juice = addFood(m_usFoods, "Apple juice");
    OVFood* green = addFood(m_usFoods, "Green apple");
    save();
    m_driver->searchFoods("apple");
    ASSERT_TRUE(finishSearch(*m_driver));
    m_driver->searchFoods("juice");
    ASSERT_TRUE(finishSearch(*m_driver));
    // The mark is kept on the food itself and outlives a search, so a new one has to take it away
    // from foods that no longer match.
    EXPECT_TRUE(juice->searchHit());
    EXPECT_FALSE(green->searchHit());
}

TEST_F(FoodSearchDriverTest, DriverGoneBeforeItsNextBatch)
{
    // 250 foods exceed the first batch of 200, so one batch is still queued when the driver is
    // deleted.
    addSoups(250);
    save();
    auto driver = std::make_unique<OVFoodSearchDriver>(m_context);
    driver->searchFoods("soup");
    ASSERT_TRUE(driver->moreSearchResultsAvailable());
    driver.reset();
    // Nothing is compared: the test passes when the queued batch does not reach the deleted
    // driver.
    QCoreApplication::processEvents();
}

// The driver reads the foods and their names once; what changes in the store before the next keystroke must show.
class ChangeBeforeSearchTest;

struct ChangeBeforeSearchCase
{
    const char* name;
    // The table is built before any fixture exists, so the change receives the running test and
    // its foods as arguments.
    std::function<void(ChangeBeforeSearchTest&, OVFood* juice, OVFood* banana)> change;
    // What the query "apple" finds after the change, in order.
    QStringList found;
};

void PrintTo(const ChangeBeforeSearchCase& row, std::ostream* out)
{
    *out << row.name;
}

// The public members pass on protected ones of the fixture, which the lambdas in the table could
// not reach.
class ChangeBeforeSearchTest : public FoodSearchDriverTest, public testing::WithParamInterface<ChangeBeforeSearchCase>
{
public:
    store::ObjectContext* context() const { return m_context; }
    OVFoodDatabase* usFoods() const { return m_usFoods; }
    OVFood* addUsFood(const QString& name) { return addFood(m_usFoods, name); }
    OVFood* foodNamed(const QString& name) const
    {
        // Looks through the foods on offer, so a hidden food or one of a database that is switched
        // off gives nullptr.
        for (OVFood* food : OVFoodSearchDriver::allFoods(m_context)) {
            if (food->mainDescription() == name)
                return food;
        }
        return nullptr;
    }
};

TEST_P(ChangeBeforeSearchTest, TheNextSearchSeesIt)
{
    OVFood* juice = addFood(m_usFoods, "Apple juice");
    OVFood* banana = addFood(m_usFoods, "Banana");
    addFood(m_usFoods, "Green apple");
    save();
    // This first search makes the driver read the names. Without it the second search would read
    // everything anew and could not show outdated entries.
    m_driver->searchFoods("apple");
    ASSERT_TRUE(finishSearch(*m_driver));
    ASSERT_EQ(mainNames(m_driver->foundFoods()), (QStringList{"Apple juice", "Green apple"}));

    // The change is not saved, so the driver has to notice it in the context and not in the store
    // file.
    GetParam().change(*this, juice, banana);
    m_driver->searchFoods("apple");
    ASSERT_TRUE(finishSearch(*m_driver));
    EXPECT_EQ(mainNames(m_driver->foundFoods()), GetParam().found);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ChangeBeforeSearchTest,
    testing::Values(
        ChangeBeforeSearchCase{
            "Renamed",
            [](ChangeBeforeSearchTest&, OVFood* juice, OVFood*) { juice->setMainDescription("Orange juice"); },
            {"Green apple"}},
        ChangeBeforeSearchCase{"AdditionalNameAdded",
                               [](ChangeBeforeSearchTest& test, OVFood*, OVFood* banana) {
                                   // An additional name is a record of its own that points to its
                                   // food. The food's own values stay as they were, yet the next
                                   // search must find it, in last place because the main names
                                   // match better.
                                   store::ManagedObject* line =
                                       test.context()->insertObject("AdditionalFoodDescription");
                                   line->setValue("additionalFoodDescription", "apple flavoured");
                                   line->setObject("food", banana);
                               },
                               {"Apple juice", "Green apple", "Banana"}},
        ChangeBeforeSearchCase{"Inserted",
                               [](ChangeBeforeSearchTest& test, OVFood*, OVFood*) { test.addUsFood("Apple"); },
                               {"Apple", "Apple juice", "Green apple"}},
        ChangeBeforeSearchCase{
            "Hidden",
            [](ChangeBeforeSearchTest&, OVFood* juice, OVFood*) { juice->setValue("referenceCount", -1); },
            {"Green apple"}},
        ChangeBeforeSearchCase{"Used",
                               [](ChangeBeforeSearchTest& test, OVFood*, OVFood*) {
                                   // The green apple is not among the arguments, so it is looked
                                   // up by name. Its count of 2 moves it ahead of the juice.
                                   test.foodNamed("Green apple")->setValue("referenceCount", 2);
                               },
                               {"Green apple", "Apple juice"}},
        ChangeBeforeSearchCase{"RenamedAndUsed",
                               [](ChangeBeforeSearchTest&, OVFood*, OVFood* banana) {
                                   // Two changes to one food: the new name makes it a hit, and the
                                   // count then puts it first although its name is the longest.
                                   banana->setMainDescription("Apple banana mix");
                                   banana->setValue("referenceCount", 2);
                               },
                               {"Apple banana mix", "Apple juice", "Green apple"}},
        ChangeBeforeSearchCase{
            "Deleted",
            [](ChangeBeforeSearchTest& test, OVFood* juice, OVFood*) { OVFood::deleteFood(juice, test.context()); },
            {"Green apple"}},
        ChangeBeforeSearchCase{"DatabaseTurnedOff",
                               [](ChangeBeforeSearchTest& test, OVFood*, OVFood*) { test.usFoods()->setActive(false); },
                               {}}),
    [](const testing::TestParamInfo<ChangeBeforeSearchCase>& info) { return std::string(info.param.name); });

// A search while the driver prepares its foods ahead of the first one, after a change of the store in the meantime
// or without one, finds what a driver that reads everything for that search finds.
class SearchDuringPreparationTest;

struct SearchDuringPreparationCase
{
    const char* name;
    // Empty for the case without a change, so it is tested before the call.
    std::function<void(SearchDuringPreparationTest&)> change;
    // Chosen so that the change decides the result. "pea soup", for instance, fits neither "Pea"
    // nor "soup base" but does fit the new name.
    const char* query;
};

void PrintTo(const SearchDuringPreparationCase& row, std::ostream* out)
{
    *out << row.name;
}

class SearchDuringPreparationTest : public FoodSearchDriverTest,
                                    public testing::WithParamInterface<SearchDuringPreparationCase>
{
public:
    // More foods than one turn of the preparation reads names of; the first one is found by its additional name.
    void SetUp() override
    {
        FoodSearchDriverTest::SetUp();
        // Added first, so its name is among those read in the first step and is outdated once the
        // test renames it.
        m_first = addFood(m_usFoods, "Pea", {"soup base"});
        // Derived from the driver's own step size, so the preparation is still unfinished after
        // one step even if that size changes.
        addSoups(int(OVFoodSearchDriver::preparationStep) + 50);
        m_own = addFood(m_ownFoods, "My soup");
        save();
    }

    void rename(const QString& name) { m_first->setMainDescription(name); }
    void turnOffUsFoods() { m_usFoods->setActive(false); }
    void addAdditionalName(const QString& name)
    {
        store::ManagedObject* line = m_context->insertObject("AdditionalFoodDescription");
        line->setValue("additionalFoodDescription", name);
        line->setObject("food", m_own);
    }

    OVFood* m_first = nullptr;
    OVFood* m_own = nullptr;
};

TEST_P(SearchDuringPreparationTest, FindsWhatASearchAfterItFinds)
{
    // A worker would not see an unsaved food: the driver prepares in the context.
    addFood(m_ownFoods, "Unsaved soup");
    m_driver->prepareSearchableFoods();
    // The foods at the first turn, the names of the first foods at the second.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    // Guards the setup: if the preparation were already over, the test would pass without covering
    // a search in the middle of it.
    ASSERT_TRUE(m_driver->isPreparingSearchableFoods());
    if (GetParam().change)
        GetParam().change(*this);

    const QStringList found = search(*m_driver, GetParam().query);
    // Created after the change and never prepared, so it reads the current state for its search
    // and gives the expected result.
    OVFoodSearchDriver reference(m_context);
    EXPECT_EQ(found, search(reference, GetParam().query));
    // Two empty lists would be equal as well, which would prove nothing.
    EXPECT_FALSE(found.isEmpty());
    EXPECT_TRUE(finishPreparation(*m_driver));
    // Repeated once the preparation is over, because names read before the change must not replace
    // the newer ones when it finishes.
    EXPECT_EQ(search(*m_driver, GetParam().query), found);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, SearchDuringPreparationTest,
    testing::Values(SearchDuringPreparationCase{"None", nullptr, "soup"},
                    SearchDuringPreparationCase{
                        "RenamedAfterItsNameWasRead",
                        [](SearchDuringPreparationTest& test) { test.rename("Pea soup, thick"); }, "pea soup"},
                    SearchDuringPreparationCase{
                        "AdditionalNameAdded",
                        [](SearchDuringPreparationTest& test) { test.addAdditionalName("Lentil stew"); }, "lentil"},
                    SearchDuringPreparationCase{
                        "DatabaseTurnedOff", [](SearchDuringPreparationTest& test) { test.turnOffUsFoods(); }, "soup"}),
    [](const testing::TestParamInfo<SearchDuringPreparationCase>& info) { return std::string(info.param.name); });

// The names a worker reads from the store file lack the context's unsaved changes. A search finds the same foods
// with the same relevance as one that reads everything from the context, whether the change comes before the
// preparation, while the worker reads or after it has read.
enum class ChangeTime
{
    BeforePreparation,
    WhileReading,
    AfterReading
};

void PrintTo(ChangeTime time, std::ostream* out)
{
    // Indexed by the enumerator's value, so the order must match ChangeTime. The words also end up
    // in test names and so need to stay plain identifiers.
    static const char* const names[] = {"BeforePreparation", "WhileReading", "AfterReading"};
    *out << names[int(time)];
}

class StoredNamesSearchTest;

struct UnsavedChangeCase
{
    const char* name;
    std::function<void(StoredNamesSearchTest&)> change;
};

void PrintTo(const UnsavedChangeCase& row, std::ostream* out)
{
    *out << row.name;
}

// Each test gets a pair: the change and the moment at which it is made.
class StoredNamesSearchTest : public FoodSearchDriverTest,
                              public testing::WithParamInterface<std::tuple<UnsavedChangeCase, ChangeTime>>
{
public:
    void SetUp() override
    {
        FoodSearchDriverTest::SetUp();
        addFood(m_usFoods, "Apple juice");
        addFood(m_usFoods, "Banana", {"plantain"});
        addFood(m_usFoods, "Green apple", {"granny smith", "apple, green"}, 1);
        addFood(m_ownFoods, "My apple pie", {}, 3);
        // Hidden by its negative count. Together with "Apfel", whose database is off, it shows
        // that names read from the file are still filtered by what may be offered.
        addFood(m_usFoods, "Apple sauce", {}, -1);
        addFood(m_swissFoods, "Apfel", {"apple"});
        save();
        // As after a launch, no food has a record before a search makes it.
        m_context->reset();
        // The pointers set by the base fixture belong to records from before the reset, so the
        // databases are fetched again by their identifiers.
        m_ownFoods = database(0);
        m_usFoods = database(1);
        m_swissFoods = database(3);
    }

    // Finds only foods on offer. A wrong name is reported as a failure here, before the caller
    // uses the null pointer.
    OVFood* food(const QString& mainName) const
    {
        for (OVFood* food : OVFoodSearchDriver::allFoods(m_context)) {
            if (food->mainDescription() == mainName)
                return food;
        }
        ADD_FAILURE() << "no food " << mainName.toStdString();
        return nullptr;
    }
    OVFood* addOwnFood(const QString& name) { return addFood(m_ownFoods, name); }
    void addAdditionalName(OVFood* food, const QString& name)
    {
        store::ManagedObject* line = m_context->insertObject("AdditionalFoodDescription");
        line->setValue("additionalFoodDescription", name);
        line->setObject("food", food);
    }
    store::ObjectContext* context() const { return m_context; }
    OVFoodDatabase* swissFoods() const { return m_swissFoods; }

    // The found foods' main names and relevance, in their order.
    static QStringList searchWithRelevance(OVFoodSearchDriver& driver)
    {
        QStringList found;
        for (const QString& name : search(driver, "apple")) {
            // One entry is added per pass, so the size of the list so far is the index of the
            // current food.
            const OVFood* food = driver.foundFoods().at(found.size());
            // With the relevance in the text, equal names in equal order but with different scores
            // also count as a difference.
            found.append(QStringLiteral("%1 %2").arg(name).arg(driver.relevanceOf(food)));
        }
        return found;
    }

private:
    OVFoodDatabase* database(qint64 identifier) const
    {
        // Expects the fetch to succeed, since value is taken without a check.
        const QList<store::ManagedObject*> databases = m_context->execute(store::FetchRequest("FoodDatabase")).value();
        for (store::ManagedObject* record : databases) {
            if (record->value("identifier").toLongLong() == identifier)
                return static_cast<OVFoodDatabase*>(record);
        }
        return nullptr;
    }
};

TEST_P(StoredNamesSearchTest, FindsWhatASearchInTheContextFinds)
{
    const auto& [change, time] = GetParam();
    if (time == ChangeTime::BeforePreparation && change.change)
        change.change(*this);
    m_driver->prepareSearchableFoods();
    // Follows the start of the preparation directly, with no turn of the event loop in between.
    if (time == ChangeTime::WhileReading && change.change)
        change.change(*this);
    if (time == ChangeTime::AfterReading) {
        // ASSERT, because a change made while the worker still reads would belong to the case
        // above.
        ASSERT_TRUE(finishPreparation(*m_driver));
        if (change.change)
            change.change(*this);
    }

    // In the first two cases nothing has waited for the worker, so this search may run before the
    // prepared names are there and must give the full result anyway.
    const QStringList found = searchWithRelevance(*m_driver);
    OVFoodSearchDriver reference(m_context);
    EXPECT_EQ(found, searchWithRelevance(reference));
    EXPECT_FALSE(found.isEmpty());
    ASSERT_TRUE(finishPreparation(*m_driver));
    // By now the worker's names have arrived. They come from the file and lack the change, so an
    // equal result shows that they did not displace the context's values.
    EXPECT_EQ(searchWithRelevance(*m_driver), found);
}

// Combine pairs each of the 8 changes with each of the 3 moments, which makes 24 tests.
INSTANTIATE_TEST_SUITE_P(
    Changes, StoredNamesSearchTest,
    testing::Combine(
        testing::Values(
            UnsavedChangeCase{"None", nullptr},
            UnsavedChangeCase{"Renamed",
                              [](StoredNamesSearchTest& test) {
                                  // Renames in both directions: one food becomes a hit and another
                                  // stops being one.
                                  test.food("Banana")->setMainDescription("Apple banana");
                                  test.food("Apple juice")->setMainDescription("Orange juice");
                              }},
            UnsavedChangeCase{"NewOwnFood", [](StoredNamesSearchTest& test) { test.addOwnFood("Apple crumble"); }},
            UnsavedChangeCase{
                "Used", [](StoredNamesSearchTest& test) { test.food("Apple juice")->setValue("referenceCount", 5); }},
            UnsavedChangeCase{
                "Hidden",
                [](StoredNamesSearchTest& test) { test.food("Green apple")->setValue("referenceCount", -1); }},
            UnsavedChangeCase{
                "AdditionalNameAdded",
                [](StoredNamesSearchTest& test) { test.addAdditionalName(test.food("Banana"), "apple flavoured"); }},
            UnsavedChangeCase{
                "Deleted",
                [](StoredNamesSearchTest& test) { OVFood::deleteFood(test.food("Apple juice"), test.context()); }},
            UnsavedChangeCase{"DatabaseTurnedOn",
                              [](StoredNamesSearchTest& test) { test.swissFoods()->setActive(true); }}),
        testing::Values(ChangeTime::BeforePreparation, ChangeTime::WhileReading, ChangeTime::AfterReading)),
    [](const testing::TestParamInfo<std::tuple<UnsavedChangeCase, ChangeTime>>& info) {
        // Joins both parts into one name, such as "RenamedWhileReading", because the change's name
        // alone would occur three times.
        std::ostringstream time;
        PrintTo(std::get<1>(info.param), &time);
        return std::string(std::get<0>(info.param).name) + time.str();
    });

TEST_F(FoodSearchDriverTest, NutrientResultsAreMeasuredByTheirOrderingValueUntilTheNextTextSearch)
{
    OVFood* apple = addFood(m_usFoods, "Apple, raw");
    OVFood* pie = addFood(m_usFoods, "Apple pie");
    save();
    // Set after the save, as plain numbers that serve as the ordering values below: 7 for the
    // apple and 3 for the pie.
    apple->setPrimitiveValue("foodCode", 7);
    pie->setPrimitiveValue("foodCode", 3);
    m_driver->searchFoods("apple");
    ASSERT_TRUE(finishSearch(*m_driver));
    // Makes sure that the text search left a relevance behind, which the results set next must not
    // show.
    ASSERT_GT(m_driver->relevanceOf(apple), 0);
    QSignalSpy changes(m_driver.get(), &OVFoodSearchDriver::foundFoodsChanged);

    // The given order is kept, and the value under the key takes the place of the relevance: 3 for
    // the pie, with 7 as the maximum. The list arrives whole, with one signal and no later
    // batches.
    m_driver->setFoodMatches({apple, pie}, "foodCode", "Code");
    EXPECT_EQ(changes.size(), 1);
    EXPECT_EQ(m_driver->foundFoods(), (QList<OVFood*>{apple, pie}));
    EXPECT_EQ(m_driver->relevanceOf(pie), 3);
    EXPECT_EQ(m_driver->maximumRelevanceForFoundFoods(), 7);
    EXPECT_EQ(m_driver->relevanceTitle(), "Code");
    EXPECT_FALSE(m_driver->moreSearchResultsAvailable());

    // Without a key there is nothing to measure by, so the answer is 0.
    m_driver->setFoodMatches({pie}, QString(), QString());
    EXPECT_EQ(m_driver->relevanceOf(pie), 0) << "a relevance left from the text search is not shown";

    m_driver->searchFoods("pie");
    ASSERT_TRUE(finishSearch(*m_driver));
    EXPECT_GT(m_driver->relevanceOf(pie), 0);
    // The new text search also drops the title, so a column headed "Code" does not stay above text
    // relevance.
    EXPECT_TRUE(m_driver->relevanceTitle().isEmpty());
}

} // namespace
