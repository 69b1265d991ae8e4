/*
 * Drives the launched application's Sync Now action and its quit path, and reads from the progress
 * steps the presenter recorded whether a cycle ran. SetUp writes the service override and leaves
 * launch() to the tests, so the address is already in the defaults when the application starts.
 */
#include "AppFixture.h"

#include "model/OVChangesManager.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/ServiceConfiguration.h"
#include "sync/OVSyncServiceConfiguration.h"
#include "sync/OVSynchronizationRun.h"

#include <gtest/gtest.h>

#include <QAction>

namespace {

class AppSyncNowTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // Nothing answers there: every cycle fails at once, without leaving the machine.
        UserDefaults::standardUserDefaults().setValue(
            ServiceConfiguration::overrideKey(OVSyncServiceConfiguration::serviceName),
            QStringLiteral("http://127.0.0.1:1/svc"));
    }
};

TEST_F(AppSyncNowTest, SyncNowFollowsTheInStepStateAndRunsACycle)
{
    OVAppController& controller = launch();
    QAction* syncNow = controller.syncNowAction();
    ASSERT_NE(syncNow, nullptr);
    EXPECT_FALSE(syncNow->isEnabled());

    OVChangesManager::sharedChangesManager().setAppInSync(true);
    ASSERT_TRUE(syncNow->isEnabled());
    UserDefaults::standardUserDefaults().setValue(OVSynchronizationRun::automaticSynchronizeKey, false);
    // Steps shown during the launch are left out by comparing only what comes after this count.
    const qsizetype stepsBefore = m_presenter.progressSteps().size();
    syncNow->trigger();

    // A failed cycle still has to close its progress. The steps are read with no event loop turn
    // after trigger(), so the whole cycle must have ended by the time it returns.
    EXPECT_EQ(m_presenter.progressSteps().mid(stepsBefore), (QStringList{"show: Synchronizing Changes", "hide"}));
    EXPECT_TRUE(syncNow->isEnabled());
}

TEST_F(AppSyncNowTest, QuittingWithAutomaticSynchronisationOffRunsNoCycle)
{
    launch();
    OVChangesManager::sharedChangesManager().setAppInSync(true);
    UserDefaults::standardUserDefaults().setValue(OVSynchronizationRun::automaticSynchronizeKey, false);
    const qsizetype stepsBefore = m_presenter.progressSteps().size();

    quit();

    EXPECT_EQ(m_presenter.progressSteps().size(), stepsBefore);
}

} // namespace
