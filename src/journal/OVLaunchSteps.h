#pragma once

// The steps of the application's launch, one operation each, in the order OVLaunchSequence runs them. The
// application delegate carries them out; a test puts a recorder in its place to watch the order.
class OVLaunchSteps
{
public:
    virtual ~OVLaunchSteps() = default;

    // Opens the store (a first start provides the store file here, an older one is upgraded) and installs the
    // change log.
    virtual void openStore() = 0;
    // Gives a store without users its administrator, then makes the current user the remembered one.
    virtual void setupCurrentUser() = 0;
    // Builds the main window with its journal and menus.
    virtual void loadMainWindow() = 0;
    // Shows the default body components at the first launch.
    virtual void setupUserDefaultWeightComponentPrefs() = 0;
    // Gives the Swiss and Canadian foods their codes from the repair files, once per store.
    virtual void fixFoodCodesAtLaunch() = 0;
    // Activates every food database, once per installation.
    virtual void setupFoodDatabases() = 0;
    // Numbers the unit portions an earlier databank gave code 1, once per store.
    virtual void runPortionsFix() = 0;
    // Separates own foods that share code 1.
    virtual void runCustomFoodsCodeFix() = 0;
    // Separates repeated portion codes of own foods, once per store.
    virtual void runCustomPortionCodesFix() = 0;
    // Opens the food-name language sheet while the food names were never localised (the first-user question
    // follows when the sheet ends); otherwise asks once whether the first user's details come from the user's own
    // card.
    virtual void checkFoodLocalizationStatus() = 0;
    virtual void setFirstWeekday() = 0;
    virtual void makeMainWindowMain() = 0;
    // Fills the activity types when the store has none.
    virtual void importActivityTypes() = 0;
    // Connects the observer hub to the selection and the current user.
    virtual void observeOwnState() = 0;
    // Selects now, shows it in the week strip and the date label, sets up the date ruler and lets the week strip
    // choose the selected day.
    virtual void selectTodayAtLaunch() = 0;
    // Gives a store without meals the four default meals.
    virtual void setupMeals() = 0;
    // Builds the US food databank when the store holds no food.
    virtual void importFoodDatabaseWhenEmpty() = 0;
    // Makes the energy bar follow the current user's energy goal.
    virtual void bindDeduzovoGoal() = 0;
    // Shows the nutrient inspector's mode for the window as it is.
    virtual void updateNutrientDescriptionsBindings() = 0;
    // Starts the 10-second save timer.
    virtual void startSaving() = 0;
    virtual void showHelpBubble() = 0;
    virtual void updateWindowTitle() = 0;
    // Observes the notifications of the other windows.
    virtual void registerNotifications() = 0;
    // Shows the journal with every meal open.
    virtual void expandJournal() = 0;
    // Reports changes of the synchronised preferences to the change log.
    virtual void addObserverForUserDefaults() = 0;
    // Makes Sync Now follow whether the installation is in step with its account.
    virtual void enableSyncNow() = 0;
    // Synchronises when automatic synchronisation is on and the service can be reached.
    virtual void synchronizeAtLaunch() = 0;
    // Imports the current user's scale measurements when the automatic import is on and the network is reachable.
    virtual void startAutomaticScaleImport() = 0;
    virtual void showAdvertisement() = 0;
    // The records the launch made are not the user's to take back with Undo.
    virtual void forgetLaunchEdits() = 0;
};
