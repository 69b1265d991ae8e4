/*
 * Drives OVChangesSynchronizer against a scripted service, using the store and change log that the
 * fixture supplies. A test prepares local records, queues the answers with m_server.script, the
 * pull's answer before the push's, and calls synchronize. It then looks at three places: the
 * records in the store, the log in m_changes, and the form fields of the requests the server
 * received. SetUp binds account 42 with the mark 1000, so a moved or kept mark can be read off
 * lastUpdate. The answers must be queued before synchronize runs, and logging is switched off
 * wherever a record should count as already known to the service.
 */
#include "ChangeEngineFixture.h"
#include "SyncServiceServer.h"

#include "model/OVConsumedFood.h"
#include "model/OVEntityTypeMapper.h"
#include "model/OVFood.h"
#include "model/OVMeal.h"
#include "model/OVSettings.h"
#include "model/OVUser.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/ServiceConfiguration.h"
#include "support/QtPrinters.h"
#include "sync/OVChangesSynchronizer.h"
#include "sync/OVSyncAccountSettings.h"
#include "sync/OVSyncServiceConfiguration.h"
#include "sync/OVSyncServiceError.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>
#include <ostream>

namespace {

using enum OVEntityTypeMapper::EntityTypeCode;

// The marks differ so that a test can tell which step wrote the stored one: 1000 comes from SetUp,
// 2000 from a pull built by pullAnswer, and 3000 from acceptedPush.
const QString pulledMark = QStringLiteral("2000");
const QString startMark = QStringLiteral("1000");

// The changeId is derived from the entity type and the id alone, so two forms for one record carry
// the same changeId whatever their type or content: meal 5, with entity type 7, gives "R-7-5".
QJsonObject changeForm(int type, int entityType, const QString& entityId, const QVariantMap& entity = {},
                       const QVariantMap& properties = {})
{
    QJsonObject form{{"type", type},
                     {"entityType", entityType},
                     {"entityId", entityId},
                     {"changeId", QStringLiteral("R-%1-%2").arg(entityType).arg(entityId)}};
    // An empty map leaves the key out altogether, so a received delete has no "entity" at all
    // instead of an empty object.
    if (!entity.isEmpty())
        form.insert("entity", QJsonObject::fromVariantMap(entity));
    if (!properties.isEmpty())
        form.insert("properties", QJsonObject::fromVariantMap(properties));
    return form;
}

// The number goes in twice, as text in entityId and as a number inside the entity. Both come from
// one argument, so they cannot disagree. The hours and isCustom are fixed because the tests tell
// meals apart by number and name.
QJsonObject mealForm(int type, qint64 sequenceNumber, const QString& name)
{
    return changeForm(type, MealType, QString::number(sequenceNumber),
                      {{"sequenceNumber", sequenceNumber},
                       {"name", name},
                       {"startHour", "10:00"},
                       {"endHour", "11:00"},
                       {"isCustom", true}});
}

// The form is of type New whatever the id, so passing the id of a user who exists locally produces
// a collision, which the user limit test relies on.
QJsonObject userForm(qint64 id, const QString& firstName)
{
    return changeForm(Change::New, UserType, QString::number(id),
                      {{"orvellaUserId", id}, {"firstName", firstName}, {"lastName", "Berg"}, {"gender", 1}});
}

// Each key of kinds becomes an array at the top level of the answer, next to status and
// lastUpdate. A kind that is not passed is absent from the answer.
QByteArray pullAnswer(const QMap<QString, QJsonArray>& kinds, const QString& lastUpdate = pulledMark)
{
    QJsonObject answer{{"status", "0"}, {"lastUpdate", lastUpdate}};
    // QMap hands out its keys sorted, so the order in which a test lists the kinds has no effect:
    // "consumedfoods" comes before "foods" and "meals" either way.
    for (auto kind = kinds.cbegin(); kind != kinds.cend(); ++kind)
        answer.insert(kind.key(), kind.value());
    return QJsonDocument(answer).toJson(QJsonDocument::Compact);
}

// An accepted pull without records still carries the mark 2000. Tests of the push need it because
// the pull is the first request and takes the first answer. It is built from pulledMark, so it
// must stay below that constant: objects at namespace scope in one file are initialised in the
// order of their definition.
const QByteArray emptyPull = pullAnswer({});
const QByteArray acceptedPush = R"({"status":"0","lastUpdate":"3000"})";

// The members are public, and save is made public again, because the lambdas in the case tables
// and mealNames are not members and reach the fixture through a reference.
class ChangesSynchronizerTest : public ChangeEngineFixture
{
public:
    using ChangeEngineFixture::save;

    // The base SetUp has to come first, since the lines after it already write through m_context.
    // The address under emailKey and the one given to storePassword must be equal, because the
    // password is looked up by address.
    void SetUp() override
    {
        ChangeEngineFixture::SetUp();
        m_server.pointAt(defaults());
        OVSettings::putInt(OVSyncAccountSettings::accountIdKey, 42, m_context);
        OVSettings::putString(OVSyncAccountSettings::emailKey, "anna@example.org", m_context);
        OVSettings::putString(OVSyncAccountSettings::lastUpdateKey, startMark, m_context);
        ASSERT_TRUE(OVSyncAccountSettings::storePassword("anna@example.org", "secret", nullptr));
        save();
    }

    // A new synchronizer is built for each call, so a second cycle in the same test knows only
    // what the first left in the store, the log and the settings.
    bool synchronize(Error* error = nullptr) { return OVChangesSynchronizer(*m_changes).synchronize(error); }

    // "none" stands for a missing mark, so a lost mark shows up in a failed comparison as a word
    // and not as an empty string.
    QString lastUpdate() { return OVSyncAccountSettings::lastUpdate(m_context).value_or("none"); }

    // The change forms of the push requests, in order.
    QJsonArray pushedChanges() const
    {
        // The search ends at the first request with a "changes" field, so the result holds the
        // forms of one push.
        for (const SyncServiceServer::Received& request : m_server.received()) {
            for (const auto& [name, value] : request.form) {
                // The field value is still percent-encoded at this point and has to be decoded
                // before it is parsed as JSON.
                if (name == "changes")
                    return QJsonDocument::fromJson(QByteArray::fromPercentEncoding(value.toUtf8())).array();
            }
        }
        // Without a push the array is empty. Calling first() on an empty QJsonArray gives an
        // undefined value, so a case that expects a push fails by comparison and does not crash.
        return {};
    }

    // The operation name is the value of a request's first form field. A request without fields
    // adds an empty string, because value(0) falls back to a default pair.
    QStringList operations() const
    {
        QStringList names;
        for (const SyncServiceServer::Received& request : m_server.received())
            names.append(request.form.value(0).second);
        return names;
    }

    // A pending new custom meal, logged as the meals module logs it; its number follows the default meals.
    OVMeal* addLocalMeal()
    {
        // With the default meals 1 to 4 in the store the new meal gets number 5. The collision
        // case depends on this: it lets the service send a meal 5 of its own.
        OVMeal* local = OVMeal::insertCustomMealIntoMOC(m_context);
        local->setName("Tea");
        return local;
    }

    // gtest builds a new fixture object for every test, so received() holds the requests of the
    // running test only.
    SyncServiceServer m_server;
};

TEST_F(ChangesSynchronizerTest, APullAppliesEveryKindInOrderAndMovesTheMark)
{
    // Listed in the answer against the pull's order: the consumed food needs the meal and the food of this pull.
    m_server.script({pullAnswer({
        {"consumedfoods", QJsonArray{changeForm(Change::New, ConsumedFoodType, "C-1",
                                                {{"consumedFoodId", "C-1"},
                                                 {"orvellaUserId", 1},
                                                 {"foodCode", 5},
                                                 {"mealSequenceNumber", 5},
                                                 {"selectedFoodPortionCode", 900},
                                                 {"consumedOnDay", "2026-12-01"},
                                                 {"consumedAmount", 2000},
                                                 {"sequenceNumber", 0}})}},
        {"meals", QJsonArray{mealForm(Change::New, 5, "Brunch")}},
        {"foods", QJsonArray{changeForm(Change::New, FoodType, "5",
                                        {{"foodCode", 5},
                                         {"mainDescription", "Porridge"},
                                         {"foodPortions", QVariantList{QVariantMap{{"portionCode", 900},
                                                                                   {"foodPortionDescription", "bowl"},
                                                                                   {"portionWeight", 250000},
                                                                                   {"defaultAmount", 1000},
                                                                                   {"sequenceNumber", 0}}}}})}},
        {"users", QJsonArray()},
        {"activities", QJsonArray()},
    })});

    Error error;
    ASSERT_TRUE(synchronize(&error)) << error.description().toStdString();

    auto* eaten = find<OVConsumedFood>("ConsumedFood", "orvellaId", "C-1");
    ASSERT_NE(eaten, nullptr);
    // These compare pointers: the links must lead to the very objects that a lookup by number
    // finds after the pull.
    EXPECT_EQ(eaten->food(), food(5));
    EXPECT_EQ(eaten->meal(), meal(5));
    EXPECT_EQ(lastUpdate(), pulledMark);
    EXPECT_EQ(operations(), QStringList{"pullChanges"}); // nothing pending, nothing pushed
    EXPECT_TRUE(m_changes->changes().isEmpty());         // nothing received is logged back
    EXPECT_TRUE(m_changes->isAppInSync());
}

TEST_F(ChangesSynchronizerTest, APushSendsThePendingChangesByKindAndEmptiesTheLog)
{
    // The four records are created in exactly the reverse of the expected push order, so a push
    // that simply followed the log would fail the comparison of types. Foods, meals and users have
    // to go out before the consumed food that refers to such records.
    addConsumedFood("C-9", m_food, m_gram, meal(1));
    // The consumed food is logged by an explicit call, while the other three records count on
    // their insert methods to log them.
    m_changes->logInsertedChange("C-9", OVConsumedFood::entityName,
                                 find<OVConsumedFood>("ConsumedFood", "orvellaId", "C-9"));
    OVUser* ben = OVUser::insertNewUserIntoMOC(m_context);
    addLocalMeal();
    OVFood* own = OVFood::insertCustomFoodIntoManagedObjectContext(m_context, true);
    own->setMainDescription("Pancake");
    ASSERT_NE(ben, nullptr);
    m_server.script({emptyPull, acceptedPush});

    Error error;
    ASSERT_TRUE(synchronize(&error)) << error.description().toStdString();

    QList<int> types;
    for (const QJsonValue& form : pushedChanges()) {
        types.append(form["entityType"].toInt());
        EXPECT_TRUE(form["entity"].isObject()) << form["entityType"].toInt();
    }
    EXPECT_EQ(types, (QList<int>{FoodType, MealType, UserType, ConsumedFoodType}));
    EXPECT_TRUE(m_changes->changes().isEmpty());
    // The mark is now the push's 3000 and no longer the pull's 2000: an accepted push that names a
    // lastUpdate moves the mark a second time.
    EXPECT_EQ(lastUpdate(), "3000");
}

// A received change against what is pending for the same record.
struct ResolveCase
{
    const char* name;
    // Runs before the cycle and creates the local change that competes with the received one. It
    // stays empty when nothing should be pending.
    std::function<void(ChangesSynchronizerTest&)> pending;
    QJsonObject received;
    // The key of the pull answer under which the received change is sent. It has to match the
    // entity type inside that change.
    QString kind;
    // Folds the state of the store, and where it matters the pushed form, into one string, so that
    // a single comparison covers both sides.
    std::function<QString(ChangesSynchronizerTest&)> observe;
    QString expected;
};

// gtest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// ResolveCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ResolveCase& row, std::ostream* out)
{
    *out << row.name;
}

// WithParamInterface only adds the parameter. TestWithParam would bring in a second testing::Test
// base beside the one the fixture already has.
class ChangesResolveTest : public ChangesSynchronizerTest, public testing::WithParamInterface<ResolveCase>
{};

// Numbers without a meal are skipped, so a lost, added or renumbered meal changes the string.
// Going up to 7 leaves room above the four default meals and the numbers 5 and 6 of the collision
// case.
QString mealNames(ChangesSynchronizerTest& test)
{
    QStringList names;
    for (qint64 number = 1; number <= 7; ++number) {
        if (OVMeal* found = test.meal(number))
            names.append(QStringLiteral("%1:%2").arg(number).arg(found->name()));
    }
    return names.join(' ');
}

TEST_P(ChangesResolveTest, LeavesTheStoreAndThePushAsExpected)
{
    const ResolveCase& row = GetParam();
    row.pending(*this);
    // The push answer is queued for every case. When nothing is pending no push is sent and the
    // answer stays unused.
    m_server.script({pullAnswer({{row.kind, QJsonArray{row.received}}}), acceptedPush});

    Error error;
    ASSERT_TRUE(synchronize(&error)) << error.description().toStdString();
    save();
    EXPECT_EQ(row.observe(*this), row.expected);
}

// The rule behind the cases: a received change is applied unless the same record has a pending
// local change, in which case the local one stays and goes out with the push. Two new meals under
// one number are different records, so there the received meal keeps the number and the local one
// moves.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChangesResolveTest,
    testing::Values(
        ResolveCase{"AReceivedUpdateWithoutPendingChangeIsApplied", [](ChangesSynchronizerTest&) {},
                    changeForm(Change::Updated, MealType, "2", {{"sequenceNumber", 2}, {"name", "Late lunch"}}),
                    "meals", mealNames, "1:Breakfast 2:Late lunch 3:Dinner 4:Snacks"},
        ResolveCase{"APendingUpdateWinsOverAReceivedOne",
                    [](ChangesSynchronizerTest& test) { test.meal(2)->setName("Picnic"); },
                    changeForm(Change::Updated, MealType, "2", {{"sequenceNumber", 2}, {"name", "Late lunch"}}),
                    "meals",
                    [](ChangesSynchronizerTest& test) {
                        // The store alone would show only that Picnic survived. The pushed name
                        // proves that it also reached the service.
                        const QJsonArray pushed = test.pushedChanges();
                        return mealNames(test) + " pushed:" + pushed.first()["entity"]["name"].toString();
                    },
                    "1:Breakfast 2:Picnic 3:Dinner 4:Snacks pushed:Picnic"},
        ResolveCase{"APendingUpdateWinsOverAReceivedDelete",
                    [](ChangesSynchronizerTest& test) {
                        auto& self = test;
                        // The record is saved before its amount changes, so that the pending
                        // change is an update of an existing record. The expected "1 pushed:1"
                        // means one consumed food left in spite of the received delete, and a
                        // pushed form of type 1.
                        OVConsumedFood* eaten = self.addConsumedFood("C-2", self.m_food, self.m_gram, self.meal(1));
                        self.save();
                        eaten->setConsumedAmount(3);
                    },
                    changeForm(Change::Deleted, ConsumedFoodType, "C-2"), "consumedfoods",
                    [](ChangesSynchronizerTest& test) {
                        auto& self = test;
                        return QStringLiteral("%1 pushed:%2")
                            .arg(self.countOf("ConsumedFood"))
                            .arg(self.pushedChanges().first()["type"].toInt());
                    },
                    "1 pushed:1"},
        ResolveCase{"ACollidingLocalNewMealIsRenumberedAndPushed",
                    [](ChangesSynchronizerTest& test) { test.addLocalMeal(); }, mealForm(Change::New, 5, "Brunch"),
                    "meals",
                    [](ChangesSynchronizerTest& test) {
                        // Tea starts as meal 5, Brunch arrives as 5, and Tea moves to 6. The
                        // pushed form must say 6 both in entityId and in the entity: if the log
                        // kept the old number, the service would take Tea for a change to Brunch.
                        const QJsonObject pushed = test.pushedChanges().first().toObject();
                        return mealNames(test) + QStringLiteral(" pushed:%1/%2")
                                                     .arg(pushed["entityId"].toString())
                                                     .arg(pushed["entity"]["sequenceNumber"].toInt());
                    },
                    "1:Breakfast 2:Lunch 3:Dinner 4:Snacks 5:Brunch 6:Tea pushed:6/6"}));

TEST_F(ChangesSynchronizerTest, TheUserLimitKeepsLocalUsersAndTheirPendingInserts)
{
    // Cleo is inserted with logging off, so no insert of hers is pending. That is why the push
    // below is expected to hold exactly one change, Dora's.
    m_changes->disableLogging();
    OVUser* cleo = OVUser::insertNewUserIntoMOC(m_context); // already on the service
    cleo->setFirstName("Cleo");
    m_changes->enableLogging();
    OVUser* dora = OVUser::insertNewUserIntoMOC(m_context); // not sent yet
    dora->setFirstName("Dora");
    save();
    // Read before the cycle, because the pull gives this id to Ben and moves Dora to another one.
    const qint64 doraId = dora->value("id").toLongLong();
    // The first received user has Dora's id; 3 local and 3 received new users: the first two received fit
    // (3 + 0 and 3 + 1 are at most 4), the third stays on the service.
    m_server.script(
        {pullAnswer({{"users", QJsonArray{userForm(doraId, "Ben"), userForm(40, "Eva"), userForm(41, "Finn")}}}),
         acceptedPush});

    Error error;
    ASSERT_TRUE(synchronize(&error)) << error.description().toStdString();
    save();

    // The fixture's user, Cleo and Dora plus the received Ben and Eva make 5.
    EXPECT_EQ(countOf(OVUser::entityName), 5);
    EXPECT_EQ(cleo->firstName(), "Cleo");
    EXPECT_EQ(user(doraId)->firstName(), "Ben");
    ASSERT_NE(user(40), nullptr);
    EXPECT_EQ(user(41), nullptr);
    // Read through the same pointer as before: Dora's object stays and only its id changes. Her
    // pending insert must follow to the new id, as the last check shows.
    const qint64 newDoraId = dora->value("id").toLongLong();
    EXPECT_NE(newDoraId, doraId);
    const QJsonArray pushed = pushedChanges();
    ASSERT_EQ(pushed.size(), 1);
    EXPECT_EQ(pushed.first()["entity"]["firstName"].toString(), "Dora");
    EXPECT_EQ(pushed.first()["entityId"].toString(), QString::number(newDoraId));
}

// A service that fails: the cycle stops where it must and keeps everything to send again.
struct FailureCase
{
    const char* name;
    std::vector<QByteArray> answers;
    // False where the pull already fails, since the cycle then ends without sending the push.
    bool pushSent;
    // One of the codes of OVSyncServiceError when the pull fails, but the service's own status
    // when it refuses the push.
    int errorCode;
    QString lastUpdate;
    bool logKept;
};

void PrintTo(const FailureCase& row, std::ostream* out)
{
    *out << row.name;
}

class ChangesFailureTest : public ChangesSynchronizerTest, public testing::WithParamInterface<FailureCase>
{};

TEST_P(ChangesFailureTest, NothingIsLostAndNothingPulledTwice)
{
    const FailureCase& row = GetParam();
    // The pending meal gives the push something to send. It is also the one log entry, and the
    // fifth meal beside the four default ones, that must survive the failure.
    addLocalMeal();
    m_server.script(row.answers);

    Error error;
    EXPECT_FALSE(synchronize(&error));
    save();

    EXPECT_EQ(error.domain(), OVSyncServiceError::domain);
    EXPECT_EQ(error.code(), row.errorCode);
    EXPECT_EQ(operations().contains("pushChanges"), row.pushSent);
    EXPECT_EQ(lastUpdate(), row.lastUpdate);
    EXPECT_EQ(m_changes->changes().size(), row.logKept ? 1 : 0);
    EXPECT_EQ(countOf(OVMeal::entityName), 5);
    // A failed cycle only postpones the exchange. It does not put the installation out of step,
    // which would call for a first synchronisation.
    EXPECT_TRUE(m_changes->isAppInSync());
}

// The mark moves only with an answer that was accepted or read as a refusal of the push. A refused
// pull names 2500, yet 1000 stays; a refused push names 2100, which is stored; an unreadable push
// names nothing, so the pull's 2000 stays and the code is 0. In PullNotUtf8 the status is "0" and
// the JSON is well formed apart from the byte 0xFF, which never occurs in UTF-8, so the encoding
// alone causes the refusal.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChangesFailureTest,
    testing::Values(
        FailureCase{"PullRefused",
                    {R"({"status":"3","lastUpdate":"2500"})"},
                    false,
                    OVSyncServiceError::PullNotAnsweredCode,
                    startMark,
                    true},
        FailureCase{"PullNotUtf8",
                    {QByteArray("{\"status\":\"0\",\"lastUpdate\":\"25\xff\"}")},
                    false,
                    OVSyncServiceError::PullNotAnsweredCode,
                    startMark,
                    true},
        FailureCase{
            "PullGarbage", {"<html>busy</html>"}, false, OVSyncServiceError::PullNotAnsweredCode, startMark, true},
        FailureCase{
            "PushRefused", {emptyPull, R"({"status":"7","error":"Later","lastUpdate":"2100"})"}, true, 7, "2100", true},
        FailureCase{"PushGarbage", {emptyPull, "not json"}, true, 0, pulledMark, true}));

TEST_F(ChangesSynchronizerTest, AnUnreachableServiceKeepsTheLogAndTheMark)
{
    addLocalMeal();
    // Replaces the address that SetUp put into the same defaults, so the request goes to port 1 of
    // the local machine and not to m_server. No answers are scripted for that reason.
    defaults().setValue(ServiceConfiguration::overrideKey(OVSyncServiceConfiguration::serviceName),
                        QStringLiteral("http://127.0.0.1:1/svc"));

    Error error;
    EXPECT_FALSE(synchronize(&error));

    EXPECT_FALSE(error.isNull());
    EXPECT_EQ(lastUpdate(), startMark);
    EXPECT_EQ(m_changes->changes().size(), 1);
}

TEST_F(ChangesSynchronizerTest, AnAcceptedPushOfStatus10000EmptiesTheLog)
{
    addLocalMeal();
    // Status 10000 counts as accepted just as 0 does. The answer has no lastUpdate, so the mark of
    // the pull before it stays.
    m_server.script({emptyPull, R"({"status":"10000"})"});

    EXPECT_TRUE(synchronize());
    EXPECT_TRUE(m_changes->changes().isEmpty());
    EXPECT_EQ(lastUpdate(), pulledMark);
}

TEST_F(ChangesSynchronizerTest, APullReceivedTwiceBuildsEachRecordOnce)
{
    // The same meal stands twice in one answer, and the whole answer comes again in the second
    // cycle, so both kinds of repetition are covered. Two answers are enough for two cycles
    // because nothing received is logged, and so neither cycle pushes. Four default meals and one
    // Brunch make the expected 5.
    const QJsonArray meals{mealForm(Change::New, 5, "Brunch"), mealForm(Change::New, 5, "Brunch")};
    m_server.script({pullAnswer({{"meals", meals}}), pullAnswer({{"meals", meals}})});

    EXPECT_TRUE(synchronize());
    EXPECT_TRUE(synchronize());
    save();

    EXPECT_EQ(countOf(OVMeal::entityName), 5);
    EXPECT_TRUE(m_changes->changes().isEmpty());
}

TEST_F(ChangesSynchronizerTest, VerifyRemovesChangesThatCannotBeSent)
{
    // Both meals have a logged insert. The first is deleted further down with logging off, so its
    // insert stays in the log without a record to send, and the deletion itself adds no entry.
    OVMeal* gone = addLocalMeal();
    OVMeal* kept = addLocalMeal();
    m_changes->logChange(Change(Change::Updated, "2", FoodPortionType)); // a portion change without its food
    // No meal 7 exists here, yet this entry must survive: a delete is sent with the id alone and
    // needs no record.
    m_changes->logChange(Change(Change::Deleted, "7", MealType));
    m_changes->disableLogging();
    m_context->deleteObject(gone);
    m_changes->enableLogging();

    OVChangesSynchronizer(*m_changes).verifyChanges();

    QStringList left;
    // Each entry is written as type:entity type:id. What remains is the insert of the kept meal,
    // "0:7:" with its number, and the delete "2:7:7".
    for (const auto& change : m_changes->changes())
        left.append(QStringLiteral("%1:%2:%3").arg(change->type()).arg(*change->entityType()).arg(change->entityId()));
    EXPECT_EQ(left, (QStringList{QStringLiteral("0:7:%1").arg(kept->sequenceNumber()), "2:7:7"}));
}

} // namespace
