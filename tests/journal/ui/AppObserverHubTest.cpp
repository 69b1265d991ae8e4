/*
 * Checks which parts of the window are refreshed, and in what order, when the selection, the
 * current user or a nutrient goal changes. The parameterized suite builds a store with two users
 * under a temporary directory, connects an OVObserverHub to recording targets, makes one change
 * and compares the recorded calls with the case's list. The hub is created only after the setup,
 * so the setup leaves nothing in the record. Two further tests cover the selection's own signals
 * and the window title of the launched application.
 */
#include "AppFixture.h"

#include "journal/OVJournalSelection.h"
#include "journal/OVObserverHub.h"
#include "model/OVNutrientUserGoals.h"
#include "model/OVStoreStack.h"
#include "model/OVUser.h"
#include "model/OVUserManager.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/ObjectContext.h"
#include "support/ManualClock.h"
#include "support/QtPrinters.h"

#include <QMainWindow>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <functional>
#include <ostream>

namespace {

// Stands in for the window: each refresh adds a word to one shared list, so a test sees the order
// and any repetition as well as which refreshes took place.
class RecordingTargets : public OVObserverHub::Targets
{
public:
    QStringList refreshes;
    // The answer given when the hub asks whether the report may be updated. A case sets it to
    // false to hold the report back.
    bool reportUpdates = true;

    void updateConsumedFoodsFilterPredicate() override { refreshes.append("journal"); }
    void updateWindowTitle() override { refreshes.append("title"); }
    void updateActivitiesChartView() override { refreshes.append("gauge"); }
    bool reportUpdateAllowed() const override { return reportUpdates; }
    void updateReport() override { refreshes.append("report"); }
};

// One change and the exact list of refreshes it must cause. An empty list means that the change
// must refresh nothing.
struct HubCase
{
    const char* name;
    std::function<void(OVJournalSelection&, OVUserManager&, store::ObjectContext*)> change;
    QStringList refreshes;
    bool reportUpdateAllowed = true;

    friend void PrintTo(const HubCase& testCase, std::ostream* out) { *out << testCase.name; }
};

const QDateTime morning(QDate(2024, 3, 5), QTime(8, 30));

// The user who is not the current one.
OVUser* otherUser(OVUserManager& users, store::ObjectContext* context)
{
    // The fixture inserts two users, so the first one that is not current is the other. The cast
    // holds because the request fetches only the user entity.
    const QList<store::ManagedObject*> all = context->execute(store::FetchRequest(OVUser::entityName)).value();
    for (store::ManagedObject* user : all) {
        if (user != users.currentUser())
            return static_cast<OVUser*>(user);
    }
    return nullptr;
}

class AppObserverHubTest : public testing::TestWithParam<HubCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        // The defaults go to a file in the temporary directory, so a run neither reads nor changes
        // the settings of the person running it.
        UserDefaults::setStandardUserDefaultsFile(m_root.filePath("defaults.conf"));
        OVStoreStack::setShared(&m_stack);
        m_context = m_stack.managedObjectContext();
        // Without a nutrient catalogue the users get their goals here: energy and protein.
        for (OVUser* user : {OVUserManager::insertAdministrator(m_context), OVUser::insertNewUserIntoMOC(m_context)}) {
            // Two goals are needed per user: the energy goal, which the gauge depends on, and
            // another whose change must leave the gauge alone.
            for (const char* key : {"energy", "protein"}) {
                store::ManagedObject* goal = m_context->insertObject(OVNutrientUserGoals::entityName);
                goal->setPrimitiveValue("nutrientKey", QString::fromLatin1(key));
                goal->setPrimitiveValue("goalValue", 2000.0);
                goal->setPrimitiveValue("user", QVariant::fromValue<store::ManagedObject*>(user));
            }
        }
        // The manager is created once the users exist, since the cases need a current user from
        // the start.
        m_users = std::make_unique<OVUserManager>(m_context);
        ASSERT_NE(m_users->currentUser(), nullptr);
        m_selection.setSelectedDate(morning);
    }

    void TearDown() override
    {
        // The manager works on the context of m_stack, so it is released while that stack is still
        // alive and shared.
        m_users.reset();
        OVStoreStack::setShared(nullptr);
    }

    // Declared before the stack, whose initializer reads its path. Members are destroyed in
    // reverse order, so the directory is removed only after the stack is gone.
    QTemporaryDir m_root;
    OVStoreStack m_stack{{.applicationSupportRoot = m_root.path()}};
    store::ObjectContext* m_context = nullptr;
    std::unique_ptr<OVUserManager> m_users;
    OVJournalSelection m_selection;
};

TEST_P(AppObserverHubTest, ChangesOfWhatTheWindowShowsRefreshWhatDependsOnThem)
{
    RecordingTargets targets;
    targets.reportUpdates = GetParam().reportUpdateAllowed;
    // Declared after the targets, so the hub is destroyed before the object it reports to.
    OVObserverHub hub(m_selection, *m_users, targets);
    GetParam().change(m_selection, *m_users, m_context);
    EXPECT_EQ(targets.refreshes, GetParam().refreshes);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, AppObserverHubTest,
    testing::Values(HubCase{"AnotherDay",
                            [](OVJournalSelection& selection, OVUserManager&, store::ObjectContext*) {
                                // From 5 to 6 March both the date and the day change: the report
                                // follows the date, the journal follows the day.
                                selection.setSelectedDate(morning.addDays(1));
                            },
                            {"report", "journal"}},
                    HubCase{"AnotherDayWhileReportUpdatesAreHeld",
                            [](OVJournalSelection& selection, OVUserManager&, store::ObjectContext*) {
                                // The same change as in the case before, but with updates
                                // disallowed only the report drops out; the journal is still
                                // refreshed.
                                selection.setSelectedDate(morning.addDays(1));
                            },
                            {"journal"},
                            false},
                    HubCase{"LaterTheSameDay",
                            [](OVJournalSelection& selection, OVUserManager&, store::ObjectContext*) {
                                // An hour later is 9:30 on the same day, so the day does not
                                // change and the journal is left alone.
                                selection.setSelectedDate(morning.addSecs(3600));
                            },
                            {"report"}},
                    HubCase{"AnnouncedMeal",
                            [](OVJournalSelection& selection, OVUserManager&, store::ObjectContext*) {
                                // A null meal is announced like any other, so the journal refresh
                                // must not depend on there being a meal.
                                selection.setSelectedMeal(nullptr);
                            },
                            {"journal"}},
                    HubCase{"AnotherUser",
                            [](OVJournalSelection&, OVUserManager& users, store::ObjectContext* context) {
                                users.setCurrentUser(otherUser(users, context));
                            },
                            {"journal", "title", "report", "gauge"}},
                    HubCase{"TheSameUserAgain",
                            [](OVJournalSelection&, OVUserManager& users, store::ObjectContext* context) {
                                // The user with id 1 is already the current one here. Setting it
                                // again must not count as a change.
                                users.setCurrentUser(OVUser::findUserWithId(1, context));
                            },
                            {}},
                    HubCase{"TheCurrentUsersEnergyGoal",
                            [](OVJournalSelection&, OVUserManager& users, store::ObjectContext*) {
                                users.currentUser()->energyGoal()->setGoalValue(1800);
                            },
                            {"gauge"}},
                    HubCase{"AnotherUsersEnergyGoal",
                            [](OVJournalSelection&, OVUserManager& users, store::ObjectContext* context) {
                                // The same new value as in the case before, on the user who is not
                                // current, must not reach the gauge.
                                otherUser(users, context)->energyGoal()->setGoalValue(1800);
                            },
                            {}},
                    HubCase{"AnotherGoalOfTheCurrentUser",
                            [](OVJournalSelection&, OVUserManager& users, store::ObjectContext*) {
                                // The energy goal is skipped because changing it would refresh the
                                // gauge. That leaves protein, which goes from 2000 to 2001.
                                for (OVNutrientUserGoals* goal : users.currentUser()->goals()) {
                                    if (goal != users.currentUser()->energyGoal())
                                        goal->setGoalValue(goal->goalValue() + 1);
                                }
                            },
                            {}}),
    [](const testing::TestParamInfo<HubCase>& info) { return info.param.name; });

TEST(AppJournalSelectionTest, TheFirstDateAskedForIsNowAndItsDayIsAnnouncedOnlyWhenItChanges)
{
    ManualClock clock(morning);
    OVJournalSelection selection;
    QSignalSpy dates(&selection, &OVJournalSelection::selectedDateChanged);
    QSignalSpy days(&selection, &OVJournalSelection::selectedDayChanged);

    EXPECT_EQ(selection.selectedDate(), morning);
    EXPECT_EQ(selection.selectedDay(), "2024-03-05");
    // The clock moves to 8:31, but the first read has already fixed the date at 8:30, so later
    // reads do not drift with the time.
    clock.advanceSeconds(60);
    EXPECT_EQ(selection.selectedDate(), morning) << "the first date is kept";

    // The step to 8:31 announces a date only; the step back to 4 March announces a date and a day.
    // That makes two date signals and one day signal.
    selection.setSelectedDate(morning.addSecs(60));
    selection.setSelectedDate(morning.addDays(-1));
    ASSERT_EQ(dates.count(), 2);
    ASSERT_EQ(days.count(), 1);
    EXPECT_EQ(days.first().first().toString(), "2024-03-04");
}

TEST_F(AppFixture, TheWindowTitleFollowsTheCurrentUserAndItsName)
{
    OVAppController& controller = launch();
    OVUser* other = OVUser::insertNewUserIntoMOC(controller.managedObjectContext());
    // The names are set before the user becomes current, because the title is checked right after
    // the switch.
    other->setFirstName("Ann");
    other->setLastName("Other");

    controller.setCurrentUser(other);
    EXPECT_EQ(controller.mainWindow()->windowTitle(), "Orvella of Ann Other");

    other->setLastName("Smith");
    // The test posts the notification itself after the change of name, and the title is expected
    // to be up to date as soon as the call returns.
    NotificationCenter::defaultCenter().postNotification(OVUser::userDataChangedNotification);
    EXPECT_EQ(controller.mainWindow()->windowTitle(), "Orvella of Ann Smith");
}

} // namespace
