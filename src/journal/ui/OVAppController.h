#pragma once

#include "journal/OVFoodEditorHost.h"
#include "journal/OVJournalSelection.h"
#include "journal/OVLaunchSteps.h"
#include "journal/OVObserverHub.h"
#include "journal/OVProgressController.h"
#include "journal/ui/OVQuitSequence.h"
#include "model/OVStoreStack.h"
#include "platform/ui/AttachedPopover.h"

#include <QDateTime>
#include <QMainWindow>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

class Error;
class OVAccountPreferenceObserver;
class OVChangesManager;
class OVFoodActionsBar;
class OVFoodController;
class OVFoodSearchDriver;
class OVFoodsSearchField;
class OVFoodsTableModel;
class OVFoodsTableView;
class OVJournalController;
class OVMeal;
class OVUser;
class OVUserManager;
class QAction;
class QSessionManager;
class QStackedWidget;
class QTimer;

namespace store {
class ObjectContext;
class StoreCoordinator;
class UndoManager;
} // namespace store

// The application delegate and the controller of the main window: owner of the store stack, the change log and
// the current user, runner of the launch and of the one quit routine, keeper of what the main window shows, and
// the hub that turns changes of it into refreshes. While the search field holds a text, the food list of the
// search takes the journal's place in the window.
class OVAppController : public QObject, public OVLaunchSteps, public OVObserverHub::Targets, public OVFoodEditorHost
{
    Q_OBJECT

public:
    static inline const QString nutrientsInspectorVisibleKey = QStringLiteral("OVNutrientsInspectorVisible");
    static inline const QString firstWeekdayKey = QStringLiteral("OVFirstWeekday");
    // True once the first user's details were taken from the own card or the user chose to enter them.
    static inline const QString addressBookUserImportedKey = QStringLiteral("OVAddressBookUserImported");
    // The address behind Help > Contact Support; registered with the value the build was configured with.
    static inline const QString supportEmailAddressKey = QStringLiteral("OVSupportEmailAddress");
    static inline const QString userDataChangedNotification = QStringLiteral("OVUserDataChangedNotification");
    static constexpr int periodicSaveIntervalMilliseconds = 10000;

    struct Configuration
    {
        OVStoreStack::Configuration store;
        // The US food files a store without foods is built from; the shipped ones when empty.
        QString foodDatabaseFolder;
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
    store::ObjectContext* managedObjectContext() override;
    void saveAction();
    // Undo and Redo of the main window act on the store's records.
    store::UndoManager* windowWillReturnUndoManager();

    // Null until the launch built them.
    QMainWindow* mainWindow() const override { return m_mainWindow.get(); }
    OVJournalController* journalController() const { return m_journal.get(); }
    OVFoodsSearchField* searchField() const { return m_searchField; }
    // The food list shown in place of the journal while searching, its table and the table's model.
    QWidget* foodsView() const { return m_foodsView; }
    OVFoodsTableView* foodsTableView() const { return m_foodsTableView; }
    OVFoodsTableModel* foodsModel() const { return m_foodsModel.get(); }
    OVFoodActionsBar* foodActionsBar() const { return m_foodActionsBar; }
    // The food editor, which the food actions open.
    OVFoodController* foodController() const { return m_foodController.get(); }
    OVUserManager* userManager() const { return m_userManager.get(); }
    AttachedPopover* addFoodsHelpBubble() const { return m_addFoodsHelpBubble; }
    AttachedPopover* mobiqoAdWindow() const { return m_mobiqoAdWindow; }
    // Null while saving is stopped.
    QTimer* periodicSaveTimer() const { return m_periodicSaveTimer.get(); }
    OVProgressController& progressController() { return m_progressController; }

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
    void setSearchString(const QString& searchString) override;
    // A new search for the search string; its first batch is in the food list when it returns.
    void searchFoods();
    const QList<OVFood*>& foundFoods() const;
    float maximumRelevanceForFoundFoods() const;
    bool moreSearchResultsAvailable() const;

    bool isInSearchMode() const override { return m_isInSearchMode; }
    void showFoodsView() override;
    void hideFoodsView() override;
    OVFood* selectedFood() const override;
    void addFoodToTheTopOfTheSearchList(OVFood* food) override;
    void removeFoodFromTheTopOfTheSearchList(OVFood* food) override;
    void selectFoodInSearchList(OVFood* food) override;
    void focusSearchField() override;
    QList<OVConsumedFood*> selectedConsumedFoods() const override;
    void deleteSelectedConsumedFoods() override;

    // The food actions: editing, deleting and duplicating need one food, making a food needs a selection of
    // consumed foods in the journal.
    bool canEditFood() const { return m_canEditFood; }
    void setCanEditFood(bool canEditFood);
    bool canMakeFoodFromSelection() const { return m_canMakeFoodFromSelection; }
    void setCanMakeFoodFromSelection(bool canMakeFoodFromSelection);
    // The food list's selection changed: while it is shown, one selected food can be edited.
    void tableViewSelectionDidChange();
    // Return in the search field: the food list's selected food goes into the journal.
    void textFieldDidSelectObjectWithIndex(int row);
    // Back to the journal, then the selected food of the food list is added to it.
    void addConsumedFood();
    // Sends the food action of the bar's segment with that tag to the food editor; other tags do nothing.
    void runFoodAction(int tag);

    void applicationDidFinishLaunching();

    // The quit routine (OVQuitSequence) on this application's store, change log and current user.
    OVQuitSequence::Reply applicationShouldTerminate(const OVQuitSequence::SaveFailureQuestion& askUser);
    // Quit from the menu: asks on the main window when the store cannot be saved.
    void terminate();
    // Quit without a question (a termination signal): unsaved changes that cannot be saved are lost.
    void terminateWithoutAsking();

    // Files a later start (or the command line) asked to open: the main window comes to the front.
    void openFiles(const QStringList& paths);
    void openMainWindow();

    void stopSaving();
    void startSaving() override;
    void setupUserFirstTime() override;
    void updateWindowTitle() override;
    void updateConsumedFoodsFilterPredicate() override;
    void insertDefaultMeals();
    bool foodDatabaseEmpty();
    void importFnddsFiles();
    bool fileUSFoodsUnderTheirDatabase(Error* error);
    void closeAddFoodsHelpBubble();

    void goToWebsite();
    void goToManualWebsite();
    void provideOrvellaFeedback();
    void goToMobiqoWebsite();
    void goToMobiqoManualDownload();
    void contactSupport();
    void dontShowMobiqoAdAgain();

signals:
    // Quitting was allowed: the application may end now.
    void terminationApproved();
    // The paths of openFiles(), for the food-file import.
    void openFilesRequested(const QStringList& paths);

protected:
    // Closing the main window runs the quit routine and is refused when the user cancels.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openStore() override;
    void setupCurrentUser() override;
    void loadMainWindow() override;
    void setFirstWeekday() override;
    void makeMainWindowMain() override;
    void importActivityTypes() override;
    void observeOwnState() override;
    void selectToday() override;
    void setupMeals() override;
    void importFoodDatabaseWhenEmpty() override;
    void showHelpBubble() override;
    void registerNotifications() override;
    void expandJournal() override;
    void addObserverForUserDefaults() override;
    void showAdvertisement() override;
    void forgetLaunchEdits() override;

    void setUpMenus();
    QWidget* makeMainContent(QWidget* journalView);
    void connectSearch();
    void searchStringChanged();
    void journalSelectionDidChange();
    void updateUndoActions();
    void userDataImportAlertEnded(int button);
    void importUserFromOwnCard();
    OVQuitSequence::Reply askOnMainWindow(const Error& error);
    void commitDataRequest(QSessionManager& manager);
    void approveTermination();
    QPoint helpBubbleLocation() const;
    QPoint advertisementLocation() const;
    void closeAdvertisement();
    void openLink(const QString& addressKey);
    int countInStore(const QString& entityName);

    QString m_foodDatabaseFolder;
    OVStoreStack m_storeStack;
    std::unique_ptr<OVChangesManager> m_changesManager;
    std::unique_ptr<OVUserManager> m_userManager;
    OVJournalSelection m_selection;
    OVProgressController m_progressController;
    std::unique_ptr<QMainWindow> m_mainWindow;
    std::unique_ptr<OVJournalController> m_journal;
    std::unique_ptr<OVFoodSearchDriver> m_searchDriver;
    std::unique_ptr<OVFoodsTableModel> m_foodsModel;
    // Owned by the main window.
    OVFoodsSearchField* m_searchField = nullptr;
    QStackedWidget* m_contentStack = nullptr; // the journal or the food list
    QWidget* m_foodsView = nullptr;
    OVFoodsTableView* m_foodsTableView = nullptr;
    OVFoodActionsBar* m_foodActionsBar = nullptr;
    std::unique_ptr<OVFoodController> m_foodController;
    QString m_searchString;
    bool m_isInSearchMode = false;
    bool m_canEditFood = false;
    bool m_canMakeFoodFromSelection = false;
    std::unique_ptr<OVObserverHub> m_hub;
    std::unique_ptr<OVAccountPreferenceObserver> m_preferenceObserver;
    std::unique_ptr<QTimer> m_periodicSaveTimer;
    QPointer<AttachedPopover> m_addFoodsHelpBubble;
    QPointer<AttachedPopover> m_mobiqoAdWindow;
    QAction* m_undoAction = nullptr;
    QAction* m_redoAction = nullptr;
    bool m_terminationApproved = false;
};
