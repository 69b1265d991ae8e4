/*
 * Checks when a synchronisation goes ahead and what it leaves behind. The set-up signs in an
 * account, points the client at a local server and removes the change log file. The parameterised
 * test then compares the return value, the requests received, the file and the order of callbacks
 * for each row of a table. The last test has the server answer with a different status and checks
 * that the clean-up still happens.
 */
#include "SyncServiceServer.h"
#include "SyncStoreFixture.h"

#include "model/OVSettings.h"
#include "platform/foundation/UserDefaults.h"
#include "sync/OVSyncAccountSettings.h"
#include "sync/OVSynchronizationRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <ostream>

namespace {

// When a synchronisation runs, and what it leaves behind.
struct RunCase
{
    const char* name;
    bool inSync;
    bool automaticSynchronize;
    bool reachable;
    bool manual;
    // The expected return value of synchronize(), which also decides whether a request, a log file
    // and callbacks are expected.
    bool runs;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of RunCase.
// It makes failures show the row's name instead of its raw bytes.
void PrintTo(const RunCase& row, std::ostream* out)
{
    *out << row.name;
}

// This class serves both TEST_P and TEST_F; GetParam() may be called only in the TEST_P tests.
class SynchronizationRunTest : public SyncStoreFixture, public testing::WithParamInterface<RunCase>
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because it creates the defaults, the context and the
        // credential store used below.
        SyncStoreFixture::SetUp();
        m_server.pointAt(defaults());
        OVSettings::putInt(OVSyncAccountSettings::accountIdKey, 42, m_context);
        OVSettings::putString(OVSyncAccountSettings::emailKey, "anna@example.org", m_context);
        ASSERT_TRUE(OVSyncAccountSettings::storePassword("anna@example.org", "secret", nullptr));
        save();
        // With any file from the set-up gone, one found later must have been written by the run.
        QFile::remove(changesFile());
    }

    QString changesFile() const { return QDir(m_changes->directory()).filePath(OVChangesManager::changesFileName); }

    SyncServiceServer m_server;
};

TEST_P(SynchronizationRunTest, RunsUnderItsConditionsAndAlwaysCleansUp)
{
    const RunCase& row = GetParam();
    OVSettings::putInt(OVChangesManager::appIsInSyncKey, row.inSync ? 1 : 0, m_context);
    defaults().setValue(OVSynchronizationRun::automaticSynchronizeKey, row.automaticSynchronize);
    // The callbacks share one list, so the comparison below checks their order as well as their
    // number.
    QStringList calls;
    OVSynchronizationRun run({.changes = m_changes.get(),
                              .defaults = &defaults(),
                              .isInternetAvail = [&] { return row.reachable; },
                              .showProgress = [&](const QString& message) { calls.append("show " + message); },
                              .hideProgress = [&] { calls.append("hide"); },
                              .refresh = [&] { calls.append("refresh"); }});

    EXPECT_EQ(run.synchronize(true, row.manual), row.runs);

    // No answers are scripted, so the server replies with status "0".
    EXPECT_EQ(m_server.received().size(), row.runs ? 1u : 0u); // the pull; nothing is pending
    EXPECT_EQ(QFile::exists(changesFile()), row.runs);
    const QStringList expected = {"show Synchronizing Changes", "hide", "refresh"};
    EXPECT_EQ(calls, row.runs ? expected : QStringList());
    // The flag must come out as the row set it, whether or not the run took place.
    EXPECT_EQ(m_changes->isAppInSync(), row.inSync);
}

// Automatic runs need all three conditions, and the second to fourth rows each switch off one.
// "ManualWithAutomaticOff" runs though both the setting and the connection are off, so a manual
// run skips those two. "ManualNotInStep" shows that being in step is still required.
INSTANTIATE_TEST_SUITE_P(Cases, SynchronizationRunTest,
                         testing::Values(RunCase{"Automatic", true, true, true, false, true},
                                         RunCase{"AutomaticSwitchedOff", true, false, true, false, false},
                                         RunCase{"AutomaticUnreachable", true, true, false, false, false},
                                         RunCase{"AutomaticNotInStep", false, true, true, false, false},
                                         RunCase{"ManualWithAutomaticOff", true, false, false, true, true},
                                         RunCase{"ManualNotInStep", false, true, true, true, false}));

TEST_F(SynchronizationRunTest, AFailedCycleStillWritesTheLogAndHidesTheSheet)
{
    // The first request gets status "3"; later ones would get the default "0".
    m_server.script({R"({"status":"3"})"});
    bool hidden = false;
    OVSynchronizationRun run({.changes = m_changes.get(),
                              .defaults = &defaults(),
                              .isInternetAvail = [] { return true; },
                              .showProgress = [](const QString&) {},
                              .hideProgress = [&] { hidden = true; },
                              .refresh = [] {}});

    // The result is still true: it tells that the run took place, not that the service accepted
    // it.
    EXPECT_TRUE(run.synchronize(false, true));
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(QFile::exists(changesFile()));
}

} // namespace
