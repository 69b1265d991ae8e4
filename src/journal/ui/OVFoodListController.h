#pragma once

#include "journal/OVFoodEditorHost.h"

#include <QObject>

#include <functional>

class OVFoodSearchDriver;
class OVFoodsTableModel;
class OVJournalController;
class OVMainWindow;

// The switch between the journal and the food list of the search in the main window, the food list's
// selection, and the food actions that the two selections allow. It is what the food editor knows of the window.
class OVFoodListController : public QObject, public OVFoodEditorHost
{
    Q_OBJECT

public:
    // Sets the application's search string, which comes back here through searchStringChanged().
    using SearchStringSetter = std::function<void(const QString&)>;

    OVFoodListController(store::ObjectContext* context, OVMainWindow& window, OVJournalController& journal,
                         OVFoodSearchDriver& searchDriver, OVFoodsTableModel& foodsModel,
                         SearchStringSetter setSearchString);

    // A changed search string: a new search and the food list, or the journal for an empty one.
    void searchStringChanged(const QString& searchString);
    // A new search for the text; its first batch is in the food list when it returns.
    void searchFoods(const QString& searchString);

    store::ObjectContext* managedObjectContext() override { return m_context; }
    QWidget* mainWindow() const override;
    bool isInSearchMode() const override { return m_isInSearchMode; }
    void showFoodsView() override;
    void hideFoodsView() override;
    OVFood* selectedFood() const override;
    void addFoodToTheTopOfTheSearchList(OVFood* food) override;
    void removeFoodFromTheTopOfTheSearchList(OVFood* food) override;
    void selectFoodInSearchList(OVFood* food) override;
    void setSearchString(const QString& searchString) override { m_setSearchString(searchString); }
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
    // Return in the search field or in the food list, or a double-click on a food: the food list's selected
    // food goes into the journal.
    void textFieldDidSelectObjectWithIndex(int row);
    // Back to the journal, then the selected food of the food list is added to it.
    void addConsumedFood();
    // The results of the nutrient search in the food list, in their order, each with a bar of its value under the
    // key path (relevance without one) headed by the title; the search field shows the label.
    void showFoodMatches(const QList<OVFood*>& foods, const QString& relevanceKeyPath, const QString& relevanceTitle,
                         const QString& searchFieldLabel);

signals:
    // A segment of the food actions bar was clicked.
    void foodActionRequested(int tag);
    // The food list came in the journal's place, or the journal came back.
    void foodsViewVisibilityChanged();
    // The journal took the food list's place again.
    void foodsViewHidden();

private:
    void connectSearch();
    // Escape in the search field: the journal again, with the keyboard focus.
    void returnToJournal();
    void journalSelectionDidChange();

    store::ObjectContext* m_context;
    OVMainWindow& m_window;
    OVJournalController& m_journal;
    OVFoodSearchDriver& m_searchDriver;
    OVFoodsTableModel& m_foodsModel;
    SearchStringSetter m_setSearchString;
    bool m_isInSearchMode = false;
    bool m_canEditFood = false;
    bool m_canMakeFoodFromSelection = false;
};
