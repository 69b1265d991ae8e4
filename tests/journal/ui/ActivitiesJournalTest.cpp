/*
 * Drives the list of a day's activities through its controller, search panel, outline model and
 * view, and checks the outcome against the stored records. The fixture seeds two activity types
 * and a body weight, then builds the controller, which gets the day and the user through
 * callbacks. Helpers add activities the way the panel is used: open it, fill it in, confirm. The
 * tests then edit, copy, paste, cut, delete, undo and collapse. The outline sorts by name, so row
 * numbers follow the names and not the order of adding.
 */
#include "JournalFixture.h"

#include "journal/OVActivitiesOutlineModel.h"
#include "journal/OVActivityTypeSearch.h"
#include "journal/ui/OVActivitiesController.h"
#include "journal/ui/OVActivitiesSearchPanel.h"
#include "journal/ui/OVNumberField.h"
#include "model/OVActivity.h"
#include "model/OVActivityType.h"
#include "model/OVBodyData.h"
#include "model/OVUser.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/ObjectContext.h"
#include "platform/store/UndoManager.h"
#include "support/PresenterScope.h"
#include "support/QtPrinters.h"
#include "support/ScriptedPresenter.h"

#include <QAction>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QSignalSpy>
#include <QTimer>
#include <QWidget>

namespace {

class ActivitiesJournalTest : public JournalFixture
{
protected:
    void SetUp() override
    {
        JournalFixture::SetUp();
        // Logging is off while the fixture seeds its records, so that pendingChanges() later holds
        // just what the test itself did.
        m_changes->disableLogging();
        m_running = OVActivityType::insertActivityTypeWithName(QStringLiteral("Running"), 3.0f, 2, m_context);
        m_running->setIsDefault(true);
        OVActivityType::insertActivityTypeWithName(QStringLiteral("Cycling"), 6.0f, 3, m_context)->setIsDefault(true);
        OVBodyData* bodyData = OVBodyData::insertNewBodyDataIntoMOC(m_context, m_user);
        bodyData->setPrimitiveValue("consumedOnDay", QStringLiteral("2024-03-01"));
        // The energy of a typed activity is worked out from this weight; without any body data,
        // adding one fails.
        bodyData->setPrimitiveValue("weight", 80.0f);
        m_changes->enableLogging();
        saveQuietly();
        m_window.resize(800, 600);
        // Because the day comes through a callback, a test can assign m_day later and have the
        // controller use the new value.
        m_activities = std::make_unique<OVActivitiesController>(
            m_context, [this] { return m_day; }, [this] { return m_user; });
        m_activities->setMainWindow(&m_window);
        // The split view becomes a child of m_window, a member of the test that is still alive
        // when TearDown() destroys the controller.
        m_activities->makeSplitView(new QWidget)->setParent(&m_window);
        m_window.show();
    }

    void TearDown() override
    {
        // The controller goes first, while the context it was built on still exists.
        m_activities.reset();
        JournalFixture::TearDown();
    }

    OVActivitiesOutlineModel& model() { return *m_activities->outlineModel(); }

    // Picks the first type that the panel finds for the name. The result is the first row of the
    // outline and not necessarily the new record: with Cycling already there, adding Running
    // returns Cycling, which sorts first. If the entry is refused and the list is empty, the
    // result is null.
    OVActivity* addTypedActivity(const QString& typeName)
    {
        m_activities->openActivitiesSearchPanel();
        OVActivitiesSearchPanel* panel = m_activities->activitiesSearchView();
        panel->searchField()->setText(typeName);
        panel->activityTypesTableView()->setCurrentRow(0);
        m_activities->activitySearchPanelOK();
        return model().activities().value(0);
    }

    void addUnknownActivity(double deduzovo)
    {
        m_activities->openActivitiesSearchPanel();
        OVActivitiesSearchPanel* panel = m_activities->activitiesSearchView();
        // The toggle switches the panel from choosing a type to entering an amount of energy, so
        // it is set before the value.
        panel->toggleButton()->setChecked(true);
        panel->unknownActivityTextField()->setValue(deduzovo);
        m_activities->activitySearchPanelOK();
    }

    // Asks the context and not the outline, so activities of other days are included. A failed
    // fetch looks like an empty list.
    QList<OVActivity*> storedActivities()
    {
        return store::recordsAs<OVActivity>(
            m_context->execute(store::FetchRequest(OVActivity::entityName)).value_or(QList<store::ManagedObject*>()));
    }

    void selectActivities(const QList<int>& rows)
    {
        QItemSelectionModel* selection = m_activities->activitiesOutlineView()->selectionModel();
        // Select in the loop adds to what is already selected, so an earlier selection has to be
        // cleared first. The rows count below the root index, not from the top of the view.
        selection->clearSelection();
        for (const int row : rows)
            selection->select(model().index(row, 0, model().rootIndex()),
                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    ScriptedPresenter m_presenter;
    // Declared after m_presenter, which it refers to, so it is destroyed first.
    PresenterScope m_presenterScope{m_presenter};
    QWidget m_window;
    OVActivityType* m_running = nullptr;
    std::unique_ptr<OVActivitiesController> m_activities;
};

// minutes is a QVariant so that a case can hand whole numbers, fractions or text to setData(). A
// storedMinutes of 30, the value a new activity starts with, marks an entry that is expected to be
// refused.
struct MinutesCase
{
    const char* name;
    QVariant minutes;
    qint64 storedMinutes;
    float burned;
};

class ActivityMinutesTest : public ActivitiesJournalTest, public testing::WithParamInterface<MinutesCase>
{};

// A type of 3 kcal per kg and hour for a user weighing 80 kg: 30 minutes burn 120 kcal.
TEST_P(ActivityMinutesTest, MinutesRescaleTheEnergyOnlyWhenAboveZero)
{
    OVActivity* activity = addTypedActivity(QStringLiteral("running"));
    ASSERT_NE(activity, nullptr);
    EXPECT_EQ(activity->timeAmountInMinutes(), 30);
    EXPECT_FLOAT_EQ(activity->burnedDeduzovo(), 120);
    // Created after the activity was added, so it counts the signals of the edit alone.
    QSignalSpy changed(m_activities.get(), &OVActivitiesController::activitiesChanged);

    model().setData(model().indexOfActivity(activity, OVActivitiesOutlineModel::TimeInMinutesColumn),
                    GetParam().minutes);

    EXPECT_EQ(activity->timeAmountInMinutes(), GetParam().storedMinutes);
    EXPECT_FLOAT_EQ(activity->burnedDeduzovo(), GetParam().burned);
    // A refused entry must not announce a change.
    EXPECT_EQ(changed.size(), GetParam().storedMinutes == 30 ? 0 : 1);
}

// Only the whole part counts: 45.9 becomes 45, which burns 3 * 80 * 45 / 60 = 180, while 0.5 comes
// to 0 and is refused. Text is refused even when it reads as a number.
INSTANTIATE_TEST_SUITE_P(Cases, ActivityMinutesTest,
                         testing::Values(MinutesCase{"FortyFive", 45, 45, 180},
                                         MinutesCase{"WholePartOnly", 45.9, 45, 180}, MinutesCase{"Zero", 0, 30, 120},
                                         MinutesCase{"Negative", -15, 30, 120}, MinutesCase{"BelowOne", 0.5, 30, 120},
                                         MinutesCase{"Text", QStringLiteral("45"), 30, 120}),
                         [](const testing::TestParamInfo<MinutesCase>& info) { return info.param.name; });

TEST_F(ActivitiesJournalTest, AnUnknownActivityNeedsEnergyAboveZeroAndShowsNoEditableMinutes)
{
    // Confirming 0 stores nothing and leaves the panel open. The second attempt starts from that
    // state, succeeds and closes the panel.
    addUnknownActivity(0);
    EXPECT_TRUE(storedActivities().isEmpty());
    EXPECT_TRUE(m_activities->isActivitiesSearchPanelOpen());

    addUnknownActivity(250);
    ASSERT_EQ(storedActivities().size(), 1);
    const QModelIndex row = model().indexOfActivity(storedActivities().first());
    EXPECT_EQ(row.data().toString(), QStringLiteral("Other"));
    const QModelIndex minutes = row.siblingAtColumn(OVActivitiesOutlineModel::TimeInMinutesColumn);
    EXPECT_EQ(minutes.data().toString(), QString());
    EXPECT_FALSE(model().flags(minutes).testFlag(Qt::ItemIsEditable));
    EXPECT_EQ(row.siblingAtColumn(OVActivitiesOutlineModel::DeduzovoBurnedColumn).data().toString(),
              QStringLiteral("250"));
    EXPECT_FALSE(m_activities->isActivitiesSearchPanelOpen());
    // A single entry is expected: the refused attempt must leave no logged change behind, and the
    // seeding was not logged.
    EXPECT_EQ(pendingChanges(), QStringList{QStringLiteral("0/5/") + storedActivities().first()->activityId()});
}

TEST_F(ActivitiesJournalTest, ATypeWithoutAKnownWeightAddsNothing)
{
    // Takes away the weight that SetUp() stored, again without logging. The controller already
    // exists by now, so it has to notice the missing weight when the activity is added.
    m_changes->disableLogging();
    const QList<store::ManagedObject*> bodyData =
        m_context->execute(store::FetchRequest(OVBodyData::entityName)).value_or(QList<store::ManagedObject*>());
    for (store::ManagedObject* record : bodyData)
        m_context->deleteObject(record);
    m_changes->enableLogging();

    EXPECT_EQ(addTypedActivity(QStringLiteral("Running")), nullptr);
    EXPECT_TRUE(storedActivities().isEmpty());
    EXPECT_TRUE(m_activities->isActivitiesSearchPanelOpen());
    // The refusal is reported once through the presenter, while the panel stays open.
    ASSERT_EQ(m_presenter.errors().size(), 1);
    EXPECT_EQ(m_presenter.errors().first().code(), OVActivity::userWeightNotSetErrorCode);
}

TEST_F(ActivitiesJournalTest, TheTypeSearchFindsInAnyCaseAnywhereWithOwnTypesFirst)
{
    struct Type
    {
        const char* name;
        bool isDefault;
    };
    const Type types[] = {{"Walking, slow", true},
                          {"rowing", true},
                          {"My Dog Walk", false},
                          {"Aerobics", true},
                          {"boxing with friends", false}};
    QList<OVActivityType*> pointers;
    // Starts at 10 to stay clear of 2 and 3, which the fixture's own types use.
    qint64 id = 10;
    for (const Type& type : types) {
        OVActivityType* record =
            OVActivityType::insertActivityTypeWithName(QString::fromLatin1(type.name), 1.0f, id++, m_context);
        record->setIsDefault(type.isDefault);
        pointers.append(record);
    }
    const auto names = [](const QList<OVActivityType*>& found) {
        QStringList result;
        for (const OVActivityType* type : found)
            result.append(type->localizedName());
        return result;
    };
    OVActivityTypeSearch search;
    // Only these five types are handed over. The fixture's Running and Cycling would match inG
    // too, but must not turn up.
    search.setActivityTypes(pointers);
    // Types with isDefault false come first, and each group is sorted without regard to case:
    // boxing precedes My Dog Walk, although uppercase letters have the lower character codes.
    EXPECT_EQ(names(search.foundTypes()),
              (QStringList{"boxing with friends", "My Dog Walk", "Aerobics", "rowing", "Walking, slow"}));
    search.setSearchString(QStringLiteral("WALK"));
    EXPECT_EQ(names(search.foundTypes()), (QStringList{"My Dog Walk", "Walking, slow"}));
    search.setSearchString(QStringLiteral("inG"));
    EXPECT_EQ(names(search.foundTypes()), (QStringList{"boxing with friends", "rowing", "Walking, slow"}));
    // A null string lifts the filter, so the whole list returns.
    search.setSearchString(QString());
    EXPECT_EQ(search.foundTypes().size(), 5);
}

TEST_F(ActivitiesJournalTest, PastingOnAnotherDayMakesNewRecordsOfThatDay)
{
    addTypedActivity(QStringLiteral("Running"));
    addTypedActivity(QStringLiteral("Cycling"));
    const QList<OVActivity*> copied = model().activities();
    ASSERT_EQ(copied.size(), 2);
    selectActivities({0, 1});
    m_activities->copy();
    ASSERT_TRUE(m_activities->pasteboardHasActivities());

    // Assigning m_day does not notify the controller, so the reload is needed to bring the outline
    // to the new day before pasting.
    m_day = QStringLiteral("2024-03-06");
    m_activities->reloadActivities();
    QSignalSpy changed(m_activities.get(), &OVActivitiesController::activitiesChanged);
    m_activities->paste();

    // The whole paste is announced once, not once for each record.
    EXPECT_EQ(changed.size(), 1);
    const QList<OVActivity*> pasted = model().activities();
    ASSERT_EQ(pasted.size(), 2);
    // Both lists are sorted by name, so the same row holds a copy and its original.
    for (int row = 0; row < 2; ++row) {
        EXPECT_NE(pasted.at(row), copied.at(row));
        EXPECT_NE(pasted.at(row)->activityId(), copied.at(row)->activityId());
        EXPECT_EQ(pasted.at(row)->consumedOnDay(), m_day);
        EXPECT_EQ(pasted.at(row)->user(), m_user);
        EXPECT_EQ(pasted.at(row)->activityType(), copied.at(row)->activityType());
        EXPECT_FLOAT_EQ(pasted.at(row)->burnedDeduzovo(), copied.at(row)->burnedDeduzovo());
    }
    // Two originals and two copies: pasting on another day leaves the records of the first day in
    // place.
    EXPECT_EQ(storedActivities().size(), 4);
}

TEST_F(ActivitiesJournalTest, CutRemovesTheSelectionAndRedrawsTheEnergy)
{
    addTypedActivity(QStringLiteral("Running"));
    addTypedActivity(QStringLiteral("Cycling"));
    // Sorted by name: Cycling, Running.
    selectActivities({0});
    QSignalSpy changed(m_activities.get(), &OVActivitiesController::activitiesChanged);
    m_activities->cut();
    EXPECT_EQ(changed.size(), 1);
    ASSERT_EQ(model().activities().size(), 1);
    EXPECT_EQ(model().activities().first()->activityType(), m_running);
    // Cutting also fills the pasteboard, so the removed activity can be brought back.
    m_activities->paste();
    EXPECT_EQ(model().activities().size(), 2);
}

TEST_F(ActivitiesJournalTest, TheRightClickedActivityIsDeletedOnceThenTheSelectionAgain)
{
    addTypedActivity(QStringLiteral("Running"));
    addTypedActivity(QStringLiteral("Cycling"));
    addUnknownActivity(100);
    // Sorted by name: Cycling, Other, Running.
    ASSERT_EQ(model().activities().size(), 3);
    OVActivity* other = model().activities().at(1);
    OVActivity* running = model().activities().at(2);
    // Cycling is selected while the click below lands on Running, which shows that the context
    // menu goes by the clicked row and not by the selection.
    selectActivities({0});
    OVActivitiesOutlineView* view = m_activities->activitiesOutlineView();
    // A row under a collapsed parent has an empty visualRect(), which would leave no place to
    // click.
    view->expand(model().rootIndex());
    const QRect runningRow = view->visualRect(model().indexOfActivity(running));
    // Queued before the event is sent, because sendEvent() returns only when the handler is done.
    // The lambda runs in the event loop of the open menu, triggers the deletion and closes the
    // menu, which lets the handler return.
    QTimer::singleShot(0, view, [this, view] {
        m_activities->contextDeleteAction()->trigger();
        view->contextMenu()->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, runningRow.center(),
                            view->viewport()->mapToGlobal(runningRow.center()));
    QCoreApplication::sendEvent(view->viewport(), &event);

    // The clicked row has to be forgotten after use; otherwise the next deletion would go by it
    // instead of the selection.
    EXPECT_EQ(view->rightClickedIndex(), -1);
    ASSERT_EQ(model().activities().size(), 2);
    EXPECT_FALSE(model().activities().contains(running));

    // Cycling and Other are left, so row 1 is now Other.
    selectActivities({1});
    m_activities->deleteActivity();
    EXPECT_EQ(model().activities().size(), 1);
    EXPECT_FALSE(model().activities().contains(other));
}

TEST_F(ActivitiesJournalTest, UndoAndRedoShowWhatTheStoreHolds)
{
    // Drops the steps recorded so far, those of the fixture included, so that undo() meets just
    // the added activity.
    m_context->undoManager().removeAllActions();
    addUnknownActivity(200);
    ASSERT_EQ(model().activities().size(), 1);
    m_context->undoManager().undo();
    // No reload is called here or after redo(): the outline has to follow the undo manager by
    // itself.
    EXPECT_EQ(model().activities().size(), 0);
    m_context->undoManager().redo();
    EXPECT_EQ(model().activities().size(), 1);
}

TEST_F(ActivitiesJournalTest, ExpansionIsKeptInTheDefaults)
{
    m_activities->collapseOutlineView();
    EXPECT_FALSE(UserDefaults::standardUserDefaults().boolForKey(OVActivitiesController::activitiesViewExpandedKey));
    // Opening the panel has to expand the collapsed outline, and the stored flag must follow.
    m_activities->openActivitiesSearchPanel();
    EXPECT_TRUE(m_activities->outlineViewExpanded());
    EXPECT_TRUE(UserDefaults::standardUserDefaults().boolForKey(OVActivitiesController::activitiesViewExpandedKey));
    // The view is collapsed directly and not through collapseOutlineView(). The controller has to
    // notice this and close the panel as well.
    m_activities->activitiesOutlineView()->collapse(model().rootIndex());
    EXPECT_FALSE(m_activities->outlineViewExpanded());
    EXPECT_FALSE(m_activities->isActivitiesSearchPanelOpen());
}

} // namespace
