/*
 * Checks the presenter that stands in for the user interface in tests. While a PresenterScope is
 * alive, calls through Presenter::shared() reach the scripted presenter, which records them and
 * answers alerts from a queue. The records are read after the scope has ended.
 */
#include "support/ScriptedPresenter.h"
#include "support/PresenterScope.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(ScriptedPresenterTest, RecordsCallsAndAnswersFromTheQueueThenWithTheDefault)
{
    ScriptedPresenter presenter;
    {
        PresenterScope scope(presenter);
        // Used in order: 2 answers the first alert and 1 the second; the third finds the queue
        // empty and gets 0.
        presenter.queueAnswers({2, 1});
        // No button has this index, so the check below also proves that the callback ran before
        // runAlert returned.
        int completed = -1;
        Presenter::shared().runAlert({"Delete the user?", "", {"Delete", "Cancel", "Keep"}}, nullptr,
                                     [&](int button) { completed = button; });
        EXPECT_EQ(completed, 2);
        EXPECT_EQ(Presenter::shared().runModalAlert({"Quit anyway?"}), 1);
        EXPECT_EQ(Presenter::shared().runModalAlert({"Again?"}), 0);
        Presenter::shared().presentError(Error("Orvella", 4, "Could not save."));
        Presenter::shared().showProgress("Opening the store");
        // A second show without a hide between is recorded as its own step.
        Presenter::shared().showProgress("Upgrading");
        Presenter::shared().hideProgress();
    }
    EXPECT_NE(&Presenter::shared(), &presenter);

    ASSERT_EQ(presenter.alerts().size(), 3);
    EXPECT_EQ(presenter.alerts()[0].alert.messageText, "Delete the user?");
    EXPECT_FALSE(presenter.alerts()[0].modal);
    EXPECT_TRUE(presenter.alerts()[1].modal);
    EXPECT_EQ(presenter.alerts()[2].answer, 0);
    ASSERT_EQ(presenter.errors().size(), 1);
    EXPECT_EQ(presenter.errors()[0].code(), 4);
    EXPECT_EQ(presenter.progressSteps(), QStringList({"show: Opening the store", "show: Upgrading", "hide"}));
}

} // namespace
