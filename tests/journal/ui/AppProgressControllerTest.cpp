/*
 * Drives the progress sheet with a scripted presenter, which records each show and hide as a line
 * of text, so the whole sequence is compared at the end.
 */
#include "journal/OVProgressController.h"
#include "support/PresenterScope.h"
#include "support/QtPrinters.h"
#include "support/ScriptedPresenter.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace {

TEST(AppProgressControllerTest, TheSheetShowsTheMessageAndTakesANewOneWhileItIsOnScreen)
{
    ScriptedPresenter presenter;
    PresenterScope scope(presenter);
    OVProgressController progress;
    QWidget window;

    progress.showProgress("Synchronising…", &window);
    progress.setMessage("Applying changes…");
    progress.hideProgressWindow();
    // While the sheet is hidden a new message adds no step, and the next showProgress() replaces
    // it.
    progress.setMessage("Not on screen");
    progress.showProgress("Meals are being moved…");
    progress.hideProgress();

    EXPECT_EQ(presenter.progressSteps(), QStringList({"show: Synchronising…", "show: Applying changes…", "hide",
                                                      "show: Meals are being moved…", "hide"}));
    EXPECT_EQ(progress.message(), "Meals are being moved…");
}

} // namespace
