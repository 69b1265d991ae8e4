/*
 * Runs the connector against a scripted local service and checks both sides: the requests that
 * arrive and what is kept on the device. The fixture points the connector to the server through
 * the user defaults, so that has to happen before the first call. Checking an account asks for a
 * challenge at /once, sends a hash to /account, makes private persons public through /user, and
 * then stores the e-mail and password. Measurements are asked for at /measure, and the last test
 * covers a password that still lies in the settings.
 */
#include "ScaleServiceServer.h"
#include "model/OVSettings.h"
#include "model/UserStoreFixture.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/HttpClient.h"
#include "platform/services/ServiceConfiguration.h"
#include "preferences/CredentialStoreScope.h"
#include "reports/OVWithingsAccount.h"
#include "reports/OVWithingsConnector.h"

#include <gtest/gtest.h>

namespace {

// In form data a bare "+" would be read as a space and "&" would begin a new parameter, so these
// texts show whether values are escaped. The password also has a letter outside ASCII, which makes
// its hash depend on the text encoding.
const QString email = QStringLiteral("anna+scale#1@example.org");
const QString password = QStringLiteral("s3cret pässword&");

QString localized(const char* key)
{
    return StringTable::localizedString(QString::fromLatin1(key));
}

// The first person is private and the second is already public, so one update is expected, not
// two. The second key contains "+", which must survive as well.
const QByteArray twoPersons = R"({"status":0,"body":{"users":[
    {"id":1234567,"firstname":"Anna","lastname":"Berg","publickey":"abc123","ispublic":0},
    {"id":7654321,"firstname":"Ben","lastname":"Berg","publickey":"def+456","ispublic":1}]}})";

class WithingsConnectorTest : public UserStoreFixture
{
protected:
    void SetUp() override
    {
        UserStoreFixture::SetUp();
        m_server.pointAt(UserDefaults::standardUserDefaults());
    }

    // Clears what an earlier call left, so the checks see this call alone. nullopt means the
    // account is valid; otherwise the result is the message for the user.
    std::optional<QString> validate(const QString& withEmail, const QString& withPassword)
    {
        m_users.clear();
        m_error = Error();
        return OVWithingsConnector::validateAccount(&m_error, withEmail, withPassword, m_users);
    }

    CredentialStoreScope<> m_credentials;
    ScaleServiceServer m_server{email, password};
    QList<OVWithingsUser> m_users;
    Error m_error;
};

// Follows a successful check to its end: the list of persons, the one update, the form fields as
// the service received them, and the stored account.
TEST_F(WithingsConnectorTest, ValidAccountListsPersonsMakesPrivateOnesPublicAndStoresTheAccount)
{
    m_server.script({twoPersons});

    EXPECT_EQ(validate(email, password), std::nullopt);

    const QList<OVWithingsUser> expected = {{"Anna Berg", 1234567, "abc123"}, {"Ben Berg", 7654321, "def+456"}};
    EXPECT_EQ(m_users, expected);
    const auto updates = m_server.received("/user");
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].parameters.at("action"), "update");
    EXPECT_EQ(updates[0].parameters.at("userid"), "1234567");
    EXPECT_EQ(updates[0].parameters.at("publickey"), "abc123");
    EXPECT_EQ(updates[0].parameters.at("ispublic"), "1");
    // The e-mail with "+" and "#" reached the service as it is: its hash matched.
    EXPECT_EQ(m_server.received("/account").at(0).parameters.at("email"), email.toStdString());
    EXPECT_EQ(m_server.received("/account").at(0).contentType, OVWithingsConnector::contentType.toStdString());
    EXPECT_EQ(OVWithingsAccount::email(m_context), email);
    EXPECT_EQ(OVWithingsAccount::password(m_context), password);
    // The password is read back through the account, but no row in the settings may hold it.
    EXPECT_EQ(OVSettings::rowForKey(OVWithingsAccount::settingsPasswordKey, m_context), nullptr);
}

// With the same e-mail and password twice, the hashes can differ only through the challenge, so a
// new one has to be fetched for each check.
TEST_F(WithingsConnectorTest, EveryCheckHashesAFreshChallenge)
{
    m_server.script({twoPersons, twoPersons});

    EXPECT_EQ(validate(email, password), std::nullopt);
    EXPECT_EQ(validate(email, password), std::nullopt);

    const auto checks = m_server.received("/account");
    ASSERT_EQ(checks.size(), 2u);
    EXPECT_NE(checks[0].parameters.at("hash"), checks[1].parameters.at("hash"));
    EXPECT_EQ(m_server.received("/once").size(), 2u);
}

// Either part missing is enough to stop before the first request, and the message is the one for a
// wrong account.
TEST_F(WithingsConnectorTest, MissingCredentialsSendNothing)
{
    EXPECT_EQ(validate(email, QString()), localized("WiThings_Account_invalid"));
    EXPECT_EQ(validate(QString(), password), localized("WiThings_Account_invalid"));
    EXPECT_TRUE(m_server.received().empty());
}

struct AccountCase
{
    const char* name;
    QString password;
    QByteArray answer;
    const char* expectedKey; // the localised message; nullptr for success
};

void PrintTo(const AccountCase& accountCase, std::ostream* out)
{
    *out << accountCase.name;
}

// Inherits the server and store from the fixture above and adds one case per test.
class WithingsAccountStatusTest : public WithingsConnectorTest, public testing::WithParamInterface<AccountCase>
{};

// Whatever goes wrong, no persons, no e-mail and no password may be left behind.
TEST_P(WithingsAccountStatusTest, AnswerGivesItsMessageAndStoresNothingOnFailure)
{
    m_server.script({GetParam().answer});

    const std::optional<QString> message = validate(email, GetParam().password);

    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(*message, localized(GetParam().expectedKey));
    EXPECT_TRUE(m_users.isEmpty());
    EXPECT_EQ(OVWithingsAccount::email(m_context), std::nullopt);
    EXPECT_EQ(m_credentials.store().itemCount(), 0);
}

// The first case scripts a good answer, so its failure can come only from the password. The others
// use the right password and fail on the answer: an error status as a number or as text, a body
// that is no JSON, and JSON that is no object.
INSTANTIATE_TEST_SUITE_P(
    Statuses, WithingsAccountStatusTest,
    testing::Values(AccountCase{"WrongPasswordGivesStatus100", "wrong", twoPersons, "WiThings_Account_invalid"},
                    AccountCase{"ServiceError2555", password, R"({"status":2555})", "WiThings_Account_errorOccured"},
                    AccountCase{"StatusAsText", password, R"({"status":"247"})", "WiThings_Account_errorOccured"},
                    AccountCase{"NotJson", password, "<html>busy</html>", "WiThings_Account_errorOccured"},
                    AccountCase{"JsonArray", password, "[0]", "WiThings_Account_errorOccured"}),
    [](const testing::TestParamInfo<AccountCase>& info) { return info.param.name; });

TEST_F(WithingsConnectorTest, UnreachableServiceGivesTheEmptyTextAndTheTransportError)
{
    // Replaces the address that SetUp() stored, so the request goes to a local port where no
    // service is expected to listen.
    UserDefaults::standardUserDefaults().setValue(ServiceConfiguration::overrideKey(OVWithingsConnector::serviceName),
                                                  QStringLiteral("http://127.0.0.1:1/"));

    // An empty message is still a message, hence a failure and not the nullopt of success; the
    // cause is in the error, under the transport's domain.
    EXPECT_EQ(validate(email, password), QString(""));
    EXPECT_EQ(m_error.domain(), HttpClient::errorDomain);
    EXPECT_TRUE(m_users.isEmpty());
}

// The answers are given out in the order scripted, one per request. An empty last update leaves
// startdate out altogether, which asks for everything; a known one is passed on unchanged.
TEST_F(WithingsConnectorTest, MeasurementsAreAskedSinceTheLastUpdateOnlyWhenOneIsKnown)
{
    m_server.script({R"({"status":0,"body":{"updatetime":1700000000,"measuregrps":[]}})",
                     R"({"status":0,"body":{"updatetime":1700000100,"measuregrps":[]}})"});

    Error error;
    const auto all = OVWithingsConnector::getUserWeightData(1234567, "def+456", QString(), &error);
    const auto since = OVWithingsConnector::getUserWeightData(1234567, "def+456", "1700000000", &error);

    ASSERT_TRUE(all && since);
    EXPECT_EQ(since->updateTime(), 1700000100);
    const auto requests = m_server.received("/measure");
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].parameters.count("startdate"), 0u);
    EXPECT_EQ(requests[0].parameters.at("publickey"), "def+456");
    EXPECT_EQ(requests[1].parameters.at("startdate"), "1700000000");
    EXPECT_EQ(requests[1].parameters.at("userid"), "1234567");
}

// The transport succeeds here, so the error carries the domain of the answer parser and not that
// of the HTTP client.
TEST_F(WithingsConnectorTest, UnreadableMeasurementAnswerIsAnError)
{
    m_server.script({"not json"});

    Error error;
    EXPECT_EQ(OVWithingsConnector::getUserWeightData(1, "key", QString(), &error), std::nullopt);
    EXPECT_EQ(error.domain(), OVWithingsAnswer::errorDomain);
}

// Reading the password is what moves it. The first call still finds it in the settings, so the
// checks for the removed row and the new credential have to come after that call.
TEST_F(WithingsConnectorTest, PasswordLeftInTheSettingsMovesIntoTheCredentialStore)
{
    OVSettings::putString(OVWithingsAccount::settingsPasswordKey, password, m_context);

    EXPECT_EQ(OVWithingsAccount::password(m_context), password);

    EXPECT_EQ(OVSettings::rowForKey(OVWithingsAccount::settingsPasswordKey, m_context), nullptr);
    EXPECT_EQ(
        m_credentials.store().readPassword(OVWithingsAccount::credentialService, OVWithingsAccount::credentialAccount),
        password);
}

} // namespace
