#include "journal/ui/OVAppController.h"

#include "fooddatabases/OVActivityTypesImporter.h"
#include "fooddatabases/OVDataImporter.h"
#include "fooddatabases/OVFnddsImporter.h"
#include "journal/OVFirstRunTips.h"
#include "journal/ui/OVFoodActionsBar.h"
#include "journal/ui/OVFoodController.h"
#include "journal/OVFoodSearchDriver.h"
#include "journal/ui/OVFoodsSearchField.h"
#include "journal/OVFoodsTableModel.h"
#include "journal/ui/OVFoodsTableView.h"
#include "journal/ui/OVHelpBubbleView.h"
#include "journal/ui/OVJournalController.h"
#include "journal/OVLaunchSequence.h"
#include "journal/ui/OVMobiqoAdView.h"
#include "journal/ui/OVRelevanceBarDelegate.h"
#include "model/OVAccountPreferenceObserver.h"
#include "model/OVActivityType.h"
#include "model/OVChangesManager.h"
#include "model/OVConsumedFood.h"
#include "model/OVDailyIntakeGoals.h"
#include "model/OVFood.h"
#include "model/OVMeal.h"
#include "model/OVSharedCalendar.h"
#include "model/OVUser.h"
#include "model/OVUserManager.h"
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
#include "platform/store/UndoManager.h"
#include "platform/ui/AttachedPopover.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenuBar>
#include <QSessionManager>
#include <QStackedWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

constexpr qint64 firstUserId = 1;
constexpr int popoverDistance = 2;
constexpr int searchFieldWidth = 260;
// The advertisement points at the place of the synchronise-now button, at the window's top-right corner.
constexpr int advertisementRightMargin = 10;
constexpr int advertisementTopMargin = 25;
constexpr QSize synchroniseButtonSize(32, 32);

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
    , m_storeStack(std::move(configuration.store))
{
    initialize();
    OVStoreStack::setShared(&m_storeStack);
}

OVAppController::~OVAppController()
{
    m_preferenceObserver.reset();
    m_hub.reset();
    m_foodController.reset();
    m_journal.reset();
    m_mainWindow.reset();
    m_userManager.reset();
    m_changesManager.reset();
    OVStoreStack::setShared(nullptr);
}

void OVAppController::initialize()
{
    QVariantMap registered = OVDailyIntakeGoals();
    registered.insert(nutrientsInspectorVisibleKey, false);
    registered.insert(firstWeekdayKey, OVCalendar().firstWeekday());
    registered.insert(supportEmailAddressKey, QStringLiteral(ORVELLA_SUPPORT_EMAIL));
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

OVUser* OVAppController::currentUser() const
{
    return m_userManager ? m_userManager->currentUser() : nullptr;
}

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
    OVLaunchSequence::run(*this);
    QTimer::singleShot(0, m_searchDriver.get(), &OVFoodSearchDriver::prepareSearchableFoods);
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
    if (OVUserManager::numberOfUsersInContext(context) == 0)
        OVUserManager::insertAdministrator(context);
    m_userManager = std::make_unique<OVUserManager>(context);
    OVUserManager::install(m_userManager.get());
}

void OVAppController::loadMainWindow()
{
    m_mainWindow = std::make_unique<QMainWindow>();
    m_mainWindow->setWindowTitle(QStringLiteral("Orvella"));
    m_mainWindow->resize(1000, 700);
    m_journal = std::make_unique<OVJournalController>(
        managedObjectContext(), [this] { return selectedDay(); }, [this] { return currentUser(); });
    m_searchDriver = std::make_unique<OVFoodSearchDriver>(managedObjectContext());
    m_foodsModel = std::make_unique<OVFoodsTableModel>(*m_searchDriver);
    m_mainWindow->setCentralWidget(makeMainContent(m_journal->journalView()));
    connectSearch();
    m_foodController = std::make_unique<OVFoodController>(*this);
    setUpMenus();
    // Every way out goes through the quit routine: the Quit action, the close button, the end of the session.
    m_mainWindow->installEventFilter(this);
    connect(qApp, &QGuiApplication::commitDataRequest, this, &OVAppController::commitDataRequest);
    // Shown as soon as it is loaded, so that the first-run question has a window to sit on.
    m_mainWindow->show();
}

void OVAppController::setupUserFirstTime()
{
    if (defaults().boolForKey(addressBookUserImportedKey))
        return;
    Alert alert;
    alert.messageText = localized("OV_UserDataImport_Message");
    alert.informativeText = localized("OV_UserDataImport_SelectOption");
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
    if (OVActivityType::numberOfActivityTypesInContext(context, nullptr) == 0)
        OVActivityTypesImporter::importActivityTypesIntoContext(context);
}

void OVAppController::observeOwnState()
{
    m_hub = std::make_unique<OVObserverHub>(m_selection, *m_userManager, *this);
}

void OVAppController::selectToday()
{
    setSelectedDate(Clock::now());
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

void OVAppController::startSaving()
{
    m_periodicSaveTimer = std::make_unique<QTimer>();
    m_periodicSaveTimer->setInterval(periodicSaveIntervalMilliseconds);
    connect(m_periodicSaveTimer.get(), &QTimer::timeout, this, &OVAppController::saveAction);
    m_periodicSaveTimer->start();
}

void OVAppController::showHelpBubble()
{
    OVFirstRunTips tips(defaults());
    const OVFirstRunTips::HelpBubble bubble = tips.helpBubbleForLaunch(countInStore(OVConsumedFood::entityName));
    if (bubble == OVFirstRunTips::HelpBubble::None)
        return;
    auto* content = new OVHelpBubbleView;
    content->setSimpleSearchTextVisible(bubble == OVFirstRunTips::HelpBubble::AddFoods);
    connect(content, &OVHelpBubbleView::clicked, this, &OVAppController::closeAddFoodsHelpBubble);
    m_addFoodsHelpBubble = new AttachedPopover(
        content, m_mainWindow.get(), [this] { return helpBubbleLocation(); }, AttachedPopover::Side::Bottom,
        popoverDistance);
    m_addFoodsHelpBubble->show();
}

void OVAppController::updateWindowTitle()
{
    OVUser* user = currentUser();
    m_mainWindow->setWindowTitle(user ? Format::string(localized("OV_OrvellaOfUser"), {user->completeName()})
                                      : QStringLiteral("Orvella"));
}

void OVAppController::registerNotifications()
{
    NotificationCenter::defaultCenter().addObserver(userDataChangedNotification, this,
                                                    [this](const Notification&) { updateWindowTitle(); });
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

void OVAppController::showAdvertisement()
{
    OVFirstRunTips tips(defaults());
    if (!tips.advertisementForLaunch())
        return;
    auto* content = new OVMobiqoAdView;
    connect(content, &OVMobiqoAdView::websiteRequested, this, &OVAppController::goToMobiqoWebsite);
    connect(content, &OVMobiqoAdView::manualRequested, this, &OVAppController::goToMobiqoManualDownload);
    connect(content, &OVMobiqoAdView::dontShowAgainRequested, this, [this] {
        dontShowMobiqoAdAgain();
        closeAdvertisement();
    });
    connect(content, &OVMobiqoAdView::closeRequested, this, &OVAppController::closeAdvertisement);
    m_mobiqoAdWindow = new AttachedPopover(
        content, m_mainWindow.get(), [this] { return advertisementLocation(); }, AttachedPopover::Side::Bottom,
        popoverDistance);
    m_mobiqoAdWindow->show();
}

void OVAppController::forgetLaunchEdits()
{
    windowWillReturnUndoManager()->removeAllActions();
}

// The rest of the delegate.

OVQuitSequence::Reply OVAppController::applicationShouldTerminate(const OVQuitSequence::SaveFailureQuestion& askUser)
{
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
    applicationShouldTerminate([](const Error&) { return OVQuitSequence::Reply::TerminateNow; });
    approveTermination();
}

void OVAppController::openFiles(const QStringList& paths)
{
    Log::write(QStringLiteral("Asked to open %1 file(s).").arg(paths.size()));
    openMainWindow();
    emit openFilesRequested(paths);
}

void OVAppController::openMainWindow()
{
    m_mainWindow->setWindowState(m_mainWindow->windowState() & ~Qt::WindowMinimized);
    makeMainWindowMain();
}

void OVAppController::stopSaving()
{
    m_periodicSaveTimer.reset();
}

void OVAppController::updateConsumedFoodsFilterPredicate()
{
    m_journal->updateConsumedFoodsFilterPredicate();
}

void OVAppController::insertDefaultMeals()
{
    OVMeal::insertDefaultMeals(managedObjectContext());
    saveAction();
    Log::write(QStringLiteral("Default meals inserted."));
}

bool OVAppController::foodDatabaseEmpty()
{
    return countInStore(OVFood::entityName) == 0;
}

void OVAppController::importFnddsFiles()
{
    const QString folder =
        m_foodDatabaseFolder.isEmpty() ? OVFnddsImporter::shippedInputFolder() : m_foodDatabaseFolder;
    Error error;
    if (OVFnddsImporter::importFnddsFilesFromDirectory(folder, managedObjectContext(), &error) &&
        fileUSFoodsUnderTheirDatabase(&error))
        return;
    Log::write(error.description());
    Presenter::shared().presentError(error, m_mainWindow.get());
}

bool OVAppController::fileUSFoodsUnderTheirDatabase(Error* error)
{
    // The shipped store has this done by its builder; without it no search would offer the foods just built.
    OVDataImporter importer(managedObjectContext(), {.countryListPath = Resources::pathForResource(
                                                         QStringLiteral("countries"), QStringLiteral("txt"))});
    return importer.importCountryList(error) && importer.updateUSDAFoods(error) && importer.insertCustomFoodsDB(error);
}

void OVAppController::closeAddFoodsHelpBubble()
{
    if (m_addFoodsHelpBubble)
        m_addFoodsHelpBubble->deleteLater();
}

void OVAppController::goToWebsite()
{
    openLink(QStringLiteral("MainMenu_Help_GoToWebsiteURL"));
}

void OVAppController::goToManualWebsite()
{
    openLink(QStringLiteral("OV_ManualURL"));
}

void OVAppController::provideOrvellaFeedback()
{
    openLink(QStringLiteral("Orvella_FeedbackURL"));
}

void OVAppController::goToMobiqoWebsite()
{
    openLink(QStringLiteral("MobiqoURL"));
}

void OVAppController::goToMobiqoManualDownload()
{
    openLink(QStringLiteral("MobiqoManualURL"));
}

void OVAppController::contactSupport()
{
    QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:") + defaults().stringForKey(supportEmailAddressKey)));
}

void OVAppController::dontShowMobiqoAdAgain()
{
    OVFirstRunTips(defaults()).dontShowMobiqoAdAgain();
}

bool OVAppController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_mainWindow.get() || event->type() != QEvent::Close || m_terminationApproved)
        return QObject::eventFilter(watched, event);
    if (applicationShouldTerminate([this](const Error& error) { return askOnMainWindow(error); }) ==
        OVQuitSequence::Reply::TerminateCancel) {
        event->ignore();
        return true;
    }
    approveTermination();
    return false;
}

// The search and its food list.

void OVAppController::setSearchString(const QString& searchString)
{
    if (searchString == m_searchString)
        return;
    m_searchString = searchString;
    if (m_searchField && m_searchField->text() != searchString)
        m_searchField->setText(searchString);
    searchStringChanged();
}

void OVAppController::searchFoods()
{
    m_foodsModel->forgetEditorChanges();
    m_searchDriver->searchFoods(m_searchString);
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

void OVAppController::showFoodsView()
{
    if (m_contentStack->currentWidget() == m_foodsView)
        return;
    m_isInSearchMode = true;
    m_journal->setInSearchMode(true);
    m_contentStack->setCurrentWidget(m_foodsView);
    tableViewSelectionDidChange();
}

void OVAppController::hideFoodsView()
{
    if (m_contentStack->currentWidget() != m_foodsView)
        return;
    // The journal comes back first, so that the emptied text, which asks to hide the list again, finds it hidden.
    m_contentStack->setCurrentWidget(m_journal->journalView());
    m_isInSearchMode = false;
    m_journal->setInSearchMode(false);
    m_searchField->clear();
    setCanEditFood(false);
    setCanMakeFoodFromSelection(false);
}

OVFood* OVAppController::selectedFood() const
{
    return m_foodsModel->foodAt(m_foodsTableView->selectedRow());
}

void OVAppController::addFoodToTheTopOfTheSearchList(OVFood* food)
{
    m_foodsModel->addFoodToTop(food);
    m_foodsTableView->selectOnlyRow(0);
}

void OVAppController::removeFoodFromTheTopOfTheSearchList(OVFood* food)
{
    m_foodsModel->removeFood(food);
    m_foodsTableView->selectOnlyRow(0);
}

void OVAppController::selectFoodInSearchList(OVFood* food)
{
    m_foodsTableView->selectOnlyRow(m_foodsModel->rowOfFood(food));
}

void OVAppController::focusSearchField()
{
    m_searchField->setFocus(Qt::OtherFocusReason);
}

QList<OVConsumedFood*> OVAppController::selectedConsumedFoods() const
{
    return m_journal->selectedConsumedFoods();
}

void OVAppController::deleteSelectedConsumedFoods()
{
    m_journal->deleteConsumedFoods();
}

void OVAppController::setCanEditFood(bool canEditFood)
{
    m_canEditFood = canEditFood;
    for (const int tag :
         {OVFoodActionsBar::EditConsumedFood, OVFoodActionsBar::DeleteFood, OVFoodActionsBar::DuplicateFood})
        m_foodActionsBar->setSegmentEnabled(tag, canEditFood);
}

void OVAppController::setCanMakeFoodFromSelection(bool canMakeFoodFromSelection)
{
    m_canMakeFoodFromSelection = canMakeFoodFromSelection;
    m_foodActionsBar->setSegmentEnabled(OVFoodActionsBar::MakeFoodFromSelection, canMakeFoodFromSelection);
}

void OVAppController::tableViewSelectionDidChange()
{
    if (!m_isInSearchMode)
        return;
    setCanMakeFoodFromSelection(false);
    setCanEditFood(m_foodsTableView->selectionModel()->selectedRows().size() == 1);
}

void OVAppController::textFieldDidSelectObjectWithIndex(int)
{
    addConsumedFood();
}

void OVAppController::addConsumedFood()
{
    hideFoodsView();
    m_journal->addConsumedFood(selectedFood());
}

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

QWidget* OVAppController::makeMainContent(QWidget* journalView)
{
    m_searchField = new OVFoodsSearchField;
    m_searchField->setObjectName(QStringLiteral("searchField"));
    m_searchField->setFixedWidth(searchFieldWidth);

    m_foodsTableView = new OVFoodsTableView;
    m_foodsTableView->setModel(m_foodsModel.get());
    m_foodsTableView->setItemDelegateForColumn(OVFoodsTableModel::RelevanceColumn,
                                               new OVRelevanceBarDelegate(m_foodsTableView));
    m_searchField->setTableView(m_foodsTableView);
    m_foodsView = new QWidget;
    m_foodsView->setObjectName(QStringLiteral("foodsView"));
    auto* foodsLayout = new QVBoxLayout(m_foodsView);
    foodsLayout->setContentsMargins(0, 0, 0, 0);
    foodsLayout->addWidget(m_foodsTableView);

    m_contentStack = new QStackedWidget;
    m_contentStack->addWidget(journalView);
    m_contentStack->addWidget(m_foodsView);

    m_foodActionsBar = new OVFoodActionsBar;
    setCanEditFood(false);
    setCanMakeFoodFromSelection(false);

    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    auto* searchRow = new QHBoxLayout;
    searchRow->addStretch();
    searchRow->addWidget(m_searchField);
    layout->addLayout(searchRow);
    layout->addWidget(m_contentStack, 1);
    auto* actionsRow = new QHBoxLayout;
    actionsRow->addWidget(m_foodActionsBar);
    actionsRow->addStretch();
    layout->addLayout(actionsRow);
    return content;
}

void OVAppController::connectSearch()
{
    connect(m_searchField, &OVFoodsSearchField::searchTextChanged, this, &OVAppController::setSearchString);
    connect(m_searchField, &OVFoodsSearchField::hideFoodsViewRequested, this, &OVAppController::hideFoodsView);
    connect(m_searchField, &OVFoodsSearchField::didSelectObjectWithIndex, this,
            &OVAppController::textFieldDidSelectObjectWithIndex);
    connect(m_foodsTableView, &OVFoodsTableView::selectionDidChange, this,
            &OVAppController::tableViewSelectionDidChange);
    connect(m_foodActionsBar, &OVFoodActionsBar::segmentClicked, this, &OVAppController::runFoodAction);

    m_journal->setSearchSelection([this] { return selectedFood(); });
    connect(m_journal.get(), &OVJournalController::selectionChanged, this, &OVAppController::journalSelectionDidChange);
    connect(m_journal.get(), &OVJournalController::searchFieldTintChanged, this,
            [this] { m_searchField->setBgColor(m_journal->searchFieldTint()); });
    connect(m_journal.get(), &OVJournalController::searchFieldFocusRequested, this, &OVAppController::focusSearchField);
}

// What the observer hub does when the search string changed.
void OVAppController::searchStringChanged()
{
    // Before the main window is loaded there is no food list to show or hide.
    if (!m_searchField)
        return;
    if (m_searchString.isEmpty()) {
        hideFoodsView();
        return;
    }
    searchFoods();
    showFoodsView();
}

void OVAppController::journalSelectionDidChange()
{
    if (m_isInSearchMode)
        return;
    setCanEditFood(m_journal->canEditFood());
    setCanMakeFoodFromSelection(m_journal->canMakeFoodFromSelection());
}

void OVAppController::setUpMenus()
{
    QMenuBar* menuBar = m_mainWindow->menuBar();
    const auto addAction = [this](QMenu* menu, const char* titleKey, void (OVAppController::*action)()) {
        QAction* added = menu->addAction(localized(titleKey));
        connect(added, &QAction::triggered, this, action);
        return added;
    };

    QMenu* fileMenu = menuBar->addMenu(localized("File"));
    addAction(fileMenu, "Save", &OVAppController::saveAction)->setShortcut(QKeySequence::Save);
    QAction* quitAction = addAction(fileMenu, "Quit Orvella", &OVAppController::terminate);
    quitAction->setShortcut(QKeySequence::Quit);
    quitAction->setMenuRole(QAction::QuitRole);

    QMenu* editMenu = menuBar->addMenu(localized("Edit"));
    m_undoAction = editMenu->addAction(localized("Undo"));
    m_undoAction->setShortcut(QKeySequence::Undo);
    m_redoAction = editMenu->addAction(localized("Redo"));
    m_redoAction->setShortcut(QKeySequence::Redo);
    connect(m_undoAction, &QAction::triggered, this, [this] { windowWillReturnUndoManager()->undo(); });
    connect(m_redoAction, &QAction::triggered, this, [this] { windowWillReturnUndoManager()->redo(); });
    connect(editMenu, &QMenu::aboutToShow, this, &OVAppController::updateUndoActions);
    updateUndoActions();

    QMenu* helpMenu = menuBar->addMenu(localized("Help"));
    addAction(helpMenu, "MainMenu_Help_GoToWebsite", &OVAppController::goToWebsite);
    addAction(helpMenu, "MainMenu_Help_Manual", &OVAppController::goToManualWebsite);
    addAction(helpMenu, "MainMenu_Help_ProvideFeedback", &OVAppController::provideOrvellaFeedback);
    addAction(helpMenu, "MainMenu_Help_ContactSupport", &OVAppController::contactSupport);
    helpMenu->addSeparator();
    addAction(helpMenu, "MainMenu_Help_GoToMobiqoWebsite", &OVAppController::goToMobiqoWebsite);
    addAction(helpMenu, "MainMenu_Help_MobiqoManual", &OVAppController::goToMobiqoManualDownload);
}

void OVAppController::updateUndoActions()
{
    store::UndoManager* undoManager = windowWillReturnUndoManager();
    m_undoAction->setEnabled(undoManager->canUndo());
    m_redoAction->setEnabled(undoManager->canRedo());
}

void OVAppController::userDataImportAlertEnded(int button)
{
    if (button == 0) {
        importUserFromOwnCard();
        return;
    }
    // The preferences window, where the user would enter the details, is not there yet.
    defaults().setValue(addressBookUserImportedKey, true);
}

void OVAppController::importUserFromOwnCard()
{
    const std::optional<OwnCardDetails> card = OwnCard::read(defaults());
    if (!card)
        return; // asked again at the next launch
    OVUser* user = OVUser::findUserWithId(firstUserId, managedObjectContext());
    if (!user)
        user = currentUser();
    if (!user)
        return;
    if (card->lastName)
        user->setLastName(*card->lastName);
    if (card->firstName)
        user->setFirstName(*card->firstName);
    if (card->birthday)
        user->setBirthday(card->birthday->startOfDay());
    defaults().setValue(addressBookUserImportedKey, true);
    setCurrentUser(user);
    NotificationCenter::defaultCenter().postNotification(userDataChangedNotification, this);
}

OVQuitSequence::Reply OVAppController::askOnMainWindow(const Error& error)
{
    return OVQuitSequence::askWhetherToQuitAnyway(error, m_mainWindow.get());
}

void OVAppController::commitDataRequest(QSessionManager& manager)
{
    const OVQuitSequence::Reply reply = applicationShouldTerminate([this, &manager](const Error& error) {
        if (!manager.allowsInteraction())
            return OVQuitSequence::Reply::TerminateNow;
        const OVQuitSequence::Reply answer = askOnMainWindow(error);
        manager.release();
        return answer;
    });
    // The session ends the application itself when it goes on.
    if (reply == OVQuitSequence::Reply::TerminateCancel)
        manager.cancel();
}

void OVAppController::approveTermination()
{
    m_terminationApproved = true;
    stopSaving();
    emit terminationApproved();
}

// Below the middle of the search field, which stands at the right end of the window: the bubble stays clear of
// the meals' names at the journal's left.
QPoint OVAppController::helpBubbleLocation() const
{
    return m_searchField->mapTo(m_mainWindow.get(), QPoint(m_searchField->width() / 2, m_searchField->height()));
}

QPoint OVAppController::advertisementLocation() const
{
    return {m_mainWindow->width() - advertisementRightMargin - synchroniseButtonSize.width() / 2,
            synchroniseButtonSize.height() + advertisementTopMargin};
}

void OVAppController::closeAdvertisement()
{
    if (m_mobiqoAdWindow)
        m_mobiqoAdWindow->deleteLater();
}

void OVAppController::openLink(const QString& addressKey)
{
    if (!QDesktopServices::openUrl(QUrl(StringTable::localizedString(addressKey))))
        Log::write(QStringLiteral("Could not open the address of %1.").arg(addressKey));
}

int OVAppController::countInStore(const QString& entityName)
{
    Error error;
    const std::optional<int> count = managedObjectContext()->count(store::FetchRequest(entityName), &error);
    if (!count) {
        Log::write(error.description());
        // A store that cannot be read is not filled up: what it holds is unknown.
        return -1;
    }
    return *count;
}
