/*
 * Checks what OVUserRights::forUsers allows for each combination of three flags: whether the
 * acting user is an administrator, whether the user shown is their own, and whether the lock is
 * engaged. The eight rows cover all combinations, and each resulting field is compared separately
 * so that a failure names the right that is wrong.
 */
#include "preferences/OVUserRights.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace {

struct RightsCase
{
    const char* name;
    bool admin;
    bool own;
    bool lockEngaged;
    // The rows fill this by position, so reordering the fields of OVUserRights would change the
    // meaning of the table without a compile error wherever both types are bool.
    OVUserRights expected;
};

// Failure messages show the row's name through this instead of its raw bytes.
void PrintTo(const RightsCase& testCase, std::ostream* out)
{
    *out << testCase.name;
}

class UserRightsTest : public testing::TestWithParam<RightsCase>
{};

TEST_P(UserRightsTest, FollowTheTable)
{
    const RightsCase& testCase = GetParam();
    const OVUserRights rights = OVUserRights::forUsers(testCase.admin, testCase.own, testCase.lockEngaged);
    EXPECT_EQ(rights.addEnabled, testCase.expected.addEnabled);
    EXPECT_EQ(rights.removeEnabled, testCase.expected.removeEnabled);
    EXPECT_EQ(rights.changePasswordVisible, testCase.expected.changePasswordVisible);
    EXPECT_EQ(rights.changePasswordEnabled, testCase.expected.changePasswordEnabled);
    EXPECT_EQ(rights.fieldsEnabled, testCase.expected.fieldsEnabled);
    // An empty optional differs from false, so the rows with an open lock demand that no value is
    // given, not that the button is disabled.
    EXPECT_EQ(rights.unlockEnabled, testCase.expected.unlockEnabled);
    EXPECT_EQ(rights.scaleAccountEnabled, testCase.expected.scaleAccountEnabled);
}

// Fields: add, remove, change password shown, change password enabled, fields, unlock button, scale account.
INSTANTIATE_TEST_SUITE_P(
    Cases, UserRightsTest,
    testing::Values(
        RightsCase{"AdminLockedOwn", true, true, true, {false, false, true, false, false, true, false}},
        RightsCase{"AdminLockedOther", true, false, true, {false, false, true, false, false, true, false}},
        RightsCase{"AdminOpenOwn", true, true, false, {true, false, true, true, true, std::nullopt, true}},
        RightsCase{"AdminOpenOther", true, false, false, {true, true, true, false, true, std::nullopt, false}},
        // The lock never counts for a user who is no administrator, and such a user never opens it.
        RightsCase{"UserOwnLockIgnored", false, true, true, {false, false, false, false, true, false, false}},
        RightsCase{"UserOwn", false, true, false, {false, false, false, false, true, false, false}},
        RightsCase{"UserOther", false, false, false, {false, false, false, false, false, false, false}},
        RightsCase{"UserOtherLockIgnored", false, false, true, {false, false, false, false, false, false, false}}),
    [](const testing::TestParamInfo<RightsCase>& info) { return info.param.name; });

} // namespace
