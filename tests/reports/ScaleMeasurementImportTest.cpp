/*
 * Checks the import of weighings from the scale service end to end: what is requested over HTTP,
 * which body data the answer turns into and what the user gets to see. A typical test scripts the
 * answers of a local server, runs one import, waits for its finished signal and then looks at the
 * object context, the user's last update, the scripted presenter and the requests the server
 * recorded. The parameterized suites send merge and failure cases through the same fixture. The
 * rounding tests at the end call static functions of the import directly and need no server.
 */
#include "ScaleServiceServer.h"
#include "model/OVBodyData.h"
#include "model/OVUser.h"
#include "model/UserStoreFixture.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/HttpClient.h"
#include "platform/services/ServiceConfiguration.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/ObjectContext.h"
#include "reports/OVScaleMeasurementImport.h"
#include "reports/OVWithingsAnswer.h"
#include "reports/OVWithingsConnector.h"
#include "support/PresenterScope.h"
#include "support/ScriptedPresenter.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr qint64 personId = 1234567;
// A plus sign in a query reads as a space unless it is sent escaped, so getting this key back
// unchanged shows that the request was encoded.
const QString publicKey = QStringLiteral("def+456");
const QDate day(2026, 3, 2);

// The number meant is value times ten to the power of unit: 81000 with unit -3 and 81 with unit 0
// are both 81. In the expected records type 1 ends up as weight, 5 as leanMass and 8 as fat.
struct Measure
{
    int type;
    qint64 value;
    int unit;
};

struct Weighing
{
    QTime time;
    std::vector<Measure> measures;
    // Cases on a single day leave this out; a third initializer moves a weighing to another day,
    // as DaysStaySeparate does.
    QDate date = day;
};

// Builds the body of a successful answer with one group per weighing. With std::nullopt the update
// time is missing altogether rather than zero. As a double it can carry 1.0e10, which no 32-bit
// integer holds.
QByteArray measurementAnswer(const std::vector<Weighing>& weighings, std::optional<double> updateTime = 1700000000)
{
    QJsonArray groups;
    for (const Weighing& weighing : weighings) {
        QJsonArray measures;
        for (const Measure& measure : weighing.measures)
            measures.append(QJsonObject{{"type", measure.type}, {"value", measure.value}, {"unit", measure.unit}});
        // QDateTime takes the day and time as local time, so the import has to convert the seconds
        // back in the same time zone for 15:59 and 16:00 to fall into different half-days.
        groups.append(
            QJsonObject{{"date", QDateTime(weighing.date, weighing.time).toSecsSinceEpoch()}, {"measures", measures}});
    }
    QJsonObject body{{"measuregrps", groups}};
    if (updateTime)
        body.insert("updatetime", *updateTime);
    return QJsonDocument(QJsonObject{{"status", 0}, {"body", body}}).toJson(QJsonDocument::Compact);
}

// Looking the text up by its key keeps the alert checks independent of the wording in the string
// table.
QString localized(const char* key)
{
    return StringTable::localizedString(QString::fromLatin1(key));
}

class ScaleMeasurementImportTest : public UserStoreFixture
{
protected:
    // Leaves a saved current user who has a person id and a public key but no last update, and an
    // import whose requests go to the local server. Tests that need another state change it
    // afterwards.
    void SetUp() override
    {
        UserStoreFixture::SetUp();
        m_server.pointAt(UserDefaults::standardUserDefaults());
        m_user = insertBareUser(1);
        m_user->setWithingsUserId(personId);
        m_user->setWithingsPublicKey(publicKey);
        m_users->setCurrentUser(m_user);
        save();
        m_import = std::make_unique<OVScaleMeasurementImport>(m_context, m_users.get());
    }

    void TearDown() override
    {
        // The import was given pointers to the context and the user store, so it goes before the
        // base fixture takes those down.
        m_import.reset();
        UserStoreFixture::TearDown();
    }

    // Runs one import for the current user and waits until its answer has been handled.
    void runImport()
    {
        // wait() counts only signals that arrive while it is waiting, so the import has to finish
        // from the event loop and not inside synchronizeWithingsData(). A timeout ends just this
        // function; the checks after runImport() still run.
        QSignalSpy finished(m_import.get(), &OVScaleMeasurementImport::importFinished);
        m_import->synchronizeWithingsData();
        ASSERT_TRUE(finished.wait(10000));
    }

    // "day/sequence weight=... fat=... leanMass=..." for each of the user's body data, in day order.
    QStringList bodyData() const
    {
        QStringList lines;
        // Keeps a component that was never set ("none") apart from one stored as 0.
        const auto text = [](std::optional<float> value) {
            return value ? QString::number(*value) : QStringLiteral("none");
        };
        const auto records = m_context->execute(store::FetchRequest(OVBodyData::entityName));
        // A failed fetch is treated as an empty list and so looks the same as having no body data.
        for (store::ManagedObject* record : records.value_or(QList<store::ManagedObject*>())) {
            auto* bodyData = static_cast<OVBodyData*>(record);
            lines.append(QStringLiteral("%1/%2 weight=%3 fat=%4 leanMass=%5")
                             .arg(bodyData->consumedOnDay())
                             .arg(bodyData->sequenceNumber())
                             .arg(bodyData->weight())
                             .arg(text(bodyData->component("fat")), text(bodyData->component("leanMass"))));
        }
        // The fetch request names no order. The lines start with an ISO day and a one-digit
        // sequence number, so sorting them as text orders them by day and then by half-day.
        std::sort(lines.begin(), lines.end());
        return lines;
    }

    // Declared before the scope that refers to it, and therefore destroyed after it.
    ScriptedPresenter m_presenter;
    PresenterScope m_presenterScope{m_presenter};
    // The e-mail and password matter only to "/account"; measurement requests are answered without
    // comparing them.
    ScaleServiceServer m_server{QStringLiteral("anna@example.org"), QStringLiteral("secret")};
    OVUser* m_user = nullptr;
    std::unique_ptr<OVScaleMeasurementImport> m_import;
};

struct MergeCase
{
    const char* name;
    std::vector<Weighing> weighings;
    QStringList expected;
};

// GoogleTest finds this function through the argument's namespace and prints the case name instead
// of the bytes of the struct.
void PrintTo(const MergeCase& mergeCase, std::ostream* out)
{
    *out << mergeCase.name;
}

class ScaleMeasurementMergeTest : public ScaleMeasurementImportTest, public testing::WithParamInterface<MergeCase>
{};

// Weighings before 16:00 belong to sequence number 0 of their day, those from 16:00 on to 1. A
// successful import has to stay silent, so alerts and errors are checked as well.
TEST_P(ScaleMeasurementMergeTest, WeighingsBecomeOneAveragedRecordPerHalfDay)
{
    m_server.script({measurementAnswer(GetParam().weighings)});

    runImport();

    EXPECT_EQ(bodyData(), GetParam().expected);
    EXPECT_TRUE(m_presenter.alerts().isEmpty());
    EXPECT_TRUE(m_presenter.errors().isEmpty());
}

// In the first case 800 x 10^-1 = 80 and 81000 x 10^-3 = 81 average to 80.5. Rounding turns 845 x
// 10^-2 = 8.45 into 8.5 but leaves 8.44 alone. Within one group the last measure of a type wins,
// so 90 and 91 give 91 and not 90.5. A new record holds 0 for each kind that was not measured, and
// an answer with none of the three kinds creates no record at all.
INSTANTIATE_TEST_SUITE_P(
    Answers, ScaleMeasurementMergeTest,
    testing::Values(MergeCase{"TwoMorningWeighingsAverage",
                              {{QTime(7, 0), {{1, 800, -1}}}, {QTime(8, 30), {{1, 81000, -3}}}},
                              {"2026-03-02/0 weight=80.5 fat=0 leanMass=0"}},
                    MergeCase{"SixteenHundredIsEvening",
                              {{QTime(15, 59), {{1, 700, -1}}}, {QTime(16, 0), {{1, 72, 0}}}},
                              {"2026-03-02/0 weight=70 fat=0 leanMass=0", "2026-03-02/1 weight=72 fat=0 leanMass=0"}},
                    MergeCase{"FatOnlyLeavesTheWeightUnset",
                              {{QTime(7, 0), {{8, 155, -1}}}},
                              {"2026-03-02/0 weight=0 fat=15.5 leanMass=0"}},
                    MergeCase{"SecondDecimalAtOneHalfRoundsUp",
                              {{QTime(7, 0), {{8, 845, -2}, {5, 844, -2}}}},
                              {"2026-03-02/0 weight=0 fat=8.5 leanMass=8.44"}},
                    MergeCase{"LaterMeasureOfAGroupReplacesTheEarlier",
                              {{QTime(7, 0), {{1, 90, 0}, {1, 91, 0}, {5, 600, -1}}}},
                              {"2026-03-02/0 weight=91 fat=0 leanMass=60"}},
                    MergeCase{"OtherKindsAreSkipped", {{QTime(7, 0), {{4, 180, -2}, {6, 20, 0}}}}, {}},
                    MergeCase{"DaysStaySeparate",
                              {{QTime(7, 0), {{1, 80, 0}}}, {QTime(7, 0), {{1, 79, 0}}, day.addDays(1)}},
                              {"2026-03-02/0 weight=80 fat=0 leanMass=0", "2026-03-03/0 weight=79 fat=0 leanMass=0"}}),
    [](const testing::TestParamInfo<MergeCase>& info) { return info.param.name; });

// The answer brings fat for a morning that already has a record and a weight for an evening that
// has none, so one import has to update and insert.
TEST_F(ScaleMeasurementImportTest, NewRecordIsOneInsertAndAnExistingOneOneUpdate)
{
    OVBodyData* existing = OVBodyData::insertNewBodyDataIntoMOC(m_context, m_user);
    existing->setPrimitiveValue("consumedOnDay", "2026-03-02");
    existing->setPrimitiveValue("sequenceNumber", 0);
    existing->setPrimitiveValue("weight", 82.0f);
    existing->setPrimitiveValue("water", 55.0f);
    const QString existingId = existing->bodyDataId();
    save();
    // With nothing pending at this point, the list compared at the end holds only the changes made
    // by the import.
    ASSERT_TRUE(pendingChanges().isEmpty());
    m_server.script({measurementAnswer({{QTime(7, 0), {{8, 16, 0}}}, {QTime(20, 0), {{1, 81, 0}}}})});

    runImport();

    // The morning answer has only fat, so the stored weight of 82 stays and leanMass remains
    // unset. The inserted evening record gets 0 for its missing components instead.
    EXPECT_EQ(bodyData(),
              QStringList({"2026-03-02/0 weight=82 fat=16 leanMass=none", "2026-03-02/1 weight=81 fat=0 leanMass=0"}));
    EXPECT_EQ(existing->component("water"), 55.0f);
    // The id of the inserted record is not known beforehand, so the record is looked up by day and
    // sequence number.
    const OVBodyData* evening = OVBodyData::getBodyDataForUser(m_user, "2026-03-02", 1, m_context);
    ASSERT_NE(evening, nullptr);
    // Each record may appear once, however many of its values were set: the leading 1 goes with
    // the update, the leading 0 with the insert.
    EXPECT_EQ(pendingChanges(), QStringList({"1/6/" + existingId, "0/6/" + evening->bodyDataId()}));
}

// The update time 1.0e10 must be stored as plain digits, without an exponent or a cut to 32 bits,
// because the same text is sent as the start date of the next request.
TEST_F(ScaleMeasurementImportTest, LastUpdateAdvancesAsAnIntegerAndTheNextImportAsksSinceThen)
{
    m_server.script({measurementAnswer({{QTime(7, 0), {{1, 80, 0}}}}, 1.0e10), measurementAnswer({}, std::nullopt)});

    runImport();
    EXPECT_EQ(m_user->withingsLastUpdate(), "10000000000");
    runImport();

    // The second answer carries no update time, which must leave the earlier one in place.
    EXPECT_EQ(m_user->withingsLastUpdate(), "10000000000");
    const auto requests = m_server.received("/measure");
    ASSERT_EQ(requests.size(), 2u);
    // The user starts without a last update, so the first request asks for everything by leaving
    // the start date out.
    EXPECT_EQ(requests[0].parameters.count("startdate"), 0u);
    EXPECT_EQ(requests[1].parameters.at("startdate"), "10000000000");
    EXPECT_EQ(requests[1].parameters.at("userid"), "1234567");
    EXPECT_EQ(requests[1].parameters.at("publickey"), publicKey.toStdString());
}

TEST_F(ScaleMeasurementImportTest, UserWithoutAssignedPersonGetsAnAlertAndNoRequestIsMade)
{
    // An invalid QVariant clears the key; the person id alone does not count as an assignment.
    m_user->setValue("withingsPublicKey", QVariant());
    QSignalSpy started(m_import.get(), &OVScaleMeasurementImport::importStarted);

    m_import->synchronizeWithingsData();

    // There is no wait before this: the alert has to be there as soon as the call returns, without
    // importStarted having been emitted.
    ASSERT_EQ(m_presenter.alerts().size(), 1);
    EXPECT_EQ(m_presenter.alerts().at(0).alert.messageText, localized("WithingsUserNotAssigned"));
    EXPECT_TRUE(m_presenter.alerts().at(0).modal);
    EXPECT_TRUE(started.isEmpty());
    EXPECT_TRUE(m_server.received().empty());
}

struct FailureCase
{
    const char* name;
    QByteArray answer;       // empty: the service cannot be reached
    const char* alertKey;    // a critical alert, or nullptr
    const char* errorDomain; // a presented error, or nullptr
};

void PrintTo(const FailureCase& failureCase, std::ostream* out)
{
    *out << failureCase.name;
}

class ScaleMeasurementFailureTest : public ScaleMeasurementImportTest, public testing::WithParamInterface<FailureCase>
{};

// Whatever goes wrong, no body data may appear and the last update must stay, so that a later
// import asks for the same period again.
TEST_P(ScaleMeasurementFailureTest, FailureIsShownAndNothingIsStored)
{
    const FailureCase& failure = GetParam();
    // A known earlier value makes it visible if a failed import changes the last update.
    m_user->setWithingsLastUpdate("1600000000");
    // The import object already exists here, so replacing the address from SetUp() works only
    // because the setting is read when the import runs.
    if (failure.answer.isEmpty())
        UserDefaults::standardUserDefaults().setValue(
            ServiceConfiguration::overrideKey(OVWithingsConnector::serviceName), QStringLiteral("http://127.0.0.1:1/"));
    else
        m_server.script({failure.answer});

    // importFinished is expected after failures too; without it this would run into the timeout.
    runImport();

    EXPECT_TRUE(bodyData().isEmpty());
    EXPECT_EQ(m_user->withingsLastUpdate(), "1600000000");
    if (failure.alertKey) {
        ASSERT_EQ(m_presenter.alerts().size(), 1);
        EXPECT_EQ(m_presenter.alerts().at(0).alert.messageText, localized(failure.alertKey));
        EXPECT_EQ(m_presenter.alerts().at(0).alert.style, Alert::Style::Critical);
    } else {
        EXPECT_TRUE(m_presenter.alerts().isEmpty());
    }
    if (failure.errorDomain) {
        ASSERT_EQ(m_presenter.errors().size(), 1);
        EXPECT_EQ(m_presenter.errors().at(0).domain(), failure.errorDomain);
    } else {
        EXPECT_TRUE(m_presenter.errors().isEmpty());
    }
}

// Three statuses have an alert of their own. Any other status, such as 100, ends silently, and the
// update time in its body must not be taken over. An unreadable body and a failed connection are
// presented as errors, told apart by their domain.
INSTANTIATE_TEST_SUITE_P(
    Statuses, ScaleMeasurementFailureTest,
    testing::Values(FailureCase{"PersonUnknown247", R"({"status":247})", "UserIdNotExist", nullptr},
                    FailureCase{"KeyNotValid250", R"({"status":250})", "PublicKeyNotValid", nullptr},
                    FailureCase{"ServiceError2555", R"({"status":2555})", "WiThings_Account_errorOccured", nullptr},
                    FailureCase{"OtherStatus100", R"({"status":100,"body":{"updatetime":1700000000}})", nullptr,
                                nullptr},
                    FailureCase{"NotJson", "<html>", nullptr, "OVWithingsConnector"},
                    FailureCase{"TransportFailure", {}, nullptr, "Network"}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

// No answer is scripted, so the server's default of status 0 with an empty body counts as a
// successful import.
TEST_F(ScaleMeasurementImportTest, AutomaticImportRunsOncePerUserWhileSwitchedOn)
{
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    defaults.setValue(OVScaleMeasurementImport::automaticUpdateKey, false);
    m_import->runWithingsAutomaticUpdate();
    EXPECT_TRUE(m_server.received().empty());

    defaults.setValue(OVScaleMeasurementImport::automaticUpdateKey, true);
    // One spy serves both waits below, since each wait needs a further signal beyond those already
    // counted.
    QSignalSpy finished(m_import.get(), &OVScaleMeasurementImport::importFinished);
    m_import->runWithingsAutomaticUpdate();
    m_import->runWithingsAutomaticUpdate();
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(m_server.received("/measure").size(), 1u);

    // Changing the current user and changing back allows one more automatic import for the first
    // user; without the change the call would do nothing.
    OVUser* other = insertBareUser(2);
    m_users->setCurrentUser(other);
    m_users->setCurrentUser(m_user);
    m_import->runWithingsAutomaticUpdate();
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(m_server.received("/measure").size(), 2u);
}

// Values are raised to the next tenth or left entirely alone, never rounded down: 80.123 keeps all
// its decimals. The float nearest to 8.45 lies slightly below it, at about 8.4499998, and still
// has to give 8.5.
TEST(ScaleMeasurementRounding, OnlyASecondDecimalAtOneHalfRoundsUp)
{
    EXPECT_FLOAT_EQ(OVScaleMeasurementImport::getVal(8.45f), 8.5f);
    EXPECT_FLOAT_EQ(OVScaleMeasurementImport::getVal(8.44f), 8.44f);
    EXPECT_FLOAT_EQ(OVScaleMeasurementImport::getVal(80.05f), 80.1f);
    EXPECT_FLOAT_EQ(OVScaleMeasurementImport::getVal(80.123f), 80.123f);
    // Ten times the value would not fit a float, or its whole part no integer: it stays as it is.
    EXPECT_EQ(OVScaleMeasurementImport::getVal(std::numeric_limits<float>::max()), std::numeric_limits<float>::max());
    EXPECT_EQ(OVScaleMeasurementImport::getVal(4.025e28f), 4.025e28f);
}

// A measure of 9 x 10^200 is a finite number but no float; the import leaves it out instead of storing infinity.
TEST(ScaleMeasurementRounding, AMeasureBeyondAFloatIsLeftOut)
{
    QFile file(TestData::path("reports/scale-answers/MeasureBeyondAFloat.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    Error error;
    const std::optional<OVWithingsAnswer> answer = OVWithingsAnswer::fromBody(file.readAll(), &error);
    // Reading the answer has to succeed despite the huge number; it is dropped only when entries
    // are made from it.
    ASSERT_TRUE(answer);
    for (const OVScaleMeasurementImport::Entry& entry :
         OVScaleMeasurementImport::averagedEntries(OVScaleMeasurementImport::entriesOf(*answer))) {
        for (const float value : entry.values)
            EXPECT_TRUE(std::isfinite(value)) << entry.dayId.toStdString();
    }
}

} // namespace
