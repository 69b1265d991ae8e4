/*
 * Types into the search field of the running application and follows a food from the result list
 * into the journal. While a query stands the food list replaces the journal; choosing a result
 * adds it to a meal, empties the field and brings the journal back with the new row selected. The
 * fixture's helpers wait for searches that deliver results in parts and for work put off to a
 * later turn of the event loop, so the tests see settled lists. Parameterised tests cover the
 * actions bar, searches made early after the launch, the ways to choose a food and the undo keys.
 */
#include "AppFixture.h"

#include "journal/OVFoodsTableModel.h"
#include "journal/OVJournalOutlineModel.h"
#include "journal/ui/OVConsumedFoodsTableOutlineView.h"
#include "journal/ui/OVFoodActionsBar.h"
#include "journal/ui/OVFoodController.h"
#include "journal/ui/OVFoodListController.h"
#include "journal/ui/OVFoodsSearchField.h"
#include "journal/ui/OVFoodsTableView.h"
#include "journal/ui/OVJournalController.h"
#include "model/OVConsumedFood.h"
#include "model/OVFood.h"
#include "model/OVMeal.h"
#include "platform/store/ObjectContext.h"
#include "platform/store/Predicate.h"
#include "platform/ui/AttachedPopover.h"
#include "support/QtPrinters.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QMainWindow>
#include <QTest>

#include <functional>
#include <ostream>

namespace {

// The launched application on the small US databank: two carbonated beverages (cola, the shorter name, is the
// more relevant), apples, carrots and doughnuts.
class AppSearchTest : public AppFixture
{
public:
    // The launch comes before the focus, since the field belongs to the controller that launch()
    // creates.
    void SetUp() override
    {
        AppFixture::SetUp();
        launch();
        field()->setFocus();
    }

    OVFoodsSearchField* field() const { return m_controller->searchField(); }
    OVFoodsTableView* table() const { return m_controller->foodsTableView(); }
    OVJournalController* journal() const { return m_controller->journalController(); }

    // Results can arrive in portions, so events are processed until no more are announced. Without
    // the wait a test could read half a list.
    void type(const QString& text)
    {
        QTest::keyClicks(field(), text);
        while (m_controller->moreSearchResultsAvailable())
            QCoreApplication::processEvents();
    }

    // Empties the field by keys, as a user does, so the application gets the same edits as from
    // real typing.
    void clearField()
    {
        field()->selectAll();
        QTest::keyClick(field(), Qt::Key_Backspace);
    }

    // Types the query and chooses the selected result, then lets the journal select the new row.
    void addWithReturn(const QString& query, int downPresses = 0)
    {
        type(query);
        // The first result is selected by the search itself, so 0 presses take the first food and
        // 1 press the second.
        for (int press = 0; press < downPresses; ++press)
            QTest::keyClick(field(), Qt::Key_Down);
        QTest::keyClick(field(), Qt::Key_Return);
        // The journal selects the new row at a later turn of the event loop; callers that look at
        // the selection depend on this turn.
        QCoreApplication::processEvents();
    }

    // The names are read from the model in row order, so a comparison also checks the sorting.
    QStringList listedNames() const
    {
        QStringList names;
        for (int row = 0; row < m_controller->foodsModel()->rowCount(); ++row)
            names.append(m_controller->foodsModel()->foodAt(row)->mainDescription());
        return names;
    }

    QList<OVConsumedFood*> consumedFoods() const { return journal()->allConsumedFoods(); }

    // The old selection is cleared first and each row is then added to it, so an empty list leaves
    // nothing selected.
    void selectInJournal(const QList<OVConsumedFood*>& consumedFoods)
    {
        QItemSelectionModel* selection = journal()->outlineView()->selectionModel();
        selection->clear();
        for (const OVConsumedFood* consumedFood : consumedFoods)
            selection->select(journal()->outlineModel()->indexOfConsumedFood(consumedFood),
                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    // Asks the view itself whether it is on screen, which is false while the food list takes its
    // place.
    bool journalShown() const { return journal()->journalView()->isVisible(); }
};

TEST_F(AppSearchTest, TypingShowsTheFoodListInPlaceOfTheJournalAndClearingBringsItBack)
{
    ASSERT_TRUE(journalShown());
    EXPECT_FALSE(m_controller->foodsView()->isVisible());

    type("carbonated");
    EXPECT_EQ(m_controller->searchString(), "carbonated");
    EXPECT_TRUE(m_controller->isInSearchMode());
    EXPECT_TRUE(m_controller->foodsView()->isVisible());
    EXPECT_FALSE(journalShown());
    // Both foods match the word, and the cola comes first as the more relevant.
    EXPECT_EQ(listedNames(), (QStringList{"Carbonated beverage, cola, contains caffeine",
                                          "Carbonated beverage, pepper-type, contains caffeine"}));
    // A finished search selects its top result, so Return can add it without a further key.
    EXPECT_EQ(table()->selectedRow(), 0);
    EXPECT_EQ(m_controller->selectedFood(), m_controller->foundFoods().value(0));

    clearField();
    EXPECT_EQ(m_controller->searchString(), "");
    EXPECT_FALSE(m_controller->isInSearchMode());
    EXPECT_TRUE(journalShown());
    EXPECT_FALSE(m_controller->foodsView()->isVisible());
}

TEST_F(AppSearchTest, ReturnAddsTheSelectedFoodToTheJournalAndReturnsToIt)
{
    // One press of Down moves from the cola to the second result.
    addWithReturn("carbonated", 1);

    ASSERT_EQ(consumedFoods().size(), 1);
    OVConsumedFood* added = consumedFoods().first();
    EXPECT_EQ(added->food()->mainDescription(), "Carbonated beverage, pepper-type, contains caffeine");
    EXPECT_EQ(added->meal()->name(), "Snacks") << "with no meal selected, the fourth meal takes the food";
    // The food's use is counted; the ranking test below shows that this count moves a food up the
    // list.
    EXPECT_EQ(added->food()->referenceCount(), 1);
    EXPECT_TRUE(journalShown());
    EXPECT_FALSE(m_controller->isInSearchMode());
    EXPECT_EQ(field()->text(), "");
    EXPECT_EQ(journal()->selectedConsumedFoods(), QList<OVConsumedFood*>{added}) << "the new row is selected";
    EXPECT_TRUE(m_controller->canEditFood());
}

TEST_F(AppSearchTest, ReturnWithoutASelectedResultDoesNothing)
{
    // A query without a match still keeps the search mode, but its list is empty and has no
    // selection.
    type("zzz");
    ASSERT_TRUE(m_controller->isInSearchMode());
    ASSERT_EQ(m_controller->foodsModel()->rowCount(), 0);
    QTest::keyClick(field(), Qt::Key_Return);

    EXPECT_TRUE(m_controller->isInSearchMode());
    EXPECT_EQ(field()->text(), "zzz");
    EXPECT_EQ(countInContext(OVConsumedFood::entityName), 0);

    // The list is hidden now and the field empty, so Return has no visible result to act on.
    clearField();
    QTest::keyClick(field(), Qt::Key_Return);
    EXPECT_EQ(countInContext(OVConsumedFood::entityName), 0) << "the hidden list's old selection is not added";
}

TEST_F(AppSearchTest, AFoodUsedMoreOftenComesBeforeAMoreRelevantOne)
{
    type("beverage");
    const QString cola = "Carbonated beverage, cola, contains caffeine";
    const QString pepper = "Carbonated beverage, pepper-type, contains caffeine";
    // Nothing has been used yet, so relevance alone decides and the cola leads.
    ASSERT_EQ(listedNames(), (QStringList{cola, pepper}));
    // Adds the second result once. With one use against none it comes first in the repeated
    // search, although it is the less relevant.
    QTest::keyClick(field(), Qt::Key_Down);
    QTest::keyClick(field(), Qt::Key_Return);

    type("beverage");
    EXPECT_EQ(listedNames(), (QStringList{pepper, cola}));
}

TEST_F(AppSearchTest, TheFoodEditorMovesTheListAndItsSelection)
{
    // The reverse direction of typing: the controller sets the query and the field has to follow.
    m_controller->setSearchString("carbonated");
    EXPECT_EQ(field()->text(), "carbonated");
    ASSERT_TRUE(m_controller->isInSearchMode());
    // Kept as a pointer, because the row changes when the food is taken out and put back below.
    OVFood* pepper = m_controller->foodsModel()->foodAt(1);

    m_controller->foodListController()->selectFoodInSearchList(pepper);
    EXPECT_EQ(m_controller->selectedFood(), pepper);
    m_controller->foodListController()->removeFoodFromTheTopOfTheSearchList(pepper);
    EXPECT_EQ(listedNames(), QStringList{"Carbonated beverage, cola, contains caffeine"});
    // With the selected food gone, the selection falls to the row that is left and does not
    // vanish.
    EXPECT_EQ(table()->selectedRow(), 0);
    // The food comes back at row 0 and not at its former row 1, and it is selected as well.
    m_controller->foodListController()->addFoodToTheTopOfTheSearchList(pepper);
    EXPECT_EQ(m_controller->selectedFood(), pepper);
    EXPECT_EQ(m_controller->foodsModel()->rowOfFood(pepper), 0);

    // Leaving the list by a call has to reset the field and the query too, or the next search
    // would start from old text.
    m_controller->hideFoodsView();
    EXPECT_EQ(field()->text(), "");
    EXPECT_EQ(m_controller->searchString(), "");
    EXPECT_TRUE(journalShown());
}

// A selection to make and the segments that should be enabled after it.
struct ActionsCase
{
    const char* name;
    // Works on the application with two consumed foods in the journal, none selected.
    std::function<void(AppSearchTest&)> act;
    QList<bool> enabled; // by tag: new, edit, make from selection, delete, duplicate

    friend void PrintTo(const ActionsCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class AppSearchActionsTest : public AppSearchTest, public testing::WithParamInterface<ActionsCase>
{};

// The bar acts on the view that is shown, so a selection in the hidden one must not enable
// anything.
TEST_P(AppSearchActionsTest, TheActionsBarFollowsTheSelectionOfWhatIsShown)
{
    addWithReturn("apples");
    addWithReturn("carrots");
    ASSERT_EQ(consumedFoods().size(), 2);
    // Each addWithReturn() leaves its new row selected, so the selection is emptied for a common
    // starting point.
    selectInJournal({});

    GetParam().act(*this);

    QList<bool> enabled;
    // The tags run from 0 to SegmentCount - 1, in the order of the expected list. A list of
    // another length fails the comparison.
    for (int tag = 0; tag < OVFoodActionsBar::SegmentCount; ++tag)
        enabled.append(m_controller->foodActionsBar()->isSegmentEnabled(tag));
    EXPECT_EQ(enabled, GetParam().enabled);
}

// New is enabled in all the cases. Edit, delete and duplicate need exactly one food; making one
// from a selection needs several consumed foods, so two foods of the list leave only new.
INSTANTIATE_TEST_SUITE_P(
    Selections, AppSearchActionsTest,
    testing::Values(ActionsCase{"NothingSelected", [](AppSearchTest&) {}, {true, false, false, false, false}},
                    ActionsCase{"OneConsumedFood",
                                [](AppSearchTest& test) { test.selectInJournal({test.consumedFoods().first()}); },
                                {true, true, false, true, true}},
                    ActionsCase{"TwoConsumedFoods",
                                [](AppSearchTest& test) { test.selectInJournal(test.consumedFoods()); },
                                {true, false, true, false, false}},
                    ActionsCase{"OneFoodOfTheList",
                                [](AppSearchTest& test) {
                                    // Two rows stay selected in the journal, yet the flags are
                                    // those of the single top result that the search selects.
                                    test.selectInJournal(test.consumedFoods());
                                    test.type("carbonated");
                                },
                                {true, true, false, true, true}},
                    ActionsCase{"TwoFoodsOfTheList",
                                [](AppSearchTest& test) {
                                    test.type("carbonated");
                                    test.table()->selectAll();
                                },
                                {true, false, false, false, false}},
                    ActionsCase{"BackFromTheListWithAConsumedFoodSelected",
                                [](AppSearchTest& test) {
                                    // The row selected before the search no longer counts after
                                    // the return to the journal: only new is enabled.
                                    test.selectInJournal({test.consumedFoods().first()});
                                    test.type("carbonated");
                                    test.clearField();
                                },
                                {true, false, false, false, false}}),
    [](const testing::TestParamInfo<ActionsCase>& info) { return info.param.name; });

// After the journal's first paint the launch prepares the search's foods at later turns of the event loop. A
// search typed before that, or while it runs, lists what a search after it lists, also when a food was renamed
// in the meantime.
struct PreparationCase
{
    // The turns place the typing, and the rename if there is one, at different stages of the
    // preparation.
    const char* name;
    int turnsBeforeTyping;
    bool renamed;

    friend void PrintTo(const PreparationCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class AppSearchPreparationTest : public AppSearchTest, public testing::WithParamInterface<PreparationCase>
{
public:
    // Renames the cola directly in the context, so that it matches "apple" only under its new
    // name.
    void renameCola()
    {
        store::FetchRequest request(OVFood::entityName);
        request.predicate = store::Predicate::format("mainFoodDescription.mainFoodDescription BEGINSWITH %@",
                                                     {QStringLiteral("Carbonated beverage, cola")});
        const auto foods = m_controller->managedObjectContext()->execute(request);
        // Returns only from this helper if the food is missing; the test then fails on the name it
        // looks for.
        ASSERT_TRUE(foods && foods->size() == 1);
        static_cast<OVFood*>(foods->first())->setMainDescription("Apple cola");
    }
};

TEST_P(AppSearchPreparationTest, ASearchListsWhatASearchAfterThePreparationLists)
{
    for (int turn = 0; turn < GetParam().turnsBeforeTyping; ++turn)
        QCoreApplication::processEvents();
    if (GetParam().renamed)
        renameCola();
    type("apple");
    const QStringList listed = listedNames();
    // In the renamed cases the new name has to be found, so names read before the rename must not
    // be used. In the others it must be absent.
    EXPECT_EQ(listed.contains("Apple cola"), GetParam().renamed);
    EXPECT_TRUE(listed.contains("Apples, raw, with skin")) << listed.join(" | ").toStdString();

    clearField();
    // Twenty turns are far more than the 2 or 3 of the cases, to let the preparation end before
    // the same search is made again.
    for (int turn = 0; turn < 20; ++turn)
        QCoreApplication::processEvents();
    type("apple");
    // The same names in the same order are required, so the early search may not differ in ranking
    // either.
    EXPECT_EQ(listedNames(), listed);
}

// The two renamed cases differ by one turn: after 2 turns the rename falls between the reading of
// the foods and that of the names, after 3 it follows both.
INSTANTIATE_TEST_SUITE_P(Turns, AppSearchPreparationTest,
                         testing::Values(PreparationCase{"AtOnce", 0, false}, PreparationCase{"FoodsRead", 2, false},
                                         PreparationCase{"RenamedAfterTheFoodsWereRead", 2, true},
                                         PreparationCase{"RenamedAfterTheNamesWereRead", 3, true}),
                         [](const testing::TestParamInfo<PreparationCase>& info) { return info.param.name; });

TEST_F(AppSearchTest, TheSelectedMealTintsTheFieldAndTakesTheNextFood)
{
    // The second meal is used because the fourth takes foods when no meal is selected, which would
    // hide a selection that is ignored.
    OVMeal* lunch = journal()->meals().at(1);
    QItemSelectionModel* selection = journal()->outlineView()->selectionModel();
    selection->select(journal()->outlineModel()->indexOfMeal(lunch),
                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Two empty values would also be equal, so the next line makes sure that there is a colour at
    // all.
    EXPECT_EQ(field()->bgColor(), OVJournalOutlineModel::colorOfMeal(lunch));
    ASSERT_TRUE(field()->bgColor().has_value()) << "a default meal other than the fourth has its tint";

    addWithReturn("doughnuts");
    ASSERT_EQ(consumedFoods().size(), 1);
    // The selected meal has to survive the search, during which the journal is hidden.
    EXPECT_EQ(consumedFoods().first()->meal(), lunch);
}

} // namespace

namespace {

TEST_F(AppSearchTest, TheActionsBarOpensTheFoodEditor)
{
    addWithReturn("apples");
    selectInJournal(consumedFoods());
    // The valid tags end one below this value, so it is the first that stands for no segment.
    m_controller->runFoodAction(OVFoodActionsBar::SegmentCount);
    EXPECT_FALSE(m_controller->foodController()->isEditing()) << "a tag beyond the segments does nothing";

    // Edit is enabled because exactly one consumed food is selected, as the test above sets up.
    m_controller->foodActionsBar()->segment(OVFoodActionsBar::EditConsumedFood)->click();
    ASSERT_TRUE(m_controller->foodController()->isEditing());
    EXPECT_NE(m_controller->foodController()->currentFood(), nullptr);
    // The editor is closed before the next action, so that the later check sees an editor opened
    // by the new segment.
    m_controller->foodController()->cancel();
    EXPECT_FALSE(m_controller->foodController()->isEditing());

    m_controller->foodActionsBar()->segment(OVFoodActionsBar::NewFood)->click();
    ASSERT_TRUE(m_controller->foodController()->isEditing());
    EXPECT_EQ(m_controller->foodController()->currentFood()->mainDescription(), "New Food");
    EXPECT_EQ(m_controller->selectedFood(), m_controller->foodController()->currentFood())
        << "the new food heads the food list";
    // Ends the edit, so the test does not finish with the editor still open.
    m_controller->foodController()->cancel();
}

enum class Choice
{
    ReturnInTheList,
    DoubleClick
};

struct ChoiceCase
{
    const char* name;
    Choice choice;

    friend void PrintTo(const ChoiceCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class AppSearchChoiceTest : public AppSearchTest, public testing::WithParamInterface<ChoiceCase>
{};

// Return in the list and a double click have to end in the same state as Return in the field: food
// added, field empty, journal back, new row selected.
TEST_P(AppSearchChoiceTest, ChoosingAFoodInTheListAddsItAsReturnInTheFieldDoes)
{
    type("carbonated");
    ASSERT_EQ(listedNames().size(), 2);
    // Taken in the coordinates of the viewport, to which the double click is sent; the headers of
    // the table are outside it.
    const QRect secondRow = table()->visualRect(m_controller->foodsModel()->index(1, 0));
    switch (GetParam().choice) {
    case Choice::ReturnInTheList:
        // The first row is already selected, so one press of Down reaches the same food that the
        // double click hits.
        table()->setFocus();
        QTest::keyClick(table(), Qt::Key_Down);
        ASSERT_EQ(table()->selectedRow(), 1);
        QTest::keyClick(table(), Qt::Key_Return);
        break;
    case Choice::DoubleClick:
        QTest::mouseDClick(table()->viewport(), Qt::LeftButton, {}, secondRow.center());
        break;
    }
    // As in addWithReturn(), the new row is selected only at a later turn.
    QCoreApplication::processEvents();

    ASSERT_EQ(consumedFoods().size(), 1);
    EXPECT_EQ(consumedFoods().first()->food()->mainDescription(),
              "Carbonated beverage, pepper-type, contains caffeine");
    EXPECT_TRUE(journalShown());
    EXPECT_FALSE(m_controller->isInSearchMode());
    EXPECT_EQ(field()->text(), "");
    EXPECT_EQ(journal()->selectedConsumedFoods(), consumedFoods()) << "the new row is selected";
}

INSTANTIATE_TEST_SUITE_P(Ways, AppSearchChoiceTest,
                         testing::Values(ChoiceCase{"ReturnInTheList", Choice::ReturnInTheList},
                                         ChoiceCase{"DoubleClick", Choice::DoubleClick}),
                         [](const testing::TestParamInfo<ChoiceCase>& info) { return info.param.name; });

TEST_F(AppSearchTest, ADoubleClickBelowTheFoodsOrReturnWithoutASelectionAddsNothing)
{
    type("carbonated");
    // Two rows do not fill the table, so a point 5 pixels above the lower edge lies below the last
    // food.
    QTest::mouseDClick(table()->viewport(), Qt::LeftButton, {}, QPoint(10, table()->viewport()->height() - 5));
    // The search selected the first row, and Return would add it if the selection were left.
    table()->clearSelection();
    QTest::keyClick(table(), Qt::Key_Return);
    EXPECT_TRUE(m_controller->isInSearchMode());
    EXPECT_EQ(countInContext(OVConsumedFood::entityName), 0);
}

TEST_F(AppSearchTest, EscapeInTheFieldEmptiesItAndReturnsToTheJournal)
{
    for (AttachedPopover* bubble : {m_controller->addFoodsHelpBubble(), m_controller->mobiqoAdWindow()})
        bubble->hide(); // else Escape puts them away first
    type("carbonated");
    ASSERT_TRUE(m_controller->isInSearchMode());

    QTest::keyClick(field(), Qt::Key_Escape);

    EXPECT_EQ(field()->text(), "");
    EXPECT_EQ(m_controller->searchString(), "");
    EXPECT_FALSE(m_controller->isInSearchMode());
    EXPECT_TRUE(journalShown());
    // Without this move of the focus the next keys would still go to the emptied field.
    EXPECT_EQ(m_controller->mainWindow()->focusWidget(), journal()->outlineView()) << "the keys act on the journal";
    EXPECT_FALSE(field()->isUndoAvailable()) << "the search given up does not come back by Undo";
    EXPECT_EQ(countInContext(OVConsumedFood::entityName), 0);
}

// The keys to press, where the focus is at the start, and the text and number of entries they
// should leave behind.
struct UndoKeysCase
{
    const char* name;
    bool focusInJournal; // else in the search field
    const char* typed;   // into the search field first
    QList<QKeySequence> keys;
    const char* text;  // of the search field afterwards
    int consumedFoods; // in the store afterwards; the test added one before
};

void PrintTo(const UndoKeysCase& testCase, std::ostream* out)
{
    *out << testCase.name;
}

class AppUndoKeysTest : public AppSearchTest, public testing::WithParamInterface<UndoKeysCase>
{};

// Undo works through two histories, the field's typing and the journal's changes. The field's
// comes first while it has something to take back, and redo returns the steps in the opposite
// order.
TEST_P(AppUndoKeysTest, TheKeysTakeBackTheFieldsTypingFirstThenTheJournalsChanges)
{
    const UndoKeysCase& testCase = GetParam();
    addWithReturn("apples");
    ASSERT_EQ(countInContext(OVConsumedFood::entityName), 1);
    QMainWindow* window = m_controller->mainWindow();
    window->activateWindow();
    // The keys go to the focus widget, which exists only in an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    if (testCase.focusInJournal)
        journal()->outlineView()->setFocus();
    else
        field()->setFocus();
    // An empty string sends no key, so the journal case keeps its focus and an unchanged field.
    type(testCase.typed);

    for (const QKeySequence& key : testCase.keys) {
        // The focus widget is asked for before each key, since a key may have moved the focus.
        QTest::keySequence(QApplication::focusWidget(), key);
        // A changed text starts a new search, which has to settle before the next key.
        while (m_controller->moreSearchResultsAvailable())
            QCoreApplication::processEvents();
    }

    EXPECT_EQ(field()->text(), testCase.text);
    EXPECT_EQ(m_controller->searchString(), testCase.text);
    EXPECT_EQ(countInContext(OVConsumedFood::entityName), testCase.consumedFoods);
}

const QKeySequence undo(Qt::CTRL | Qt::Key_Z);
const QKeySequence redo(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
const QKeySequence redoAsOnOtherSystems(Qt::CTRL | Qt::Key_Y);

// With "zzz" typed, the first undo empties the field and leaves 1 entry, the second removes the
// entry and leaves 0. The first redo then brings back the entry with the field still empty, and
// the second retypes "zzz".
INSTANTIATE_TEST_SUITE_P(
    Keys, AppUndoKeysTest,
    testing::Values(UndoKeysCase{"EmptyFieldUndoesTheJournal", false, "", {undo}, "", 0},
                    UndoKeysCase{"TypedFieldUndoesItsTyping", false, "zzz", {undo}, "", 1},
                    UndoKeysCase{"ThenTheJournal", false, "zzz", {undo, undo}, "", 0},
                    UndoKeysCase{"RedoRetypesTheField", false, "zzz", {undo, redo}, "zzz", 1},
                    UndoKeysCase{"EmptyFieldRedoesTheJournal", false, "", {undo, redo}, "", 1},
                    UndoKeysCase{"RedoBringsBackTheJournalUndoneLast", false, "zzz", {undo, undo, redo}, "", 1},
                    UndoKeysCase{"ThenTheFieldsTyping", false, "zzz", {undo, undo, redo, redo}, "zzz", 1},
                    UndoKeysCase{"CtrlYRedoesToo", false, "", {undo, redoAsOnOtherSystems}, "", 1},
                    UndoKeysCase{"FocusInTheJournal", true, "", {undo}, "", 0}),
    [](const testing::TestParamInfo<UndoKeysCase>& info) { return info.param.name; });

} // namespace
