/*
 * Runs the application's launch by walking a fixed table of member-function pointers and calling
 * each on the given target. The table is the only place that sets the order, and the steps are
 * virtual, so the target's own overrides run. Nothing is passed from step to step here; what one
 * step prepares for another lives in the target.
 */
#include "journal/OVLaunchSequence.h"

#include "journal/OVLaunchSteps.h"

void OVLaunchSequence::run(OVLaunchSteps& target)
{
    using Step = void (OVLaunchSteps::*)();
    static constexpr Step order[] = {
        &OVLaunchSteps::openStore,
        &OVLaunchSteps::setupCurrentUser,
        &OVLaunchSteps::loadMainWindow,
        // The defaults of the weight sheet, before anything reads them.
        &OVLaunchSteps::setupUserDefaultWeightComponentPrefs,
        &OVLaunchSteps::fixFoodCodesAtLaunch,
        &OVLaunchSteps::setupFoodDatabases,
        &OVLaunchSteps::runPortionsFix,
        &OVLaunchSteps::runCustomFoodsCodeFix,
        &OVLaunchSteps::runCustomPortionCodesFix,
        &OVLaunchSteps::checkFoodLocalizationStatus,
        &OVLaunchSteps::setFirstWeekday,
        &OVLaunchSteps::makeMainWindowMain,
        &OVLaunchSteps::importActivityTypes,
        &OVLaunchSteps::observeOwnState,
        &OVLaunchSteps::selectTodayAtLaunch,
        &OVLaunchSteps::setupMeals,
        &OVLaunchSteps::importFoodDatabaseWhenEmpty,
        &OVLaunchSteps::bindDeduzovoGoal,
        &OVLaunchSteps::updateNutrientDescriptionsBindings,
        &OVLaunchSteps::startSaving,
        &OVLaunchSteps::showHelpBubble,
        &OVLaunchSteps::updateWindowTitle,
        &OVLaunchSteps::registerNotifications,
        &OVLaunchSteps::expandJournal,
        &OVLaunchSteps::addObserverForUserDefaults,
        &OVLaunchSteps::enableSyncNow,
        &OVLaunchSteps::synchronizeAtLaunch,
        &OVLaunchSteps::startAutomaticScaleImport,
        &OVLaunchSteps::showAdvertisement,
        &OVLaunchSteps::forgetLaunchEdits,
    };
    // Each step has to return before the next begins, and none reports a result, so a step cannot
    // stop the ones after it by a return value.
    for (const Step step : order)
        (target.*step)();
}
