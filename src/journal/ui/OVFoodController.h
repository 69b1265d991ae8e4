#pragma once

#include "journal/OVFoodEditorNutrientModel.h"
#include "journal/OVPortionsController.h"
#include "model/Change.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class OVConsumedFood;
class OVFood;
class OVFoodEditorHost;
class OVFoodEditorSheet;
class OVChangesManager;

namespace store {
class ObjectContext;
class UndoManager;
} // namespace store

// Runs the food editor: a sheet on the main window in which the user creates an own food (new, duplicated from a
// food, or made from the consumed foods selected in the journal), edits an own food, or edits only the portions
// of a database food; and deletes foods.
//
// Everything from opening the sheet to confirming or cancelling is one undo group on the context's undo manager.
// Portions change at once; the name and the nutrient values are typed into buffers that reach the food only on
// confirm, the values scaled from `gramsForNutrients` to 100 g. Cancelling undoes the group and brings the change
// log back to what it held when the sheet opened.
class OVFoodController : public QObject
{
    Q_OBJECT

public:
    explicit OVFoodController(OVFoodEditorHost& host, QObject* parent = nullptr);
    ~OVFoodController() override;

    // The actions of the food action bar.
    void newFood();
    void duplicateFood();
    void makeFoodFromSelection();
    void editConsumedFood();
    void editFood();
    void deleteFood();
    // The sheet's buttons.
    void updateFood();
    void cancel();
    void insertPortion();
    void removePortion();

    bool isEditing() const { return m_editing; }
    OVFood* currentFood() const { return m_currentFood; }
    float gramsForNutrients() const { return m_gramsForNutrients; }
    // A negative amount becomes 0 (which the confirm refuses for an own food).
    void setGramsForNutrients(float grams);
    const QString& foodName() const { return m_foodName; }
    void setFoodName(const QString& name) { m_foodName = name; }
    const QString& title() const { return m_title; }
    const QString& updateButtonTitle() const { return m_updateButtonTitle; }
    // True while only the portions of a database food are edited.
    bool defaultFoodInEdit() const { return m_defaultFoodInEdit; }

    OVPortionsController& portionsController() { return m_portions; }
    OVFoodEditorNutrientModel& nutrients() { return m_nutrients; }
    // The sheet once it has been opened; null before.
    OVFoodEditorSheet* sheet() const;

signals:
    // An edit was confirmed or cancelled: the food's values may differ from what the window shows.
    void editEnded();

private:
    store::ObjectContext* context() const;
    store::UndoManager& undoManager() const;
    OVChangesManager* changesManager() const;
    // The selected food of the food list, or in the journal the food of the first selected consumed food.
    OVFood* foodOfSelection() const;

    // Sets the texts and the grams, opens the undo group and remembers the change log.
    void beginEdit(const char* titleKey, const char* buttonKey, bool defaultFoodInEdit);
    void showEditFoodSheet(OVFood* food);
    void hideEditFoodSheet();
    void endEdit();
    // An own food in the custom food database, its insertion logged.
    OVFood* insertOwnFood();
    // Puts the food at the top of the food list; undoing the edit takes it off again.
    void addFoodToTheTopOfTheSearchList(OVFood* food);
    void updateFoodWithDataFromConsumedFoods(OVFood* food, const QList<OVConsumedFood*>& consumedFoods);
    void updateTotalNutrientValues(OVFood* food, const QList<OVConsumedFood*>& consumedFoods, double grams);
    void updateNutrientValuesFromBuffer();
    void foodMayNotBeEditedAlertDidEnd(int button);
    // Asks the user for grams above 0.
    void refuseGrams();

    OVFoodEditorHost& m_host;
    OVPortionsController m_portions;
    OVFoodEditorNutrientModel m_nutrients;
    QPointer<OVFoodEditorSheet> m_sheet;
    OVFood* m_currentFood = nullptr;
    float m_gramsForNutrients = 100;
    QString m_foodName;
    QString m_title;
    QString m_updateButtonTitle;
    bool m_defaultFoodInEdit = false;
    bool m_editing = false;
    QList<Change> m_changesAtOpening;
};
