/*
 * Tests how the change log merges a new change with those already pending, when it refuses
 * changes, and how a snapshot restores it. Changes are logged through m_changes and compared as
 * texts of the form type/entity type/entity id, with the food code added where there is one; type
 * 0 is an insert, 1 an update and 2 a delete. The order of these texts is part of what is checked.
 */
#include "ChangeLogFixture.h"

#include "model/OVSettings.h"
#include "support/QtPrinters.h"

#include <optional>
#include <ostream>

namespace {

// Entity type codes, the middle number in the expected texts: an update of meal 3 reads "1/7/3".
constexpr int food = 8;
constexpr int nutrientValues = 9;
constexpr int portion = 10;
constexpr int meal = 7;
constexpr int activity = 5;
constexpr int consumedFood = 14;

struct Logged
{
    int type;
    int entityType;
    QString entityId;
    // Set in the table for portions and nutrient values, which belong to a food; the default is an
    // invalid QVariant.
    QVariant foodCode = {};
};

struct CoalescingCase
{
    const char* name;
    QList<Logged> sequence;
    QStringList expected;

    friend void PrintTo(const CoalescingCase& testCase, std::ostream* out) { *out << testCase.name; }
};

Change changeOf(const Logged& logged)
{
    Change change(logged.type, logged.entityId, logged.entityType);
    // Without a food code no properties are set at all, rather than a foodCode entry holding an
    // invalid value.
    if (logged.foodCode.isValid())
        change.setProperties(QVariantMap{{"foodCode", logged.foodCode}});
    return change;
}

class ChangeLogCoalescingTest : public ChangeLogFixture, public testing::WithParamInterface<CoalescingCase>
{};

TEST_P(ChangeLogCoalescingTest, LeavesWhatTheNextPushMustSend)
{
    // Logged one at a time, because each change is merged with what the earlier ones left pending.
    for (const Logged& logged : GetParam().sequence)
        m_changes->logChange(changeOf(logged));
    EXPECT_EQ(pendingChanges(), GetParam().expected);
}

const QString uuid = "0F8FAD5B-D9CB-469F-A165-70867728950E";

// An insert absorbs later updates and is cancelled by a delete, but a delete followed by an insert
// keeps both. A pending new food covers its own portions and values, logged before or after it; in
// the case with foods 7 and 8, only the portion of food 8 stays beside the insert of food 7. An
// updated food covers nothing. The food code is part of a portion's identity, and 7 and 7.0 count
// as the same code.
INSTANTIATE_TEST_SUITE_P(
    Sequences, ChangeLogCoalescingTest,
    testing::Values(
        CoalescingCase{"InsertThenUpdatesKeepTheInsert",
                       {{0, consumedFood, uuid}, {1, consumedFood, uuid}, {1, consumedFood, uuid}},
                       {"0/14/" + uuid}},
        CoalescingCase{
            "LaterUpdateReplacesEarlierAtTheEnd", {{1, meal, "3"}, {1, meal, "4"}, {1, meal, "3"}}, {"1/7/4", "1/7/3"}},
        CoalescingCase{"InsertThenDeleteLeavesNothing", {{0, activity, uuid}, {2, activity, uuid}}, {}},
        CoalescingCase{"UpdateThenDeleteLeavesTheDelete", {{1, meal, "3"}, {2, meal, "3"}}, {"2/7/3"}},
        CoalescingCase{"DeleteThenInsertKeepsBoth", {{2, meal, "3"}, {0, meal, "3"}}, {"2/7/3", "0/7/3"}},
        CoalescingCase{"TwoInsertsStayBesideEachOther", {{0, meal, "3"}, {0, meal, "3"}}, {"0/7/3", "0/7/3"}},
        CoalescingCase{"SameIdOfAnotherKindIsAnotherRecord", {{1, meal, "3"}, {1, food, "3"}}, {"1/7/3", "1/8/3"}},
        CoalescingCase{"PortionOfAPendingNewFoodIsNotEntered",
                       {{0, food, "7"}, {0, portion, "11", qint64(7)}, {1, nutrientValues, "7", qint64(7)}},
                       {"0/8/7"}},
        CoalescingCase{"PortionOfAnUpdatedFoodIsEntered",
                       {{1, food, "7"}, {1, portion, "11", qint64(7)}},
                       {"1/8/7", "1/10/11 foodCode=7"}},
        CoalescingCase{"NewFoodRemovesItsEarlierPortionsAndValues",
                       {{1, portion, "11", qint64(7)},
                        {1, portion, "12", qint64(8)},
                        {1, nutrientValues, "7", qint64(7)},
                        {0, food, "7"}},
                       {"1/10/12 foodCode=8", "0/8/7"}},
        CoalescingCase{"SamePortionCodeOfTwoFoodsIsTwoRecords",
                       {{1, portion, "11", qint64(7)}, {1, portion, "11", qint64(8)}},
                       {"1/10/11 foodCode=7", "1/10/11 foodCode=8"}},
        CoalescingCase{"PropertiesCompareAsNumbers",
                       {{1, portion, "11", qint64(7)}, {1, portion, "11", 7.0}},
                       {"1/10/11 foodCode=7"}},
        CoalescingCase{"ChangeWithoutEntityIdIsNotEntered", {{1, meal, ""}}, {}}),
    [](const testing::TestParamInfo<CoalescingCase>& info) { return std::string(info.param.name); });

using ChangeLogSwitchTest = ChangeLogFixture;

TEST_F(ChangeLogSwitchTest, NothingIsLoggedWhileNotInSync)
{
    // Logging itself stays enabled here; the sync setting of 0 alone is enough to keep both
    // changes out.
    OVSettings::putInt(OVChangesManager::appIsInSyncKey, 0, m_context);
    m_changes->logChange(Change(Change::Updated, "3", meal));
    m_changes->logDeletedChange(qint64(3), "Meal");
    EXPECT_FALSE(m_changes->isAppInSync());
    EXPECT_TRUE(m_changes->changes().isEmpty());
}

TEST_F(ChangeLogSwitchTest, LoggingResumesOnlyWhenEveryDisableIsMatched)
{
    m_changes->disableLogging();
    // Both ways of disabling count together, so two enabling calls are needed, in either form.
    m_changes->setLoggingEnabled(false);
    m_changes->logChange(Change(Change::Updated, "1", meal));
    m_changes->enableLogging();
    EXPECT_FALSE(m_changes->loggingEnabled());
    // One disable is still open, so this insert is dropped and does not appear later when logging
    // resumes.
    m_changes->logInsertedChange("2", "Meal", nullptr);
    m_changes->setLoggingEnabled(true);
    EXPECT_TRUE(m_changes->loggingEnabled());
    // The id is given as the double 3.0 and must be logged as "3", without a decimal part.
    m_changes->logDeletedChange(3.0, "Meal");
    EXPECT_EQ(pendingChanges(), QStringList{"2/7/3"});
}

TEST_F(ChangeLogSwitchTest, EnteredChangesGetNewChangeIds)
{
    Change change(Change::Updated, "1", meal);
    change.setChangeId("old");
    m_changes->logChange(change);
    m_changes->logChange(Change(Change::Updated, "2", meal));
    const auto changes = m_changes->changes();
    ASSERT_EQ(changes.size(), 2);
    // The id "old" set by the caller is replaced by a new 36-character one when the change is
    // entered.
    EXPECT_EQ(changes[0]->changeId().size(), 36);
    EXPECT_NE(changes[0]->changeId(), changes[1]->changeId());
}

using ChangeLogSnapshotTest = ChangeLogFixture;

TEST_F(ChangeLogSnapshotTest, RestoreBringsBackTheLogAndItsCoalescing)
{
    m_changes->logChange(Change(Change::New, "7", food));
    m_changes->logChange(Change(Change::Updated, "3", meal));
    // Holds Change values rather than pointers into the log, so the edits below must not alter it.
    const QList<Change> snapshot = m_changes->snapshotChanges();

    // An edit that coalesces the pending changes away and adds others.
    m_changes->logChange(Change(Change::Deleted, "7", food));
    m_changes->logChange(Change(Change::Updated, "3", meal));
    m_changes->logChange(Change(Change::New, "9", food));
    // Replaces the log instead of adding to it: food 9 disappears and the insert of food 7,
    // cancelled by the delete above, returns.
    m_changes->restoreChanges(snapshot);
    EXPECT_EQ(pendingChanges(), (QStringList{"0/8/7", "1/7/3"}));

    // The restored log coalesces as before: the insert of food 7 is pending again, food 9 is not.
    m_changes->logChange(Change(Change::Updated, "7", food));
    m_changes->logChange(Change(Change::Deleted, "9", food));
    m_changes->logChange(Change(Change::Updated, "3", meal));
    // The update of food 7 vanishes into its restored insert. The delete of food 9 stays, because
    // no insert of it is pending to cancel it. The repeated update of meal 3 moves to the end.
    EXPECT_EQ(pendingChanges(), (QStringList{"0/8/7", "2/8/9", "1/7/3"}));
}

} // namespace
