#pragma once

#include <QColor>
#include <QList>
#include <QModelIndex>
#include <QObject>
#include <QPointer>
#include <QString>

#include "platform/store/ObjectHandle.h"

#include <functional>
#include <optional>

class OVConsumedFood;
class OVConsumedFoodsTableOutlineView;
class OVJournalOutlineModel;
class QWidget;
class OVFood;
class OVMeal;
class OVNutrientDescription;
class OVUser;
class QMimeData;

namespace store {
class ObjectContext;
}

// The day's food journal: the meals of the outline with the consumed foods of the selected day and user, the
// per-meal cache the outline reads, and the operations that add, move and delete consumed foods.
class OVJournalController : public QObject
{
    Q_OBJECT

public:
    OVJournalController(store::ObjectContext* context, std::function<QString()> selectedDay,
                        std::function<OVUser*()> currentUser, QObject* parent = nullptr);
    ~OVJournalController() override;

    // The journal's view; the main window places it.
    QWidget* journalView() const;
    OVConsumedFoodsTableOutlineView* outlineView() const;
    OVJournalOutlineModel* outlineModel() const { return m_model; }

    // Rebuilds the cache from the store, reloads the outline, expands every meal and selects nothing.
    void updateConsumedFoodsFilterPredicate();

    // Adds the food chosen in the search results to the journal and starts editing its amount.
    void addConsumedFood(OVFood* selectedFood);
    // Inserts a consumed food of that food into that meal; the caller rebuilds.
    OVConsumedFood* createConsumedFood(OVFood* food, OVMeal* meal);
    // Expands the food's meal, adds the food's row to the selection and starts editing its amount.
    void selectAndEditConsumedFood(OVConsumedFood* consumedFood);
    // Deletes the right-clicked consumed food, else the selected ones, and rebuilds.
    void deleteConsumedFoods();

    // The nutrients, in order, of the text the clipboard and a drag carry beside the consumed foods.
    void setNutrientDescriptions(std::function<QList<OVNutrientDescription*>()> nutrientDescriptions);
    // The folder the food file of a drag out of the journal is written to.
    void setFoodFileFolder(const QString& folder) { m_foodFileFolder = folder; }
    // The clipboard form of the consumed foods; null without any.
    QMimeData* writeConsumedFoods(const QList<OVConsumedFood*>& consumedFoods) const;
    // The selected consumed foods onto the clipboard.
    void copyConsumedFoods();
    // The selected consumed foods onto the clipboard, then deleted; the journal is rebuilt.
    void cutConsumedFoods();
    bool pasteboardHasConsumedFoods() const;
    // New consumed foods from the clipboard on the selected day, numbered after its last one, in the selected
    // meal (else the copied one's, else the meal for new consumed foods). Entries that name a food or portion this
    // store does not hold are left out, and the user is told. The journal is rebuilt.
    QList<OVConsumedFood*> doPasteConsumedFoods();

    // A food file as a new own food; null when the path names no food file, or, with the error presented, when
    // it cannot be read.
    OVFood* importFoodFile(const QString& path);
    // The consumed foods of the last drag out of the journal that still exist, and the food file written for it.
    QList<OVConsumedFood*> draggedFoods() const;
    QString draggedFileName() const { return m_draggedFileName; }
    // Moves the right-clicked consumed food, else the selected ones, to the meal of that row of the outline, and
    // rebuilds.
    void changeConsumedFoodMeal(int mealRow);

    // The highest sequence number of the day's consumed foods + 1; 1 for the day's first.
    qint64 nextSequenceNumberForNewConsumedFood() const;
    // The highest sequence number of the current user's consumed foods of that day and meal + 1; 1 for the first.
    // Consumed foods dropped into a meal are numbered from here on. Logs the ids of those consumed foods.
    qint64 nextSequenceNumberForConsumedFoodWithDayId(const QString& day, OVMeal* meal) const;
    // The selected meal; else the fourth meal by sequence number; else, with fewer meals, the last; null when there
    // is no meal.
    OVMeal* mealForNewConsumedFood() const;
    // Every meal, by sequence number.
    QList<OVMeal*> meals() const;
    // The current user's consumed foods of the day and meal, unsorted; none without a meal.
    QList<OVConsumedFood*> consumedFoodsWithDayId(const QString& day, OVMeal* meal) const;

    // Selects the row of the meal at that position by start hour alone; a position outside the meals does nothing.
    void selectMealWithIndex(int index);
    void deselectAll();

    // The first selected meal row; else the meal of the first selected consumed food; else null.
    OVMeal* selectedMeal() const;
    // In row order.
    QList<OVConsumedFood*> selectedConsumedFoods() const;
    QList<OVMeal*> selectedMeals() const;
    // The consumed foods of the cache.
    QList<OVConsumedFood*> allConsumedFoods() const;
    // The selected consumed foods; the day's when none is selected.
    QList<OVConsumedFood*> inspectedConsumedFoods() const;
    bool canEditFood() const;
    bool canMakeFoodFromSelection() const;

    // While the search results are shown no food is made from the selection.
    void setInSearchMode(bool inSearchMode);
    // The food selected in the search results, which a consumed food created for another food also touches.
    void setSearchSelection(std::function<OVFood*()> selectedSearchFood);
    // The search field's tint for the selection: the colour of the selected meal, or of the selected consumed
    // food's meal; none otherwise.
    std::optional<QColor> searchFieldTint() const { return m_searchFieldTint; }

    // Whether the meal tints the search field: it has a colour, and for meal 4 (the default meal of new consumed
    // foods) one other than its default.
    static bool colorForMealShouldChange(const OVMeal* meal);

signals:
    // The outline's selection changed (the inspected foods and the food-action states with it).
    void selectionChanged();
    // An amount or portion was edited: the day's energy and nutrients must be shown anew.
    void consumedFoodsEdited();
    // The journal was rebuilt: the day's totals and the activities journal must be shown anew.
    void journalRebuilt();
    // The search field's tint may have changed (searchFieldTint()); it is redrawn.
    void searchFieldTintChanged();
    // A single meal row was selected: the search field takes the keyboard focus.
    void searchFieldFocusRequested();

private:
    void deleteConsumedFoods(const QList<OVConsumedFood*>& doomed);
    QMimeData* writeItems(const QList<OVConsumedFood*>& consumedFoods);
    bool acceptDrop(const QMimeData* data, const QModelIndex& item);
    // The item's meal: the meal of a meal row, or of a consumed-food row; null for none.
    OVMeal* mealOfItem(const QModelIndex& item) const;
    bool moveDraggedFoods(OVMeal* target);
    bool importDroppedFoodFiles(const QMimeData* data, const QModelIndex& item);
    OVConsumedFood* insertConsumedFood(OVFood* food, OVMeal* meal, OVFood* selectedSearchFood);
    QList<OVConsumedFood*> targetedConsumedFoods() const;
    QModelIndexList selectedRowsInOrder() const;
    void outlineSelectionDidChange();
    void expandAllMeals();

    store::ObjectContext* m_context;
    std::function<QString()> m_selectedDay;
    std::function<OVUser*()> m_currentUser;
    std::function<OVFood*()> m_selectedSearchFood;
    std::function<QList<OVNutrientDescription*>()> m_nutrientDescriptions;
    QString m_foodFileFolder;
    QList<store::ObjectHandle> m_draggedFoods;
    QString m_draggedFileName;
    OVJournalOutlineModel* m_model;
    QPointer<OVConsumedFoodsTableOutlineView> m_view;
    QList<OVConsumedFood*> m_inspectedConsumedFoods;
    std::optional<QColor> m_searchFieldTint;
    bool m_canEditFood = false;
    bool m_canMakeFoodFromSelection = false;
    bool m_inSearchMode = false;
};
