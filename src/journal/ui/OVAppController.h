#pragma once

#include "journal/OVDateStepping.h"
#include "journal/OVJournalSelection.h"
#include "journal/OVLaunchSteps.h"
#include "journal/OVObserverHub.h"
#include "journal/OVProgressController.h"
#include "journal/ui/OVNutrientInspectorController.h"
#include "journal/ui/OVQuitSequence.h"
#include "model/OVStoreStack.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class AttachedPopover;
class OVActivitiesChartView;
class OVActivitiesController;
class Error;
class FontDatabasePreparation;
class OVAccountPreferenceObserver;
class OVCalendarView;
class OVChangesManager;
class OVConsumedFood;
class OVDateSheet;
class OVDeduzovoAnalyzer;
class OVDeduzovoChartView;
class OVDietPrinter;
class OVFirstRunPopovers;
class OVFood;
class OVFoodActionsBar;
class OVFoodController;
class OVFoodListController;
class OVFoodSearchController;
class OVFoodSearchDriver;
class OVFoodsSearchField;
class OVFoodsTableModel;
class OVFoodsTableView;
class OVJournalController;
class OVJournalEditCommands;
class OVTextualRepresentationExportController;
class OVMainMenu;
class OVMainWindow;
class OVMeal;
class OVNutrientInspector;
class OVReportBarChartView;
class SegmentedChoice;
class OVWeightReportController;
class OVPreferences;
class OVRulerView;
class OVScaleMeasurementImport;
class OVUser;
class OVUserManager;
class OVWeightController;
class QAction;
class QMainWindow;
class QSessionManager;
class QTimer;

namespace store {
class ObjectContext;
class StoreCoordinator;
class UndoManager;
} // namespace store
class OVFoodLocalizationController;

// The application delegate: owner of the store stack, the change log and the current user, runner of the launch
// and of the one quit routine, keeper of the selected date, day, meal and search string, and of the save timer.
// The main window (OVMainWindow), its menus (OVMainMenu), the switch between the journal and the food list
// (OVFoodListController) and the first-run popovers (OVFirstRunPopovers) are classes of their own; the delegate
// makes them at launch and forwards to them.
class OVAppController : public QObject, public OVLaunchSteps, public OVObserverHub::Targets
{
    Q_OBJECT

public:
    static inline const QString nutrientsInspectorVisibleKey = OVNutrientInspectorController::visibleKey;
    static inline const QString firstWeekdayKey = QStringLiteral("OVFirstWeekday");
    // True once the first user's details were taken from the own card or the user chose to enter them.
    static inline const QString addressBookUserImportedKey = QStringLiteral("OVAddressBookUserImported");
    static constexpr int periodicSaveIntervalMilliseconds = 10000;

    struct Configuration
    {
        OVStoreStack::Configuration store;
        // The US food files a store without foods is built from; the shipped ones when empty.
        QString foodDatabaseFolder;
        // The food-name translation files; the shipped ones when empty.
        QString translationFolder;
    };

    // Registers the defaults; the store opens at launch.
    explicit OVAppController(Configuration configuration, QObject* parent = nullptr);
    ~OVAppController() override;

    // The registered defaults: the inspector hidden, the locale's first weekday, the daily goals and the support
    // address.
    static void initialize();

    QString applicationSupportFolder() const;
    QString previousInstallationDataFilePath() const;
    bool previousInstallationFound() const;
    store::ObjectModel& managedObjectModel();
    store::StoreCoordinator& persistentStoreCoordinator();
    store::ObjectContext* managedObjectContext();
    void saveAction();
    // Undo and Redo of the main window act on the store's records.
    store::UndoManager* windowWillReturnUndoManager();

    // Null until the launch built them.
    QMainWindow* mainWindow() const;
    OVJournalController* journalController() const { return m_journal.get(); }
    OVFoodListController* foodListController() const { return m_foodList.get(); }
    OVActivitiesController* activitiesController() const { return m_activities.get(); }
    OVFoodsSearchField* searchField() const;
    // The food list shown in place of the journal while searching, its table and the table's model.
    QWidget* foodsView() const;
    OVFoodsTableView* foodsTableView() const;
    OVFoodsTableModel* foodsModel() const { return m_foodsModel.get(); }
    OVFoodActionsBar* foodActionsBar() const;
    // The day's energy bar and calorie-credit gauge along the bottom of the main window.
    OVDeduzovoChartView* deduzovoChartView() const;
    OVActivitiesChartView* activitiesChartView() const;
    // The food editor, which the food actions open.
    OVFoodController* foodController() const { return m_foodController.get(); }
    OVUserManager* userManager() const { return m_userManager.get(); }
    // The weight sheet; null until the launch built the main window.
    OVWeightController* weightController() const { return m_weightController.get(); }
    // Made at launch.
    OVScaleMeasurementImport* scaleImport() const { return m_scaleImport.get(); }
    AttachedPopover* addFoodsHelpBubble() const;
    AttachedPopover* mobiqoAdWindow() const;
    // Null while saving is stopped.
    QTimer* periodicSaveTimer() const { return m_periodicSaveTimer.get(); }
    OVProgressController& progressController() { return m_progressController; }
    // Null until first shown.
    OVPreferences* preferences() const { return m_preferences.get(); }
    // Brings the preferences window to the front; when the application opens it for the first user's details,
    // on the users module.
    void showPreferences(bool forFirstUser = false);

    OVUser* currentUser() const;
    void setCurrentUser(OVUser* user);
    QDateTime selectedDate() { return m_selection.selectedDate(); }
    void setSelectedDate(const QDateTime& date) { m_selection.setSelectedDate(date); }
    QString selectedDay() { return m_selection.selectedDay(); }
    // The meal of the journal's selection.
    OVMeal* selectedMeal() const;
    // Rebuilds the journal.
    void setSelectedMeal(OVMeal* meal) { m_selection.setSelectedMeal(meal); }

    // The text of the search field; a change starts a search and shows the food list, an empty text hides it.
    QString searchString() const { return m_searchString; }
    void setSearchString(const QString& searchString);
    // A new search for the search string; its first batch is in the food list when it returns.
    void searchFoods();
    const QList<OVFood*>& foundFoods() const;
    float maximumRelevanceForFoundFoods() const;
    bool moreSearchResultsAvailable() const;

    // Forwarded to the food list controller.
    bool isInSearchMode() const;
    void showFoodsView();
    void hideFoodsView();
    OVFood* selectedFood() const;
    bool canEditFood() const;
    bool canMakeFoodFromSelection() const;
    void addConsumedFood();
    // Sends the food action of the bar's segment with that tag to the food editor; other tags do nothing.
    void runFoodAction(int tag);

    void applicationDidFinishLaunching();

    // Synchronisation with the service: automatic at launch (refreshing the views) and at quit, or on Sync Now.
    void synchronize(bool refresh);
    void synchronizeNow();
    void synchronize(bool refresh, bool manual);
    // Sync Now is enabled exactly while the installation is in step with its account.
    void setAppInSync(bool inSync);
    QAction* syncNowAction() const { return m_syncNowAction; }

    // Synchronises, then runs the quit routine (OVQuitSequence) on this application's store, change log and
    // current user.
    OVQuitSequence::Reply applicationShouldTerminate(const OVQuitSequence::SaveFailureQuestion& askUser);
    // Quit from the menu: asks on the main window when the store cannot be saved.
    void terminate();
    // Quit without a question (a termination signal): unsaved changes that cannot be saved are lost.
    void terminateWithoutAsking();

    // Files a later start (or the command line) asked to open: the main window comes to the front, and each food
    // file is imported once the user has confirmed it.
    void openFiles(const QStringList& paths);
    // Asks whether to import the food file and imports it on OK; the food is not added to the journal.
    void openFile(const QString& path);
    // The food file as a new own food; null when it is none or cannot be read (the error is presented).
    OVFood* importFoodFile(const QString& path);
    // Cut, Copy, Paste and Delete of the Edit menu; null until the launch built them.
    OVJournalEditCommands* editCommands() const { return m_editCommands; }
    OVTextualRepresentationExportController* exportController() const { return m_exportController; }
    // The nutrient search, which the search field's hot zone and the help bubble's tip open.
    OVFoodSearchController* advancedFoodSearchController() const { return m_advancedFoodSearchController; }
    // Shows the nutrient search's results in the food list, ordered by the key path, and marks the searched
    // nutrients.
    void setFoodMatches(const QList<OVFood*>& foods, const QString& sortKeyPath, const QString& nutrientName,
                        const QString& predicateText);
    void openMainWindow();

    // Prints the selected day's report; the printer is made on the first print and kept.
    void print();
    // Null before the first print.
    OVDietPrinter* dietPrinter() const { return m_dietPrinter.get(); }

    void stopSaving();
    void startSaving() override;
    void setupUserFirstTime();
    // The food-name language sheet, made on first use.
    OVFoodLocalizationController* foodLocalizationController();
    bool foodTranslationPanelShown() const { return m_foodTranslationPanelShown; }
    // The food-code repair; force runs it again after a food-database file was imported.
    void fixFoodCodes(bool force);
    void updateWindowTitle() override;
    void updateConsumedFoodsFilterPredicate() override;
    // The energy bar shows the totals of the journal's consumed foods of its last rebuild.
    void updateDeduzovoChartView();
    // The gauge shows the energy bar's total, the energy burned on the selected day and the credit they leave of
    // the current user's energy goal.
    void updateActivitiesChartView() override;
    void insertDefaultMeals();
    bool foodDatabaseEmpty();
    void importFnddsFiles();
    bool fileUSFoodsUnderTheirDatabase(Error* error);
    // Forwarded to the first-run popovers.
    void closeAddFoodsHelpBubble();
    void dontShowMobiqoAdAgain();

    // The main window's mode: 0 diet, 1 nutrition report, 2 weight report. Setting another one shows its page
    // (an unknown one is only kept).
    int selectedModeIndex() const { return m_selectedModeIndex; }
    void setSelectedModeIndex(int index);
    // Each logs the switch, and shows its page unless it is shown already.
    void showDiet();
    void showReport();
    void showWeightReport();

    // The selected date a step back or on: a day in the diet mode, the period of the report shown otherwise.
    void selectPreviousDay();
    void selectNextDay();

    // The nutrient inspector: its mode for the window as it is, and its values.
    OVNutrientInspector* nutrientInspector() const { return m_nutrientInspector.get(); }
    OVNutrientInspectorController* nutrientInspectorController() const { return m_nutrientInspectorController; }
    void updateNutrientDescriptionsBindings() override;
    int selectedNutrientsInspectorModeIndex() const;
    void setSelectedNutrientsInspectorModeIndex(int index);
    // Closes the open inspector panel, else opens it and brings it to the front.
    void toggleInspector();
    // Selects the meal at that position by start hour alone in the journal; other positions do nothing.
    void selectMealWithIndex(int index);

    // The date sheet with the week strip and the date ruler; null until the launch built them.
    OVDateSheet* dateSheet() const { return m_dateSheet; }
    OVCalendarView* calendarView() const;
    OVRulerView* dateRuler() const;
    // The action of the day-selection control: the previous segment steps back, the date segment opens the date
    // sheet, the next segment steps on.
    void selectDay(int segment);
    // The week strip shows the selected date in the sheet.
    void showDateSheet();
    void hideDateSheet();
    // The date sheet's Today: now, in whole seconds, becomes the selected date, and the sheet goes.
    void selectToday();
    // The week strip's double-click delegate: the strip's current date, in whole seconds, becomes the selected
    // date, and the sheet goes.
    void updateDay(OVCalendarView* sender);
    // The date ruler's shape (a tick a month, a label a year), its range and the selected date's year and month.
    void configureDateRuler();
    // The week strip follows the date ruler's year and month, and the ruler follows the week strip; neither
    // follows the other's echo of its own change.
    void updateCalendarView();
    void updateDateRuler();
    void updateDateControls(const QDateTime& selectedDate) override;

    // The nutrition report. The page is the content of the window's report mode (1); null until the launch made it.
    OVReportBarChartView* reportView() const { return m_reportView; }
    // The report period: 0 day, 1 week, 2 four weeks, 3 year. Setting one reloads the report.
    int selectedReportModeIndex() const { return m_selectedReportModeIndex; }
    void setSelectedReportModeIndex(int index);
    SegmentedChoice* reportPeriodControl() const { return m_reportPeriodControl; }
    // The weight report's period: 0 week, 1 four weeks, 2 year.
    int selectedWeightModeReportIndex() const { return m_selectedWeightModeReportIndex; }
    void setSelectedWeightModeReportIndex(int index);
    OVWeightReportController* weightReportController() const { return m_weightReportController; }
    // Reloads the weight report's charts for its period and the selected date, while it is shown.
    void updateWeightReport();
    // The analyzer of the period the report shows; null before the first report.
    OVDeduzovoAnalyzer* currentDeduzovoAnalyzer() const { return m_currentDeduzovoAnalyzer; }
    void setCurrentDeduzovoAnalyzer(OVDeduzovoAnalyzer* analyzer) { m_currentDeduzovoAnalyzer = analyzer; }
    // While false a change of the selected date does not reload the report (a click on a report bar sets the date
    // and the period in turn and reloads once).
    bool reportUpdateAllowed() const override { return m_reportUpdateAllowed; }
    void setReportUpdateAllowed(bool allowed) { m_reportUpdateAllowed = allowed; }
    // In the report mode only: the analyzer of the period recomputes it and the page shows it.
    void updateReport() override;
    // The meals changed: the report and the journal show them.
    void updateAccordingToMealData();

signals:
    // Quitting was allowed: the application may end now.
    void terminationApproved();
    // The paths of openFiles(), for the food-file import.
    void openFilesRequested(const QStringList& paths);

private:
    void openStore() override;
    void setupCurrentUser() override;
    void loadMainWindow() override;
    void setupUserDefaultWeightComponentPrefs() override;
    // Says along the bottom of the window that the store is damaged, once any context has found it so.
    void showStoreDamage();
    void fixFoodCodesAtLaunch() override;
    void checkFoodLocalizationStatus() override;
    // When a translation has ended: the first-user question, then the journal with the new names.
    void finishedFoodTranslations();
    void setupFoodDatabases() override;
    void runPortionsFix() override;
    void runCustomFoodsCodeFix() override;
    void runCustomPortionCodesFix() override;
    void setFirstWeekday() override;
    void makeMainWindowMain() override;
    void importActivityTypes() override;
    void observeOwnState() override;
    void selectTodayAtLaunch() override;
    void setupMeals() override;
    void importFoodDatabaseWhenEmpty() override;
    void bindDeduzovoGoal() override;
    void showHelpBubble() override;
    void registerNotifications() override;
    void expandJournal() override;
    void addObserverForUserDefaults() override;
    void enableSyncNow() override;
    void synchronizeAtLaunch() override;
    void startAutomaticScaleImport() override;
    void showAdvertisement() override;
    void forgetLaunchEdits() override;

    // Closing the main window runs the quit routine; false when the user cancels.
    bool mainWindowShouldClose();
    void userDataImportAlertEnded(int button);
    void addPreferencesMenuItem();
    // The Users menu before Help, which switches the current user.
    void addUsersMenu();
    void importUserFromOwnCard();
    // No own card: says so, and which setting names the card's file.
    void tellWhereTheOwnCardIsLookedFor();
    OVQuitSequence::Reply askOnMainWindow(const Error& error);
    void connectNutrientInspector();
    void stepSelectedDate(OVDateStepping::Direction direction);
    void addEditCommands();
    // File > Export…: the journal as comma-separated text.
    void addExportAction();
    // File > Sync Now.
    void addSyncNowAction();
    void connectFoodFiles();
    void addNutrientSearch();
    // The report page below the choice of its period.
    QWidget* makeReportContent();
    // Makes the page the window's content and its mode the chosen one; false when it was shown already.
    bool showModePage(QWidget* page, int mode);
    QWidget* makeWeightReportContent();
    // One confirmation at a time: the next file is asked for once the question before has been answered.
    void openFilesOneAfterAnother(const QStringList& paths);
    void foodImportConfirmationEnded(int button, const QString& path);
    void commitDataRequest(QSessionManager& manager);
    void approveTermination();
    int countInStore(const QString& entityName);
    // 0 for a user without an energy goal, and without a user.
    float currentEnergyGoalValue() const;

    QString m_foodDatabaseFolder;
    QString m_translationFolder;
    OVStoreStack m_storeStack;
    // Reads the fonts while the store opens.
    std::unique_ptr<FontDatabasePreparation> m_fontPreparation;
    std::unique_ptr<OVChangesManager> m_changesManager;
    std::unique_ptr<OVUserManager> m_userManager;
    std::unique_ptr<OVScaleMeasurementImport> m_scaleImport;
    OVJournalSelection m_selection;
    OVProgressController m_progressController;
    std::unique_ptr<OVJournalController> m_journal;
    std::unique_ptr<OVActivitiesController> m_activities;
    std::unique_ptr<OVFoodSearchDriver> m_searchDriver;
    std::unique_ptr<OVFoodsTableModel> m_foodsModel;
    std::unique_ptr<OVMainWindow> m_mainWindow;
    std::unique_ptr<OVFoodLocalizationController> m_foodLocalizationController;
    bool m_foodTranslationPanelShown = false;
    std::unique_ptr<OVFoodListController> m_foodList;
    std::unique_ptr<OVFoodController> m_foodController;
    std::unique_ptr<OVWeightController> m_weightController;
    std::unique_ptr<OVDietPrinter> m_dietPrinter;
    std::unique_ptr<OVPreferences> m_preferences;
    // Owned by the main window.
    OVMainMenu* m_mainMenu = nullptr;
    QAction* m_syncNowAction = nullptr;
    OVFirstRunPopovers* m_popovers = nullptr;
    OVDateSheet* m_dateSheet = nullptr;
    std::unique_ptr<OVNutrientInspector> m_nutrientInspector;
    OVNutrientInspectorController* m_nutrientInspectorController = nullptr;
    int m_selectedModeIndex = OVDateStepping::DietMode;
    int m_selectedReportModeIndex = 0;
    int m_selectedWeightModeReportIndex = 0;
    bool m_notifyRulerChanges = true;
    bool m_notifyCalendarChanges = true;
    OVJournalEditCommands* m_editCommands = nullptr;
    OVTextualRepresentationExportController* m_exportController = nullptr; // owned by the menu
    OVFoodSearchController* m_advancedFoodSearchController = nullptr;      // owned by the main window
    QString m_searchString;
    std::unique_ptr<OVObserverHub> m_hub;
    std::unique_ptr<OVAccountPreferenceObserver> m_preferenceObserver;
    std::unique_ptr<QTimer> m_periodicSaveTimer;
    OVReportBarChartView* m_reportView = nullptr;           // owned by the main window
    SegmentedChoice* m_reportPeriodControl = nullptr;       // owned by the main window
    SegmentedChoice* m_weightReportPeriodControl = nullptr; // owned by the main window
    OVWeightReportController* m_weightReportController = nullptr;
    OVDeduzovoAnalyzer* m_currentDeduzovoAnalyzer = nullptr;
    bool m_reportUpdateAllowed = true;
    bool m_terminationApproved = false;
};
