/*
 * Checks what a start of the application does, from the bare order of its steps to the state the
 * user meets. The order is tested with a recorder that does none of the real work; the other tests
 * launch through the fixture and look at the store, the window, the bubbles and the presenter.
 * Whatever a start should find, such as a filled store, a setting, a contact card or a queued
 * answer, has to be in place before launch is called. Later starts are made by quitting and
 * launching again, with the store and the settings carried over.
 */
#include "AppFixture.h"

#include "journal/OVFirstRunTips.h"
#include "journal/OVFoodSearchDriver.h"
#include "journal/OVJournalOutlineModel.h"
#include "journal/OVLaunchSequence.h"
#include "journal/OVLaunchSteps.h"
#include "journal/ui/OVConsumedFoodsTableOutlineView.h"
#include "journal/ui/OVFoodsSearchField.h"
#include "journal/ui/OVHelpBubbleView.h"
#include "journal/ui/OVJournalController.h"
#include "journal/ui/OVMainWindow.h"
#include "model/OVActivityType.h"
#include "model/OVConsumedFood.h"
#include "model/OVFood.h"
#include "model/OVMeal.h"
#include "model/OVUser.h"
#include "model/OVUserManager.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/OwnCard.h"
#include "platform/store/ObjectContext.h"
#include "platform/store/UndoManager.h"
#include "platform/ui/AttachedPopover.h"
#include "support/LogCapture.h"
#include "support/QtPrinters.h"
#include "support/TestData.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <optional>
#include <ostream>

namespace {

// Writes down each step as it runs.
class RecordingLaunchSteps : public OVLaunchSteps
{
public:
    // Holds the names in the order of the calls, repeats included, so one comparison of the list
    // shows a step that is missing, doubled or moved.
    QStringList steps;

    void openStore() override { steps.append("openStore"); }
    void setupCurrentUser() override { steps.append("setupCurrentUser"); }
    void loadMainWindow() override { steps.append("loadMainWindow"); }
    void setupUserDefaultWeightComponentPrefs() override { steps.append("setupUserDefaultWeightComponentPrefs"); }
    void fixFoodCodesAtLaunch() override { steps.append("fixFoodCodesAtLaunch"); }
    void setupFoodDatabases() override { steps.append("setupFoodDatabases"); }
    void runPortionsFix() override { steps.append("runPortionsFix"); }
    void runCustomFoodsCodeFix() override { steps.append("runCustomFoodsCodeFix"); }
    void runCustomPortionCodesFix() override { steps.append("runCustomPortionCodesFix"); }
    void checkFoodLocalizationStatus() override { steps.append("checkFoodLocalizationStatus"); }
    void setFirstWeekday() override { steps.append("setFirstWeekday"); }
    void makeMainWindowMain() override { steps.append("makeMainWindowMain"); }
    void importActivityTypes() override { steps.append("importActivityTypes"); }
    void observeOwnState() override { steps.append("observeOwnState"); }
    void selectTodayAtLaunch() override { steps.append("selectTodayAtLaunch"); }
    void setupMeals() override { steps.append("setupMeals"); }
    void importFoodDatabaseWhenEmpty() override { steps.append("importFoodDatabaseWhenEmpty"); }
    void bindDeduzovoGoal() override { steps.append("bindDeduzovoGoal"); }
    void updateNutrientDescriptionsBindings() override { steps.append("updateNutrientDescriptionsBindings"); }
    void startSaving() override { steps.append("startSaving"); }
    void showHelpBubble() override { steps.append("showHelpBubble"); }
    void updateWindowTitle() override { steps.append("updateWindowTitle"); }
    void registerNotifications() override { steps.append("registerNotifications"); }
    void expandJournal() override { steps.append("expandJournal"); }
    void addObserverForUserDefaults() override { steps.append("addObserverForUserDefaults"); }
    void enableSyncNow() override { steps.append("enableSyncNow"); }
    void synchronizeAtLaunch() override { steps.append("synchronizeAtLaunch"); }
    void startAutomaticScaleImport() override { steps.append("startAutomaticScaleImport"); }
    void showAdvertisement() override { steps.append("showAdvertisement"); }
    void forgetLaunchEdits() override { steps.append("forgetLaunchEdits"); }
};

// The lists are compared whole, so the position of each step counts as well as its presence. A
// step added to the launch has to be recorded above and given its place in this list.
TEST(AppLaunchSequenceTest, RunsEveryStepOnceInTheLaunchOrder)
{
    RecordingLaunchSteps recorder;
    OVLaunchSequence::run(recorder);
    const QStringList launchOrder = {
        "openStore",
        "setupCurrentUser",
        "loadMainWindow",
        // Before the first-user question.
        "setupUserDefaultWeightComponentPrefs",
        "fixFoodCodesAtLaunch",
        "setupFoodDatabases",
        "runPortionsFix",
        "runCustomFoodsCodeFix",
        "runCustomPortionCodesFix",
        // Asks the first-user question when the language sheet ends, or at once.
        "checkFoodLocalizationStatus",
        "setFirstWeekday",
        "makeMainWindowMain",
        "importActivityTypes",
        "observeOwnState",
        "selectTodayAtLaunch",
        "setupMeals",
        "importFoodDatabaseWhenEmpty",
        "bindDeduzovoGoal",
        "updateNutrientDescriptionsBindings",
        "startSaving",
        "showHelpBubble",
        "updateWindowTitle",
        "registerNotifications",
        "expandJournal",
        "addObserverForUserDefaults",
        "enableSyncNow",
        "synchronizeAtLaunch",
        "startAutomaticScaleImport",
        "showAdvertisement",
        "forgetLaunchEdits",
    };
    EXPECT_EQ(recorder.steps, launchOrder);
}

// Gives null both when there is no bubble and when its content is of another class, so a caller's
// single null check covers the two cases.
OVHelpBubbleView* helpBubbleContent(OVAppController& controller)
{
    return controller.addFoodsHelpBubble() ? qobject_cast<OVHelpBubbleView*>(controller.addFoodsHelpBubble()->content())
                                           : nullptr;
}

TEST_F(AppFixture, AFirstStartOpensAWorkingJournalOnAStoreItFilledItself)
{
    // Has to exist before the launch, or the line about the meals would be written before anything
    // listens.
    LogCapture log;
    // Checked before the first event is handled, as the launch leaves it.
    OVAppController& controller = launchLeavingTheLanguageSheetOpen();

    EXPECT_TRUE(log.lines().contains("Default meals inserted."));
    EXPECT_EQ(savedRowCount("Meal"), 4) << "the default meals are saved at once";
    EXPECT_GT(countInContext(OVFood::entityName), 0) << "the US food databank is built";
    // Compares two separate ways to the foods: a food that the search's own fetch leaves out would
    // make the first number smaller than the second.
    EXPECT_EQ(OVFoodSearchDriver::allFoods(controller.managedObjectContext()).size(),
              countInContext(OVFood::entityName))
        << "every food built is offered by the search";
    EXPECT_GT(countInContext(OVActivityType::entityName), 0);

    ASSERT_NE(controller.currentUser(), nullptr) << "a store without users gets its administrator";
    // The first user inserted into an empty store gets the id 1, which the first-user tests below
    // rely on too.
    EXPECT_EQ(controller.currentUser()->userId(), 1);
    EXPECT_TRUE(controller.currentUser()->isAdmin());
    EXPECT_TRUE(controller.mainWindow()->isVisible());
    EXPECT_EQ(controller.mainWindow()->windowTitle(), "Orvella of New User");

    ASSERT_NE(controller.periodicSaveTimer(), nullptr);
    EXPECT_TRUE(controller.periodicSaveTimer()->isActive());
    EXPECT_EQ(controller.periodicSaveTimer()->interval(), 10000);
    EXPECT_FALSE(controller.windowWillReturnUndoManager()->canUndo()) << "Undo must not take back the launch's records";

    OVHelpBubbleView* bubble = helpBubbleContent(controller);
    ASSERT_NE(bubble, nullptr);
    EXPECT_TRUE(controller.addFoodsHelpBubble()->isVisible());
    // isVisibleTo asks whether the label itself has been hidden inside the bubble, apart from
    // whether the bubble is on the screen, which the line above checks.
    EXPECT_TRUE(bubble->simpleSearchLabel()->isVisibleTo(bubble));
    EXPECT_TRUE(bubble->advancedSearchLabel()->isVisibleTo(bubble));
    ASSERT_NE(controller.mobiqoAdWindow(), nullptr);
    EXPECT_TRUE(controller.mobiqoAdWindow()->isVisible());
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    // Both counters stand at 1 after the first start; the next test follows them over four.
    EXPECT_EQ(defaults.integerForKey(OVFirstRunTips::advancedSearchDisplayedKey), 1);
    EXPECT_EQ(defaults.integerForKey(OVFirstRunTips::advertisementShownKey), 1);
}

// The store must be filled at the first start and only kept afterwards, while the advertisement
// stops after the third start and the bubble for adding foods goes on as long as the journal is
// empty.
TEST_F(AppFixture, LaterStartsKeepTheStoreAndShowTheAdvertisementAtTheFirstThreeOnly)
{
    launch();
    // The size of the databank after the first start, against which the count after the last one
    // is held: a second import would raise it.
    const int foods = countInContext(OVFood::entityName);
    QList<bool> advertisementShown;
    for (int start = 0; start < 4; ++start) {
        // Start 0 is the launch made above, so only starts 1 to 3 quit and launch again.
        if (start > 0) {
            quit();
            // A new capture for each start, so the line about the meals written at the first start
            // cannot be mistaken for a later one.
            LogCapture log;
            launch();
            EXPECT_FALSE(log.lines().contains("Default meals inserted.")) << "start " << start;
        }
        advertisementShown.append(m_controller->mobiqoAdWindow() != nullptr);
        EXPECT_NE(m_controller->addFoodsHelpBubble(), nullptr) << "an empty journal explains adding foods";
    }
    EXPECT_EQ(advertisementShown, QList<bool>({true, true, true, false}));
    EXPECT_EQ(countInContext(OVMeal::entityName), 4);
    EXPECT_EQ(countInContext(OVFood::entityName), foods) << "the databank is built once";
    EXPECT_EQ(countInContext(OVUser::entityName), 1);
    // This counter goes on where the advertisement has stopped: four starts give 4.
    EXPECT_EQ(UserDefaults::standardUserDefaults().integerForKey(OVFirstRunTips::advancedSearchDisplayedKey), 4);
}

// The counterpart of the first start, where both labels show: with five foods already consumed the
// simple search needs no explaining, and only the label for the advanced search is left.
TEST_F(AppFixture, AStoreWithFiveConsumedFoodsShowsTheAdvancedSearchTipAlone)
{
    // The records are inserted without a food or a meal, as their number is what matters here.
    prepareStore([](store::ObjectContext* context) {
        for (int index = 0; index < 5; ++index)
            context->insertObject(OVConsumedFood::entityName);
    });
    OVAppController& controller = launch();

    OVHelpBubbleView* bubble = helpBubbleContent(controller);
    ASSERT_NE(bubble, nullptr);
    EXPECT_FALSE(bubble->simpleSearchLabel()->isVisibleTo(bubble));
    EXPECT_TRUE(bubble->advancedSearchLabel()->isVisibleTo(bubble));

    QTest::mouseClick(bubble, Qt::LeftButton);
    // An object passed to deleteLater goes only when its DeferredDelete event is delivered, and a
    // plain processEvents outside an event loop leaves that event waiting, so it is sent
    // explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(controller.addFoodsHelpBubble(), nullptr) << "a click puts the bubble away";
}

TEST_F(AppFixture, TheBubblesFollowTheWindowAndTheAdvertisementCanBeTurnedOff)
{
    OVAppController& controller = launch();
    QMainWindow* window = controller.mainWindow();
    // Resized after the launch has placed the bubbles, so the positions checked below are right
    // only if the bubbles move along with the window.
    window->resize(1200, 800);

    const QWidget* field = controller.searchField();
    // The tip lies two pixels left of the field and two below its middle. For a field 22 pixels
    // high that is the point (-2, 13) in the field's coordinates, which is then mapped to the
    // window.
    EXPECT_EQ(controller.addFoodsHelpBubble()->arrowTip(), field->mapTo(window, QPoint(-2, field->height() / 2 + 2)))
        << "the bubble points at the search field from its left";
    const OVConsumedFoodsTableOutlineView* outline = controller.journalController()->outlineView();
    const OVJournalOutlineModel* meals = controller.journalController()->outlineModel();
    ASSERT_EQ(meals->rowCount(), 4);
    for (int row = 0; row < meals->rowCount(); ++row) {
        const QModelIndex name = meals->index(row, OVJournalOutlineModel::NameColumn);
        // The rectangle of the cell is as wide as the column. It is cut down to the text plus an
        // allowance of 30 pixels, so the bubble may cover the empty part of a cell but not a
        // meal's name.
        QRect text = outline->visualRect(name);
        text.setWidth(outline->fontMetrics().horizontalAdvance(name.data().toString()) + 30);
        // visualRect counts from the viewport, the bubble's covered area from the window; without
        // the mapping the two could not be compared.
        text.moveTopLeft(outline->viewport()->mapTo(window, text.topLeft()));
        EXPECT_FALSE(controller.addFoodsHelpBubble()->coveredArea().intersects(text)) << "meal " << row;
    }
    const QMenuBar* menuBar = window->menuBar();
    const auto help = std::find_if(menuBar->actions().cbegin(), menuBar->actions().cend(),
                                   [](const QAction* menu) { return menu->text() == "Help"; });
    ASSERT_NE(help, menuBar->actions().cend());
    const QRect helpTitle = menuBar->actionGeometry(*help);
    // The tip sits under the middle of the menu's title. For a title 22 pixels high at the top of
    // the bar, bottom() is 21, so the tip is at 23.
    EXPECT_EQ(controller.mobiqoAdWindow()->arrowTip(),
              menuBar->mapTo(window, QPoint(helpTitle.center().x(), helpTitle.bottom() + 2)))
        << "the advertisement hangs from the Help menu, which holds the product's links";
    EXPECT_TRUE(window->rect().contains(controller.mobiqoAdWindow()->geometry())) << "the bubble stays in the window";

    // The start after this one is only the second, at which the advertisement would still appear
    // by count alone, so its absence comes from the choice made here and shows that the choice
    // outlasts the quit.
    controller.dontShowMobiqoAdAgain();
    quit();
    launch();
    EXPECT_EQ(m_controller->mobiqoAdWindow(), nullptr);
}

// The databank's folder is named to the launch but does not exist. The failure must cost the foods
// only: the window, the periodic saving and the default meals, which belong to other steps, are
// still expected.
TEST_F(AppFixture, AFoodDatabankThatCannotBeBuiltIsReportedAndTheLaunchGoesOn)
{
    OVAppController& controller = launch(m_root.filePath("no-such-folder"));

    ASSERT_EQ(m_presenter.errors().size(), 1);
    EXPECT_EQ(countInContext(OVFood::entityName), 0);
    EXPECT_TRUE(controller.mainWindow()->isVisible());
    ASSERT_NE(controller.periodicSaveTimer(), nullptr);
    EXPECT_EQ(savedRowCount("Meal"), 4);
}

// The store's header and schema are sound, one page of its foods is not: the window says so for as long as it is
// open, and one alert in front of it says which file it is and what to do.
TEST_F(AppFixture, ADamagedStoreIsSaidInFrontOfTheWindowAndAlongItsBottom)
{
    // QFile::copy creates no folders, and before the first launch this one may not exist. The copy
    // gets the file name under which the launch looks for its store, so that it is opened instead
    // of a new one being made.
    QDir().mkpath(applicationSupportFolder());
    ASSERT_TRUE(QFile::copy(TestData::path("model/DamagedFoodPage.orvelladata"),
                            QDir(applicationSupportFolder()).filePath("Orvella.orvelladata")));
    OVAppController& controller = launch();
    // Searching reads the foods, and with them the damaged page, which a sound header and schema
    // do not give away when the store is opened.
    controller.setSearchString("apple");
    QCoreApplication::processEvents();

    auto* window = qobject_cast<OVMainWindow*>(controller.mainWindow());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->storeDamageText(), StringTable::localizedString("OV_Store_Damaged_Status"));
    // Picks out the critical alerts that name the store's file, as others may have been raised
    // too. Exactly one is expected, however many reads run into the damage.
    const auto damageAlerts = std::count_if(
        m_presenter.alerts().cbegin(), m_presenter.alerts().cend(), [](const ScriptedPresenter::AlertCall& call) {
            return call.alert.style == Alert::Style::Critical && call.alert.messageText.contains("Orvella.orvelladata");
        });
    EXPECT_EQ(damageAlerts, 1);
    EXPECT_EQ(m_presenter.defaultWindow(), controller.mainWindow());
}

TEST_F(AppFixture, AStoreWhoseFirstUserIsGoneStartsWithTheUserOfTheLowestId)
{
    // Of the ids 1, 2 and 3 the first is deleted, which leaves 2 and 3.
    prepareStore([](store::ObjectContext* context) {
        OVUser* first = OVUser::insertNewUserIntoMOC(context);
        OVUser::insertNewUserIntoMOC(context);
        OVUser::insertNewUserIntoMOC(context);
        OVUser::deleteUser(first, context);
    });
    // The remembered id belongs to none of the users, so the start has to fall back, and the
    // lowest id left is 2.
    UserDefaults::standardUserDefaults().setValue(OVUserManager::currentUserIdKey, 7);
    OVAppController& controller = launch();

    ASSERT_NE(controller.currentUser(), nullptr);
    EXPECT_EQ(controller.currentUser()->userId(), 2);
    EXPECT_EQ(countInContext(OVUser::entityName), 2) << "no administrator is added to a store with users";
}

struct FirstUserCase
{
    // Also used as the last part of the test's name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    // Whether the setting that marks the question as answered is already true before the launch;
    // answeredAfter is its value once the launch is over.
    bool answeredBefore;
    bool withOwnCard;
    std::optional<int> button; // the answer to the question, when it is asked
    bool answeredAfter;
    QString completeName;

    // googletest finds this overload by the type of its argument and prints the case's name;
    // without it a failure would show the raw bytes of the struct.
    friend void PrintTo(const FirstUserCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class AppFirstUserTest : public AppFixture, public testing::WithParamInterface<FirstUserCase>
{};

// Prepares the setting, the card and the answer as the case says, launches once, and then checks
// three things together: whether the question was asked, whether it counts as answered, and whose
// details the first user has.
TEST_P(AppFirstUserTest, TheFirstStartAsksWhereTheFirstUsersDetailsComeFrom)
{
    const FirstUserCase& testCase = GetParam();
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    if (testCase.answeredBefore)
        defaults.setValue(OVAppController::addressBookUserImportedKey, true);
    if (testCase.withOwnCard) {
        QFile card(m_root.filePath("me.vcf"));
        ASSERT_TRUE(card.open(QIODevice::WriteOnly));
        card.write("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Doe;Jane;;;\r\nFN:Jane Doe\r\nBDAY:1980-04-02\r\nEND:VCARD\r\n");
        card.close();
        defaults.setValue(OwnCard::pathKey, card.fileName());
    }
    // A case without a button expects no question, so no answer is queued for it.
    if (testCase.button)
        m_presenter.queueAnswers({*testCase.button});

    OVAppController& controller = launch();

    if (testCase.button) {
        ASSERT_FALSE(m_presenter.alerts().isEmpty());
        // The question has to be the first alert. Another may follow it, as when the details are
        // wanted from a card that is not there.
        const ScriptedPresenter::AlertCall& question = m_presenter.alerts().first();
        EXPECT_EQ(question.alert.messageText, StringTable::localizedString("OV_UserDataImport_Message"));
        EXPECT_EQ(question.alert.informativeText, StringTable::localizedString("OV_UserDataImport_SelectOption"));
        EXPECT_EQ(question.alert.buttons,
                  QStringList({StringTable::localizedString("OV_UserDataImport_ImportFromAB"),
                               StringTable::localizedString("OV_UserDataImport_EnterDataYourself")}));
        // The question belongs to the main window, so that window must already exist when it is
        // asked.
        EXPECT_EQ(question.window, controller.mainWindow());
    } else {
        EXPECT_TRUE(m_presenter.alerts().isEmpty());
    }
    EXPECT_EQ(defaults.boolForKey(OVAppController::addressBookUserImportedKey), testCase.answeredAfter);
    OVUser* firstUser = OVUser::findUserWithId(1, controller.managedObjectContext());
    ASSERT_NE(firstUser, nullptr);
    EXPECT_EQ(firstUser->completeName(), testCase.completeName);
    EXPECT_EQ(controller.currentUser(), firstUser);
    EXPECT_EQ(controller.mainWindow()->windowTitle(), "Orvella of " + testCase.completeName);
    const bool takenFromCard = testCase.completeName == "Jane Doe";
    // Compares two truth values, so it checks both directions: the card's birthday must be there
    // when the card was used, and must not be there when it was not.
    EXPECT_EQ(firstUser->birthday().date() == QDate(1980, 4, 2), takenFromCard);
}

// Button 0 takes the details from the card, button 1 leaves them to the user. Answer 0 without a
// card is the case to note: nothing could be taken, so the setting stays false and the user keeps
// the name New User, whereas answer 1 settles the matter although nothing was imported.
INSTANTIATE_TEST_SUITE_P(
    Answers, AppFirstUserTest,
    testing::Values(FirstUserCase{"TakenFromTheOwnCard", false, true, 0, true, "Jane Doe"},
                    FirstUserCase{"NoOwnCardAsksAgainNextTime", false, false, 0, false, "New User"},
                    FirstUserCase{"EnteredByTheUser", false, true, 1, true, "New User"},
                    FirstUserCase{"AnsweredAtAnEarlierStart", true, true, std::nullopt, true, "New User"}),
    [](const testing::TestParamInfo<FirstUserCase>& info) { return info.param.name; });

struct MissingCardCase
{
    const char* name;
    const char* cardFile; // the file the setting names, below the test's folder; none when null
    const char* contents; // of that file; it does not exist when null
    bool saidByAnAlert;   // else the card's reading error is presented

    friend void PrintTo(const MissingCardCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class AppMissingCardTest : public AppFixture, public testing::WithParamInterface<MissingCardCase>
{};

// Answers the question with the card each time, while the card is not named, not there or not
// readable as one. The first two cases get an alert that explains where the card is looked for,
// the last one the reading error itself; in none of them does the question count as answered.
TEST_P(AppMissingCardTest, TakingTheDetailsFromAMissingCardSaysWhereOrvellaLooksForIt)
{
    const MissingCardCase& testCase = GetParam();
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    const QString cardPath = testCase.cardFile ? m_root.filePath(testCase.cardFile) : QString();
    if (testCase.cardFile)
        defaults.setValue(OwnCard::pathKey, cardPath);
    // Without contents the file is not created, so the setting names a path where nothing is.
    if (testCase.contents) {
        QFile card(cardPath);
        ASSERT_TRUE(card.open(QIODevice::WriteOnly));
        // The file object ends with this block, which closes the file and writes out its buffer
        // before the launch reads it.
        card.write(testCase.contents);
    }
    // Picks the first button, which takes the details from the card.
    m_presenter.queueAnswers({0});

    launch();

    if (testCase.saidByAnAlert) {
        ASSERT_EQ(m_presenter.alerts().size(), 2) << "the question, then what became of the answer";
        const ScriptedPresenter::AlertCall& said = m_presenter.alerts().last();
        EXPECT_EQ(said.alert.messageText, "No contact card was found.");
        EXPECT_TRUE(said.alert.informativeText.contains(OwnCard::pathKey)) << said.alert.informativeText.toStdString();
        // The text must give the user all that is needed to set things right: the key of the
        // setting, the settings file that holds it and, when one is named, the path that was
        // tried.
        EXPECT_TRUE(said.alert.informativeText.contains(defaults.filePath()))
            << said.alert.informativeText.toStdString();
        if (testCase.cardFile) {
            EXPECT_TRUE(said.alert.informativeText.contains(cardPath)) << said.alert.informativeText.toStdString();
        }
        EXPECT_EQ(said.window, m_controller->mainWindow());
        EXPECT_TRUE(m_presenter.errors().isEmpty());
    } else {
        // The only alert is the question itself; what went wrong afterwards arrives as an error of
        // the card's own domain.
        EXPECT_EQ(m_presenter.alerts().size(), 1);
        ASSERT_EQ(m_presenter.errors().size(), 1);
        EXPECT_EQ(m_presenter.errors().first().domain(), "OwnCard");
    }
    EXPECT_FALSE(defaults.boolForKey(OVAppController::addressBookUserImportedKey)) << "asked again next time";
}

// The cases go one step further each time: no path in the settings, a path without a file, and a
// file whose text is not a contact card. Only the last gets as far as reading, so it alone expects
// an error instead of an alert.
INSTANTIATE_TEST_SUITE_P(Cards, AppMissingCardTest,
                         testing::Values(MissingCardCase{"NoFileNamed", nullptr, nullptr, true},
                                         MissingCardCase{"TheNamedFileIsMissing", "me.vcf", nullptr, true},
                                         MissingCardCase{"TheNamedFileHoldsNoCard", "me.vcf", "not a card\n", false}),
                         [](const testing::TestParamInfo<MissingCardCase>& info) { return info.param.name; });

} // namespace
