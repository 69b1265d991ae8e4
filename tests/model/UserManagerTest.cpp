/*
 * Checks which user is current after a restart, how a store without users gets an administrator,
 * and when observers hear of a change. The restart cases put a choice into the user defaults,
 * rebuild the model from its folder through the fixture and ask a newly made manager for the
 * result. Each parameter row brings the starting state and the expected outcome, and its name
 * becomes the test's name. User objects belong to the context of the moment, so ids rather than
 * pointers are carried across restart().
 */
#include "UserStoreFixture.h"

#include "model/OVUser.h"
#include "platform/foundation/UserDefaults.h"
#include "support/QtPrinters.h"

#include <QSignalSpy>

#include <algorithm>
#include <optional>

#include <ostream>

namespace {

struct RestartCase
{
    const char* name;
    QList<qint64> userIds;
    std::optional<qint64> currentBeforeQuit;
    std::optional<qint64> remembered; // written to the defaults directly when set
    std::optional<qint64> currentAfterRestart;

    // GoogleTest finds this friend by argument-dependent lookup and shows the row by its name
    // instead of dumping its bytes.
    friend void PrintTo(const RestartCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class UserManagerRestartTest : public UserStoreFixture, public testing::WithParamInterface<RestartCase>
{};

TEST_P(UserManagerRestartTest, CurrentUserComesBackAfterARestart)
{
    for (qint64 userId : GetParam().userIds)
        insertBareUser(userId);
    if (GetParam().currentBeforeQuit) {
        m_users->setCurrentUser(OVUser::findUserWithId(*GetParam().currentBeforeQuit, m_context));
        m_users->saveCurrentUser();
    }
    // Written past the manager, so a row can name an id that no user has, such as 7. It comes
    // after saveCurrentUser() and would win if a row set both.
    if (GetParam().remembered)
        UserDefaults::standardUserDefaults().setValue(OVUserManager::currentUserIdKey, *GetParam().remembered);
    UserDefaults::standardUserDefaults().synchronize();

    restart();
    // restart() rebuilds the stack, change log and manager but leaves the defaults alone, so their
    // file is set again here, before the manager below is made.
    UserDefaults::setStandardUserDefaultsFile(m_root.filePath("defaults.conf"));
    // A second manager beside the installed one, which open() made before the defaults file was
    // set again.
    OVUserManager manager(m_context);

    OVUser* current = manager.currentUser();
    if (GetParam().currentAfterRestart) {
        ASSERT_NE(current, nullptr);
        EXPECT_EQ(current->userId(), *GetParam().currentAfterRestart);
        // The user has to come from the context that open() has just assigned, not from the closed
        // stack.
        EXPECT_EQ(current->context(), m_context);
    } else {
        EXPECT_EQ(current, nullptr);
    }
}

// With users 3, 2 and 5 and a remembered 7, neither 7 nor user 1 exists, so the lowest id, 2, is
// expected. With users 1 and 2 the same 7 leads to 1.
INSTANTIATE_TEST_SUITE_P(
    RememberedIds, UserManagerRestartTest,
    testing::Values(RestartCase{"SavedUser", {1, 2, 3}, 2, std::nullopt, 2},
                    RestartCase{"NothingRememberedFallsBackToUserOne", {1, 2}, std::nullopt, std::nullopt, 1},
                    RestartCase{"RememberedUserGoneFallsBackToUserOne", {1, 2}, std::nullopt, 7, 1},
                    RestartCase{"NeitherRememberedNorFirstUserFallsBackToTheLowestId", {3, 2, 5}, std::nullopt, 7, 2},
                    RestartCase{"EmptyStore", {}, std::nullopt, std::nullopt, std::nullopt}),
    [](const testing::TestParamInfo<RestartCase>& info) { return info.param.name; });

struct AdministratorCase
{
    const char* name;
    int formerUsers; // made and deleted before, so their ids have been handed out

    friend void PrintTo(const AdministratorCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class UserManagerAdministratorTest : public UserStoreFixture, public testing::WithParamInterface<AdministratorCase>
{};

TEST_P(UserManagerAdministratorTest, AStoreWithoutUsersGetsAnAdministratorWithTheNewUserDefaults)
{
    qint64 highestFormerId = 0;
    for (int index = 0; index < GetParam().formerUsers; ++index)
        highestFormerId = std::max(highestFormerId, OVUser::insertNewUserIntoMOC(m_context)->userId());
    for (OVUser* user : OVUser::getAllUsers(m_context))
        OVUser::deleteUser(user, m_context);
    save();
    // Taken after the deletions, so whatever the former users left in the log is not mistaken for
    // the administrator's entry.
    const QStringList changesBefore = pendingChanges();

    OVUser* administrator = OVUserManager::insertAdministrator(m_context);
    save();

    // Without former users the id is exactly 1; after three of them any id above the highest will
    // do.
    if (GetParam().formerUsers == 0)
        EXPECT_EQ(administrator->userId(), 1);
    else
        EXPECT_GT(administrator->userId(), highestFormerId) << "an id is never handed out twice";
    EXPECT_TRUE(administrator->isAdmin());
    EXPECT_EQ(administrator->value("password"), QVariant(QString("")));
    EXPECT_EQ(administrator->goals().size(), 44);
    EXPECT_EQ(pendingChanges(), changesBefore + QStringList({QString("0/1/%1").arg(administrator->userId())}));
    // Copied before restart() closes the stack that the administrator object came from.
    const qint64 administratorId = administrator->userId();
    restart();
    EXPECT_EQ(m_users->currentUser()->userId(), administratorId);
}

INSTANTIATE_TEST_SUITE_P(Ids, UserManagerAdministratorTest,
                         testing::Values(AdministratorCase{"FreshStore", 0},
                                         AdministratorCase{"IdsHandedOutBefore", 3}),
                         [](const testing::TestParamInfo<AdministratorCase>& info) { return info.param.name; });

TEST_F(UserStoreFixture, ChangingTheCurrentUserTellsObservers)
{
    OVUser* first = insertBareUser(1);
    OVUser* second = insertBareUser(2);
    m_users->setCurrentUser(first);
    // The spy starts after the first choice, so that one is not counted. Choosing the same user
    // again must stay silent.
    QSignalSpy changes(m_users.get(), &OVUserManager::currentUserChanged);
    m_users->setCurrentUser(first);
    EXPECT_EQ(changes.count(), 0);
    m_users->setCurrentUser(second);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(&OVUserManager::sharedUserManager(), m_users.get());
    EXPECT_EQ(OVUserManager::sharedUserManager().currentUser(), second);
}

} // namespace
