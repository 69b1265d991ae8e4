/*
 * Links users of the journal with persons of a Withings account and checks the rules: one person
 * belongs to at most one user, a new choice restarts the import, and a renewed public key is
 * copied to the users who have that person. Each test starts with two saved names and no
 * assignment, makes choices by popup index, and reads the result from the user records. The last
 * test covers the body component settings, which live in the user defaults and not in the store.
 */
#include "model/OVUser.h"
#include "model/UserStoreFixture.h"
#include "platform/foundation/UserDefaults.h"
#include "preferences/OVBodyComponentChoice.h"
#include "preferences/OVWithingsAssignment.h"

#include <gtest/gtest.h>

namespace {

// In the popup, index 0 stands for no person and the list starts at 1, so index 2 means
// persons.at(1), Ben Berg with id 7654321.
const QList<OVWithingsUser> persons = {{"Anna Berg", 1234567, "abc123"}, {"Ben Berg", 7654321, "def456"}};

class WithingsAssignmentTest : public UserStoreFixture
{
protected:
    void SetUp() override
    {
        UserStoreFixture::SetUp();
        m_anna = namedUser(1, "Anna", "Berg");
        m_ben = namedUser(2, "Ben", "Berg");
    }

    OVUser* namedUser(qint64 id, const QString& firstName, const QString& lastName)
    {
        OVUser* user = insertBareUser(id);
        user->setPrimitiveValue("firstName", firstName);
        user->setPrimitiveValue("lastName", lastName);
        return user;
    }

    OVUser* m_anna = nullptr;
    OVUser* m_ben = nullptr;
};

TEST_F(WithingsAssignmentTest, ChoosingAPersonAssignsItAndRestartsTheImport)
{
    // A value has to be there first, or the check that the choice clears it would prove nothing.
    m_anna->setWithingsLastUpdate("1700000000");

    // An empty result means the choice was accepted; a refused one returns the name of the user
    // who holds the person.
    EXPECT_EQ(OVWithingsAssignment::changeWithingsUserForSelectedUser(2, m_anna, persons, m_context), std::nullopt);

    EXPECT_EQ(m_anna->withingsUserId(), 7654321);
    EXPECT_EQ(m_anna->withingsPublicKey(), "def456");
    EXPECT_TRUE(m_anna->withingsLastUpdate().isEmpty());
    EXPECT_EQ(OVWithingsAssignment::popupIndexForUser(m_anna, persons), 2);
}

TEST_F(WithingsAssignmentTest, ChoosingNoneRemovesTheAssignmentAndKeepsTheLastUpdate)
{
    ASSERT_EQ(OVWithingsAssignment::changeWithingsUserForSelectedUser(1, m_anna, persons, m_context), std::nullopt);
    // Set after the assignment, because choosing a person clears the last update.
    m_anna->setWithingsLastUpdate("1700000000");

    EXPECT_EQ(OVWithingsAssignment::changeWithingsUserForSelectedUser(0, m_anna, persons, m_context), std::nullopt);
    save();

    EXPECT_EQ(m_anna->withingsUserId(), std::nullopt);
    EXPECT_TRUE(m_anna->withingsPublicKey().isEmpty());
    EXPECT_EQ(m_anna->withingsLastUpdate(), "1700000000");
    EXPECT_EQ(OVWithingsAssignment::popupIndexForUser(m_anna, persons), 0);
}

TEST_F(WithingsAssignmentTest, PersonOfAnotherUserIsRefusedWithThatUsersName)
{
    // The assignment is crossed on purpose: the user Ben holds person 1, named Anna Berg, and the
    // user Anna holds person 2. The refusal must therefore name the user who holds the person,
    // "Ben Berg", and not the person.
    ASSERT_EQ(OVWithingsAssignment::changeWithingsUserForSelectedUser(1, m_ben, persons, m_context), std::nullopt);
    ASSERT_EQ(OVWithingsAssignment::changeWithingsUserForSelectedUser(2, m_anna, persons, m_context), std::nullopt);

    EXPECT_EQ(OVWithingsAssignment::changeWithingsUserForSelectedUser(1, m_anna, persons, m_context), "Ben Berg");

    // A refused choice must leave both sides alone, including the person Anna had before.
    EXPECT_EQ(m_anna->withingsUserId(), 7654321);
    EXPECT_EQ(m_ben->withingsUserId(), 1234567);
    // Choosing one's own person again is no conflict.
    EXPECT_EQ(OVWithingsAssignment::changeWithingsUserForSelectedUser(1, m_ben, persons, m_context), std::nullopt);
}

TEST_F(WithingsAssignmentTest, ChangedPublicKeyReachesEveryUserOfThatPerson)
{
    ASSERT_EQ(OVWithingsAssignment::changeWithingsUserForSelectedUser(1, m_anna, persons, m_context), std::nullopt);
    ASSERT_EQ(OVWithingsAssignment::changeWithingsUserForSelectedUser(2, m_ben, persons, m_context), std::nullopt);
    OVUser* unassigned = namedUser(3, "Cleo", "Berg");

    // Only the key of id 1234567 differs from the earlier list, so Anna's key must change while
    // Ben's is written with the same value or left as it was.
    OVWithingsAssignment::updateUserPublicKeys({{"Anna Berg", 1234567, "new-key"}, persons.at(1)}, m_context);

    EXPECT_EQ(m_anna->withingsPublicKey(), "new-key");
    EXPECT_EQ(m_ben->withingsPublicKey(), "def456");
    // A user without a person matches no id and must not receive a key.
    EXPECT_TRUE(unassigned->withingsPublicKey().isNull());
}

TEST_F(WithingsAssignmentTest, LeanMassReplacesWaterBonesAndMuscle)
{
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    // The three options to be replaced start switched on, so finding them off later is the work of
    // enableLeanMassOption. Fat starts on and the automatic update off, to show that neither is
    // touched.
    for (const auto option : {OVBodyComponentChoice::Fat, OVBodyComponentChoice::Water, OVBodyComponentChoice::Bones,
                              OVBodyComponentChoice::Muscle})
        defaults.setValue(OVBodyComponentChoice::keyFor(option), true);
    defaults.setValue(OVBodyComponentChoice::keyFor(OVBodyComponentChoice::AutomaticUpdate), false);

    OVWithingsAssignment::enableLeanMassOption();

    EXPECT_TRUE(defaults.boolForKey(OVBodyComponentChoice::keyFor(OVBodyComponentChoice::LeanMass)));
    EXPECT_TRUE(defaults.boolForKey(OVBodyComponentChoice::keyFor(OVBodyComponentChoice::Fat)));
    for (const auto option :
         {OVBodyComponentChoice::Water, OVBodyComponentChoice::Bones, OVBodyComponentChoice::Muscle})
        EXPECT_FALSE(defaults.boolForKey(OVBodyComponentChoice::keyFor(option)));
    EXPECT_FALSE(defaults.boolForKey(OVBodyComponentChoice::keyFor(OVBodyComponentChoice::AutomaticUpdate)));
}

} // namespace
