/*
 * Checks how users are made, deleted and read back: ids and goals, a second context, height and
 * weight goal in the chosen unit, and the extra rows that hold a scale account. The tests work on
 * the fixture's real store and compare objects, change-log lines and stored counts. UserTest adds
 * a counter of list notifications to the fixture; the unit cases do without it.
 */
#include "UserStoreFixture.h"

#include "model/EntityIdUtil.h"
#include "model/OVAdditionalUserData.h"
#include "model/OVNutrientKeys.h"
#include "model/OVNutrientUserGoals.h"
#include "model/OVSettings.h"
#include "model/OVUser.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/store/ObjectContext.h"
#include "support/QtPrinters.h"

#include <QObject>

#include <ostream>

namespace {

class UserTest : public UserStoreFixture
{
protected:
    void SetUp() override
    {
        UserStoreFixture::SetUp();
        // Added after the fixture's set-up, so the counter covers what the test itself does.
        NotificationCenter::defaultCenter().addObserver(OVUser::userListChangedNotification, &m_observer,
                                                        [this](const Notification&) { ++m_userListChanges; });
    }

    // Counts the goals of all users together. A count without a result becomes -1, which no
    // expected number matches.
    int goalCount() { return m_context->count(store::FetchRequest(OVNutrientUserGoals::entityName)).value_or(-1); }

    QObject m_observer;
    int m_userListChanges = 0;
};

TEST_F(UserTest, NewUserGetsAnIdDefaultNamesAndTheBuiltInGoals)
{
    // Bare users leave no change-log entry and have no goals, so the single log line and the 44
    // goals checked below belong to the new user alone.
    insertBareUser(1);
    insertBareUser(3);
    // These two values must not reach the new user: its energy goal is still expected to be 2000
    // and its protein goal 0.
    UserDefaults::standardUserDefaults().setValue("OVDailyIntakeGoalForEnergy", 1500);
    UserDefaults::standardUserDefaults().setValue("OVDailyIntakeGoalForProtein", 80);

    OVUser* user = OVUser::insertNewUserIntoMOC(m_context);

    EXPECT_EQ(user->userId(), 5) << "one above the store value 4";
    // The stored number equals the id just handed out, so it stands for the last id used, not the
    // next one.
    EXPECT_EQ(EntityIdUtil::getInt(EntityIdUtil::userIdKey), 5);
    EXPECT_EQ(user->completeName(), "New User");
    EXPECT_EQ(user->gender(), OVMaleGender);
    // An ordinary new user has no value here at all, rather than false.
    EXPECT_TRUE(user->value("isAdmin").isNull());
    QStringList goalKeys;
    for (OVNutrientUserGoals* goal : user->goals()) {
        goalKeys.append(goal->nutrientKey());
        EXPECT_DOUBLE_EQ(goal->goalValue(), goal->nutrientKey() == "energy" ? 2000 : 0)
            << goal->nutrientKey().toStdString();
    }
    // Comparing lists checks the order of the goals as well as their keys.
    EXPECT_EQ(goalKeys, OVNutrientKeys::allKeys());
    EXPECT_EQ(pendingChanges(), QStringList({"0/1/5"}));
    EXPECT_EQ(m_userListChanges, 1);
    save();
    EXPECT_EQ(goalCount(), 44);
}

TEST_F(UserTest, DeletedUserTakesItsGoalsAlong)
{
    // This user's 44 goals show that the deletion below spares those of others.
    OVUser* kept = OVUser::insertNewUserIntoMOC(m_context);
    OVUser* user = insertBareUser(9);
    insertGoal(user, "energy", 2100);
    insertGoal(user, "protein", 60);
    save();
    const QStringList beforeDeletion = pendingChanges();
    // Making the kept user has already raised the counter.
    m_userListChanges = 0;

    OVUser::deleteUser(user, m_context);

    EXPECT_EQ(m_userListChanges, 1);
    // The user's deletion adds one line; its two goals add none of their own.
    EXPECT_EQ(pendingChanges(), beforeDeletion + QStringList({"2/1/9"}));
    save();
    // Of 44 + 2 = 46 goals, the two of the deleted user are gone.
    EXPECT_EQ(goalCount(), 44);
    EXPECT_EQ(OVUser::findUserWithId(9, m_context), nullptr);
    EXPECT_EQ(OVUser::getAllUsers(m_context), QList<OVUser*>({kept}));
}

TEST_F(UserTest, UserMadeInAnotherContextLivesThere)
{
    // Both contexts share one coordinator, but the new user is never saved, so the fixture's
    // context counts no users.
    store::ObjectContext other(m_stack->persistentStoreCoordinator());
    OVUser* user = OVUser::insertNewUserIntoMOC(&other);
    EXPECT_EQ(user->context(), &other);
    EXPECT_EQ(user->goals().size(), 44);
    EXPECT_EQ(user->goals().first()->context(), &other);
    EXPECT_EQ(OVUserManager::numberOfUsersInContext(m_context), 0);
    EXPECT_EQ(OVUserManager::numberOfUsersInContext(&other), 1);
    EXPECT_EQ(OVUser::getNextUserId(&other), user->userId() + 1);
    // The id was handed out in the other context, which can name the next one. The fixture's
    // context has handed out none and answers -1.
    EXPECT_EQ(OVUser::getNextUserId(m_context), -1);
}

struct PreferredUnitCase
{
    const char* name;
    // Goes into the user defaults before the user is made. The rows use 0 for metric and 1 for
    // imperial, and the height follows it too.
    int weightUnit;
    float height;
    float storedHeight;
    float weightGoal;
    float storedWeightGoal;

    friend void PrintTo(const PreferredUnitCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class UserPreferredUnitTest : public UserStoreFixture, public testing::WithParamInterface<PreferredUnitCase>
{};

TEST_P(UserPreferredUnitTest, HeightAndWeightGoalInTheChosenUnit)
{
    UserDefaults::standardUserDefaults().setValue(OVUser::weightUnitKey, GetParam().weightUnit);
    OVUser* user = insertBareUser(1);
    EXPECT_FALSE(user->prefHeight());
    EXPECT_TRUE(user->value("prefWeightGoal").isNull());

    // The height is written by key and read by its typed getter, the weight goal the other way
    // round, so both routes have to convert alike.
    user->setValue("prefHeight", GetParam().height);
    user->setPrefWeightGoal(GetParam().weightGoal);

    EXPECT_FLOAT_EQ(float(*user->height()), GetParam().storedHeight);
    EXPECT_FLOAT_EQ(*user->prefHeight(), GetParam().height);
    // The imperial row gives the stored goal rounded to four decimals, hence the tolerance.
    EXPECT_NEAR(*user->weightGoal(), GetParam().storedWeightGoal, 1e-3);
    EXPECT_FLOAT_EQ(user->value("prefWeightGoal").toFloat(), GetParam().weightGoal);
    // Clearing the converted value has to clear the stored height, not leave a 0.
    user->setPrefHeight(std::nullopt);
    EXPECT_FALSE(user->height());
}

// Imperial input is stored in metric: 70 inches become 70 * 2.54 = 177.8 cm, and 165 pounds about
// 74.8427 kg.
INSTANTIATE_TEST_SUITE_P(Units, UserPreferredUnitTest,
                         testing::Values(PreferredUnitCase{"Metric", 0, 180, 180, 75, 75},
                                         PreferredUnitCase{"Imperial", 1, 70, 70 * 2.54f, 165, 74.8427f}),
                         [](const testing::TestParamInfo<PreferredUnitCase>& info) { return info.param.name; });

TEST_F(UserTest, ExtraDataRowIsMadeOnceAndHoldsTheScaleAccount)
{
    OVUser* user = insertBareUser(1);
    // The first call makes the row and the second must return the same one. A row without a value
    // does not count as an id.
    OVAdditionalUserData* row = user->additionalUserDataForKey("withingsUserId");
    EXPECT_EQ(user->additionalUserDataForKey("withingsUserId"), row);
    EXPECT_FALSE(user->withingsUserId());

    // Too large for 32 bits, so a narrowing on the way to the text and back would show.
    user->setWithingsUserId(123456789012);
    user->setValue("withingsPublicKey", "abc");
    EXPECT_EQ(user->value("withingsUserId"), QVariant(qint64(123456789012)));
    EXPECT_EQ(row->dataValue(), "123456789012");
    EXPECT_EQ(user->withingsPublicKey(), "abc");
    // One row for each of the two keys; setting the id reused the row made above.
    EXPECT_EQ(user->objects("additionalUserData").size(), 2);

    // Removing the assignment leaves no id behind, not even 0.
    user->setValue("withingsUserId", QVariant());
    save();
    EXPECT_EQ(user->withingsUserId(), std::nullopt);
    EXPECT_EQ(user->value("withingsUserId"), QVariant());
}

} // namespace
