#pragma once

#include <QList>
#include <QString>

class OVConsumedFood;
class OVFood;
class QWidget;

namespace store {
class ObjectContext;
}

// What the food editor needs of the main window: the context, the food list of the search and its selection,
// the journal's selection, and the switch between the food list and the journal.
class OVFoodEditorHost
{
public:
    virtual ~OVFoodEditorHost() = default;

    virtual store::ObjectContext* managedObjectContext() = 0;
    // The window the editor's sheet and alerts sit on.
    virtual QWidget* mainWindow() const = 0;

    // True while the food list, not the journal, is shown.
    virtual bool isInSearchMode() const = 0;
    virtual void showFoodsView() = 0;
    virtual void hideFoodsView() = 0;
    // The last selected food of the food list, or null.
    virtual OVFood* selectedFood() const = 0;
    // Puts the food at the top of the food list and selects it, or takes it off the list (selecting the top row).
    virtual void addFoodToTheTopOfTheSearchList(OVFood* food) = 0;
    virtual void removeFoodFromTheTopOfTheSearchList(OVFood* food) = 0;
    // Selects exactly this food in the food list.
    virtual void selectFoodInSearchList(OVFood* food) = 0;
    // Sets the search field's text, which starts a search for it.
    virtual void setSearchString(const QString& searchString) = 0;
    // Gives the search field the keyboard focus.
    virtual void focusSearchField() = 0;

    // The consumed foods selected in the journal, in row order.
    virtual QList<OVConsumedFood*> selectedConsumedFoods() const = 0;
    // Deletes the journal's selected rows (the Edit menu's Delete).
    virtual void deleteSelectedConsumedFoods() = 0;
};
