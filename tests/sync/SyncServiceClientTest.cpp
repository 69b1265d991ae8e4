/*
 * Runs the account and sync calls against a test server and checks both directions of the
 * exchange. operations() maps a name to a function that makes one call and writes its result as
 * text, so calls with different result types can share the same tables. One table compares the
 * path and form fields sent; the other scripts an answer and compares the result and the error.
 * The fixture must first point the defaults at the server and set the language. Further tests
 * cover free text in fields, an unusable password key, an unreachable server and the log.
 */
#include "SyncServiceServer.h"
#include "SyncStoreFixture.h"

#include "model/OVSettings.h"
#include "model/Utils.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/HttpClient.h"
#include "platform/services/ServiceConfiguration.h"
#include "support/LogCapture.h"
#include "support/QtPrinters.h"
#include "sync/OVSyncServiceClient.h"
#include "sync/OVSyncServiceError.h"
#include "sync/OrvellaAccountManager.h"

#include <gtest/gtest.h>

#include <QTcpServer>

#include <functional>
#include <ostream>

namespace {

using Form = SyncServiceServer::Form;
// Runs one operation and writes down its result as text.
using Operation = std::function<QString(Error*)>;

// Holds the plain password; the requests carry its encrypted form in the publicKey field.
const OVSyncAccount account{42, QStringLiteral("secret"), QStringLiteral("NULL_DEVICE_ID")};
// The encrypted form of the password above, as it stands once the form decoder has undone the
// escapes: %2B has become + and the closing %3D%3D has become ==.
const QString decodedSecret = QStringLiteral("lgBxPE0FTlifYWTAy+gDCX==");

// In the tables -1 is the result of an account call that gave no id.
QString numberResult(qint64 number)
{
    return QString::number(number);
}

// The prefix keeps a returned text, even an empty one, apart from none, which marks an absent
// value.
QString optionalText(const std::optional<QString>& text)
{
    return text ? QStringLiteral("lastUpdate:") + *text : QStringLiteral("none");
}

// The mark is written whatever the accepted flag says, because a refused push can still bring one:
// status 6 with lastUpdate 2100 becomes "refused lastUpdate=2100".
QString pushResult(const OVPushChangesResult& result)
{
    QString text = result.accepted ? QStringLiteral("accepted") : QStringLiteral("refused");
    if (result.lastUpdate)
        text += QStringLiteral(" lastUpdate=") + *result.lastUpdate;
    return text;
}

// Built once, on the first call, and shared by all tests through the const reference. Lookups use
// at(), which throws for an unknown name, so a mistyped row fails and is not passed over.
const std::map<std::string, Operation>& operations()
{
    static const std::map<std::string, Operation> all = {
        {"createAccount",
         [](Error* error) {
             return numberResult(
                 OrvellaAccountManager().createAccount("anna@example.org", "secret", "Anna & Bob=1", "CODE-1", error));
         }},
        {"validateAccount",
         [](Error* error) {
             return numberResult(
                 OrvellaAccountManager().validateAccount("anna@example.org", "secret", "CODE-1", error));
         }},
        {"generateNewPassword",
         [](Error* error) {
             // The call's outcome shows in the error alone, so the text is the same for success
             // and failure.
             OrvellaAccountManager().resetAccountPassword("anna@example.org", error);
             return QStringLiteral("done");
         }},
        {"accountHasData",
         [](Error* error) {
             const std::optional<bool> hasData = OVSyncServiceClient().accountHasData(account, error);
             // The optional is tested before its value, since a false inside it is a proper answer
             // and must not turn into none.
             return hasData ? QString(*hasData ? "true" : "false") : QStringLiteral("none");
         }},
        {"pullCustomEntities",
         [](Error* error) {
             const std::optional<QJsonObject> answer = OVSyncServiceClient().pullCustomEntities(account, error);
             // QJsonObject gives its keys in sorted order, so the text does not depend on the
             // order in the answer: status, lastUpdate, users, meals becomes
             // lastUpdate,meals,status,users.
             return answer ? QStringLiteral("answer:") + answer->keys().join(',') : QStringLiteral("none");
         }},
        {"pushCustomEntities",
         [](Error* error) {
             // The texts are given by position; the filled ones must arrive as the fields users,
             // meals and foods, so swapping two of them breaks the request table. The ü also sends
             // a letter outside ASCII through the form.
             const OVCustomEntitiesUpload upload{R"([{"firstName":"Anna"}])",
                                                 "[]",
                                                 "[]",
                                                 R"([{"name":"Brunch"}])",
                                                 QStringLiteral(R"([{"mainDescription":"Müsli"}])"),
                                                 "[]"};
             return optionalText(OVSyncServiceClient().pushCustomEntities(account, upload, error));
         }},
        {"pullChanges",
         [](Error* error) {
             const std::optional<OVPulledChanges> pulled = OVSyncServiceClient().pullChanges(account, "1700", error);
             return pulled ? QStringLiteral("lastUpdate:") + pulled->lastUpdate : QStringLiteral("none");
         }},
        {"pullChangesFirstTime",
         [](Error* error) {
             // Without a mark the lastUpdate field is not dropped but sent as the text <null>.
             const std::optional<OVPulledChanges> pulled =
                 OVSyncServiceClient().pullChanges(account, std::nullopt, error);
             return pulled ? QStringLiteral("lastUpdate:") + pulled->lastUpdate : QStringLiteral("none");
         }},
        {"pushChanges",
         [](Error* error) {
             return pushResult(OVSyncServiceClient().pushChanges(account, R"([{"type":1,"entityId":"7"}])", error));
         }},
    };
    return all;
}

class SyncServiceClientFixture : public SyncStoreFixture
{
protected:
    // The base set-up runs before its defaults and m_context are written to. The language set here
    // is the one that the createAccount row expects in its last field.
    void SetUp() override
    {
        SyncStoreFixture::SetUp();
        m_server.pointAt(defaults());
        OVSettings::putString(OrvellaAccountManager::languageSettingKey, "de", m_context);
    }

    // GoogleTest creates a new fixture object for each test, so requests recorded by one test do
    // not show up in the next.
    SyncServiceServer m_server;
};

// What each operation sends, field by field, as the service's form decoder reads it.
struct RequestCase
{
    const char* operation;
    std::string path;
    Form form;
    // The result when the answer is not UTF-8 text.
    QString resultWithoutText;
};

void PrintTo(const RequestCase& row, std::ostream* out)
{
    *out << row.operation;
}

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second testing::Test base.
class SyncServiceRequestTest : public SyncServiceClientFixture, public testing::WithParamInterface<RequestCase>
{};

TEST_P(SyncServiceRequestTest, SendsTheOperationsFieldsInOrder)
{
    const RequestCase& row = GetParam();
    Error error;
    // The result is dropped, because this test looks at the recorded request and not at the
    // answer.
    operations().at(row.operation)(&error);
    const std::vector<SyncServiceServer::Received> received = m_server.received();
    // Asserted, not just expected, because the lines below read the first element and an empty
    // list has none. It also catches a request sent twice.
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].path, row.path);
    EXPECT_EQ(received[0].contentType, OVSyncServiceClient::contentType.toStdString());
    EXPECT_EQ(received[0].contentLength, std::to_string(received[0].body.size()));
    Form expected = row.form;
    // Entry 3 is deviceId. Its value depends on the machine running the test, so the words in the
    // table are replaced by the real address, or by nullText where there is none. The form was
    // copied for this, as the row is const.
    if (std::string(row.operation) == "validateAccount") {
        const QString address = Utils::getMACAddr();
        expected[3].second = address.isNull() ? OVSyncServiceClient::nullText : address;
    }
    EXPECT_EQ(received[0].form, expected);
}

TEST_P(SyncServiceRequestTest, AnAnswerThatIsNotUtf8TextEndsWithoutAnError)
{
    const RequestCase& row = GetParam();
    // The bytes FF and FE never occur in UTF-8, so the whole body is unreadable although it starts
    // like a success. createAccount must therefore give -1 and not 7, and the error must stay
    // null.
    m_server.script({QByteArray("{\"status\":\"0\",\"accountId\":\"7\",\"x\":\"\xff\xfe\"}")});
    Error error;
    EXPECT_EQ(operations().at(row.operation)(&error), row.resultWithoutText);
    EXPECT_TRUE(error.isNull()) << error.description().toStdString();
}

// The fields that the sync and changes requests have in common. The rows put the operation before
// them and the operation's own fields after them, and the forms are compared in that order.
const Form accountFields = {{"accountId", "42"}, {"publicKey", decodedSecret}, {"deviceId", "NULL_DEVICE_ID"}};

// The last value of each row follows from the operation's kind of result: -1 for an id, done for
// the password reset, none for an optional and refused for a push.
INSTANTIATE_TEST_SUITE_P(
    Operations, SyncServiceRequestTest,
    testing::Values(
        RequestCase{"createAccount",
                    "/svc/account",
                    {{"operation", "createAccount"},
                     {"email", "anna@example.org"},
                     {"publicKey", decodedSecret},
                     {"deviceId", "NULL_DEVICE_ID"},
                     {"name", "Anna & Bob=1"},
                     {"licenseKey", "CODE-1"},
                     {"language", "de"}},
                    "-1"},
        RequestCase{"validateAccount",
                    "/svc/account",
                    {{"operation", "validateAccount"},
                     {"email", "anna@example.org"},
                     {"publicKey", decodedSecret},
                     {"deviceId", "the MAC address"},
                     {"clientType", "1"},
                     {"licenseKey", "CODE-1"},
                     {"multiUser", "1"}},
                    "-1"},
        RequestCase{"generateNewPassword",
                    "/svc/account",
                    {{"operation", "generateNewPassword"}, {"email", "anna@example.org"}},
                    "done"},
        RequestCase{"accountHasData", "/svc/sync", Form{{"operation", "accountHasData"}} + accountFields, "none"},
        RequestCase{"pullCustomEntities", "/svc/sync",
                    Form{{"operation", "pullCustomEntities"}} + accountFields + Form{{"clientType", "1"}}, "none"},
        RequestCase{"pushCustomEntities", "/svc/sync",
                    Form{{"operation", "pushCustomEntities"}} + accountFields +
                        Form{{"users", R"([{"firstName":"Anna"}])"},
                             {"preferences", "[]"},
                             {"activityTypes", "[]"},
                             {"meals", R"([{"name":"Brunch"}])"},
                             {"foods", QStringLiteral(R"([{"mainDescription":"Müsli"}])")},
                             {"defaultFoods", "[]"}},
                    "none"},
        RequestCase{"pullChanges", "/svc/changes",
                    Form{{"operation", "pullChanges"}} + accountFields +
                        Form{{"clientType", "1"}, {"lastUpdate", "1700"}},
                    "none"},
        RequestCase{"pullChangesFirstTime", "/svc/changes",
                    Form{{"operation", "pullChanges"}} + accountFields +
                        Form{{"clientType", "1"}, {"lastUpdate", "<null>"}},
                    "none"},
        RequestCase{"pushChanges", "/svc/changes",
                    Form{{"operation", "pushChanges"}} + accountFields +
                        Form{{"clientType", "1"}, {"changes", R"([{"type":1,"entityId":"7"}])"}},
                    "refused"}),
    [](const testing::TestParamInfo<RequestCase>& info) { return std::string(info.param.operation); });

// What each answer status comes to.
struct StatusCase
{
    const char* name;
    const char* operation;
    QByteArray answer;
    QString result;
    // Without a value the error must stay null. Code 0 is a real expectation: it is what a body
    // that is no JSON gives for createAccount, and what status -2 gives for accountHasData.
    std::optional<int> errorCode;
    // A message key, or the service's own text.
    QString description;
};

void PrintTo(const StatusCase& row, std::ostream* out)
{
    *out << row.name;
}

// Uses the same fixture as the request tests, but here the server's answer varies and the request
// is not looked at.
class SyncServiceStatusTest : public SyncServiceClientFixture, public testing::WithParamInterface<StatusCase>
{};

TEST_P(SyncServiceStatusTest, GivesTheResultOrTheErrorOfTheStatus)
{
    const StatusCase& row = GetParam();
    m_server.script({row.answer});
    Error error;
    EXPECT_EQ(operations().at(row.operation)(&error), row.result);
    // No code does not mean success: status 9 for validateAccount gives -1 and status 3 for
    // pullChanges gives none, both without an error.
    if (!row.errorCode) {
        EXPECT_TRUE(error.isNull()) << error.description().toStdString();
        return;
    }
    EXPECT_EQ(error.domain(), "OrvellaSyncService");
    EXPECT_EQ(error.code(), *row.errorCode);
    // The expected text goes through the string table as well, so the rows hold with whatever
    // wording the table has for a key.
    EXPECT_EQ(error.localizedDescription(), StringTable::localizedString(row.description));
}

// What a status means depends on the operation, so a new status needs a row for each call that
// treats it differently. pushChanges accepts 10000 as well as 0. Status and ids may come as JSON
// strings or numbers: "status":0 with "accountId":12 gives 12, just as quoted values would.
INSTANTIATE_TEST_SUITE_P(
    Answers, SyncServiceStatusTest,
    testing::Values(
        StatusCase{"CreateAccountGivesTheNewId", "createAccount", R"({"status":"0","accountId":"77"})", "77", {}, {}},
        StatusCase{"CreateAccountOfAKnownEmail", "createAccount", R"({"status":"5"})", "-1", 5,
                   "OrvellaSyncService_EmailExists"},
        StatusCase{"CreateAccountOtherStatus", "createAccount", R"({"status":"7","error":"Service busy"})", "-1", 7,
                   "Service busy"},
        StatusCase{"CreateAccountAnswerThatIsNoJson", "createAccount", "Internal Server Error", "-1", 0, {}},
        StatusCase{"ValidateAccountGivesTheId", "validateAccount", R"({"status":0,"accountId":12})", "12", {}, {}},
        StatusCase{"ValidateAccountTooManyDevices", "validateAccount", R"({"status":"22"})", "-1", 22,
                   "TooManyDevices"},
        StatusCase{"ValidateAccountInstallationRefused", "validateAccount", R"({"status":"23"})", "-1", 23,
                   "ValidateAccount_InstallationRefused"},
        StatusCase{
            "ValidateAccountOtherStatusIsNoError", "validateAccount", R"({"status":"9","error":"x"})", "-1", {}, {}},
        StatusCase{"NewPasswordSent", "generateNewPassword", R"({"status":"0"})", "done", {}, {}},
        StatusCase{"NewPasswordForAnUnknownEmail", "generateNewPassword", R"({"status":"11"})", "done", 11,
                   "CreateAccount_Email_NotValid"},
        StatusCase{"NewPasswordOtherStatus", "generateNewPassword", R"({"status":"3","error":"Nope"})", "done", 3,
                   "Nope"},
        StatusCase{"AccountHasData", "accountHasData", R"({"status":"0","accountHasData":"1"})", "true", {}, {}},
        StatusCase{"AccountHasNoData", "accountHasData", R"({"status":"0","accountHasData":"0"})", "false", {}, {}},
        StatusCase{"AccountDataNotValid", "accountHasData", R"({"status":"2000","error":"bad"})", "none", 2000,
                   "AccountDataNotValid"},
        StatusCase{"NegativeStatusIsNotTheClientsOwnCode", "accountHasData", R"({"status":"-2"})", "none", 0, {}},
        StatusCase{"PullCustomEntitiesGivesTheAnswer",
                   "pullCustomEntities",
                   R"({"status":"0","lastUpdate":"5","users":[],"meals":null})",
                   "answer:lastUpdate,meals,status,users",
                   {},
                   {}},
        StatusCase{"PullCustomEntitiesWithoutErrorText", "pullCustomEntities", R"({"status":"4"})", "none", 4, {}},
        StatusCase{"PushCustomEntitiesTaken",
                   "pushCustomEntities",
                   R"({"status":"0","lastUpdate":"1750"})",
                   "lastUpdate:1750",
                   {},
                   {}},
        StatusCase{"PushCustomEntitiesRefused", "pushCustomEntities", R"({"status":"8","error":"Full"})", "none", 8,
                   "Full"},
        StatusCase{"PullChangesGivesTheMark",
                   "pullChanges",
                   R"({"status":"0","lastUpdate":1800,"foods":[]})",
                   "lastUpdate:1800",
                   {},
                   {}},
        StatusCase{
            "PullChangesOtherStatusIsIgnored", "pullChanges", R"({"status":"3","lastUpdate":"1900"})", "none", {}, {}},
        StatusCase{"PushChangesAccepted",
                   "pushChanges",
                   R"({"status":"0","lastUpdate":"2000"})",
                   "accepted lastUpdate=2000",
                   {},
                   {}},
        StatusCase{"PushChangesAcceptedWith10000", "pushChanges", R"({"status":"10000"})", "accepted", {}, {}},
        StatusCase{"PushChangesRefusedKeepsTheMark", "pushChanges",
                   R"({"status":"6","error":"Conflict","lastUpdate":"2100"})", "refused lastUpdate=2100", 6,
                   "Conflict"}),
    [](const testing::TestParamInfo<StatusCase>& info) { return std::string(info.param.name); });

TEST_F(SyncServiceClientFixture, TheNotCleanErrorHasACodeNoStatusGives)
{
    const Error notClean = OVSyncServiceError::notClean();
    EXPECT_EQ(notClean.domain(), "OrvellaSyncService");
    // The list mixes small numbers of both signs, zero, texts that are no number and values beyond
    // 32 bits. If one of them gave the code of notClean, an answer from the service could be taken
    // for that condition.
    for (const char* status : {"-2", "2", "0", "x", "", "-99999999999", "99999999999"})
        EXPECT_NE(OVSyncServiceError::codeForStatus(status), notClean.code()) << status;
}

TEST_F(SyncServiceClientFixture, TheContentLengthCountsTheBytesOfNonAsciiLetters)
{
    OrvellaAccountManager().createAccount("j@example.org", "secret", QStringLiteral("Jürgen Müßig"), "CODE-1", nullptr);
    const std::vector<SyncServiceServer::Received> received = m_server.received();
    ASSERT_EQ(received.size(), 1u);
    const QString body = QString::fromStdString(received[0].body);
    // Each ü and ß is one unit in a QString but two bytes in UTF-8. The name has three such
    // letters, so the byte count is larger by three. A header that counted letters would announce
    // too short a body.
    EXPECT_GT(std::stoul(received[0].contentLength), std::size_t(body.size()));
    // value() gives an empty pair when the index is out of range, so a form that is too short
    // fails the comparison and is not read past its end.
    EXPECT_EQ(received[0].form.value(4).second, QStringLiteral("Jürgen Müßig"));
}

// The name and the e-mail are typed by the user: whatever they hold must arrive as typed and add no field.
TEST_F(SyncServiceClientFixture, FreeTextCannotAddOrCutAField)
{
    // Both texts hold & and =, which separate fields and values in a form. The e-mail also holds
    // %26, which would arrive as & if its percent sign were sent unescaped.
    const QString name = QStringLiteral("Anna&operation=generateNewPassword");
    const QString email = QStringLiteral("a%26b@example.org&multiUser=0");
    OrvellaAccountManager().createAccount(email, "secret", name, "CODE-1", nullptr);
    OrvellaAccountManager().validateAccount(email, "secret", "CODE-1", nullptr);
    const std::vector<SyncServiceServer::Received> received = m_server.received();
    ASSERT_EQ(received.size(), 2u);
    // Seven is the number of fields in the createAccount row of the request table, so one more or
    // one fewer means that the free text has split or cut the form.
    EXPECT_EQ(received[0].form.size(), 7);
    EXPECT_EQ(received[0].form.value(1), (QPair<QString, QString>("email", email)));
    EXPECT_EQ(received[0].form.value(4), (QPair<QString, QString>("name", name)));
    EXPECT_EQ(received[1].form.size(), 7);
    EXPECT_EQ(received[1].form.value(1), (QPair<QString, QString>("email", email)));
    // The last field must be the client's own value 1, not the 0 that the e-mail tries to bring
    // in.
    EXPECT_EQ(received[1].form.value(6), (QPair<QString, QString>("multiUser", "1")));
}

TEST_F(SyncServiceClientFixture, AKeyThatIsNotSixteenBytesStopsEveryRequest)
{
    // This key has nine bytes. The operations that encrypt the password must end with the key
    // error before anything is sent, which the empty list of received requests confirms after the
    // loop.
    defaults().setValue(ServiceConfiguration::overrideKey("OrvellaSyncService", "PasswordKey"), "short key");
    for (const auto& [name, operation] : operations()) {
        if (name == "generateNewPassword")
            continue; // it sends no password
        Error error;
        operation(&error);
        EXPECT_EQ(error.code(), OVSyncServiceError::BadPasswordKeyCode) << name;
        EXPECT_FALSE(error.localizedDescription().isEmpty()) << name;
    }
    EXPECT_TRUE(m_server.received().empty());
}

TEST_F(SyncServiceClientFixture, ATransportFailureGivesThePlatformsErrorAndIsLogged)
{
    // Listening lets the system choose a free port, and closing leaves that port with nobody
    // listening, so a connection to it fails.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    // Has to be read before close(), after which serverPort() gives 0.
    const quint16 port = closed.serverPort();
    closed.close();
    // Replaces the address that SetUp stored, so the calls below no longer go to m_server.
    defaults().setValue(ServiceConfiguration::overrideKey("OrvellaSyncService"),
                        QStringLiteral("http://127.0.0.1:%1/svc").arg(port));
    for (const char* name : {"createAccount", "pullChanges"}) {
        // A new capture for each operation keeps the log lines of one from counting for the other.
        const LogCapture log;
        Error error;
        operations().at(name)(&error);
        EXPECT_EQ(error.domain(), HttpClient::errorDomain) << name;
        const bool logged = !log.lines().filter("could not be reached").isEmpty();
        // Both operations hand over the transport error, but the log line is expected from
        // pullChanges alone; createAccount must not write it.
        EXPECT_EQ(logged, std::string(name) == "pullChanges") << name;
    }
}

TEST_F(SyncServiceClientFixture, ThePasswordAndItsPreparedFormNeverReachTheLog)
{
    // Starts before the first operation, so that what any of them logs is included.
    const LogCapture log;
    for (const auto& [name, operation] : operations())
        operation(nullptr);
    for (const QString& line : log.lines()) {
        EXPECT_FALSE(line.contains("secret")) << line.toStdString();
        // The searched part stops just before the + of the prepared form, the first character that
        // escaping changes, so it matches the plain and the escaped form alike.
        EXPECT_FALSE(line.contains("lgAhBM0BVffvYBQMg")) << line.toStdString();
    }
}

} // namespace
