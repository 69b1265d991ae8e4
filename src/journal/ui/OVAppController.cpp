/*
 * Builds and owns the store stack, the managers and the controllers behind the main window, and
 * carries changes between them. OVLaunchSequence drives the launch; the store and the user manager
 * must exist before loadMainWindow(), which hands them on. The selected date, the mode index and
 * the two report periods decide what is shown, and their setters refresh the pages concerned.
 * Controllers get the day and the user as callbacks, so they read the value of the moment.
 * Quitting, closing the window and the end of the session share applicationShouldTerminate().
 */
#include "journal/ui/OVAppController.h"

#include "fooddatabases/OVActivityTypesImporter.h"
#include "fooddatabases/OVDataImporter.h"
#include "fooddatabases/OVFnddsImporter.h"
#include "fooddatabases/OVLaunchRepairs.h"
#include "journal/OVDateRulerValue.h"
#include "journal/OVFoodSearchDriver.h"
#include "journal/OVFoodsTableModel.h"
#include "journal/OVHelpLinks.h"
#include "journal/OVLaunchSequence.h"
#include "journal/OVNutrientInspector.h"
#include "journal/OVNutrientSearch.h"
#include "journal/OVTextualRepresentationExportController.h"
#include "journal/ui/OVActivitiesController.h"
#include "journal/ui/OVCalendarView.h"
#include "journal/ui/OVConsumedFoodsTableOutlineView.h"
#include "journal/ui/OVDateSheet.h"
#include "journal/ui/OVDayEnergyBand.h"
#include "journal/ui/OVDaySelectionControl.h"
#include "journal/ui/OVDietPrinter.h"
#include "journal/ui/OVFirstRunPopovers.h"
#include "journal/ui/OVFoodActionsBar.h"
#include "journal/ui/OVFoodController.h"
#include "journal/ui/OVFoodListController.h"
#include "journal/ui/OVFoodLocalizationController.h"
#include "journal/ui/OVFoodSearchController.h"
#include "journal/ui/OVFoodsSearchField.h"
#include "journal/ui/OVFoodsTableView.h"
#include "journal/ui/OVJournalController.h"
#include "journal/ui/OVJournalEditCommands.h"
#include "journal/ui/OVMainContentView.h"
#include "journal/ui/OVMainMenu.h"
#include "journal/ui/OVMainWindow.h"
#include "journal/ui/OVModeControl.h"
#include "journal/ui/OVRulerView.h"
#include "journal/ui/OVTextButton.h"
#include "journal/ui/OVWeightController.h"
#include "model/OVAccountPreferenceObserver.h"
#include "model/OVActivityType.h"
#include "model/OVChangesManager.h"
#include "model/OVConsumedFood.h"
#include "model/OVDailyIntakeGoals.h"
#include "model/OVDateUtil.h"
#include "model/OVFood.h"
#include "model/OVFoodFile.h"
#include "model/OVMeal.h"
#include "model/OVNutrientDescription.h"
#include "model/OVNutrientUserGoals.h"
#include "model/OVSettings.h"
#include "model/OVSharedCalendar.h"
#include "model/OVUser.h"
#include "model/OVUserManager.h"
#include "platform/drawing/FontDatabasePreparation.h"
#include "platform/foundation/AssertionFailure.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Presenter.h"
#include "platform/foundation/Resources.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/OwnCard.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/ObjectContext.h"
#include "platform/store/Predicate.h"
#include "platform/store/StoreCoordinator.h"
#include "platform/store/UndoManager.h"
#include "platform/ui/ControlTitle.h"
#include "platform/ui/Icons.h"
#include "platform/ui/SegmentedChoice.h"
#include "preferences/OVAddressBookConnector.h"
#include "preferences/ui/OVPreferences.h"
#include "preferences/ui/OVUserMenuController.h"
#include "preferences/ui/OVUserPreferencesModule.h"
#include "reports/OVActivitiesAnalyzer.h"
#include "reports/OVConsumedEnergyTotals.h"
#include "reports/OVDeduzovoDayAnalyzer.h"
#include "reports/OVDeduzovoMonthAnalyzer.h"
#include "reports/OVDeduzovoWeekAnalyzer.h"
#include "reports/OVDeduzovoYearAnalyzer.h"
#include "reports/OVScaleMeasurementImport.h"
#include "reports/ui/OVActivitiesChartView.h"
#include "reports/ui/OVConsumedDeduzovoLineChartView.h"
#include "reports/ui/OVDeduzovoChartView.h"
#include "reports/ui/OVReportBarChartView.h"
#include "reports/ui/OVWeightChartTitleView.h"
#include "reports/ui/OVWeightComponentsLineChartView.h"
#include "reports/ui/OVWeightLineChartView.h"
#include "reports/ui/OVWeightReportController.h"
#include "sync/OVSyncServiceReachability.h"
#include "sync/OVSynchronizationRun.h"
#include <QProgressBar>
#include <QSplitter>
#include <QToolButton>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QSessionManager>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr qint64 firstUserId = 1;

QString localized(const char* key)
{
    return StringTable::localizedString(QString::fromLatin1(key));
}

UserDefaults& defaults()
{
    return UserDefaults::standardUserDefaults();
}

} // namespace

OVAppController::OVAppController(Configuration configuration, QObject* parent)
    : QObject(parent)
    , m_foodDatabaseFolder(std::move(configuration.foodDatabaseFolder))
    , m_translationFolder(std::move(configuration.translationFolder))
    , m_storeStack(std::move(configuration.store))
{
    initialize();
    // Hands out the address of a member, which the destructor withdraws again.
    OVStoreStack::setShared(&m_storeStack);
}

OVAppController::~OVAppController()
{
    // The year's total is read from this application's store.
    OVDeduzovoYearAnalyzer::sharedDeduzovoYearAnalyzer()->finishWorkers();
    // The analyzers are shared and not owned here. The two listeners are taken off before the main
    // window is destroyed, so that no analyzer calls a widget that is gone.
    if (m_currentDeduzovoAnalyzer) {
        m_currentDeduzovoAnalyzer->removeOperationListener(m_reportView);
        m_currentDeduzovoAnalyzer->removeOperationListener(m_nutrientInspectorController);
    }
    // The order is written out because the objects were given references to one another. The
    // preference observer goes before the changes manager, the hub before the user manager, the
    // food controller before the food list, and the food list before the window and the journal it
    // works on. A controller added here belongs before whatever it was constructed with.
    m_preferenceObserver.reset();
    m_hub.reset();
    m_preferences.reset();
    m_weightController.reset();
    m_foodController.reset();
    m_foodList.reset();
    m_mainWindow.reset();
    // After the main window: an open print panel on it works on the printer's settings until it goes.
    m_dietPrinter.reset();
    m_activities.reset();
    m_journal.reset();
    m_userManager.reset();
    m_changesManager.reset();
    OVStoreStack::setShared(nullptr);
}

void OVAppController::initialize()
{
    // The intake goals are the base of the map; an insert replaces an entry with the same key, so
    // the entries added below win over them.
    QVariantMap registered = OVDailyIntakeGoals();
    registered.insert(nutrientsInspectorVisibleKey, false);
    // The calendar's own first weekday, under the key that setFirstWeekday() reads back during the
    // launch.
    registered.insert(firstWeekdayKey, OVCalendar().firstWeekday());
    registered.insert(OVHelpLinks::supportEmailAddressKey, QStringLiteral(ORVELLA_SUPPORT_EMAIL));
    defaults().registerDefaults(registered);
}

QString OVAppController::applicationSupportFolder() const
{
    return m_storeStack.applicationSupportFolder();
}

QString OVAppController::previousInstallationDataFilePath() const
{
    return m_storeStack.previousInstallationDataFilePath();
}

bool OVAppController::previousInstallationFound() const
{
    return m_storeStack.previousInstallationFound();
}

store::ObjectModel& OVAppController::managedObjectModel()
{
    return m_storeStack.managedObjectModel();
}

store::StoreCoordinator& OVAppController::persistentStoreCoordinator()
{
    return m_storeStack.persistentStoreCoordinator();
}

store::ObjectContext* OVAppController::managedObjectContext()
{
    return m_storeStack.managedObjectContext();
}

void OVAppController::saveAction()
{
    m_storeStack.saveAction();
}

store::UndoManager* OVAppController::windowWillReturnUndoManager()
{
    return m_storeStack.undoManager();
}

// Null until setupCurrentUser() has made the manager, so the callbacks handed to the controllers
// have to reckon with no user.
OVUser* OVAppController::currentUser() const
{
    return m_userManager ? m_userManager->currentUser() : nullptr;
}

// Has no null test, unlike currentUser(): it may be called only once setupCurrentUser() has run.
void OVAppController::setCurrentUser(OVUser* user)
{
    m_userManager->setCurrentUser(user);
}

OVMeal* OVAppController::selectedMeal() const
{
    return m_journal ? m_journal->selectedMeal() : nullptr;
}

void OVAppController::applicationDidFinishLaunching()
{
    // Started before the launch steps and held by a member, so that it outlives this method.
    m_fontPreparation = std::make_unique<FontDatabasePreparation>();
    OVLaunchSequence::run(*this);
}

// Launch steps, in their order.

void OVAppController::openStore()
{
    store::ObjectContext* context = managedObjectContext();
    m_changesManager = std::make_unique<OVChangesManager>(context, applicationSupportFolder());
    OVChangesManager::install(m_changesManager.get());
}

void OVAppController::setupCurrentUser()
{
    store::ObjectContext* context = managedObjectContext();
    // A store without users gets its administrator first, so that the user manager is built on a
    // store that has one. At later launches the count is above 0 and nothing is inserted.
    if (OVUserManager::numberOfUsersInContext(context) == 0)
        OVUserManager::insertAdministrator(context);
    m_userManager = std::make_unique<OVUserManager>(context);
    OVUserManager::install(m_userManager.get());
}

// Builds the window and everything attached to it, each part after those it takes as arguments,
// then connects them and shows the window. The lambdas capture only this and look up the day, the
// user or the window when they are called, so they stay right after a change of date or user.
void OVAppController::loadMainWindow()
{
    m_journal = std::make_unique<OVJournalController>(
        managedObjectContext(), [this] { return selectedDay(); }, [this] { return currentUser(); });
    m_searchDriver = std::make_unique<OVFoodSearchDriver>(managedObjectContext());
    // A worker reads the search's names while the window is built and painted.
    m_searchDriver->prepareSearchableFoods();
    // The model reads from the search driver, the window takes the model, and the food list takes
    // all three: hence driver, model, window, list.
    m_foodsModel = std::make_unique<OVFoodsTableModel>(*m_searchDriver);
    m_activities = std::make_unique<OVActivitiesController>(
        managedObjectContext(), [this] { return selectedDay(); }, [this] { return currentUser(); });
    // The activities' split view encloses the journal's view, so both controllers come before the
    // window. The activities controller learns of the window afterwards, through setMainWindow(),
    // because neither can be made with the other already finished.
    m_mainWindow =
        std::make_unique<OVMainWindow>(m_activities->makeSplitView(m_journal->journalView()), m_foodsModel.get());
    m_activities->setMainWindow(m_mainWindow.get());
    m_foodList = std::make_unique<OVFoodListController>(
        managedObjectContext(), *m_mainWindow, *m_journal, *m_searchDriver, *m_foodsModel,
        [this](const QString& searchString) { setSearchString(searchString); });
    m_foodController = std::make_unique<OVFoodController>(*m_foodList);
    m_weightController = std::make_unique<OVWeightController>(
        OVWeightController::Configuration{.context = managedObjectContext(),
                                          .selectedDate = [this] { return selectedDate(); },
                                          .setSelectedDate = [this](const QDateTime& date) { setSelectedDate(date); },
                                          .currentUser = [this] { return currentUser(); },
                                          .mainWindow = [this] { return mainWindow(); }},
        defaults());
    connect(m_foodList.get(), &OVFoodListController::foodActionRequested, this, &OVAppController::runFoodAction);
    // The order of the two calls matters: the activities gauge takes the eaten energy from the
    // energy bar's total, so the bar must be brought up to date first. Reversed, the gauge would
    // show the total of the previous state.
    const auto updateEnergyCharts = [this] {
        updateDeduzovoChartView();
        updateActivitiesChartView();
    };
    connect(m_journal.get(), &OVJournalController::journalRebuilt, this, updateEnergyCharts);
    connect(m_journal.get(), &OVJournalController::consumedFoodsEdited, this, updateEnergyCharts);
    // Connected after the charts, and Qt calls slots in the order of their connection: on a
    // rebuild the charts are updated before the activities reload.
    connect(m_journal.get(), &OVJournalController::journalRebuilt, m_activities.get(),
            &OVActivitiesController::reloadActivitiesWithExpanding);
    // A change of activities leaves the eaten energy as it was, so the gauge is updated without
    // the energy bar.
    connect(m_activities.get(), &OVActivitiesController::activitiesChanged, this,
            &OVAppController::updateActivitiesChartView);
    m_mainMenu = new OVMainMenu(*m_mainWindow, {.save = [this] { saveAction(); },
                                                .print = [this] { print(); },
                                                .quit = [this] { terminate(); },
                                                .undoManager = [this] { return windowWillReturnUndoManager(); }});
    // The popovers take the Help menu's action, so the main menu has to exist by now.
    m_popovers =
        new OVFirstRunPopovers(*m_mainWindow, defaults(), *m_journal->outlineView(), *m_mainMenu->helpMenuAction());
    QMenu* viewMenu =
        m_mainMenu->addViewMenu(*m_mainWindow, {.selectPreviousDay = [this] { selectPreviousDay(); },
                                                .selectNextDay = [this] { selectNextDay(); },
                                                .selectToday = [this] { selectToday(); },
                                                .toggleInspector = [this] { toggleInspector(); },
                                                .showWeightSheet = [this] { m_weightController->showWeightSheet(); }});
    m_dateSheet = new OVDateSheet(m_mainWindow.get());
    connect(m_dateSheet->cancelButton(), &QAbstractButton::clicked, this, &OVAppController::hideDateSheet);
    connect(m_dateSheet->todayButton(), &QAbstractButton::clicked, this, &OVAppController::selectToday);
    // The button, a double click in the calendar and Today all end in updateDay(), which takes the
    // day from the calendar.
    connect(m_dateSheet->selectDateButton(), &QAbstractButton::clicked, this, [this] { updateDay(calendarView()); });
    // These steps rely on what was made above: the main menu, the food list and the popovers.
    // Export comes before Sync Now because both insert themselves directly before Quit, so the
    // order of the calls is the order in the File menu.
    addEditCommands();
    connectFoodFiles();
    addExportAction();
    addSyncNowAction();
    addNutrientSearch();
    addPreferencesMenuItem();
    addUsersMenu();
    m_reportView = new OVReportBarChartView;
    // makeReportContent() lays out m_reportView, which is why that view is created one line
    // earlier.
    m_mainWindow->setReportView(makeReportContent());
    m_mainWindow->modeControl()->setModeAvailable(OVModeControl::ReportMode, true);
    m_mainWindow->setWeightReportView(makeWeightReportContent());
    m_mainWindow->modeControl()->setModeAvailable(OVModeControl::WeightReportMode, true);
    // The report reaches the rest of the application only through these callbacks. Showing a meal
    // first switches to the diet page and then selects the meal there by its index.
    m_reportView->setDelegate({.currentEnergyGoalValue = [this] { return currentEnergyGoalValue(); },
                               .setReportUpdateAllowed = [this](bool allowed) { setReportUpdateAllowed(allowed); },
                               .setSelectedDate = [this](const QDateTime& date) { setSelectedDate(date); },
                               .selectedReportModeIndex = [this] { return selectedReportModeIndex(); },
                               .setSelectedReportModeIndex = [this](int index) { setSelectedReportModeIndex(index); },
                               .showMealInJournal =
                                   [this](int meal) {
                                       setSelectedModeIndex(OVDateStepping::DietMode);
                                       selectMealWithIndex(meal);
                                   }});
    // Undo and redo change the records behind the report's back: it shows them as after any other change.
    for (const auto done : {&store::UndoManager::didUndo, &store::UndoManager::didRedo})
        connect(&managedObjectContext()->undoManager(), done, this, &OVAppController::updateReport);
    connect(m_mainWindow->daySelectionControl(), &OVDaySelectionControl::segmentClicked, this,
            &OVAppController::selectDay);
    connect(m_mainWindow->modeControl(), &OVModeControl::segmentClicked, this, &OVAppController::setSelectedModeIndex);
    connect(m_mainWindow->mainContentView(), &OVMainContentView::emptyAreaClicked, m_journal.get(),
            &OVJournalController::deselectAll);
    // Creates m_nutrientInspector and its controller. The next statement needs the panel, and
    // updateNutrientDescriptionsBindings() uses the inspector without a null test, so no change of
    // mode may come before this.
    connectNutrientInspector();
    // The keys of the View menu work also while the inspector panel is the active window.
    m_nutrientInspectorController->panel()->addActions(viewMenu->actions());
    // Every way out goes through the quit routine: the Quit action, the close button, the end of the session.
    m_mainWindow->setCloseQuestion([this] { return mainWindowShouldClose(); });
    connect(qApp, &QGuiApplication::commitDataRequest, this, &OVAppController::commitDataRequest);
    // Shown as soon as it is loaded, so that the first-run question has a window to sit on.
    m_mainWindow->show();
    Presenter::shared().setDefaultWindow(m_mainWindow.get());
    showStoreDamage();
    // Once the split view has its height.
    m_activities->applyExpansionDefault();
    m_nutrientInspectorController->restoreVisibility();
}

void OVAppController::setupUserDefaultWeightComponentPrefs()
{
    m_weightController->setupUserDefaultWeightComponentPrefs();
}

// Gives the inspector its three sources and ties it to two kinds of change. updateBindings is for
// events that can change which source is shown, such as a selection; refresh is for events that
// change the values while the source stays the same. A new signal belongs to the first kind if it
// touches one of the facts passed in updateNutrientDescriptionsBindings().
void OVAppController::connectNutrientInspector()
{
    m_nutrientInspector = std::make_unique<OVNutrientInspector>(managedObjectContext());
    m_nutrientInspector->setConsumedFoodsSource([this] { return m_journal->inspectedConsumedFoods(); });
    m_nutrientInspector->setFoodSource([this] { return m_foodList->selectedFood(); });
    // Until a report has been shown there is no analyzer, and the averages are empty.
    m_nutrientInspector->setReportAveragesSource([this] {
        return m_currentDeduzovoAnalyzer ? m_currentDeduzovoAnalyzer->totalNutrientDayAverages() : OVNutrientAverages();
    });
    m_nutrientInspectorController =
        new OVNutrientInspectorController(*m_nutrientInspector, m_mainWindow.get(), defaults());
    const auto updateBindings = [this] { updateNutrientDescriptionsBindings(); };
    const auto refresh = [this] { m_nutrientInspector->refresh(); };
    // The selections choose the mode; a rebuild (also after undo and redo) empties the journal's selection.
    connect(m_journal.get(), &OVJournalController::selectionChanged, this, updateBindings);
    connect(m_journal.get(), &OVJournalController::journalRebuilt, this, updateBindings);
    connect(m_mainWindow->foodsTableView(), &OVFoodsTableView::selectionDidChange, this, updateBindings);
    connect(m_foodList.get(), &OVFoodListController::foodsViewVisibilityChanged, this, [this] {
        // Does nothing when the diet page is already selected, so the bindings are updated by a
        // call of their own on the next line.
        setSelectedModeIndex(OVDateStepping::DietMode);
        updateNutrientDescriptionsBindings();
    });
    // The values change in the same mode: an amount or a portion, a food's values, the goals.
    connect(m_journal.get(), &OVJournalController::consumedFoodsEdited, this, refresh);
    connect(m_foodController.get(), &OVFoodController::editEnded, this, refresh);
    connect(m_userManager.get(), &OVUserManager::currentUserEnergyGoalChanged, this, refresh);
    // The year's averages arrive from its worker after the report was shown.
    connect(OVDeduzovoYearAnalyzer::sharedDeduzovoYearAnalyzer(), &OVDeduzovoAnalyzer::totalNutrientDayAveragesChanged,
            this, refresh);
}

void OVAppController::showStoreDamage()
{
    store::StoreDamageReport& report = persistentStoreCoordinator().damageReport();
    const auto show = [this] { m_mainWindow->showStoreDamage(localized("OV_Store_Damaged_Status")); };
    // Damage found while the store was being opened was reported before anyone listened, so it is
    // asked for here; the connection below covers damage met later. The window is the context of
    // the connection, which therefore ends with the window.
    if (report.damageFound())
        show();
    connect(&report, &store::StoreDamageReport::damaged, m_mainWindow.get(), show);
}

OVFoodLocalizationController* OVAppController::foodLocalizationController()
{
    // Made on first use and kept, so the launch and the preferences share one controller and
    // translationFinished is connected once. It gets stopSaving() and startSaving() so that it can
    // suspend the periodic save around its work.
    if (!m_foodLocalizationController) {
        m_foodLocalizationController = std::make_unique<OVFoodLocalizationController>(
            OVFoodLocalizationController::Host{.coordinator = &persistentStoreCoordinator(),
                                               .mainContext = managedObjectContext(),
                                               .stopSaving = [this] { stopSaving(); },
                                               .startSaving = [this] { startSaving(); },
                                               .translationFolder = m_translationFolder},
            m_mainWindow.get());
        connect(m_foodLocalizationController.get(), &OVFoodLocalizationController::translationFinished, this,
                &OVAppController::finishedFoodTranslations);
    }
    return m_foodLocalizationController.get();
}

// Decides when the first-run question about the user's data is put. With a stored value other than
// 0 it comes now; with no row, or with 0, the translation panel opens first and
// finishedFoodTranslations() puts the question later. The two therefore do not compete for the
// window. The local variable hides the localized() helper inside this method.
void OVAppController::checkFoodLocalizationStatus()
{
    const OVSettings* localized =
        OVSettings::rowForKey(OVFoodLocalizationController::foodsLocalizedKey, managedObjectContext());
    if (localized && localized->intValue(QStringLiteral("intValue")) != 0) {
        setupUserFirstTime();
        return;
    }
    foodLocalizationController()->openLocalizationPanel();
    m_foodTranslationPanelShown = true;
}

// Also runs after a translation started from the preferences. By then the first-run flag is
// normally set and setupUserFirstTime() returns at once, which leaves the rebuild of the journal.
void OVAppController::finishedFoodTranslations()
{
    setupUserFirstTime();
    updateConsumedFoodsFilterPredicate();
}

void OVAppController::fixFoodCodes(bool force)
{
    // force is false at launch and true when the user asks for the repair in the preferences.
    OVLaunchRepairs(managedObjectContext()).fixFoodCodes(force);
}

void OVAppController::fixFoodCodesAtLaunch()
{
    fixFoodCodes(false);
}

void OVAppController::setupFoodDatabases()
{
    OVLaunchRepairs(managedObjectContext()).setupFoodDatabases();
}

void OVAppController::runPortionsFix()
{
    OVLaunchRepairs(managedObjectContext()).runPortionsFix();
}

void OVAppController::runCustomFoodsCodeFix()
{
    OVLaunchRepairs(managedObjectContext()).runCustomFoodsCodeFix();
}

void OVAppController::runCustomPortionCodesFix()
{
    OVLaunchRepairs(managedObjectContext()).runCustomPortionCodesFix();
}

void OVAppController::setupUserFirstTime()
{
    // The flag is written only when one of the two answers has been carried through, so an import
    // that failed leads to the question again.
    if (defaults().boolForKey(addressBookUserImportedKey))
        return;
    Alert alert;
    alert.messageText = localized("OV_UserDataImport_Message");
    alert.informativeText = localized("OV_UserDataImport_SelectOption");
    // The order counts: userDataImportAlertEnded() receives the position of the button, and 0
    // stands for the import.
    alert.buttons = {localized("OV_UserDataImport_ImportFromAB"), localized("OV_UserDataImport_EnterDataYourself")};
    alert.style = Alert::Style::Informational;
    Presenter::shared().runAlert(alert, m_mainWindow.get(), [this](int button) { userDataImportAlertEnded(button); });
}

void OVAppController::setFirstWeekday()
{
    OVCalendar().setFirstWeekday(static_cast<int>(defaults().integerForKey(firstWeekdayKey)));
}

void OVAppController::makeMainWindowMain()
{
    m_mainWindow->raise();
    m_mainWindow->activateWindow();
    // A sheet opened before (the first-run question) stays in front, also where no window manager keeps it there.
    if (QWidget* sheet = QApplication::activeModalWidget())
        sheet->raise();
}

void OVAppController::importActivityTypes()
{
    store::ObjectContext* context = managedObjectContext();
    // Types are imported only into a store that has none, so a later launch neither doubles them
    // nor touches the user's own.
    if (OVActivityType::numberOfActivityTypesInContext(context, nullptr) == 0)
        OVActivityTypesImporter::importActivityTypesIntoContext(context);
}

void OVAppController::observeOwnState()
{
    m_hub = std::make_unique<OVObserverHub>(m_selection, *m_userManager, *this);
}

void OVAppController::selectTodayAtLaunch()
{
    setSelectedDate(Clock::now());
    // The selection announces only a change: the week strip and the label are set also when the date was read
    // before.
    updateDateControls(selectedDate());
    // After the date has been set, because the ruler takes its upper limit and its value from the
    // selected date.
    configureDateRuler();
    // A double click on a day does what the sheet's select button does.
    calendarView()->setDoubleClickDelegate([this](OVCalendarView* sender) { updateDay(sender); });
}

void OVAppController::setupMeals()
{
    if (countInStore(OVMeal::entityName) == 0)
        insertDefaultMeals();
}

void OVAppController::importFoodDatabaseWhenEmpty()
{
    if (foodDatabaseEmpty())
        importFnddsFiles();
}

void OVAppController::bindDeduzovoGoal()
{
    const auto followGoal = [this] { deduzovoChartView()->setDeduzovoGoal(currentEnergyGoalValue()); };
    // Called once by hand, since the signal tells only of changes that come after the connection.
    followGoal();
    connect(m_userManager.get(), &OVUserManager::currentUserEnergyGoalChanged, this, followGoal);
}

void OVAppController::startSaving()
{
    // Assigning destroys a timer already running, so a second call restarts the interval and does
    // not leave two timers saving.
    m_periodicSaveTimer = std::make_unique<QTimer>();
    m_periodicSaveTimer->setInterval(periodicSaveIntervalMilliseconds);
    connect(m_periodicSaveTimer.get(), &QTimer::timeout, this, &OVAppController::saveAction);
    m_periodicSaveTimer->start();
}

void OVAppController::showHelpBubble()
{
    // The popovers get the number of foods eaten so far, which is -1 when the store could not be
    // counted.
    m_popovers->showHelpBubble(countInStore(OVConsumedFood::entityName));
}

void OVAppController::updateWindowTitle()
{
    OVUser* user = currentUser();
    m_mainWindow->setWindowTitle(user ? Format::string(localized("OV_OrvellaOfUser"), {user->completeName()})
                                      : QStringLiteral("Orvella"));
}

void OVAppController::registerNotifications()
{
    // importUserFromOwnCard() posts this notification as well, so the title follows an imported
    // name.
    NotificationCenter::defaultCenter().addObserver(OVUser::userDataChangedNotification, this,
                                                    [this](const Notification&) { updateWindowTitle(); });
    NotificationCenter::defaultCenter().addObserver(OVMeal::mealPrefsChangedNotification, this,
                                                    [this](const Notification&) { updateAccordingToMealData(); });
}

void OVAppController::expandJournal()
{
    // Rebuilt, not only expanded: the default meals may have come after the day was selected, and the outline
    // reads only the rebuilt cache. The rebuild opens every meal of the day.
    updateConsumedFoodsFilterPredicate();
}

void OVAppController::addObserverForUserDefaults()
{
    m_preferenceObserver = std::make_unique<OVAccountPreferenceObserver>(*m_changesManager, defaults());
}

void OVAppController::enableSyncNow()
{
    // Connected before the state is read, and then read once: the menu item, disabled when it was
    // made, also gets a state reached before this step.
    connect(m_changesManager.get(), &OVChangesManager::appInSyncChanged, this, &OVAppController::setAppInSync);
    setAppInSync(m_changesManager->isAppInSync());
}

void OVAppController::synchronizeAtLaunch()
{
    synchronize(true);
}

void OVAppController::startAutomaticScaleImport()
{
    m_scaleImport = std::make_unique<OVScaleMeasurementImport>(managedObjectContext(), m_userManager.get());
    // The weight page was built with the window, before the import existed, so it is given the
    // import now.
    if (m_weightReportController)
        m_weightReportController->setScaleImport(m_scaleImport.get());
    // Only the automatic update depends on the setting and the network. The import object has been
    // made by this point, so the button on the weight page works even when this returns.
    if (!defaults().boolForKey(OVScaleMeasurementImport::automaticUpdateKey) ||
        !OVSyncServiceReachability::isInternetAvail())
        return;
    m_scaleImport->runWithingsAutomaticUpdate();
    Log::info(lcReports, QStringLiteral("start up withings update done"));
}

void OVAppController::showAdvertisement()
{
    m_popovers->showAdvertisement();
}

void OVAppController::forgetLaunchEdits()
{
    // From here on Undo begins with the user's first edit and cannot reach back into the launch
    // steps.
    windowWillReturnUndoManager()->removeAllActions();
}

// The rest of the delegate.

void OVAppController::synchronize(bool refresh)
{
    synchronize(refresh, false);
}

void OVAppController::synchronizeNow()
{
    synchronize(true, true);
}

void OVAppController::synchronize(bool refresh, bool manual)
{
    // Without a changes manager, that is before openStore(), there is nothing to synchronize.
    if (!m_changesManager)
        return;
    // The run is made afresh for each call and acts on the application through these callbacks.
    // The launch passes refresh true and manual false, Sync Now passes true for both, and quitting
    // passes false for both. The refresh callback rebuilds the journal before it updates the
    // report.
    OVSynchronizationRun run(
        {.changes = m_changesManager.get(),
         .defaults = &defaults(),
         .isInternetAvail = [] { return OVSyncServiceReachability::isInternetAvail(); },
         .showProgress =
             [this](const QString& message) { m_progressController.showProgress(message, m_mainWindow.get()); },
         .hideProgress = [this] { m_progressController.hideProgress(); },
         .refresh =
             [this] {
                 updateConsumedFoodsFilterPredicate();
                 updateReport();
             }});
    run.synchronize(refresh, manual);
}

void OVAppController::setAppInSync(bool inSync)
{
    if (m_syncNowAction)
        m_syncNowAction->setEnabled(inSync);
}

// The common part of every way out: a last synchronization without a refresh of the pages, then
// the quit sequence. askUser supplies the answer when saving fails, so the callers differ only in
// how they answer it. The reply is returned and not acted upon; approving or cancelling is the
// caller's task.
OVQuitSequence::Reply OVAppController::applicationShouldTerminate(const OVQuitSequence::SaveFailureQuestion& askUser)
{
    synchronize(false);
    OVQuitSequence quit(managedObjectContext(), *m_userManager, *m_changesManager, applicationSupportFolder());
    return quit.applicationShouldTerminate(askUser);
}

void OVAppController::terminate()
{
    if (applicationShouldTerminate([this](const Error& error) { return askOnMainWindow(error); }) ==
        OVQuitSequence::Reply::TerminateNow)
        approveTermination();
}

void OVAppController::terminateWithoutAsking()
{
    // A failed save is answered with TerminateNow and the reply is not looked at, so this way out
    // cannot be cancelled.
    applicationShouldTerminate([](const Error&) { return OVQuitSequence::Reply::TerminateNow; });
    approveTermination();
}

void OVAppController::openFiles(const QStringList& paths)
{
    Log::info(lcJournal, QStringLiteral("Asked to open %1 file(s).").arg(paths.size()));
    // The window comes to the front before the signal, because each file then opens a question on
    // it. The signal leads to openFilesOneAfterAnother(), connected in connectFoodFiles().
    openMainWindow();
    emit openFilesRequested(paths);
}

void OVAppController::openFile(const QString& path)
{
    openFilesOneAfterAnother({path});
}

OVFood* OVAppController::importFoodFile(const QString& path)
{
    return m_journal->importFoodFile(path);
}

void OVAppController::openMainWindow()
{
    // Only the minimized bit is cleared: a window that was both maximized and minimized comes back
    // maximized.
    m_mainWindow->setWindowState(m_mainWindow->windowState() & ~Qt::WindowMinimized);
    makeMainWindowMain();
}

void OVAppController::print()
{
    // Made at the first print and kept for the next ones; the date is asked for through the
    // callback and so is not frozen at the first print.
    if (!m_dietPrinter)
        m_dietPrinter = std::make_unique<OVDietPrinter>(OVDietPrinter::Configuration{
            .selectedDate = [this] { return selectedDate(); }, .mainWindow = [this] { return mainWindow(); }});
    m_dietPrinter->print();
}

void OVAppController::stopSaving()
{
    // Destroying the timer ends the periodic save. With no timer running this does nothing, so it
    // may be called twice.
    m_periodicSaveTimer.reset();
}

void OVAppController::updateConsumedFoodsFilterPredicate()
{
    m_journal->updateConsumedFoodsFilterPredicate();
}

void OVAppController::updateDeduzovoChartView()
{
    // The window may be going: a closing amount editor still hands in its amount.
    if (OVDeduzovoChartView* bar = deduzovoChartView())
        bar->setTotals(OVConsumedEnergyTotals::sumOf(m_journal->allConsumedFoods()));
}

// Fills the gauge in three steps that build on each other: the eaten energy from the energy bar,
// the burned energy from the day's activities of the current user, and the credit from both of
// these and the goal.
void OVAppController::updateActivitiesChartView()
{
    OVActivitiesChartView* gauge = activitiesChartView();
    // Both charts are reached through the same window, so once the gauge is there the energy bar
    // can be used below without a test.
    if (!gauge)
        return;
    gauge->setConsumedDeduzovo(deduzovoChartView()->totalDeduzovo());
    // The user is passed as a plain ManagedObject pointer, the type the variant is made for;
    // without the explicit type the variant would hold an OVUser pointer.
    gauge->setBurnedDeduzovo(OVActivitiesAnalyzer::burnedDeduzovoAverageForPredicate(
        store::Predicate::format(QStringLiteral("(consumedOnDay = %@) && (user = %@)"),
                                 {selectedDay(), QVariant::fromValue<store::ManagedObject*>(currentUser())})));
    // Reads the two energies back from the gauge, so it has to follow both setters.
    gauge->setDeduzovoCredit(OVActivitiesAnalyzer::getDeduzovoCredit(gauge->consumedDeduzovo(), gauge->burnedDeduzovo(),
                                                                     currentEnergyGoalValue()));
    gauge->update();
}

void OVAppController::insertDefaultMeals()
{
    OVMeal::insertDefaultMeals(managedObjectContext());
    // Saved at once and not left to the periodic save, which a separate launch step starts.
    saveAction();
    Log::info(lcJournal, QStringLiteral("Default meals inserted."));
}

bool OVAppController::foodDatabaseEmpty()
{
    return countInStore(OVFood::entityName) == 0;
}

void OVAppController::importFnddsFiles()
{
    // A folder given in the configuration takes precedence over the shipped one.
    const QString folder =
        m_foodDatabaseFolder.isEmpty() ? OVFnddsImporter::shippedInputFolder() : m_foodDatabaseFolder;
    Error error;
    // The foods are filed only after a successful import, since && stops at the first failure.
    // Either step leaves its reason in the same error, which is logged and shown below.
    if (OVFnddsImporter::importFnddsFilesFromDirectory(folder, managedObjectContext(), &error) &&
        fileUSFoodsUnderTheirDatabase(&error))
        return;
    Log::warning(lcJournal, error.description());
    Presenter::shared().presentError(error, m_mainWindow.get());
}

bool OVAppController::fileUSFoodsUnderTheirDatabase(Error* error)
{
    // The shipped store has this done by its builder; without it no search would offer the foods just built.
    OVDataImporter importer(managedObjectContext(), {.countryListPath = Resources::pathForResource(
                                                         QStringLiteral("countries"), QStringLiteral("txt"))});
    // Each step runs only if the one before succeeded, so the error is that of the first step that
    // failed.
    return importer.importCountryList(error) && importer.updateUSDAFoods(error) && importer.insertCustomFoodsDB(error);
}

void OVAppController::closeAddFoodsHelpBubble()
{
    m_popovers->closeAddFoodsHelpBubble();
}

void OVAppController::dontShowMobiqoAdAgain()
{
    m_popovers->dontShowMobiqoAdAgain();
}

bool OVAppController::mainWindowShouldClose()
{
    // terminate() has already been through the quit routine when it approves, and the window may
    // be closed as a result. The flag keeps the synchronization and the save question from running
    // a second time.
    if (m_terminationApproved)
        return true;
    if (applicationShouldTerminate([this](const Error& error) { return askOnMainWindow(error); }) ==
        OVQuitSequence::Reply::TerminateCancel)
        return false;
    // Approved before the close is allowed, so the periodic save has stopped by the time the
    // window goes.
    approveTermination();
    return true;
}

// The search and its food list.

QMainWindow* OVAppController::mainWindow() const
{
    return m_mainWindow.get();
}

// Null as long as the main window has not been loaded. The getters that follow make the same test,
// so they can be called at any time of the launch.
OVFoodsSearchField* OVAppController::searchField() const
{
    return m_mainWindow ? m_mainWindow->searchField() : nullptr;
}

QWidget* OVAppController::foodsView() const
{
    return m_mainWindow ? m_mainWindow->foodsView() : nullptr;
}

OVFoodsTableView* OVAppController::foodsTableView() const
{
    return m_mainWindow ? m_mainWindow->foodsTableView() : nullptr;
}

OVFoodActionsBar* OVAppController::foodActionsBar() const
{
    return m_mainWindow ? m_mainWindow->foodActionsBar() : nullptr;
}

// Null also while the main window is being destroyed: unique_ptr::reset() clears its pointer
// before it deletes the object. Slots that still fire during that time find no chart instead of
// one half destroyed.
OVDeduzovoChartView* OVAppController::deduzovoChartView() const
{
    return m_mainWindow ? m_mainWindow->dayEnergyBand()->deduzovoChartView() : nullptr;
}

OVActivitiesChartView* OVAppController::activitiesChartView() const
{
    return m_mainWindow ? m_mainWindow->dayEnergyBand()->activitiesChartView() : nullptr;
}

AttachedPopover* OVAppController::addFoodsHelpBubble() const
{
    return m_popovers ? m_popovers->addFoodsHelpBubble() : nullptr;
}

AttachedPopover* OVAppController::mobiqoAdWindow() const
{
    return m_popovers ? m_popovers->mobiqoAdWindow() : nullptr;
}

void OVAppController::setSearchString(const QString& searchString)
{
    // The food list holds a callback to this method and is itself told of each change, so the
    // comparison ends the round trip. It also keeps an unchanged text from starting another
    // search.
    if (searchString == m_searchString)
        return;
    m_searchString = searchString;
    // Before the main window is loaded there is no food list to show or hide.
    if (m_foodList)
        m_foodList->searchStringChanged(m_searchString);
}

void OVAppController::searchFoods()
{
    // Searches again with the present text, without the comparison that setSearchString() makes.
    m_foodList->searchFoods(m_searchString);
}

const QList<OVFood*>& OVAppController::foundFoods() const
{
    return m_searchDriver->foundFoods();
}

float OVAppController::maximumRelevanceForFoundFoods() const
{
    return m_searchDriver->maximumRelevanceForFoundFoods();
}

bool OVAppController::moreSearchResultsAvailable() const
{
    return m_searchDriver->moreSearchResultsAvailable();
}

bool OVAppController::isInSearchMode() const
{
    return m_foodList && m_foodList->isInSearchMode();
}

void OVAppController::showFoodsView()
{
    m_foodList->showFoodsView();
}

void OVAppController::hideFoodsView()
{
    m_foodList->hideFoodsView();
}

OVFood* OVAppController::selectedFood() const
{
    return m_foodList->selectedFood();
}

bool OVAppController::canEditFood() const
{
    return m_foodList->canEditFood();
}

bool OVAppController::canMakeFoodFromSelection() const
{
    return m_foodList->canMakeFoodFromSelection();
}

void OVAppController::addConsumedFood()
{
    m_foodList->addConsumedFood();
}

// Turns the tag of a button or menu item into a call on the food controller. A tag without a case
// here is passed over in silence.
void OVAppController::runFoodAction(int tag)
{
    switch (tag) {
    case OVFoodActionsBar::NewFood:
        m_foodController->newFood();
        break;
    case OVFoodActionsBar::EditConsumedFood:
        m_foodController->editConsumedFood();
        break;
    case OVFoodActionsBar::MakeFoodFromSelection:
        m_foodController->makeFoodFromSelection();
        break;
    case OVFoodActionsBar::DeleteFood:
        m_foodController->deleteFood();
        break;
    case OVFoodActionsBar::DuplicateFood:
        m_foodController->duplicateFood();
        break;
    default:
        break;
    }
}

void OVAppController::userDataImportAlertEnded(int button)
{
    // For the import, importUserFromOwnCard() sets the flag itself, and only once the card has
    // been read. For the other answer the flag is set here as soon as showPreferences() returns,
    // whether or not anything was entered.
    if (button == 0) {
        importUserFromOwnCard();
        return;
    }
    showPreferences(true);
    defaults().setValue(addressBookUserImportedKey, true);
}

void OVAppController::addPreferencesMenuItem()
{
    m_mainMenu->addPreferencesItem([this] { showPreferences(); });
}

void OVAppController::addUsersMenu()
{
    auto* usersMenu = new QMenu(ControlTitle::localized(QStringLiteral("OV_UsersMenu")), m_mainWindow.get());
    usersMenu->setObjectName(QStringLiteral("usersMenu"));
    // Placed before the Help menu, which is why the main menu must already have made its Help
    // action.
    m_mainWindow->menuBar()->insertMenu(m_mainMenu->helpMenuAction(), usersMenu);
    new OVUserMenuController(usersMenu, managedObjectContext(), m_userManager.get());
}

void OVAppController::showPreferences(bool forFirstUser)
{
    // The preferences are built at the first call and used again afterwards. Their actions are
    // callbacks into this object: translating opens the panel as a modal one over the given
    // window, and repairing the food codes is forced, unlike at launch.
    if (!m_preferences)
        m_preferences = std::make_unique<OVPreferences>(OVPreferences::Environment{
            .context = managedObjectContext(),
            .userManager = m_userManager.get(),
            .updateConsumedFoodsFilterPredicate = [this] { updateConsumedFoodsFilterPredicate(); },
            .foodDatabases = {
                .translateFoodNames =
                    [this](QWidget* window) { foodLocalizationController()->openLocalizationPanelAppModal(window); },
                .fixFoodCodes = [this] { fixFoodCodes(true); }}});
    // The module is chosen before the panel is shown, so the panel opens on the user's data.
    if (forFirstUser)
        m_preferences->selectPreferenceModule(m_preferences->module<OVUserPreferencesModule>());
    m_preferences->showPreferencesPanel();
}

// Copies the name and birthday from the user's own card into the first user. No card without an
// error means there was none to read, and the user is told where it is looked for; with an error,
// the error is shown. In both cases the flag stays unset.
void OVAppController::importUserFromOwnCard()
{
    Error error;
    const std::optional<QVariantMap> card = OVAddressBookConnector(defaults()).getCurrentOSUserDetails(&error);
    if (!card) {
        // Asked again at the next launch.
        if (error.isNull())
            tellWhereTheOwnCardIsLookedFor();
        else
            Presenter::shared().presentError(error, m_mainWindow.get());
        return;
    }
    // The user with the first id is preferred; if it is gone, the current user takes the data.
    OVUser* user = OVUser::findUserWithId(firstUserId, managedObjectContext());
    if (!user)
        user = currentUser();
    if (!user)
        return;
    // A field missing from the card leaves the user's present value alone, so a card with only a
    // birthday does not erase the name.
    if (card->contains(OVAddressBookConnector::lastNameKey))
        user->setLastName(card->value(OVAddressBookConnector::lastNameKey).toString());
    if (card->contains(OVAddressBookConnector::firstNameKey))
        user->setFirstName(card->value(OVAddressBookConnector::firstNameKey).toString());
    // The card gives a date; it is stored as the moment that day begins in local time.
    if (card->contains(OVAddressBookConnector::birthdayKey))
        user->setBirthday(card->value(OVAddressBookConnector::birthdayKey).toDate().startOfDay());
    defaults().setValue(addressBookUserImportedKey, true);
    // The user is made current before the notification, because the window title, one of its
    // receivers, is built from the current user.
    setCurrentUser(user);
    NotificationCenter::defaultCenter().postNotification(OVUser::userDataChangedNotification, this);
}

void OVAppController::tellWhereTheOwnCardIsLookedFor()
{
    const QString cardPath = defaults().stringForKey(OwnCard::pathKey);
    Alert alert;
    alert.messageText = localized("OV_UserDataImport_NoCard");
    // Two texts: with no path set, the message names the key and the settings file where one can
    // be entered; with a path set, it names that path too, since the file there gave no card.
    alert.informativeText = cardPath.isEmpty() ? Format::string(localized("OV_UserDataImport_NoCardPath"),
                                                                {OwnCard::pathKey, defaults().filePath()})
                                               : Format::string(localized("OV_UserDataImport_NoCardFile"),
                                                                {cardPath, OwnCard::pathKey, defaults().filePath()});
    Presenter::shared().runAlert(alert, m_mainWindow.get(), {});
}

OVQuitSequence::Reply OVAppController::askOnMainWindow(const Error& error)
{
    return OVQuitSequence::askWhetherToQuitAnyway(error, m_mainWindow.get());
}

void OVAppController::commitDataRequest(QSessionManager& manager)
{
    const OVQuitSequence::Reply reply = applicationShouldTerminate([this, &manager](const Error& error) {
        // The session manager must grant interaction before a dialog may appear. If it refuses,
        // the failed save is answered as if the user had chosen to quit, so the end of the session
        // is not held up.
        if (!manager.allowsInteraction())
            return OVQuitSequence::Reply::TerminateNow;
        const OVQuitSequence::Reply answer = askOnMainWindow(error);
        // Gives the interaction back once the question is answered, so that other applications can
        // put theirs.
        manager.release();
        return answer;
    });
    // The session ends the application itself when it goes on.
    if (reply == OVQuitSequence::Reply::TerminateCancel)
        manager.cancel();
}

void OVAppController::approveTermination()
{
    // Set before the signal: a receiver that closes the window then passes mainWindowShouldClose()
    // without another round.
    m_terminationApproved = true;
    stopSaving();
    emit terminationApproved();
}

float OVAppController::currentEnergyGoalValue() const
{
    return m_userManager ? m_userManager->currentEnergyGoalValue() : 0;
}

// The callers that fill an empty store compare the result with exactly 0, so the negative value
// returned on a failure keeps them from inserting default meals or importing foods. A new caller
// must keep to that comparison and not test for less than 1.
int OVAppController::countInStore(const QString& entityName)
{
    Error error;
    const std::optional<int> count = managedObjectContext()->count(store::FetchRequest(entityName), &error);
    if (!count) {
        Log::warning(lcJournal, error.description());
        // A store that cannot be read is not filled up: what it holds is unknown.
        return -1;
    }
    return *count;
}

// The clipboard and food files.

void OVAppController::addEditCommands()
{
    m_editCommands = new OVJournalEditCommands(*m_mainMenu->editMenu(), *m_journal, *m_activities);
}

void OVAppController::addExportAction()
{
    m_exportController = new OVTextualRepresentationExportController(
        {.context = managedObjectContext(),
         .currentUser = [this] { return currentUser(); },
         .nutrientDescriptions =
             [this] { return OVNutrientDescription::nutrientDescriptionsInDisplayOrder(managedObjectContext()); },
         .window = [this] { return m_mainWindow.get(); }},
        m_mainMenu);
    auto* exportAction = new QAction(Icons::named(QStringLiteral("document-export")),
                                     ControlTitle::localized(QStringLiteral("Export…")), m_mainMenu->fileMenu());
    m_mainMenu->fileMenu()->insertAction(m_mainMenu->quitAction(), exportAction);
    // Also placed before Quit, and so after Export: the end of the menu now reads Export,
    // separator, Quit.
    m_mainMenu->fileMenu()->insertSeparator(m_mainMenu->quitAction());
    connect(exportAction, &QAction::triggered, m_exportController,
            &OVTextualRepresentationExportController::exportJournal);
}

void OVAppController::addSyncNowAction()
{
    m_syncNowAction = new QAction(Icons::named(QStringLiteral("view-refresh")),
                                  ControlTitle::localized(QStringLiteral("MainMenu_SyncNow")), m_mainMenu->fileMenu());
    // Stays disabled until enableSyncNow() has read the state from the changes manager.
    m_syncNowAction->setEnabled(false);
    // Placed before Quit again, which puts it below the separator: Export, separator, Sync Now,
    // Quit.
    m_mainMenu->fileMenu()->insertAction(m_mainMenu->quitAction(), m_syncNowAction);
    connect(m_syncNowAction, &QAction::triggered, this, &OVAppController::synchronizeNow);
}

// Connects the advanced search by nutrients with the search field, the popovers and the food list.
// The two searches share one list, so each change has to put the other's traces away: text typed
// in the field ends the advanced mode, and hiding the list clears the nutrient marks.
void OVAppController::addNutrientSearch()
{
    const auto nutrientDescriptions = [this] {
        return OVNutrientDescription::nutrientDescriptionsInDisplayOrder(managedObjectContext());
    };
    m_advancedFoodSearchController = new OVFoodSearchController({.context = managedObjectContext(),
                                                                 .nutrientDescriptions = nutrientDescriptions,
                                                                 .window = [this] { return m_mainWindow.get(); },
                                                                 .searchString = [this] { return searchString(); }},
                                                                m_mainWindow.get());
    OVFoodSearchController* search = m_advancedFoodSearchController;
    connect(searchField(), &OVFoodsSearchField::advancedSearchRequested, search,
            &OVFoodSearchController::showAdvancedSearch);
    connect(m_popovers, &OVFirstRunPopovers::advancedSearchRequested, search,
            &OVFoodSearchController::showAdvancedSearch);
    connect(search, &OVFoodSearchController::foodMatchesFound, this, &OVAppController::setFoodMatches);
    connect(searchField(), &OVFoodsSearchField::searchTextChanged, search, [search](const QString& text) {
        // An emptied field clears the search panel as well, while a text that is not empty only
        // leaves the advanced mode.
        if (text.isEmpty())
            search->clearSearchPanel();
        else
            search->setAdvancedSearchMode(false);
    });
    // The lambda takes copies of search and nutrientDescriptions, because both are locals of this
    // method and it runs long after the method has returned.
    connect(m_foodList.get(), &OVFoodListController::foodsViewHidden, this, [this, search, nutrientDescriptions] {
        OVNutrientSearch::resetNutrientInspectorIcons(nutrientDescriptions());
        search->setAdvancedSearchMode(false);
        searchField()->showSearchPlaceholder();
    });
}

void OVAppController::setFoodMatches(const QList<OVFood*>& foods, const QString& sortKeyPath,
                                     const QString& nutrientName, const QString& predicateText)
{
    // The text search starts afresh from whatever the user types next.
    m_searchString.clear();
    m_foodList->showFoodMatches(foods, sortKeyPath, nutrientName, localized("AdvancedSearch_searchFieldLabel"));
    const QList<OVNutrientDescription*> nutrientDescriptions =
        OVNutrientDescription::nutrientDescriptionsInDisplayOrder(managedObjectContext());
    // The old marks go first, so that only the nutrients of the new predicate carry one.
    OVNutrientSearch::resetNutrientInspectorIcons(nutrientDescriptions);
    OVNutrientSearch::setNutrientInspectorIcons(predicateText, nutrientDescriptions);
}

void OVAppController::connectFoodFiles()
{
    m_journal->setFoodFileFolder(applicationSupportFolder());
    connect(this, &OVAppController::openFilesRequested, this, &OVAppController::openFilesOneAfterAnother);
}

// Works through the files by calling itself from the alert's callback, so one question is open at
// a time. For two files a and b, the first call asks about a with b as the rest; its callback
// deals with a and asks about b with an empty rest; the last call finds the list empty and ends. A
// file of another kind is reported and the rest still follow.
void OVAppController::openFilesOneAfterAnother(const QStringList& paths)
{
    if (paths.isEmpty())
        return;
    const QString path = paths.first();
    // The path and the rest are copies that the callbacks keep, since the caller's list may be
    // gone by the time the user answers.
    const QStringList rest = paths.mid(1);
    Alert alert;
    if (!OVFoodFile::isFoodFile(path)) {
        alert.messageText = Format::string(localized("OV_FoodFile_NotAFoodFile"), {QFileInfo(path).fileName()});
        Presenter::shared().runAlert(alert, m_mainWindow.get(), [this, rest](int) { openFilesOneAfterAnother(rest); });
        return;
    }
    alert.messageText = Format::string(localized("ConfirmFoodImport"), {QFileInfo(path).fileName()});
    alert.buttons = {localized("OK"), localized("Cancel")};
    alert.style = Alert::Style::Informational;
    Presenter::shared().runAlert(alert, m_mainWindow.get(), [this, path, rest](int button) {
        // The import comes before the next question, so the files are taken in the order given.
        foodImportConfirmationEnded(button, path);
        openFilesOneAfterAnother(rest);
    });
}

void OVAppController::foodImportConfirmationEnded(int button, const QString& path)
{
    // Position 0 is the OK button; every other answer leaves the file alone.
    if (button == 0)
        importFoodFile(path);
}

// The date controls.

OVCalendarView* OVAppController::calendarView() const
{
    return m_dateSheet ? m_dateSheet->calendarView() : nullptr;
}

OVRulerView* OVAppController::dateRuler() const
{
    return m_dateSheet ? m_dateSheet->dateRuler() : nullptr;
}

void OVAppController::selectDay(int segment)
{
    switch (segment) {
    case OVDaySelectionControl::PreviousSegment:
        selectPreviousDay();
        break;
    case OVDaySelectionControl::DateSegment:
        showDateSheet();
        break;
    case OVDaySelectionControl::NextSegment:
        selectNextDay();
        break;
    default:
        OV_ASSERT(false, QStringLiteral("This should never happen."));
    }
}

void OVAppController::selectPreviousDay()
{
    stepSelectedDate(OVDateStepping::Direction::Previous);
}

void OVAppController::selectNextDay()
{
    stepSelectedDate(OVDateStepping::Direction::Next);
}

void OVAppController::stepSelectedDate(OVDateStepping::Direction direction)
{
    // How far a step goes depends on the page shown and its period, so the same two buttons serve
    // the journal and both reports. All three indices are passed and OVDateStepping chooses.
    const OVDateStepping::DateComponents components = OVDateStepping::componentsForStep(
        m_selectedModeIndex, m_selectedReportModeIndex, m_selectedWeightModeReportIndex, direction);
    setSelectedDate(OVDateStepping::dateByAddingComponents(components, selectedDate()));
}

void OVAppController::showDateSheet()
{
    // Set at each opening, so that a day picked earlier and then cancelled does not remain in the
    // calendar.
    calendarView()->setCurrentDate(selectedDate());
    m_dateSheet->open();
}

void OVAppController::hideDateSheet()
{
    m_dateSheet->done(QDialog::Accepted);
}

// Serves the sheet's Today button and the View menu. The present time is put into the calendar
// first because updateDay() takes the date from there.
void OVAppController::selectToday()
{
    hideDateSheet();
    calendarView()->setCurrentDate(Clock::now());
    updateDay(calendarView());
}

void OVAppController::updateDay(OVCalendarView*)
{
    // Passing through whole seconds drops the milliseconds, so 10:15:30.750 becomes 10:15:30, and
    // the result is in local time.
    setSelectedDate(QDateTime::fromSecsSinceEpoch(calendarView()->currentDate().toSecsSinceEpoch()));
    hideDateSheet();
}

// Sets up the ruler and couples it with the calendar in both directions. The two flags tell each
// side whether to follow the other; while one of them is being moved by the program its flag is
// off, so the movement does not come back.
void OVAppController::configureDateRuler()
{
    m_notifyRulerChanges = true;
    m_notifyCalendarChanges = true;
    OVRulerView* ruler = dateRuler();
    ruler->setIntermediateSubsegmentsNumber(OVDateRulerValue::intermediateSubsegments);
    ruler->setStep(OVDateRulerValue::step);
    ruler->setNumberOfSegments(OVDateRulerValue::numberOfSegments);
    // Unique connections, here and below, let this method run again without a slot being called
    // twice for one change.
    connect(ruler, &OVRulerView::valueChanged, this, &OVAppController::updateCalendarView, Qt::UniqueConnection);
    // The range first: a value is clamped into the range in force.
    ruler->setMinValue(OVDateRulerValue::minimumValue);
    ruler->setMaxValue(OVDateRulerValue::maximumValueForDate(selectedDate()));
    ruler->setValue(OVDateRulerValue::valueForDate(selectedDate()));
    connect(calendarView(), &OVCalendarView::currentDateChanged, this, &OVAppController::updateDateRuler,
            Qt::UniqueConnection);
}

// Moves the calendar by whole months to the month on the ruler and keeps the day where it can.
void OVAppController::updateCalendarView()
{
    const OVDateRulerValue::YearAndMonth ruled = OVDateRulerValue::yearAndMonthForValue(dateRuler()->value());
    const QDateTime current = calendarView()->currentDate();
    const QDate shown = current.toLocalTime().date();
    // With February 2024 on the ruler and 15 November 2023 in the calendar this is 12 + (2 - 11) =
    // 3, and the calendar moves to 15 February 2024. A day the target month lacks becomes its last
    // day, as addMonths() does with 31 January plus one month.
    const int months = (ruled.year - shown.year()) * 12 + (ruled.month - shown.month());
    // Within one month the ruler may move freely without changing the day chosen.
    if (months == 0 || !m_notifyRulerChanges)
        return;
    // Keeps updateDateRuler() from answering this change, which would pull the ruler to the
    // calendar's day while the user is still moving it.
    m_notifyCalendarChanges = false;
    calendarView()->setCurrentDate(current.toLocalTime().addMonths(months));
    m_notifyCalendarChanges = true;
}

void OVAppController::updateDateRuler()
{
    OVRulerView* ruler = dateRuler();
    const float value = OVDateRulerValue::valueForDate(calendarView()->currentDate());
    // A ruler already at the value is left alone. The comparison is exact, which works because
    // equal dates go through the same computation.
    if (value == ruler->value() || !m_notifyCalendarChanges)
        return;
    // Both ways back are closed while the value is set: the ruler is told not to notify, and the
    // flag makes updateCalendarView() return if it is called all the same. Both must be opened
    // again, or the calendar would stop following the ruler.
    ruler->setNotifyChanges(false);
    m_notifyRulerChanges = false;
    ruler->setValue(value);
    ruler->setNotifyChanges(true);
    m_notifyRulerChanges = true;
}

void OVAppController::updateDateControls(const QDateTime& selectedDate)
{
    // The selection can change before the window is loaded; there is no calendar to set then.
    if (!m_dateSheet)
        return;
    calendarView()->setCurrentDate(selectedDate);
    m_mainWindow->daySelectionControl()->setDateText(OVDateUtil::getFormattedDate(selectedDate));
}

// The modes and the nutrient inspector.

void OVAppController::setSelectedModeIndex(int index)
{
    // Choosing the present mode again does nothing, so callers may ask for a mode without checking
    // which one is shown.
    if (index == m_selectedModeIndex)
        return;
    // Stored before the page is switched, because updateReport() and the inspector's bindings read
    // it on the way.
    m_selectedModeIndex = index;
    if (m_weightReportController)
        m_weightReportController->setActive(index == OVDateStepping::WeightReportMode);
    switch (index) {
    case OVDateStepping::DietMode:
        showDiet();
        break;
    case OVDateStepping::ReportMode:
        showReport();
        break;
    case OVDateStepping::WeightReportMode:
        showWeightReport();
        break;
    default:
        break;
    }
}

void OVAppController::showDiet()
{
    Log::info(lcJournal, QStringLiteral("Switching to diet mode."));
    // The bindings follow only a real change of page; the report does the same through
    // updateReport().
    if (showModePage(m_mainWindow->mainContentView(), OVModeControl::DietMode))
        updateNutrientDescriptionsBindings();
}

void OVAppController::showReport()
{
    Log::info(lcJournal, QStringLiteral("Switching to report mode."));
    if (!showModePage(m_mainWindow->reportView(), OVModeControl::ReportMode))
        return;
    closeAddFoodsHelpBubble();
    updateReport();
}

void OVAppController::showWeightReport()
{
    Log::info(lcJournal, QStringLiteral("Switching to weight report mode."));
    if (!showModePage(m_mainWindow->mainContentViewForWeight(), OVModeControl::WeightReportMode))
        return;
    closeAddFoodsHelpBubble();
    updateWeightReport();
}

// Puts the page into the window and moves the mode control along, so the control is also right
// when the change came from a double click or a callback. Returns false when the page was already
// shown, which the callers take as a sign that nothing needs loading.
bool OVAppController::showModePage(QWidget* page, int mode)
{
    if (m_mainWindow->contentView() == page)
        return false;
    m_mainWindow->setContentView(page);
    m_mainWindow->modeControl()->setSelectedSegment(mode);
    return true;
}

// Collects the four facts that decide what the inspector shows: whether the food list is open, the
// page, whether eaten foods are selected, and the report's period. Call it after any of them has
// changed.
void OVAppController::updateNutrientDescriptionsBindings()
{
    m_nutrientInspector->updateNutrientDescriptionsBindings(
        {.foodsViewVisible = isInSearchMode(),
         .mainWindowMode = m_selectedModeIndex,
         .consumedFoodSelected = !m_journal->selectedConsumedFoods().isEmpty(),
         .reportModeIndex = m_selectedReportModeIndex});
}

int OVAppController::selectedNutrientsInspectorModeIndex() const
{
    return m_nutrientInspector->selectedNutrientsInspectorModeIndex();
}

void OVAppController::setSelectedNutrientsInspectorModeIndex(int index)
{
    m_nutrientInspector->setSelectedNutrientsInspectorModeIndex(index);
}

void OVAppController::toggleInspector()
{
    m_nutrientInspectorController->toggleInspector();
}

void OVAppController::selectMealWithIndex(int index)
{
    m_journal->selectMealWithIndex(index);
}

// The nutrition report.

void OVAppController::setSelectedReportModeIndex(int index)
{
    // There is no test for an unchanged index, so choosing the same period again reloads the
    // report. The control is set here as well, because the report itself can change the period
    // through its delegate.
    m_selectedReportModeIndex = index;
    m_reportPeriodControl->setSelectedSegment(index);
    updateReport();
}

QWidget* OVAppController::makeReportContent()
{
    m_reportPeriodControl =
        new SegmentedChoice({localized("Day"), localized("Week"), localized("4 Weeks"), localized("Year")});
    connect(m_reportPeriodControl, &SegmentedChoice::segmentClicked, this,
            &OVAppController::setSelectedReportModeIndex);
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* periodRow = new QHBoxLayout;
    periodRow->setContentsMargins(0, 6, 0, 6);
    // Equal stretches on both sides keep the control in the middle of the row.
    periodRow->addStretch();
    periodRow->addWidget(m_reportPeriodControl);
    periodRow->addStretch();
    layout->addLayout(periodRow);
    // The stretch factor gives the spare height to the chart, and the row above keeps its own.
    layout->addWidget(m_reportView, 1);
    return content;
}

void OVAppController::setSelectedWeightModeReportIndex(int index)
{
    // The index is stored before the update, which passes it on to the controller.
    m_selectedWeightModeReportIndex = index;
    m_weightReportPeriodControl->setSelectedSegment(index);
    updateWeightReport();
}

// Builds the widgets of the weight page, hands them to their controller and lays them out. The
// page is made with the window, long before it is first shown, and its data is loaded only when
// the page becomes active.
QWidget* OVAppController::makeWeightReportContent()
{
    auto* titleView = new OVWeightChartTitleView;
    titleView->setFixedHeight(90);
    auto* weightView = new OVWeightLineChartView;
    auto* weightComponentsView = new OVWeightComponentsLineChartView;
    auto* deduzovoView = new OVConsumedDeduzovoLineChartView;
    // Two splitters, one inside the other: weight above its components, and this pair above the
    // energy chart. The user can so divide the pair without moving the energy chart.
    auto* weightSplitView = new QSplitter(Qt::Vertical);
    weightSplitView->addWidget(weightView);
    weightSplitView->addWidget(weightComponentsView);
    auto* deduzovoSplitView = new QSplitter(Qt::Vertical);
    deduzovoSplitView->addWidget(weightSplitView);
    deduzovoSplitView->addWidget(deduzovoView);
    // The larger factor favours the weight pair over the energy chart when height is shared out.
    deduzovoSplitView->setStretchFactor(0, 2);
    deduzovoSplitView->setStretchFactor(1, 1);
    auto* weightComponentsButton = new QToolButton;
    weightComponentsButton->setText(localized("OV_WeightSheet_ShowComponents"));
    weightComponentsButton->setCheckable(true);
    weightComponentsButton->setChecked(true);
    auto* withingsUpdateButton = new QToolButton;
    withingsUpdateButton->setIcon(Icons::named(QStringLiteral("view-refresh")));
    withingsUpdateButton->setToolTip(localized("OV_WeightReport_ImportScale"));
    connect(withingsUpdateButton, &QAbstractButton::clicked, this, [this] {
        // The import is made in a later launch step; a click before that does nothing.
        if (m_scaleImport)
            m_scaleImport->synchronizeWithingsData();
    });
    auto* progressIndicator = new QProgressBar;
    // Minimum and maximum both 0 make the bar a busy indicator without a percentage.
    progressIndicator->setRange(0, 0);
    progressIndicator->setTextVisible(false);
    progressIndicator->setFixedWidth(80);
    m_weightReportController = new OVWeightReportController(
        {.deduzovoView = deduzovoView,
         .weightComponentsView = weightComponentsView,
         .weightView = weightView,
         .titleView = titleView,
         .weightSplitView = weightSplitView,
         .deduzovoSplitView = deduzovoSplitView,
         .weightComponentsButton = weightComponentsButton,
         .withingsUpdateButton = withingsUpdateButton,
         .progressIndicator = progressIndicator},
        [this] { return selectedDate(); }, this);
    NotificationCenter::defaultCenter().addObserver(
        OVUser::userDataChangedNotification, m_weightReportController,
        [this](const Notification&) { m_weightReportController->updateWeightCharts(); });
    // The date is set before the mode, so the diet page comes up on the day that was clicked.
    connect(deduzovoView, &OVConsumedDeduzovoLineChartView::dayDoubleClicked, this, [this](const QDateTime& date) {
        setSelectedDate(date);
        setSelectedModeIndex(OVDateStepping::DietMode);
    });
    // The two weight charts open the weight sheet for the clicked day and stay on this page; the
    // components chart also expands the sheet, where the weight chart leaves it as it is.
    connect(weightView, &OVHandleLineChartView::dayDoubleClicked, this, [this](const QDateTime& date) {
        setSelectedDate(date);
        m_weightController->showWeightSheetForDate(date);
    });
    connect(weightComponentsView, &OVHandleLineChartView::dayDoubleClicked, this, [this](const QDateTime& date) {
        setSelectedDate(date);
        m_weightController->showWeightSheetForDate(date);
        m_weightController->expandSheet();
    });
    NotificationCenter::defaultCenter().addObserver(
        OVWeightController::weightChangedNotification, this, [this](const Notification&) {
            // A hidden weight page is not reloaded for each new weight; it catches up through
            // updateWeightReport() when it is shown.
            if (m_selectedModeIndex == OVDateStepping::WeightReportMode)
                m_weightReportController->reloadWeightData(m_selectedWeightModeReportIndex);
        });
    m_weightReportPeriodControl = new SegmentedChoice({localized("Week"), localized("4 Weeks"), localized("Year")});
    m_weightReportPeriodControl->setSelectedSegment(m_selectedWeightModeReportIndex);
    connect(m_weightReportPeriodControl, &SegmentedChoice::segmentClicked, this,
            &OVAppController::setSelectedWeightModeReportIndex);
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* periodRow = new QHBoxLayout;
    periodRow->setContentsMargins(0, 6, 0, 6);
    periodRow->addStretch();
    periodRow->addWidget(m_weightReportPeriodControl);
    periodRow->addStretch();
    periodRow->addWidget(progressIndicator);
    periodRow->addWidget(withingsUpdateButton);
    periodRow->addWidget(weightComponentsButton);
    layout->addLayout(periodRow);
    layout->addWidget(titleView);
    layout->addWidget(deduzovoSplitView, 1);
    return content;
}

void OVAppController::updateWeightReport()
{
    if (!m_weightReportController)
        return;
    // Quiet while the page is not shown, so updateReport() can call this on each change of date at
    // little cost.
    if (m_weightReportController->active())
        m_weightReportController->reloadData(m_selectedWeightModeReportIndex);
}

void OVAppController::updateReport()
{
    // The date, undo and redo and the meals change the weight report as they change this one.
    updateWeightReport();
    // Mode 1 is the nutrition report. While another page is shown the work is left undone;
    // showReport() calls this again when the report appears.
    if (m_selectedModeIndex != 1 || !m_reportView)
        return;
    // The listeners leave the former analyzer before another is chosen. From year to week the year
    // no longer calls them; from year to year they are removed and added again, so each stays
    // registered once.
    if (m_currentDeduzovoAnalyzer) {
        m_currentDeduzovoAnalyzer->removeOperationListener(m_reportView);
        m_currentDeduzovoAnalyzer->removeOperationListener(m_nutrientInspectorController);
    }
    switch (m_selectedReportModeIndex) {
    case 0:
        m_currentDeduzovoAnalyzer = OVDeduzovoDayAnalyzer::sharedDeduzovoDayAnalyzer();
        break;
    case 1:
        m_currentDeduzovoAnalyzer = OVDeduzovoWeekAnalyzer::sharedDeduzovoWeekAnalyzer();
        break;
    case 2:
        m_currentDeduzovoAnalyzer = OVDeduzovoMonthAnalyzer::sharedDeduzovoMonthAnalyzer();
        break;
    case 3:
        m_currentDeduzovoAnalyzer = OVDeduzovoYearAnalyzer::sharedDeduzovoYearAnalyzer();
        // Only the year is listened to, because its results come from a worker and can arrive
        // after reloadData() below.
        m_currentDeduzovoAnalyzer->addOperationListener(m_reportView);
        m_currentDeduzovoAnalyzer->addOperationListener(m_nutrientInspectorController);
        break;
    default:
        // An index without a case keeps the analyzer used before, if there was one.
        break;
    }
    if (!m_currentDeduzovoAnalyzer)
        return;
    m_reportView->setDataSource(m_currentDeduzovoAnalyzer);
    // The date and the context are set before reloadData(), so that the view draws from an
    // analyzer that already points to the right day and store.
    m_currentDeduzovoAnalyzer->setSelectedDate(selectedDate());
    m_currentDeduzovoAnalyzer->setManagedObjectContext(managedObjectContext());
    m_reportView->reloadData();
    // Last, because the inspector takes its averages from the analyzer chosen above.
    updateNutrientDescriptionsBindings();
}

void OVAppController::updateAccordingToMealData()
{
    if (m_selectedModeIndex == 1) {
        updateReport();
        // The journal is hidden in report mode but rebuilt all the same, so the changed meals are
        // there when the user goes back: returning to the diet page does not rebuild it.
        updateConsumedFoodsFilterPredicate();
    } else if (m_selectedModeIndex == 0) {
        updateConsumedFoodsFilterPredicate();
    }
}
