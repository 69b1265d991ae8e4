/*
 * Switches the main window between the journal and the list of found foods, and enables the food
 * actions by the selection of the view in front. Typed text goes out through m_setSearchString and
 * returns in searchStringChanged(), which searches and shows the list, or goes back to the journal
 * for empty text. m_isInSearchMode decides which of the two selection handlers may set the action
 * flags; the other returns without effect. Choosing a food hides the list and then adds that food
 * to the journal.
 */
#include "journal/ui/OVFoodListController.h"

#include "journal/OVFoodSearchDriver.h"
#include "journal/OVFoodsTableModel.h"
#include "journal/ui/OVConsumedFoodsTableOutlineView.h"
#include "journal/ui/OVFoodActionsBar.h"
#include "journal/ui/OVFoodsSearchField.h"
#include "journal/ui/OVFoodsTableView.h"
#include "journal/ui/OVJournalController.h"
#include "journal/ui/OVMainWindow.h"

#include <QItemSelectionModel>

OVFoodListController::OVFoodListController(store::ObjectContext* context, OVMainWindow& window,
                                           OVJournalController& journal, OVFoodSearchDriver& searchDriver,
                                           OVFoodsTableModel& foodsModel, SearchStringSetter setSearchString)
    : m_context(context)
    , m_window(window)
    , m_journal(journal)
    , m_searchDriver(searchDriver)
    , m_foodsModel(foodsModel)
    , m_setSearchString(std::move(setSearchString))
{
    // The flags already start as false; these calls bring the segments of the actions bar in line
    // with them.
    setCanEditFood(false);
    setCanMakeFoodFromSelection(false);
    connectSearch();
}

void OVFoodListController::connectSearch()
{
    OVFoodsSearchField* searchField = m_window.searchField();
    connect(searchField, &OVFoodsSearchField::searchTextChanged, this,
            [this](const QString& text) { m_setSearchString(text); });
    connect(searchField, &OVFoodsSearchField::hideFoodsViewRequested, this, &OVFoodListController::hideFoodsView);
    connect(searchField, &OVFoodsSearchField::didSelectObjectWithIndex, this,
            &OVFoodListController::textFieldDidSelectObjectWithIndex);
    connect(searchField, &OVFoodsSearchField::searchCancelled, this, &OVFoodListController::returnToJournal);
    connect(m_window.foodsTableView(), &OVFoodsTableView::selectionDidChange, this,
            &OVFoodListController::tableViewSelectionDidChange);
    connect(m_window.foodsTableView(), &OVFoodsTableView::rowChosen, this,
            &OVFoodListController::textFieldDidSelectObjectWithIndex);
    connect(m_window.foodActionsBar(), &OVFoodActionsBar::segmentClicked, this,
            &OVFoodListController::foodActionRequested);

    // The journal gets a function, not a food, so each call reads the selection of that moment. It
    // captures this object, so the journal must not call it after the controller is gone.
    m_journal.setSearchSelection([this] { return selectedFood(); });
    connect(&m_journal, &OVJournalController::selectionChanged, this, &OVFoodListController::journalSelectionDidChange);
    connect(&m_journal, &OVJournalController::searchFieldTintChanged, this,
            [this] { m_window.searchField()->setBgColor(m_journal.searchFieldTint()); });
    connect(&m_journal, &OVJournalController::searchFieldFocusRequested, this, &OVFoodListController::focusSearchField);
}

void OVFoodListController::searchStringChanged(const QString& searchString)
{
    OVFoodsSearchField* searchField = m_window.searchField();
    // Text typed in the field comes back here unchanged and is not written again, which ends the
    // round trip through the setter.
    if (searchField->text() != searchString)
        searchField->setText(searchString);
    if (searchString.isEmpty()) {
        hideFoodsView();
        return;
    }
    // Searching first puts the new rows in place before showFoodsView() derives the actions from
    // the list's selection.
    searchFoods(searchString);
    showFoodsView();
}

void OVFoodListController::searchFoods(const QString& searchString)
{
    m_foodsModel.forgetEditorChanges();
    m_searchDriver.searchFoods(searchString);
}

QWidget* OVFoodListController::mainWindow() const
{
    return &m_window;
}

void OVFoodListController::showFoodsView()
{
    // Further typing while the list is shown stops here, so the signal marks a real switch and not
    // each new search.
    if (m_window.showsFoodsView())
        return;
    // Has to be set before tableViewSelectionDidChange() below, which does nothing outside search
    // mode.
    m_isInSearchMode = true;
    m_journal.setInSearchMode(true);
    m_window.showFoodsView();
    tableViewSelectionDidChange();
    emit foodsViewVisibilityChanged();
}

void OVFoodListController::hideFoodsView()
{
    if (!m_window.showsFoodsView())
        return;
    // The journal comes back first, so that the emptied text, which asks to hide the list again, finds it hidden.
    m_window.showJournalView();
    m_isInSearchMode = false;
    m_journal.setInSearchMode(false);
    // A field the user emptied keeps its typing for Undo; one emptied here starts afresh.
    if (!m_window.searchField()->text().isEmpty())
        m_window.searchField()->setText(QString());
    // The list's selection no longer counts. journalSelectionDidChange() sets both flags again
    // when the journal next reports a selection change.
    setCanEditFood(false);
    setCanMakeFoodFromSelection(false);
    emit foodsViewVisibilityChanged();
    emit foodsViewHidden();
}

// Fills the list without a search string, so searchStringChanged() plays no part. The keyboard
// focus goes to the list instead of the search field.
void OVFoodListController::showFoodMatches(const QList<OVFood*>& foods, const QString& relevanceKeyPath,
                                           const QString& relevanceTitle, const QString& searchFieldLabel)
{
    m_foodsModel.forgetEditorChanges();
    m_searchDriver.setFoodMatches(foods, relevanceKeyPath, relevanceTitle);
    showFoodsView();
    m_window.searchField()->showAdvancedSearchLabel(searchFieldLabel);
    m_window.foodsTableView()->setFocus(Qt::OtherFocusReason);
}

OVFood* OVFoodListController::selectedFood() const
{
    return m_foodsModel.foodAt(m_window.foodsTableView()->selectedRow());
}

void OVFoodListController::addFoodToTheTopOfTheSearchList(OVFood* food)
{
    m_foodsModel.addFoodToTop(food);
    // The added food is now row 0, so selectedFood() refers to it from here on.
    m_window.foodsTableView()->selectOnlyRow(0);
}

void OVFoodListController::removeFoodFromTheTopOfTheSearchList(OVFood* food)
{
    m_foodsModel.removeFood(food);
    // Selects the food that has moved up to row 0, whatever was selected before.
    m_window.foodsTableView()->selectOnlyRow(0);
}

void OVFoodListController::selectFoodInSearchList(OVFood* food)
{
    m_window.foodsTableView()->selectOnlyRow(m_foodsModel.rowOfFood(food));
}

void OVFoodListController::focusSearchField()
{
    m_window.searchField()->setFocus(Qt::OtherFocusReason);
}

QList<OVConsumedFood*> OVFoodListController::selectedConsumedFoods() const
{
    return m_journal.selectedConsumedFoods();
}

void OVFoodListController::deleteSelectedConsumedFoods()
{
    m_journal.deleteConsumedFoods();
}

// Editing, deleting and duplicating share one flag, so their three segments are switched together.
void OVFoodListController::setCanEditFood(bool canEditFood)
{
    m_canEditFood = canEditFood;
    for (const int tag :
         {OVFoodActionsBar::EditConsumedFood, OVFoodActionsBar::DeleteFood, OVFoodActionsBar::DuplicateFood})
        m_window.foodActionsBar()->setSegmentEnabled(tag, canEditFood);
}

void OVFoodListController::setCanMakeFoodFromSelection(bool canMakeFoodFromSelection)
{
    m_canMakeFoodFromSelection = canMakeFoodFromSelection;
    m_window.foodActionsBar()->setSegmentEnabled(OVFoodActionsBar::MakeFoodFromSelection, canMakeFoodFromSelection);
}

void OVFoodListController::tableViewSelectionDidChange()
{
    if (!m_isInSearchMode)
        return;
    setCanMakeFoodFromSelection(false);
    // With no row or with two rows selected the actions are off; with exactly one they are on.
    setCanEditFood(m_window.foodsTableView()->selectionModel()->selectedRows().size() == 1);
}

// The row is ignored: addConsumedFood() reads the table's own selection, so the search field and
// the table can share this slot.
void OVFoodListController::textFieldDidSelectObjectWithIndex(int)
{
    addConsumedFood();
}

void OVFoodListController::addConsumedFood()
{
    // Hiding empties the search text, but searchStringChanged() returns for an empty string before
    // it starts a search. The result rows therefore stay, and selectedFood() still finds the
    // chosen food on the next line.
    hideFoodsView();
    m_journal.addConsumedFood(selectedFood());
}

void OVFoodListController::returnToJournal()
{
    hideFoodsView();
    // The focus moves once the journal is back in front, so the keyboard works there at once.
    m_journal.outlineView()->setFocus(Qt::OtherFocusReason);
}

void OVFoodListController::journalSelectionDidChange()
{
    // While the food list is in front its selection governs the actions, and changes in the
    // journal behind it must not overwrite them.
    if (m_isInSearchMode)
        return;
    setCanEditFood(m_journal.canEditFood());
    setCanMakeFoodFromSelection(m_journal.canMakeFoodFromSelection());
}
