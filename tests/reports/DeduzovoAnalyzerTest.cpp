/*
 * Runs the day, week, four-week and year analyzers against a real store in a temporary directory.
 * The fixture sets up a user, an energy goal and a food; tests add consumed foods and activities,
 * hand an analyzer the context and a date, and compare its bars, averages, burned energy and
 * credit with figures worked out by hand or record by record. The day, week and four-week results
 * are read directly after update(), whereas the year comes from a worker, so its tests run the
 * event loop before they read the final figures.
 */
#include "model/OVActivity.h"
#include "model/OVConsumedFood.h"
#include "model/OVFood.h"
#include "model/OVFoodPortion.h"
#include "model/OVMeal.h"
#include "model/OVNutrientKeys.h"
#include "model/OVNutrientUserGoals.h"
#include "model/OVNutrientValues.h"
#include "model/OVSharedCalendar.h"
#include "model/OVStoreStack.h"
#include "model/OVUser.h"
#include "model/OVUserManager.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/ObjectContext.h"
#include "reports/OVActivitiesAnalyzer.h"
#include "reports/OVDeduzovoDayAnalyzer.h"
#include "reports/OVDeduzovoMonthAnalyzer.h"
#include "reports/OVDeduzovoWeekAnalyzer.h"
#include "reports/OVDeduzovoYearAnalyzer.h"
#include "reports/OVOperationListener.h"

#include "support/PresenterScope.h"
#include "support/QtPrinters.h"
#include "support/ScriptedPresenter.h"

#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSet>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <ostream>

namespace {

// Keys of the averages. A food's own values are stored under the plain keys "energy" and "protein"
// instead.
const QString energy = QStringLiteral("consumedEnergy");
const QString protein = QStringLiteral("consumedProtein");
constexpr double energyGoal = 2000;

// The text needs both date and time in exactly this form; anything else parses to an invalid
// QDateTime, and comparisons with it would mean nothing.
QDateTime at(const char* text)
{
    return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm"));
}

// Writes down what an analyzer tells its listeners: "started", "finished" with the energy, or "finished without".
class RecordingListener : public OVOperationListener
{
public:
    QStringList events;

    void operationStarted() override { events.append(QStringLiteral("started")); }
    void operationFinished(const std::optional<OVNutrientAverages>& result) override
    {
        // A whole number prints without decimals, so an average of 300 is recorded as "finished
        // 300".
        events.append(result ? QStringLiteral("finished %1").arg(result->value(energy)) : "finished without");
    }
};

// The other user and the meals of a journal a test made.
struct Journal
{
    OVUser* other = nullptr;
    OVMeal* breakfast = nullptr;
    OVMeal* dinner = nullptr;
};

// A store with its user, whose energy goal is 2000 kcal, and a food of 100 kcal and 5 g protein per portion.
class DeduzovoAnalyzerTest : public testing::Test
{
protected:
    // The order matters: the store must exist before its context can hold the user, and the user
    // must have the goal and be current before an analyzer asks for either.
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        // Redirected before the calendar, store and user manager are set up, so that defaults they
        // use come from the temporary directory.
        UserDefaults::setStandardUserDefaultsFile(m_root.filePath("defaults.conf"));
        // The first weekday outlives the OVCalendar object it is set through, so the old value is
        // kept here and put back in TearDown for the tests that follow.
        m_previousFirstWeekday = OVCalendar().firstWeekday();
        // 2 is Monday: the week of Wednesday 2024-03-13 is expected to start on 2024-03-11.
        OVCalendar().setFirstWeekday(2);
        m_stack = std::make_unique<OVStoreStack>(OVStoreStack::Configuration{.applicationSupportRoot = m_root.path()});
        OVStoreStack::setShared(m_stack.get());
        store::ObjectContext* context = m_stack->managedObjectContext();
        m_user = OVUserManager::insertAdministrator(context);
        // Without a nutrient catalogue the user gets the energy goal here.
        store::ManagedObject* goal = context->insertObject(OVNutrientUserGoals::entityName);
        goal->setPrimitiveValue("nutrientKey", QStringLiteral("energy"));
        goal->setPrimitiveValue("goalValue", energyGoal);
        // The variant holds the base pointer type store::ManagedObject*, the same form in which
        // the filters further down pass their objects.
        goal->setPrimitiveValue("user", QVariant::fromValue<store::ManagedObject*>(m_user));
        // Makes sure the user finds the goal made by hand; the credit checks below rest on it.
        ASSERT_NE(m_user->energyGoal(), nullptr);
        m_userManager = std::make_unique<OVUserManager>(context);
        OVUserManager::install(m_userManager.get());
        m_userManager->setCurrentUser(m_user);
        m_food = OVFood::insertCustomFoodIntoManagedObjectContext(context, false);
        // The values count per 100 units of weight and the portion weighs 50, so a portion has 200
        // * 50 / 100 = 100 kcal and 10 * 50 / 100 = 5 g protein.
        m_food->nutrientValues()->setNutrientValue(QStringLiteral("energy"), 200);
        m_food->nutrientValues()->setNutrientValue(QStringLiteral("protein"), 10);
        m_portion = m_food->addFoodPortionWithPortionDescription(QStringLiteral("portion"), 50, 1);
        ASSERT_TRUE(context->save());
    }

    // Undoes SetUp in reverse. The shared pointers are cleared before their objects go, and the
    // user manager goes before the stack because it was built on the stack's context. Analyzers
    // are local to the test bodies and are already destroyed by then.
    void TearDown() override
    {
        OVUserManager::install(nullptr);
        m_userManager.reset();
        OVStoreStack::setShared(nullptr);
        m_stack.reset();
        OVCalendar().setFirstWeekday(m_previousFirstWeekday);
    }

    store::ObjectContext* context() const { return m_stack->managedObjectContext(); }

    // Portions of 100 kcal and 5 g protein, unless of another food's portion.
    void eat(const char* day, float portions, OVMeal* meal = nullptr, OVUser* user = nullptr,
             OVFoodPortion* portion = nullptr)
    {
        // Inserts without saving, so a test that needs the record in the store file has to save
        // the context itself. Without a user the fixture's user eats, without a meal the record
        // belongs to none, and a given portion brings its own food along.
        auto* consumedFood = static_cast<OVConsumedFood*>(context()->insertObject(OVConsumedFood::entityName));
        consumedFood->setConsumedOnDay(QString::fromLatin1(day));
        consumedFood->setUser(user ? user : m_user);
        consumedFood->setFood(portion ? portion->food() : m_food);
        consumedFood->setSelectedFoodPortion(portion ? portion : m_portion);
        consumedFood->setConsumedAmount(portions);
        consumedFood->setMeal(meal);
    }

    // A burned value of -1 stands for energy that was not worked out. A failed ASSERT_NE leaves
    // only this helper, and the calling test continues with the failure recorded.
    void beActive(const char* day, float burned, OVUser* user = nullptr)
    {
        Error error;
        ASSERT_NE(OVActivity::insertActivity(nullptr, -1, user ? user : m_user, burned, QString::fromLatin1(day),
                                             context(), &error),
                  nullptr)
            << error.description().toStdString();
    }

    // Context and date have to be set before update(), which works from them. For a year analyzer
    // update() only starts the work, so callers use showYear() or wait on their own.
    void prepare(OVDeduzovoAnalyzer& analyzer, const char* selectedDate)
    {
        analyzer.setManagedObjectContext(context());
        analyzer.setSelectedDate(at(selectedDate));
        analyzer.update();
    }

    // The year of the date once its worker has handed it over.
    bool showYear(OVDeduzovoYearAnalyzer& year, const char* selectedDate)
    {
        // False means that the worker did not finish in time, so callers wrap the call in
        // ASSERT_TRUE before they read figures.
        prepare(year, selectedDate);
        return waitUntilFinished(year);
    }

    // The bar's day averages as the report page asks for them.
    static QList<double> barEnergies(OVDeduzovoAnalyzer& analyzer)
    {
        // A bar whose averages lack the energy key adds 0, so the list has one entry per bar. An
        // empty bar and a bar of 0 kcal look alike here; tests that must tell them apart check
        // isEmpty() on the bar's averages.
        QList<double> energies;
        for (unsigned bar = 0; bar < analyzer.numberOfBarsForReportBarChartView(nullptr); ++bar)
            energies.append(analyzer.reportBarChartView(nullptr, bar, {energy}).value(energy));
        return energies;
    }

    // A portion of a food whose every nutrient has a value that floats cannot hold exactly.
    OVFoodPortion* portionOfUnevenFood(float weight) const
    {
        OVFood* food = OVFood::insertCustomFoodIntoManagedObjectContext(context(), false);
        // The values run 0.37, 0.759, 1.4203 and so on. As they keep growing, no two nutrients
        // share a value, and a mix-up of keys changes the result.
        float value = 0.37f;
        for (const QString& key : OVNutrientKeys::allKeys()) {
            food->nutrientValues()->setNutrientValue(key, value);
            value = value * 1.7f + 0.13f;
        }
        return food->addFoodPortionWithPortionDescription(QStringLiteral("uneven"), weight, 2);
    }

    // Two users' meals of two foods on the first and last days of months and years, and activities, one of whose
    // energy was not worked out.
    Journal eatAcrossMonthBoundaries()
    {
        // In 2024 the fixture's user has food on six days: 1 and 31 January, 1 and 29 February, 1
        // March and 31 December. The activity on 15 February adds a seventh day for the burned
        // energy's average. Changing a date here changes that divisor in the year test.
        OVUser* other = OVUser::insertNewUserIntoMOC(context());
        OVMeal* breakfast = OVMeal::addMealWithName(QStringLiteral("Breakfast"), 1, context());
        OVMeal* dinner = OVMeal::addMealWithName(QStringLiteral("Dinner"), 3, context());
        OVFoodPortion* uneven = portionOfUnevenFood(37.3f);
        eat("2023-12-31", 5, breakfast, nullptr, uneven); // the year before
        eat("2024-01-01", 1.3f, breakfast, nullptr, uneven);
        eat("2024-01-01", 2, dinner);
        eat("2024-01-31", 0.7f, nullptr, nullptr, uneven);
        eat("2024-02-01", 3.1f, dinner, nullptr, uneven);
        // The other user eats on a day on which the fixture's user eats too, so a filter that
        // forgets the user changes the sum and not just the number of days.
        eat("2024-02-01", 4, breakfast, other, uneven);
        // Three records share this day, two of them breakfasts of different foods. The day must
        // still count once in the divisor.
        eat("2024-02-29", 1.9f, dinner, nullptr, uneven);
        eat("2024-02-29", 1, breakfast);
        eat("2024-02-29", 2.6f, breakfast, nullptr, uneven);
        eat("2024-03-01", 2.2f, breakfast, nullptr, uneven);
        eat("2024-12-31", 0.9f, dinner, nullptr, uneven);
        eat("2024-12-31", 6, dinner, other);
        eat("2025-01-01", 8, dinner, nullptr, uneven); // the year after
        beActive("2024-01-31", 120.5f);
        beActive("2024-02-15", -1); // no food that day
        beActive("2024-12-31", 80.25f);
        beActive("2024-12-31", 300, other);
        return {other, breakfast, dinner};
    }

    // Runs the main thread's events until the analyzer's computation has finished.
    static bool waitUntilFinished(const OVDeduzovoAnalyzer& analyzer)
    {
        // Gives up after 10 seconds and returns false, so a stuck worker fails the test instead of
        // hanging it. If nothing is in progress the loop is skipped and the result is true at
        // once.
        QDeadlineTimer deadline(10000);
        while (analyzer.inProgress() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return !analyzer.inProgress();
    }

    // Members are destroyed in reverse order, so the directory, declared first, is removed after
    // the user manager and the store that lives in it.
    QTemporaryDir m_root;
    int m_previousFirstWeekday = 0;
    std::unique_ptr<OVStoreStack> m_stack;
    std::unique_ptr<OVUserManager> m_userManager;
    // These three point to objects of the store's context. The fixture does not delete them, and
    // they must not be used after TearDown has reset the stack.
    OVUser* m_user = nullptr;
    OVFood* m_food = nullptr;
    OVFoodPortion* m_portion = nullptr;
};

// Six portions on two days give 600 / 2 = 300 kcal and 30 / 2 = 15 g protein. Dividing by the
// seven days of the week, or by the three records, would give other figures.
TEST_F(DeduzovoAnalyzerTest, WeekDividesItsSumsByTheDaysThatHaveFood)
{
    eat("2024-03-11", 3);
    eat("2024-03-11", 1);
    eat("2024-03-12", 2);
    eat("2024-03-18", 9); // the next week
    beActive("2024-03-12", 300);
    beActive("2024-03-14", 150);
    OVDeduzovoWeekAnalyzer week;
    prepare(week, "2024-03-13 10:00");

    // Start and end keep the time of day of the selected date, hence 10:00 and not midnight.
    EXPECT_EQ(week.startDate(), at("2024-03-11 10:00"));
    EXPECT_EQ(week.endDate(), at("2024-03-17 10:00"));
    EXPECT_EQ(barEnergies(week), (QList<double>{400, 200, 0, 0, 0, 0, 0}));
    EXPECT_DOUBLE_EQ(week.totalNutrientDayAverages().value(energy), 600.0 / 2);
    EXPECT_DOUBLE_EQ(week.totalNutrientDayAverages().value(protein), 30.0 / 2);
    // The total has an entry for each consumed nutrient key, although the food was given energy
    // and protein only.
    EXPECT_EQ(week.totalNutrientDayAverages().size(), OVDeduzovoAnalyzer::consumedNutrientKeys().size());
    // The burned energy has its own divisor: 11 March has only food, 14 March only an activity and
    // 12 March both, so 450 is divided by 3.
    EXPECT_FLOAT_EQ(week.burnedDeduzovo(), 450.0f / 3) << "three days with food or activity";
    // The credit is the goal less the net energy: 2000 - (300 - 150) = 1850.
    EXPECT_FLOAT_EQ(week.deduzovoCredit(), energyGoal - (300 - 150));
    EXPECT_TRUE(week.areBarsClickable());
    EXPECT_EQ(week.getIntermediateDateAtIndex(1), at("2024-03-12 10:00"));
    // The bars have indexes 0 to 6, so 7 is the first without a date.
    EXPECT_EQ(week.getIntermediateDateAtIndex(7), std::nullopt);
}

TEST_F(DeduzovoAnalyzerTest, OtherUsersFoodsDoNotCount)
{
    OVUser* other = OVUser::insertNewUserIntoMOC(context());
    // The filter can only separate the users if their ids differ.
    ASSERT_NE(other->value("id"), m_user->value("id"));
    eat("2024-03-12", 2);
    eat("2024-03-12", 5, nullptr, other);
    eat("2024-03-13", 5, nullptr, other);
    ASSERT_TRUE(context()->save());
    eat("2024-03-14", 7, nullptr, other); // not saved
    OVDeduzovoMonthAnalyzer weeks;
    prepare(weeks, "2024-03-13 10:00");

    // Only the 2 portions of the fixture's user show, in the last of the four weeks. If the other
    // user's 13 or 14 March counted as a day, the average of 200 would fall even with the right
    // sum. Saved and pending records of the other user are both covered.
    EXPECT_EQ(barEnergies(weeks), (QList<double>{0, 0, 0, 200}));
    EXPECT_DOUBLE_EQ(weeks.totalNutrientDayAverages().value(energy), 200);
}

TEST_F(DeduzovoAnalyzerTest, DayWithoutFoodShowsNothingButTheBurnedEnergy)
{
    // The day has one bar per meal, so the default meals account for the four bars expected below.
    OVMeal::insertDefaultMeals(context());
    beActive("2024-03-12", 250);
    eat("2024-03-11", 3);
    OVDeduzovoDayAnalyzer day;
    prepare(day, "2024-03-12 10:00");

    EXPECT_EQ(barEnergies(day), (QList<double>{0, 0, 0, 0}));
    EXPECT_DOUBLE_EQ(day.totalNutrientDayAverages().value(energy), 0);
    EXPECT_FLOAT_EQ(day.burnedDeduzovo(), 250);
    // With nothing eaten the net energy is 0 - 250, which raises the credit to 2000 + 250 = 2250.
    // The food of 11 March must not leak into this day.
    EXPECT_FLOAT_EQ(day.deduzovoCredit(), energyGoal + 250);
    EXPECT_FALSE(day.areBarsClickable());
}

TEST_F(DeduzovoAnalyzerTest, DayBarsAreTheMealsInTheOrderOfTheirHours)
{
    // Inserted first but starting at 22:00, this meal has to come after the snack that starts at
    // 20:00.
    OVMeal* late = OVMeal::addMealWithName(QStringLiteral("Late*"), 6, context());
    late->setStartHour(QStringLiteral("22:00"));
    late->setEndHour(QStringLiteral("23:00"));
    OVMeal* lateSnack = OVMeal::addMealWithName(QStringLiteral("Late snack"), 5, context());
    lateSnack->setStartHour(QStringLiteral("20:00"));
    lateSnack->setEndHour(QStringLiteral("21:30"));
    eat("2024-03-12", 1, late);
    eat("2024-03-12", 2, lateSnack);
    eat("2024-03-12", 4, lateSnack);
    OVDeduzovoDayAnalyzer day;
    prepare(day, "2024-03-12 10:00");

    ASSERT_EQ(day.numberOfBarsForReportBarChartView(nullptr), 2u);
    // The overload without nutrient keys returns the bar's title.
    EXPECT_EQ(day.reportBarChartView(nullptr, 0u), "Late snack");
    EXPECT_EQ(day.getAdditionalLabelAtIndex(0), "20:00 - 21:30");
    EXPECT_EQ(day.getAdditionalLabelAtIndex(2), std::nullopt);
    // "Late*" as a pattern would take the snack's foods too.
    EXPECT_EQ(barEnergies(day), (QList<double>{600, 100}));
    // The total is the sum over the day's meals, 600 + 100 divided by one day, not an average per
    // bar.
    EXPECT_DOUBLE_EQ(day.totalNutrientDayAverages().value(energy), 700);
    EXPECT_EQ(day.getIntermediateDateAtIndex(0), std::nullopt);
    EXPECT_TRUE(day.supportsAdditionalLabels());
}

// 18 February 2024 is a Sunday and falls just outside the range. The two records inside lie on its
// first and last day, so a bound that is off by a day loses one of them or takes in the 100 kcal
// before.
TEST_F(DeduzovoAnalyzerTest, FourWeeksCoverTheSelectedWeekAndTheThreeBefore)
{
    eat("2024-02-18", 1); // before the oldest week
    eat("2024-02-19", 2); // the oldest week's first day
    eat("2024-03-17", 4); // the current week's last day
    OVDeduzovoMonthAnalyzer weeks;
    prepare(weeks, "2024-03-13 10:00");

    EXPECT_EQ(weeks.startDate(), at("2024-02-19 10:00"));
    EXPECT_EQ(weeks.endDate(), at("2024-03-17 10:00"));
    EXPECT_EQ(barEnergies(weeks), (QList<double>{200, 0, 0, 400}));
    // A bar's date is the last day of its week: Sunday 25 February for the oldest, 17 March for
    // the current one.
    EXPECT_EQ(weeks.getIntermediateDateAtIndex(0), at("2024-02-25 10:00"));
    EXPECT_EQ(weeks.getIntermediateDateAtIndex(3), at("2024-03-17 10:00"));
    EXPECT_EQ(weeks.subtitle(), OVDeduzovoAnalyzer::subtitleFromDate(at("2024-02-19 10:00"), at("2024-03-17 10:00")));
    // Only two days have food, so the total is (200 + 400) / 2 = 300.
    EXPECT_DOUBLE_EQ(weeks.totalNutrientDayAverages().value(energy), 300);
}

TEST_F(DeduzovoAnalyzerTest, ActivityWithoutWorkedOutEnergyBurnsNothing)
{
    eat("2024-03-12", 1);
    beActive("2024-03-12", 200);
    // Adding the -1 as if it were an energy would give 199.
    beActive("2024-03-12", -1);
    OVDeduzovoDayAnalyzer day;
    prepare(day, "2024-03-12 10:00");

    EXPECT_FLOAT_EQ(day.burnedDeduzovo(), 200);
}

// Looks at the analyzer twice, while the worker runs and after it has finished. The listener is
// added before update() so that it hears "started", and one record stays unsaved to show that the
// worker's figures include the context's pending changes.
TEST_F(DeduzovoAnalyzerTest, YearWorkerHandsTheYearOfTheJournalAsShown)
{
    eat("2024-01-05", 2);
    ASSERT_TRUE(context()->save());
    eat("2024-06-30", 4); // not saved yet
    beActive("2024-06-30", 100);
    OVDeduzovoYearAnalyzer year;
    RecordingListener listener;
    year.addOperationListener(&listener);
    prepare(year, "2024-06-15 10:00");

    // The checks up to the wait rely on the result being taken over only once events are
    // processed, so no event loop may run between prepare() and them.
    EXPECT_TRUE(year.inProgress());
    EXPECT_EQ(listener.events, QStringList{"started"});
    EXPECT_EQ(year.numberOfBarsForReportBarChartView(nullptr), 12u);
    // A month's date is its last day at midnight, unlike the week's dates, which keep the selected
    // time; 2024 is a leap year, so February ends on the 29th.
    EXPECT_EQ(year.getIntermediateDateAtIndex(1), at("2024-02-29 00:00"));
    EXPECT_TRUE(year.reportBarChartView(nullptr, 5u, {energy}).isEmpty()) << "the months come with the total";
    EXPECT_FLOAT_EQ(year.burnedDeduzovoForCurrentUser(), 0);
    ASSERT_TRUE(waitUntilFinished(year));
    EXPECT_EQ(listener.events, (QStringList{"started", "finished 300"}));
    // 200 kcal on 5 January and 400 on 30 June average to 300 over two days. The 100 kcal burned
    // are divided by the same two days, which gives 50 and a credit of 2000 - 250 = 1750.
    EXPECT_DOUBLE_EQ(year.totalNutrientDayAverages().value(energy), 300);
    EXPECT_FLOAT_EQ(year.burnedDeduzovoForCurrentUser(), 50);
    EXPECT_FLOAT_EQ(year.deduzovoCredit(), energyGoal - (300 - 50));
    EXPECT_EQ(barEnergies(year), (QList<double>{200, 0, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0}));
}

// The months, the total and the burned energy that the worker works out from one fetch of the year are exactly
// what a fetch of each month's own filter gives, record by record.
TEST_F(DeduzovoAnalyzerTest, YearFromOneFetchShowsWhatEachMonthsOwnFetchShows)
{
    eatAcrossMonthBoundaries();
    OVDeduzovoYearAnalyzer year;
    ASSERT_TRUE(showYear(year, "2024-06-15 10:00"));

    const QStringList& keys = OVDeduzovoAnalyzer::consumedNutrientKeys();
    for (unsigned month = 0; month < 12; ++month) {
        // The bar's own filter is fetched again here, independently of the worker. The comparison
        // is exact, so even a different rounding of the uneven values fails it.
        const OVNutrientAverages recordByRecord =
            OVDeduzovoAnalyzer::nutrientDayAveragesForConsumedFoodsFilteredWithPredicate(year.bars().at(month).filter,
                                                                                         keys, context());
        EXPECT_EQ(year.reportBarChartView(nullptr, month, keys), recordByRecord) << "month " << month + 1;
    }
    // Guards against a comparison of empty months; February has four records of the user.
    EXPECT_GT(barEnergies(year).at(1), 0);
    const OVNutrientAverages yearRecordByRecord =
        OVDeduzovoAnalyzer::nutrientDayAveragesFromDate(year.startDate(), year.endDate(), keys, context(), m_user);
    EXPECT_EQ(year.totalNutrientDayAverages(), yearRecordByRecord);
    const float burned = OVActivitiesAnalyzer::burnedDeduzovoAverageForPredicate(
        OVDeduzovoAnalyzer::rangeFilter(year.startDate(), year.endDate(), m_user));
    EXPECT_EQ(year.burnedDeduzovo(), burned);
    // The activity of 15 February burns nothing but its day still counts, which makes six days
    // with food plus one. The other user's 300 kcal stay out.
    EXPECT_FLOAT_EQ(burned, (120.5f + 80.25f) / 7) << "7 days with food or an activity";
    EXPECT_EQ(year.deduzovoCredit(),
              OVActivitiesAnalyzer::getDeduzovoCredit(float(yearRecordByRecord.value(energy)), burned, energyGoal));
}

// While the year is worked out anew for another date, the page shows no month and no burned energy of another
// year; of the same year it keeps them until the new ones come.
TEST_F(DeduzovoAnalyzerTest, DateChangeWhileTheYearRunsShowsNoOtherYear)
{
    eat("2023-03-05", 1);
    beActive("2023-03-05", 90);
    eat("2024-03-05", 3);
    OVDeduzovoYearAnalyzer year;
    ASSERT_TRUE(showYear(year, "2023-06-15 10:00"));
    ASSERT_EQ(barEnergies(year).at(2), 100);

    // prepare() returns while the new computation is still open, so the next checks see what the
    // page shows in between.
    prepare(year, "2023-11-02 10:00");
    EXPECT_EQ(barEnergies(year).at(2), 100) << "the same year";
    EXPECT_FLOAT_EQ(year.burnedDeduzovo(), 90);
    // Another year: March must drop to 0 at once, although the figures of 2023 were the last ones
    // received.
    prepare(year, "2024-01-20 10:00");
    EXPECT_EQ(barEnergies(year).at(2), 0);
    EXPECT_FLOAT_EQ(year.burnedDeduzovo(), 0);
    ASSERT_TRUE(showYear(year, "2024-02-20 10:00"));
    // Lets the computations that were started earlier end and deliver what they have, so a late
    // result of 2023 would show up in the checks below.
    year.finishWorkers();
    QCoreApplication::processEvents();

    EXPECT_EQ(barEnergies(year).at(2), 300);
    EXPECT_FLOAT_EQ(year.burnedDeduzovo(), 0);
    EXPECT_DOUBLE_EQ(year.totalNutrientDayAverages().value(energy), 300);
}

TEST_F(DeduzovoAnalyzerTest, YearThatCannotBeReadIsPresentedAndShowsNoFigures)
{
    eat("2024-03-05", 3);
    beActive("2024-03-05", 90);
    OVDeduzovoYearAnalyzer year;
    // A first successful run fills in the figures, so the test can see that the failed run removes
    // them.
    ASSERT_TRUE(showYear(year, "2024-06-15 10:00"));
    ASSERT_EQ(barEnergies(year).at(2), 300);
    // No worker may still be reading while the table is renamed underneath it.
    year.finishWorkers();
    // The temporary connection closes at the end of the statement, before the year is read again.
    SQLite::Database(m_stack->storeFilePath().toStdString(), SQLite::OPEN_READWRITE)
        .exec("ALTER TABLE \"ConsumedFood\" RENAME TO \"Gone\"");
    ScriptedPresenter presenter;
    PresenterScope presenting(presenter);
    // A failed read also ends the computation, so the wait succeeds here and the failure shows
    // only in the presenter.
    ASSERT_TRUE(showYear(year, "2024-06-15 10:00"));

    EXPECT_EQ(presenter.errors().size(), 1);
    EXPECT_TRUE(year.reportBarChartView(nullptr, 2u, {energy}).isEmpty());
    EXPECT_TRUE(year.totalNutrientDayAverages().isEmpty());
    // Food and activity fall on the same day, so the average is 90 / 1 whether or not the food's
    // day could be counted.
    EXPECT_FLOAT_EQ(year.burnedDeduzovo(), 90) << "the activities are still read";
}

TEST_F(DeduzovoAnalyzerTest, OnlyTheLatestYearIsTaken)
{
    eat("2023-05-05", 1);
    eat("2024-05-05", 3);
    OVDeduzovoYearAnalyzer year;
    // Not waited for: the computation of 2023 is overtaken by the one of 2024. Its 100 kcal must
    // not replace the 300, even when it ends last.
    prepare(year, "2023-06-15 10:00");
    ASSERT_TRUE(showYear(year, "2024-06-15 10:00"));
    year.finishWorkers();
    QCoreApplication::processEvents();

    EXPECT_DOUBLE_EQ(year.totalNutrientDayAverages().value(energy), 300);
}

TEST_F(DeduzovoAnalyzerTest, ListenerTakenOffWhileTheYearRunsIsToldItFinished)
{
    eat("2024-05-05", 3);
    OVDeduzovoYearAnalyzer year;
    RecordingListener leaving;
    RecordingListener staying;
    year.addOperationListener(&leaving);
    year.addOperationListener(&staying);
    prepare(year, "2024-06-15 10:00");
    // Removal itself has to close the pair for this listener: it has heard "started" and will not
    // get the result, so it is told "finished without" one.
    year.removeOperationListener(&leaving);
    ASSERT_TRUE(waitUntilFinished(year));

    EXPECT_EQ(leaving.events, (QStringList{"started", "finished without"}));
    EXPECT_EQ(staying.events, (QStringList{"started", "finished 300"}));
    EXPECT_DOUBLE_EQ(year.totalNutrientDayAverages().value(energy), 300) << "the late result still counts";
}

// The day averages of the consumed foods a filter selects, against each record's own consumed amounts.
struct FilterCase
{
    const char* name;
    // A function and not a ready filter, because the parameters are made before the fixture has a
    // user or a journal.
    std::function<store::Predicate(OVUser* user, const Journal& journal)> filter;
};

void PrintTo(const FilterCase& filterCase, std::ostream* stream)
{
    *stream << filterCase.name;
}

// The fixture is no TestWithParam, so the parameter interface is mixed in beside it.
class DayAveragesTest : public DeduzovoAnalyzerTest, public testing::WithParamInterface<FilterCase>
{};

TEST_P(DayAveragesTest, AreTheSumsOfEachRecordsAmountsPerDay)
{
    const Journal journal = eatAcrossMonthBoundaries();
    const store::Predicate filter = GetParam().filter(m_user, journal);
    store::FetchRequest request(OVConsumedFood::entityName);
    request.predicate = filter;
    const QList<store::ManagedObject*> records = context()->execute(request).value();
    // An empty selection would leave no days to divide by and nothing to compare.
    ASSERT_FALSE(records.isEmpty());
    // A set, so several records of one day add one to the divisor.
    QSet<QString> days;
    OVNutrientAverages expected;
    for (const store::ManagedObject* record : records) {
        const auto* consumedFood = static_cast<const OVConsumedFood*>(record);
        days.insert(consumedFood->consumedOnDay());
        // Sums each nutrient under its consumed key, the key under which the analyzer returns it.
        for (const QString& key : OVNutrientKeys::allKeys())
            expected[OVNutrientKeys::consumedKey(key)] += consumedFood->consumedNutrient(key);
    }
    for (double& sum : expected)
        sum /= days.size();

    EXPECT_EQ(OVDeduzovoAnalyzer::nutrientDayAveragesForConsumedFoodsFilteredWithPredicate(
                  filter, OVDeduzovoAnalyzer::consumedNutrientKeys(), context()),
              expected);
}

// The breakfast of 29 February has two records on one day, so its divisor is 1. The other user's
// year has 4 and 6 portions on two days, so its divisor is 2. Without a name generator the tests
// are numbered, which is why these names may contain spaces.
INSTANTIATE_TEST_SUITE_P(
    Filters, DayAveragesTest,
    testing::Values(FilterCase{"a meal of a day",
                               [](OVUser* user, const Journal& journal) {
                                   // The placeholders take the arguments in the order of the list:
                                   // day, meal, user.
                                   return store::Predicate::format(
                                       QStringLiteral("(consumedOnDay = %@) && (meal = %@) && (user = %@)"),
                                       {QStringLiteral("2024-02-29"),
                                        QVariant::fromValue<store::ManagedObject*>(journal.breakfast),
                                        QVariant::fromValue<store::ManagedObject*>(user)});
                               }},
                    FilterCase{"a month",
                               [](OVUser* user, const Journal&) {
                                   return OVDeduzovoAnalyzer::rangeFilter(at("2024-02-01 00:00"),
                                                                          at("2024-02-29 00:00"), user);
                               }},
                    FilterCase{"another user's year", [](OVUser*, const Journal& journal) {
                                   return OVDeduzovoAnalyzer::rangeFilter(at("2024-01-01 00:00"),
                                                                          at("2024-12-31 00:00"), journal.other);
                               }}));

} // namespace
