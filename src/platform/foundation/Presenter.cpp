/*
 * Holds the presenter in use and a fallback for when none is installed. Presenter::shared follows
 * installedPresenter, which is never null, so callers need no check. The fallback asks nobody and
 * answers at once.
 */
#include "platform/foundation/Presenter.h"

#include "platform/foundation/Log.h"

namespace {

// Until the application installs its presenter, errors and progress go to the log only.
class LoggingPresenter : public Presenter
{
public:
    bool presentError(const Error& error, QObject*) override
    {
        Log::warning(lcFoundation, error.description());
        return false;
    }
    void runAlert(const Alert& alert, QObject*, AlertCompletion completion) override
    {
        Log::info(lcFoundation, alert.messageText);
        // Runs before runAlert returns, so a caller that continues in its completion is not left
        // waiting.
        if (completion)
            completion(0);
    }
    int runModalAlert(const Alert& alert) override
    {
        Log::info(lcFoundation, alert.messageText);
        return 0;
    }
    void runSavePanel(const SavePanel&, QObject*, SavePanelCompletion completion) override
    {
        if (completion)
            completion({});
    }
    void showProgress(const QString&, QObject*) override {}
    void hideProgress() override {}
};

LoggingPresenter fallbackPresenter;
Presenter* installedPresenter = &fallbackPresenter;

} // namespace

Presenter& Presenter::shared()
{
    return *installedPresenter;
}

Presenter* Presenter::install(Presenter* presenter)
{
    // The fallback is reported as null, and installing null brings it back, so a caller can hand
    // the result to install later to restore the earlier state.
    Presenter* previous = installedPresenter == &fallbackPresenter ? nullptr : installedPresenter;
    installedPresenter = presenter ? presenter : &fallbackPresenter;
    return previous;
}
