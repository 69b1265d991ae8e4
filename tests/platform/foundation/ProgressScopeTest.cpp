/*
 * Checks that a ProgressScope shows its sheet on construction and hides it on destruction, also
 * when an exception unwinds the scope.
 */
#include "platform/foundation/ProgressScope.h"
#include "support/PresenterScope.h"
#include "support/QtPrinters.h"
#include "support/ScriptedPresenter.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(ProgressScopeTest, SheetIsHiddenWhenTheWorkEndsOrThrows)
{
    ScriptedPresenter presenter;
    PresenterScope installed(presenter);
    {
        ProgressScope sheet("Upgrading the store");
    }
    try {
        ProgressScope sheet("Importing");
        // The sheet is destroyed before the handler runs, so "hide" is recorded on this path too.
        throw std::runtime_error("broken file");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(presenter.progressSteps(), QStringList({"show: Upgrading the store", "hide", "show: Importing", "hide"}));
}

} // namespace
