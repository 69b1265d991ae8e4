/*
 * Leaves the application by the menu, the close button and the termination signal, with saves that
 * work or fail, and checks what is asked, what is kept and whether the run ends. One parameterised
 * test prepares an unsaved change, quits by the way its case names and compares the outcome with
 * the case's flags. A last test cancels a quit, lets saves work again and launches a second time
 * to read the kept change from the store.
 */
#include "AppFixture.h"

#include "model/OVChangesManager.h"
#include "model/OVUser.h"
#include "model/OVUserManager.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/store/ObjectContext.h"
#include "support/LogCapture.h"
#include "support/QtPrinters.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QMenuBar>
#include <QSignalSpy>

#include <ostream>

namespace {

// The first two ways can ask the user about a failed save; the signal quits without a question.
enum class Entry
{
    QuitAction,
    CloseButton,
    TerminationSignal
};

// Indexes into the buttons of the question, which are listed as "Quit anyway" and then "Cancel".
constexpr int quitAnyway = 0;
constexpr int cancel = 1;

struct QuitCase
{
    const char* name;
    Entry entry;
    bool saveFails;
    bool presentationRecovers; // the presentation of the save's error recovered from it
    int answer;                // to the question after a failed save
    // The expected outcome: whether the question appears at all, and whether the termination is
    // approved.
    bool asked;
    bool quits;

    friend void PrintTo(const QuitCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class AppQuitTest : public AppFixture, public testing::WithParamInterface<QuitCase>
{
protected:
    QAction* quitAction() const
    {
        for (QAction* menu : m_controller->mainWindow()->menuBar()->actions()) {
            for (QAction* action : menu->menu()->actions()) {
                if (action->text() == StringTable::localizedString("Quit Orvella"))
                    return action;
            }
        }
        return nullptr;
    }

    // A failed ASSERT in here leaves only this function, not the test that called it; the checks
    // after the call still run.
    void quitBy(Entry entry)
    {
        switch (entry) {
        case Entry::QuitAction:
            ASSERT_NE(quitAction(), nullptr);
            quitAction()->trigger();
            break;
        case Entry::CloseButton:
            m_controller->mainWindow()->close();
            break;
        case Entry::TerminationSignal:
            m_controller->terminateWithoutAsking();
            break;
        }
    }
};

TEST_P(AppQuitTest, EveryWayOutSavesOrAsksAndAlwaysWritesTheUserAndTheChangeLog)
{
    const QuitCase& testCase = GetParam();
    OVAppController& controller = launch();
    store::ObjectContext* context = controller.managedObjectContext();
    // A second user becomes the current one, so the id found in the defaults at the end must have
    // been written for this user and not left by the launch.
    OVUser* second = OVUser::insertNewUserIntoMOC(context);
    ASSERT_TRUE(context->save());
    controller.setCurrentUser(second);
    // Made after the successful save, so exactly this change is pending when the quit begins.
    // Saves are refused only from here on, else the save above would fail too.
    second->setFirstName("Renamed");
    if (testCase.saveFails)
        refuseSaves();
    const QString changeLogFile = QDir(applicationSupportFolder()).filePath(OVChangesManager::changesFileName);
    // The launch has already written the file; once it is removed, finding it again proves that
    // the quit wrote it.
    ASSERT_TRUE(QFile::remove(changeLogFile));
    m_presenter.queueAnswers({testCase.answer});
    m_presenter.setErrorsRecovered(testCase.presentationRecovers);
    // The launch may have shown alerts of its own. Their number is the offset from which the
    // questions of the quit are counted.
    const qsizetype launchAlerts = m_presenter.alerts().size();
    QSignalSpy approved(&controller, &OVAppController::terminationApproved);
    LogCapture log;

    quitBy(testCase.entry);

    // The signal's failed save is logged but not presented, so its case expects no presented error
    // although saveFails is true.
    const bool presented = testCase.saveFails && testCase.entry != Entry::TerminationSignal;
    EXPECT_EQ(m_presenter.errors().size(), presented ? 1 : 0) << "the save's error is presented first";
    const QList<ScriptedPresenter::AlertCall> questions = m_presenter.alerts().mid(launchAlerts);
    if (testCase.asked) {
        ASSERT_EQ(questions.size(), 1);
        EXPECT_TRUE(questions.first().modal);
        EXPECT_EQ(questions.first().alert.messageText, "Could not save changes while quitting. Quit anyway?");
        EXPECT_EQ(questions.first().alert.buttons, QStringList({"Quit anyway", "Cancel"}));
    } else {
        EXPECT_TRUE(questions.isEmpty());
    }
    if (testCase.saveFails) {
        const QStringList lines = log.lines();
        EXPECT_TRUE(std::any_of(lines.cbegin(), lines.cend(), [](const QString& line) {
            return line.startsWith("Error Domain=Store") && line.contains("disk full");
        })) << "the save's error is logged";
    }
    EXPECT_EQ(approved.count(), testCase.quits ? 1 : 0);
    // Only the close button hides the window, and only if the quit goes through. The menu item and
    // the signal leave it visible even after approval, and a cancelled close keeps it on screen.
    EXPECT_EQ(controller.mainWindow()->isVisible(), testCase.entry != Entry::CloseButton || !testCase.quits);
    EXPECT_EQ(context->hasChanges(), testCase.saveFails) << "a failed save keeps the changes for the next one";
    EXPECT_TRUE(QFile::exists(changeLogFile));
    EXPECT_EQ(UserDefaults(defaultsFile()).integerForKey(OVUserManager::currentUserIdKey), second->userId());
    EXPECT_EQ(controller.periodicSaveTimer() != nullptr, !testCase.quits) << "saving goes on while the run does";
}

// Where no question is expected, the queued answer is the one that would give the opposite result.
// The recovered case queues quitAnyway yet stays open, and the signal case queues cancel yet
// quits, so a question asked by mistake would also show in the outcome.
INSTANTIATE_TEST_SUITE_P(
    WaysOut, AppQuitTest,
    testing::Values(
        QuitCase{"QuitActionSaves", Entry::QuitAction, false, false, cancel, false, true},
        QuitCase{"QuitActionFailedSaveQuitAnyway", Entry::QuitAction, true, false, quitAnyway, true, true},
        QuitCase{"QuitActionFailedSaveCancel", Entry::QuitAction, true, false, cancel, true, false},
        QuitCase{"QuitActionFailedSaveRecoveredByItsPresentation", Entry::QuitAction, true, true, quitAnyway, false,
                 false},
        QuitCase{"CloseButtonSaves", Entry::CloseButton, false, false, cancel, false, true},
        QuitCase{"CloseButtonFailedSaveQuitAnyway", Entry::CloseButton, true, false, quitAnyway, true, true},
        QuitCase{"CloseButtonFailedSaveCancel", Entry::CloseButton, true, false, cancel, true, false},
        QuitCase{"SignalFailedSaveQuitsWithoutAsking", Entry::TerminationSignal, true, true, cancel, false, true}),
    [](const testing::TestParamInfo<QuitCase>& info) { return info.param.name; });

TEST_F(AppFixture, AfterACancelledQuitTheRunGoesOnAndALaterQuitSavesWhatWasKept)
{
    OVAppController& controller = launch();
    controller.currentUser()->setFirstName("Kept");
    refuseSaves();
    m_presenter.queueAnswers({cancel});
    // close() returns false when the close is turned down, here by the queued Cancel.
    EXPECT_FALSE(controller.mainWindow()->close());
    EXPECT_TRUE(controller.mainWindow()->isVisible());

    // The rename is still pending in the context, so the quit that follows has it to save, this
    // time with success.
    allowSaves();
    QSignalSpy approved(&controller, &OVAppController::terminationApproved);
    controller.terminate();
    EXPECT_EQ(approved.count(), 1);
    // The first run has to end before the second launch, which then reads the name from the store
    // and not from the old context.
    end();

    launch();
    EXPECT_EQ(m_controller->currentUser()->firstName(), "Kept");
}

} // namespace
