/*
 * Runs OVFirstSynchronization against a scripted service, from an installation that has an account
 * but is marked as out of step. The first answer says whether the account holds data; a second one
 * then answers the upload of the own records or delivers the download. The run method starts the
 * exchange, waits for its finished signal and returns the error it carries, after which the tests
 * look at the store, the settings and the uploaded form fields. The last test needs neither
 * service nor store and checks the deletion of the store's files on disk.
 */
#include "ChangeEngineFixture.h"
#include "SyncServiceServer.h"

#include "model/OVActivityType.h"
#include "model/OVFood.h"
#include "model/OVMeal.h"
#include "model/OVNutrientUserGoals.h"
#include "model/OVSettings.h"
#include "model/OVUser.h"
#include "support/QtPrinters.h"
#include "sync/OVFirstSynchronization.h"
#include "sync/OVSyncAccountSettings.h"
#include "sync/OVSyncServiceError.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>

namespace {

// The status is "0" in both, so only accountHasData decides the direction: "1" leads to a
// download, "0" to an upload.
const QByteArray hasData = R"({"status":"0","accountHasData":"1"})";
const QByteArray hasNoData = R"({"status":"0","accountHasData":"0"})";

class FirstSynchronizationTest : public ChangeEngineFixture
{
protected:
    void SetUp() override
    {
        ChangeEngineFixture::SetUp();
        // Logging is off so that marking the type as default does not itself become a pending
        // change. The upload test later expects no activity types to be sent.
        m_changes->disableLogging();
        m_type->setValue("isDefault", true);
        m_changes->enableLogging();
        // Starts the installation out of step. Success has to turn this flag, and the failure
        // cases check that it has not changed.
        OVSettings::putInt(OVChangesManager::appIsInSyncKey, 0, m_context);
        m_server.pointAt(defaults());
        OVSettings::putInt(OVSyncAccountSettings::accountIdKey, 42, m_context);
        OVSettings::putString(OVSyncAccountSettings::emailKey, "anna@example.org", m_context);
        ASSERT_TRUE(OVSyncAccountSettings::storePassword("anna@example.org", "secret", nullptr));
        save();
    }

    // Runs the first synchronisation to its end; its error.
    Error run()
    {
        OVFirstSynchronization synchronization(*m_changes);
        // The spy has to exist before start, or a signal sent early would go unrecorded.
        QSignalSpy finished(&synchronization, &OVFirstSynchronization::finished);
        Error error;
        EXPECT_TRUE(synchronization.start(&error)) << error.description().toStdString();
        EXPECT_FALSE(synchronization.start(&error)); // one at a time
        // Runs the event loop until the signal arrives, for at most 20 seconds. The signal has to
        // come after start has returned, since wait does not count one that was recorded earlier.
        EXPECT_TRUE(finished.wait(20000));
        // Without a signal the expectation above has already failed, and the empty Error avoids
        // reading the first entry of an empty list.
        return finished.isEmpty() ? Error() : finished.first().first().value<Error>();
    }

    // Returns the first field of this name among the requests. A field that was not sent and an
    // empty array both give size 0.
    QJsonArray uploaded(const char* field) const
    {
        for (const SyncServiceServer::Received& request : m_server.received()) {
            for (const auto& [name, value] : request.form) {
                if (name == field)
                    return QJsonDocument::fromJson(value.toUtf8()).array();
            }
        }
        return {};
    }

    SyncServiceServer m_server;
};

TEST_F(FirstSynchronizationTest, AnAccountWithoutDataReceivesTheOwnRecords)
{
    // With logging off the new food leaves no entry in the log, so an upload that contains it must
    // have read it from the store.
    m_changes->disableLogging();
    OVFood* own = OVFood::insertCustomFoodIntoManagedObjectContext(m_context, true);
    own->setMainDescription("Pancake");
    m_food->setValue("referenceCount", 3);
    m_changes->enableLogging();
    // The upload's answer names the mark 500, which becomes the installation's first mark, as
    // SetUp stores none.
    m_server.script({hasNoData, R"({"status":"0","lastUpdate":"500"})"});

    const Error error = run();

    ASSERT_TRUE(error.isNull()) << error.description().toStdString();
    EXPECT_EQ(uploaded("users").size(), 1);
    EXPECT_EQ(uploaded("meals").size(), 4);
    EXPECT_EQ(uploaded("activityTypes").size(), 0);
    ASSERT_EQ(uploaded("defaultFoods").size(), 1);
    EXPECT_EQ(uploaded("defaultFoods").first()["foodCode"].toInt(), 100001);
    EXPECT_EQ(m_changes->isAppInSync(), true);
    EXPECT_EQ(OVSyncAccountSettings::lastUpdate(m_context).value_or(""), "500");
}

TEST_F(FirstSynchronizationTest, AnAccountWithDataIsDownloadedIntoACleanInstallation)
{
    // User 1 and meal 2 are there already and must be updated in place, while user 4, meal 5 and
    // food 7 are new. The null under activityTypes stands for a kind without records and must not
    // stop the download.
    const QJsonObject answer{
        {"status", "0"},
        {"lastUpdate", "700"},
        {"users", QJsonArray{QJsonObject{{"orvellaUserId", 1}, {"firstName", "Anna"}, {"energyGoal", 1800000}},
                             QJsonObject{{"orvellaUserId", 4}, {"firstName", "Ben"}}}},
        {"meals", QJsonArray{QJsonObject{{"sequenceNumber", 2}, {"name", "Picnic"}},
                             QJsonObject{{"sequenceNumber", 5}, {"name", "Brunch"}, {"isCustom", true}}}},
        {"activityTypes", QJsonValue::Null},
        {"foods", QJsonArray{QJsonObject{{"foodCode", 7},
                                         {"mainDescription", "Granola"},
                                         {"foodPortions", QJsonArray{QJsonObject{{"portionCode", 70},
                                                                                 {"foodPortionDescription", "bowl"},
                                                                                 {"portionWeight", 60000},
                                                                                 {"defaultAmount", 1000},
                                                                                 {"sequenceNumber", 0}}}}}}}};
    m_server.script({hasData, QJsonDocument(answer).toJson(QJsonDocument::Compact)});

    const Error error = run();
    save();

    ASSERT_TRUE(error.isNull()) << error.description().toStdString();
    EXPECT_EQ(user(1)->firstName(), "Anna");
    // Amounts travel multiplied by 1000: the 1800000 of the answer becomes a goal of 1800.
    EXPECT_DOUBLE_EQ(user(1)->energyGoal()->goalValue(), 1800);
    // The fixture's user takes the data of user 1, so only Ben is added and the count is 2, not 3.
    EXPECT_EQ(countOf(OVUser::entityName), 2);
    EXPECT_EQ(meal(2)->name(), "Picnic");
    ASSERT_NE(meal(5), nullptr);
    EXPECT_EQ(meal(5)->name(), "Brunch");
    ASSERT_NE(food(7), nullptr);
    EXPECT_TRUE(m_changes->isAppInSync());
    EXPECT_TRUE(m_changes->changes().isEmpty()); // nothing downloaded goes back
    EXPECT_EQ(OVSettings::getInt(OVSyncAccountSettings::firstTimeSyncKey).value_or(0), 1);
    EXPECT_EQ(OVSyncAccountSettings::lastUpdate(m_context).value_or(""), "700");
}

// A first synchronisation that fails leaves the installation as it was.
struct FailureCase
{
    const char* name;
    // Runs after SetUp and before the users are counted, so a user added here belongs to the state
    // that has to be preserved.
    std::function<void(FirstSynchronizationTest&)> arrange;
    std::vector<QByteArray> answers;
    int errorCode;
};

void PrintTo(const FailureCase& row, std::ostream* out)
{
    *out << row.name;
}

// Makes m_context public, because the arrange lambda of the NotClean case is not a member and
// needs it to insert a user.
class FirstSynchronizationFailureTest : public FirstSynchronizationTest, public testing::WithParamInterface<FailureCase>
{
public:
    using ChangeEngineFixture::m_context;
};

TEST_P(FirstSynchronizationFailureTest, LeavesTheInstallationOutOfStep)
{
    const FailureCase& row = GetParam();
    row.arrange(*this);
    // Counted after arrange, so the later comparison shows that the failed run neither added nor
    // removed a user.
    const qint64 users = countOf(OVUser::entityName);
    m_server.script(row.answers);

    const Error error = run();

    EXPECT_EQ(error.domain(), OVSyncServiceError::domain);
    EXPECT_EQ(error.code(), row.errorCode);
    EXPECT_FALSE(m_changes->isAppInSync());
    EXPECT_EQ(countOf(OVUser::entityName), users);
    EXPECT_FALSE(OVSyncAccountSettings::lastUpdate(m_context));
}

// Only UploadRefused gets as far as a second request. NotClean has an extra local user, so the
// download of an account with data is refused before it starts. Where the service answers with a
// status of its own, 2000 or 9, that number becomes the error code. The byte 0xFF in NotUtf8 is
// not valid in UTF-8 anywhere.
INSTANTIATE_TEST_SUITE_P(
    Cases, FirstSynchronizationFailureTest,
    testing::Values(
        FailureCase{"NotClean",
                    [](FirstSynchronizationTest& test) {
                        // FailureCase is defined before the class that is parameterised with it,
                        // so arrange can only take the base fixture. The cast holds because these
                        // rows run only in tests of FirstSynchronizationFailureTest.
                        OVUser::insertNewUserIntoMOC(static_cast<FirstSynchronizationFailureTest&>(test).m_context);
                    },
                    {hasData},
                    OVSyncServiceError::NotCleanCode},
        FailureCase{"AccountDataNotValid", [](FirstSynchronizationTest&) {}, {R"({"status":"2000"})"}, 2000},
        FailureCase{"NotUtf8",
                    [](FirstSynchronizationTest&) {},
                    {QByteArray("{\"status\":\"\xff\"}")},
                    OVSyncServiceError::UnreadableAnswerCode},
        FailureCase{"UploadRefused", [](FirstSynchronizationTest&) {}, {hasNoData, R"({"status":"9"})"}, 9}));

TEST(FirstSynchronizationStoreFilesTest, TheStoreGoesWithItsJournalFiles)
{
    QTemporaryDir folder;
    const QString store = folder.filePath("Orvella.orvelladata");
    // SQLite keeps its write-ahead log and shared memory beside the database under the suffixes
    // "-wal" and "-shm". Left behind, they could be taken for part of a new store of the same
    // name. Each QFile closes at the end of its round, so no file is open when the deletion runs.
    for (const QString& path : {store, store + "-wal", store + "-shm", folder.filePath("Changes.chg")}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    EXPECT_TRUE(OVFirstSynchronization::deleteStoreFiles(store, nullptr));

    // The exact list checks both directions: the three store files are gone, and the change file
    // in the same folder is untouched.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"Changes.chg"});
}

} // namespace
