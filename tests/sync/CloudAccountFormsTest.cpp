/*
 * Checks the validation of the account forms and the binding of an installation to an account. The
 * form tests pass texts to the static functions of OVCloudAccountForms and compare the returned
 * state with a table row, without a store. The binding tests work on the store of
 * SyncStoreFixture: SetUp binds one account and leaves it a mark and a logged change, then each
 * test calls storeAccount again and looks at what is left of them.
 */
#include "SyncStoreFixture.h"

#include "model/Change.h"
#include "model/OVSettings.h"
#include "sync/OVCloudAccountForms.h"
#include "sync/OVSyncAccountBinding.h"
#include "sync/OVSyncAccountSettings.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct EmailCase
{
    const char* name;
    QString text;
    bool valid;
};

// gtest calls this to show the case name in messages; otherwise it would print the bytes of the
// struct.
void PrintTo(const EmailCase& row, std::ostream* out)
{
    *out << row.name;
}

class CloudEmailTest : public testing::TestWithParam<EmailCase>
{};

TEST_P(CloudEmailTest, MatchesTheWholeAddress)
{
    EXPECT_EQ(OVCloudAccountForms::validateEmail(GetParam().text), GetParam().valid);
}

// The rows fix the limits of the last part of the address: two letters ("de") and four ("info")
// pass, one ("d") and six ("museum") do not. TextAfter begins with a valid address, so it would
// pass if the pattern were only searched for and not matched against the whole text.
INSTANTIATE_TEST_SUITE_P(Cases, CloudEmailTest,
                         testing::Values(EmailCase{"TwoLetters", "anna@example.de", true},
                                         EmailCase{"FourLetters", "anna.b+diet@mail.example.info", true},
                                         EmailCase{"OneLetter", "anna@example.d", false},
                                         EmailCase{"SixLetters", "anna@example.museum", false},
                                         EmailCase{"NoAt", "anna.example.org", false},
                                         EmailCase{"SpaceInside", "anna b@example.org", false},
                                         EmailCase{"TextAfter", "anna@example.org and more", false}));

// Name and password have a single warning each, so a flag is enough. Email and confirmation can be
// empty or not valid, so their warnings are text keys that say which.
struct CreateFormCase
{
    const char* name;
    QString userName, email, password, confirmation;
    bool nameWarning;
    // An empty string means that no warning is shown. A null and an empty QString compare equal,
    // so {} in a row matches either.
    QString emailWarning;
    bool passwordWarning;
    QString confirmWarning;
    bool createEnabled;
};

void PrintTo(const CreateFormCase& row, std::ostream* out)
{
    *out << row.name;
}

class CloudCreateFormTest : public testing::TestWithParam<CreateFormCase>
{};

TEST_P(CloudCreateFormTest, ShowsTheWarningsAndEnablesCreate)
{
    const CreateFormCase& row = GetParam();
    const OVCloudAccountForms::CreateAccountState state =
        OVCloudAccountForms::validateCreateAccountForm(row.userName, row.email, row.password, row.confirmation);
    EXPECT_EQ(state.nameWarningShown, row.nameWarning);
    EXPECT_EQ(state.emailWarning, row.emailWarning);
    EXPECT_EQ(state.passwordWarningShown, row.passwordWarning);
    EXPECT_EQ(state.confirmPasswordWarning, row.confirmWarning);
    EXPECT_EQ(state.createEnabled, row.createEnabled);
}

// Create is enabled only in the rows without a warning. Spaces at the ends are ignored: " " counts
// as an empty name and "secret " matches "secret". A tab is kept, so "secret\t" is a different
// password. An empty password raises two warnings, its own and one at the confirmation, because
// "secret" does not equal "".
INSTANTIATE_TEST_SUITE_P(
    Cases, CloudCreateFormTest,
    testing::Values(
        CreateFormCase{"Valid", "Anna", "anna@example.org", "secret", "secret", false, {}, false, {}, true},
        CreateFormCase{"TrailingSpaceOfConfirmation",
                       "Anna",
                       " anna@example.org ",
                       "secret",
                       "secret ",
                       false,
                       {},
                       false,
                       {},
                       true},
        CreateFormCase{"EmptyNameOnly", " ", "anna@example.org", "secret", "secret", true, {}, false, {}, false},
        CreateFormCase{
            "EmptyEmail", "Anna", "", "secret", "secret", false, "CreateAccount_Email_NotEmpty", false, {}, false},
        CreateFormCase{"BadEmail",
                       "Anna",
                       "anna@example",
                       "secret",
                       "secret",
                       false,
                       "CreateAccount_Email_NotValid",
                       false,
                       {},
                       false},
        CreateFormCase{"EmptyPassword",
                       "Anna",
                       "anna@example.org",
                       "",
                       "secret",
                       false,
                       {},
                       true,
                       "CreateAccount_ConfirmPassword_NotValid",
                       false},
        CreateFormCase{"EmptyConfirmation",
                       "Anna",
                       "anna@example.org",
                       "secret",
                       "",
                       false,
                       {},
                       false,
                       "CreateAccount_ConfirmPassword_NotEmpty",
                       false},
        CreateFormCase{"TabsStay",
                       "Anna",
                       "anna@example.org",
                       "secret",
                       "secret\t",
                       false,
                       {},
                       false,
                       "CreateAccount_ConfirmPassword_NotValid",
                       false}));

// The address follows the same rules and warning keys as in the create form, including the space
// at its start that is ignored.
TEST(CloudForgotPasswordFormTest, EnablesOkForAValidAddressOnly)
{
    EXPECT_EQ(OVCloudAccountForms::validateForgotPasswordForm("").emailWarning, "CreateAccount_Email_NotEmpty");
    EXPECT_EQ(OVCloudAccountForms::validateForgotPasswordForm("anna@").emailWarning, "CreateAccount_Email_NotValid");
    EXPECT_FALSE(OVCloudAccountForms::validateForgotPasswordForm("anna@").okEnabled);
    EXPECT_TRUE(OVCloudAccountForms::validateForgotPasswordForm(" anna@example.org").okEnabled);
}

class SyncAccountBindingTest : public SyncStoreFixture
{
protected:
    void SetUp() override
    {
        SyncStoreFixture::SetUp();
        // The account is bound before the mark and the change are written, because binding a
        // different account clears both. They have to belong to account 42 for the tests below to
        // mean anything.
        ASSERT_TRUE(OVSyncAccountBinding::storeAccount(42, "anna@example.org", "secret", *m_changes, nullptr));
        OVSettings::putString(OVSyncAccountSettings::lastUpdateKey, "900", m_context);
        m_changes->logChange(Change(Change::Deleted, "7", 7));
        // Makes sure there is something to lose: without a logged change, the empty log expected
        // after the switch to another account would prove nothing.
        ASSERT_EQ(m_changes->changes().size(), 1);
    }
};

TEST_F(SyncAccountBindingTest, TheSameAccountAgainKeepsTheInstallationInStep)
{
    // Number and address are unchanged and only the password is new, so the pending change stays
    // in the log and the password is replaced under the same address.
    ASSERT_TRUE(OVSyncAccountBinding::storeAccount(42, "anna@example.org", "new secret", *m_changes, nullptr));

    EXPECT_TRUE(m_changes->isAppInSync());
    EXPECT_EQ(m_changes->changes().size(), 1);
    EXPECT_EQ(OVSyncAccountSettings::password("anna@example.org", m_context, nullptr).value_or(""), "new secret");
}

TEST_F(SyncAccountBindingTest, AnotherAccountStartsOutOfStepWithNothingOfTheFirst)
{
    // The mark 900 and the logged delete describe the exchange with account 42. Kept, they would
    // make the new account skip older records and receive a delete that was never meant for it.
    ASSERT_TRUE(OVSyncAccountBinding::storeAccount(77, "ben@example.org", "other", *m_changes, nullptr));

    EXPECT_FALSE(m_changes->isAppInSync());
    EXPECT_TRUE(m_changes->changes().isEmpty());
    // The mark must be absent, not merely zero or empty: lastUpdate returns an optional without a
    // value.
    EXPECT_FALSE(OVSyncAccountSettings::lastUpdate(m_context));
    EXPECT_EQ(OVSyncAccountSettings::accountId(m_context).value_or(0), 77);
    EXPECT_EQ(OVSyncAccountSettings::email(m_context).value_or(""), "ben@example.org");
}

} // namespace
