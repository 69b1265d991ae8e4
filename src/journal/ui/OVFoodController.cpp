/*
 * Runs the editing of foods: each command picks or inserts a food, opens an edit with beginEdit()
 * and shows the sheet. Name and nutrient values are edited in buffers, while inserted foods and
 * portion changes go straight into the store's context. An edit ends either in updateFood(), which
 * writes the buffers and drops the undo stack, or in cancel(), which undoes the group and restores
 * the change log. Between the two, m_editing is true and exactly one undo group is open, so
 * changes that a cancel should take back must come after beginEdit().
 */
#include "journal/ui/OVFoodController.h"

#include "journal/OVFoodEditorHost.h"
#include "journal/ui/OVFoodEditorSheet.h"
#include "model/OVChangesManager.h"
#include "model/OVConsumedFood.h"
#include "model/OVEntityTypeMapper.h"
#include "model/OVFood.h"
#include "model/OVFoodDatabase.h"
#include "model/OVFoodPortion.h"
#include "model/OVNutrientKeys.h"
#include "model/OVNutrientValues.h"
#include "model/Utils.h"
#include "platform/foundation/AssertionFailure.h"
#include "platform/foundation/Presenter.h"
#include "platform/foundation/StringTable.h"
#include "platform/store/ObjectContext.h"

#include <QWidget>

#include <algorithm>

namespace {

constexpr qint64 servingPortionCode = 5;
// Stored nutrient values refer to this amount; it is also the reference amount with which each
// edit starts.
constexpr float gramsOfTheNutrientValues = 100;

QString localized(const char* key)
{
    return StringTable::localizedString(QString::fromUtf8(key));
}

// `preferred` when no portion of the food has it (a negative code: none preferred), else a code above every
// portion code of the store and of the food.
qint64 freePortionCode(const OVFood& food, qint64 preferred)
{
    // With portions 1, 5 and 7, a preferred 9 is free and returned as it is. A preferred 5 is
    // taken, so the result is at least 8, or more if the store's next code is higher.
    qint64 highest = 0;
    bool taken = false;
    for (const OVFoodPortion* portion : food.foodPortions()) {
        highest = std::max(highest, portion->portionCode());
        taken = taken || portion->portionCode() == preferred;
    }
    if (preferred >= 0 && !taken)
        return preferred;
    return std::max(OVFoodPortion::getNextDefaultFoodPortionId(food.context()), highest + 1);
}

} // namespace

OVFoodController::OVFoodController(OVFoodEditorHost& host, QObject* parent)
    : QObject(parent)
    , m_host(host)
{}

OVFoodController::~OVFoodController()
{
    // The sheet belongs to the main window but calls this controller.
    delete m_sheet.data();
}

OVFoodEditorSheet* OVFoodController::sheet() const
{
    return m_sheet;
}

store::ObjectContext* OVFoodController::context() const
{
    return m_host.managedObjectContext();
}

store::UndoManager& OVFoodController::undoManager() const
{
    return context()->undoManager();
}

OVChangesManager* OVFoodController::changesManager() const
{
    return OVChangesManager::forContext(context());
}

// In search mode the food selected in the list, in the journal the food of the first selected row.
// Null when no row is selected, so callers have to check.
OVFood* OVFoodController::foodOfSelection() const
{
    if (m_host.isInSearchMode())
        return m_host.selectedFood();
    const QList<OVConsumedFood*> consumedFoods = m_host.selectedConsumedFoods();
    return consumedFoods.isEmpty() ? nullptr : consumedFoods.first()->food();
}

void OVFoodController::setGramsForNutrients(float grams)
{
    // Negative input and NaN both become 0, which updateFood() refuses for foods that are not
    // default ones.
    m_gramsForNutrients = std::max(0.0f, grams);
}

// Has to be followed by updateFood() or cancel(), which close the undo group opened here. The
// reference amount goes back to 100 g, so that a value typed in the last edit does not scale this
// one.
void OVFoodController::beginEdit(const char* titleKey, const char* buttonKey, bool defaultFoodInEdit)
{
    m_title = localized(titleKey);
    m_updateButtonTitle = localized(buttonKey);
    m_defaultFoodInEdit = defaultFoodInEdit;
    m_gramsForNutrients = gramsOfTheNutrientValues;
    // The edit's group must hold the edit alone: a group still open with earlier changes (made in this turn of
    // the event loop) would take them along when a cancel undoes it. Confirm and cancel clear the stack anyway.
    undoManager().removeAllActions();
    undoManager().beginUndoGrouping();
    if (OVChangesManager* changes = changesManager())
        m_changesAtOpening = changes->snapshotChanges();
    m_editing = true;
}

// Fills the sheet's data before showing it. Name and nutrients are buffered and reach the food in
// updateFood(); the portions work on the food itself and rely on the undo group for a cancel. The
// sheet is created at the first edit and reused. Nutrients are locked when a default food is open
// for its portions.
void OVFoodController::showEditFoodSheet(OVFood* food)
{
    m_currentFood = food;
    m_foodName = food->mainDescription();
    m_nutrients.loadFrom(food->nutrientValues());
    m_nutrients.setEditable(!m_defaultFoodInEdit);
    m_portions.setFood(food);
    if (!m_sheet)
        m_sheet = new OVFoodEditorSheet(*this, m_host.mainWindow());
    m_sheet->showEdit();
}

void OVFoodController::hideEditFoodSheet()
{
    if (m_sheet)
        m_sheet->dismiss();
    m_host.focusSearchField();
}

// Comes after the undo stack and the change log are settled, because listeners of editEnded may
// act on them at once. The snapshot is of no use once the edit is over.
void OVFoodController::endEdit()
{
    m_editing = false;
    m_changesAtOpening.clear();
    emit editEnded();
}

OVFood* OVFoodController::insertOwnFood()
{
    OVFood* food = OVFood::insertCustomFoodIntoManagedObjectContext(context());
    food->setFoodDatabase(OVFoodDatabase::findFoodDatabaseWithId(OVFoodDatabase::customFoodsIdentifier, context()));
    return food;
}

void OVFoodController::addFoodToTheTopOfTheSearchList(OVFood* food)
{
    OV_ASSERT(food != nullptr, QStringLiteral("food != nil"));
    m_host.addFoodToTheTopOfTheSearchList(food);
    // The list is not part of the store, so a cancel needs this action to take the row out again.
    undoManager().registerUndo([this, food] { m_host.removeFoodFromTheTopOfTheSearchList(food); });
}

void OVFoodController::newFood()
{
    beginEdit("New Food", "Add Food", false);
    // Logged once, with its database set.
    OVChangesManager* changes = changesManager();
    if (changes)
        changes->disableLogging();
    OVFood* food = insertOwnFood();
    if (changes) {
        // Logging has to be on again before the entry is written by hand, and for the changes that
        // follow in the edit.
        changes->enableLogging();
        changes->logInsertedChange(Utils::getEntityIdString(food->foodCode()), OVFood::entityName, food);
    }
    m_host.showFoodsView();
    addFoodToTheTopOfTheSearchList(food);
    showEditFoodSheet(food);
}

void OVFoodController::duplicateFood()
{
    // Read before showFoodsView(), since foodOfSelection() answers according to the mode the host
    // is in.
    const OVFood* source = foodOfSelection();
    OV_ASSERT(source != nullptr, QStringLiteral("selectedFood != nil"));
    beginEdit("Duplicate Food", "Add Food", false);
    OVFood* food = insertOwnFood();
    food->updateFromFood(source);
    m_host.showFoodsView();
    addFoodToTheTopOfTheSearchList(food);
    showEditFoodSheet(food);
}

void OVFoodController::makeFoodFromSelection()
{
    // Taken before the view changes, while the journal's selection is still the one the user made.
    const QList<OVConsumedFood*> consumedFoods = m_host.selectedConsumedFoods();
    OV_ASSERT(!consumedFoods.isEmpty(), QStringLiteral("consumedFoods.count > 0"));
    beginEdit("New Food From Selection", "Add Food", false);
    OVFood* food = insertOwnFood();
    updateFoodWithDataFromConsumedFoods(food, consumedFoods);
    m_host.showFoodsView();
    addFoodToTheTopOfTheSearchList(food);
    // Cancelling goes back to the journal.
    undoManager().registerUndo([this] { m_host.hideFoodsView(); });
    showEditFoodSheet(food);
}

// One consumed food gives a copy of its food; several give a new food with summed nutrients.
// Either way a serving portion of the total weight is added: rows of 150 g and 50 g make a serving
// of 200 g.
void OVFoodController::updateFoodWithDataFromConsumedFoods(OVFood* food, const QList<OVConsumedFood*>& consumedFoods)
{
    OV_ASSERT(food != nullptr, QStringLiteral("food != nil"));
    OV_ASSERT(!consumedFoods.isEmpty(), QStringLiteral("consumedFoods.count > 0"));
    double grams = 0;
    for (const OVConsumedFood* consumedFood : consumedFoods)
        grams += consumedFood->consumedGrams();
    if (consumedFoods.size() == 1) {
        const OVFood* source = consumedFoods.first()->food();
        OV_ASSERT(source != nullptr, QStringLiteral("food != nil"));
        food->updateFromFood(source);
    } else {
        food->setMainDescription(localized("New Food From Selection"));
        updateTotalNutrientValues(food, consumedFoods, grams);
    }
    // The copied portions may hold the serving's usual code already.
    food->addFoodPortionWithPortionDescription(localized("serving"), static_cast<float>(grams),
                                               freePortionCode(*food, servingPortionCode));
}

// Adds up each nutrient over the consumed foods and converts the sum to 100 g. With 6 g and 2 g of
// a nutrient in 200 g eaten, the value is 8 * 100 / 200 = 4.
void OVFoodController::updateTotalNutrientValues(OVFood* food, const QList<OVConsumedFood*>& consumedFoods,
                                                 double grams)
{
    OVNutrientValues* values = food->nutrientValues();
    for (const QString& key : OVNutrientKeys::allKeys()) {
        double consumed = 0;
        for (const OVConsumedFood* consumedFood : consumedFoods)
            consumed += consumedFood->consumedNutrient(key);
        // A total weight of 0 would divide by zero; the values are then 0.
        values->setNutrientValue(key, grams > 0 ? static_cast<float>(consumed * 100 / grams) : 0.0f);
    }
}

// In the journal the food is first put into the search list and selected there, because editFood()
// takes its food from the list's selection.
void OVFoodController::editConsumedFood()
{
    if (m_host.isInSearchMode()) {
        editFood();
        return;
    }
    const QList<OVConsumedFood*> consumedFoods = m_host.selectedConsumedFoods();
    OV_ASSERT(consumedFoods.size() == 1, QStringLiteral("exactly one consumed food is selected"));
    OVFood* food = consumedFoods.first()->food();
    OV_ASSERT(food != nullptr, QStringLiteral("the consumed food has a food"));
    m_host.showFoodsView();
    m_host.addFoodToTheTopOfTheSearchList(food);
    m_host.selectFoodInSearchList(food);
    editFood();
}

void OVFoodController::editFood()
{
    OVFood* food = m_host.selectedFood();
    OV_ASSERT(food != nullptr, QStringLiteral("selectedFood != nil"));
    // Set before the alert, since the answer arrives later and the portions branch reads it from
    // here.
    m_currentFood = food;
    if (!food->isDefault()) {
        beginEdit("Edit Food", "Update Food", false);
        showEditFoodSheet(food);
        return;
    }
    const Alert alert{.messageText = localized("Only portions of default foods can be edited."),
                      .informativeText = localized("Would you like to make a copy and edit it?"),
                      .buttons = {localized("Duplicate & Edit"), localized("Cancel"), localized("Edit Food Portions")}};
    // The answer may come after this controller is gone; the QPointer is null then and the answer
    // is dropped.
    Presenter::shared().runAlert(alert, m_host.mainWindow(), [self = QPointer<OVFoodController>(this)](int button) {
        if (self)
            self->foodMayNotBeEditedAlertDidEnd(button);
    });
}

void OVFoodController::foodMayNotBeEditedAlertDidEnd(int button)
{
    // The values are the positions in the alert's button list, so both have to keep the same
    // order.
    enum Answer
    {
        DuplicateAndEdit,
        Cancel,
        EditFoodPortions
    };
    // Cancel needs no branch: no edit has begun, so there is nothing to undo.
    if (button == DuplicateAndEdit) {
        duplicateFood();
    } else if (button == EditFoodPortions && m_currentFood) {
        // The undo action needs its own pointer, because cancel() clears m_currentFood before it
        // undoes.
        OVFood* food = m_currentFood;
        beginEdit("Edit Food Portions", "Update Food", true);
        m_host.showFoodsView();
        // editConsumedFood() may have put the food into the list before this undo group was
        // opened, so its removal is registered here by hand.
        undoManager().registerUndo([this, food] { m_host.removeFoodFromTheTopOfTheSearchList(food); });
        showEditFoodSheet(food);
    }
}

// Accepts the edit. The sheet's pending input is committed first, so that the check of the grams
// and the buffers see what was typed last. A refusal returns before anything is closed: the sheet,
// the undo group and the edit all stay open for another try.
void OVFoodController::updateFood()
{
    if (!m_editing)
        return;
    if (m_sheet)
        m_sheet->commitEditing();
    // Without grams to refer to, the typed values mean nothing: scaling them by 0 would wipe the food's values.
    if (!m_currentFood->isDefault() && !(m_gramsForNutrients > 0)) {
        refuseGrams();
        return;
    }
    hideEditFoodSheet();
    // An unchanged name is not assigned, which spares the food a needless change.
    if (!m_currentFood->isDefault() && m_foodName != m_currentFood->mainDescription())
        m_currentFood->setMainDescription(m_foodName);
    updateNutrientValuesFromBuffer();
    // The buffers are written by now. Closing the group and emptying the stack makes the edit
    // final: it cannot be undone afterwards.
    undoManager().endUndoGrouping();
    undoManager().removeAllActions();
    endEdit();
    m_host.setSearchString(m_currentFood->mainDescription());
}

void OVFoodController::refuseGrams()
{
    const Alert alert{.messageText = localized("OV_FoodEditor_GramsNotPositive"),
                      .informativeText = localized("OV_FoodEditor_GramsNotPositive_Info"),
                      .buttons = {localized("OK")}};
    // The alert belongs to the sheet while there is one, otherwise to the main window.
    QObject* window = m_sheet ? static_cast<QObject*>(m_sheet.data()) : m_host.mainWindow();
    Presenter::shared().runAlert(alert, window, [](int) {});
}

void OVFoodController::updateNutrientValuesFromBuffer()
{
    OVFood* food = m_currentFood;
    // A database food keeps its values whatever was typed.
    if (food->isDefault())
        return;
    // Converts from the typed reference amount to 100 g: for 50 g the factor is 100 / 50 = 2, so a
    // typed 4 is stored as 8. updateFood() has already refused 0 g, which keeps the division
    // valid.
    m_nutrients.writeTo(*food->nutrientValues(), gramsOfTheNutrientValues / m_gramsForNutrients);
    if (OVChangesManager* changes = changesManager()) {
        const OVEntityTypeMapper& mapper = OVEntityTypeMapper::sharedEntityTypeMapper();
        // Logged as an update of the nutrient values, but under the food's code.
        Change change(Change::Updated, Utils::getEntityIdString(food->foodCode()),
                      mapper.entityTypeForClass(OVNutrientValues::entityName));
        change.setRecord(food->nutrientValues());
        change.setProperties(mapper.getPropertiesForUpdatedOrInsertedChange(food->nutrientValues()));
        changes->logChange(std::move(change));
    }
}

void OVFoodController::cancel()
{
    if (!m_editing)
        return;
    hideEditFoodSheet();
    // The portions and the current food are let go before the undo, which may take back the
    // insertion of that very food and leave the pointers dangling.
    m_portions.setFood(nullptr);
    m_currentFood = nullptr;
    // The group has to be closed before undo() can take it back as one step.
    undoManager().endUndoGrouping();
    undoManager().undo();
    undoManager().removeAllActions();
    // Undoing logs the reverse of what the edit did; the log goes back to what it held before the edit instead.
    if (OVChangesManager* changes = changesManager())
        changes->restoreChanges(m_changesAtOpening);
    endEdit();
}

// What is deleted depends on the mode: rows in the journal, the food itself in search mode. A food
// has to be selected in both, and default foods are refused with an alert.
void OVFoodController::deleteFood()
{
    OVFood* food = foodOfSelection();
    OV_ASSERT(food != nullptr, QStringLiteral("food != nil"));
    if (!m_host.isInSearchMode()) {
        // In the journal, Delete takes the selected rows away and leaves the food.
        m_host.deleteSelectedConsumedFoods();
        return;
    }
    if (food->isDefault()) {
        const Alert alert{.messageText = localized("Default foods can not be deleted."), .buttons = {localized("OK")}};
        Presenter::shared().runAlert(alert, m_host.mainWindow(), [](int) {});
        return;
    }
    // Out of the list before it is deleted, so that the list does not keep a food that no longer
    // exists.
    m_host.removeFoodFromTheTopOfTheSearchList(food);
    OVFood::deleteFood(food, context());
    // Earlier undo actions may refer to the deleted food; emptying the stack also means that the
    // deletion cannot be undone.
    undoManager().removeAllActions();
}

void OVFoodController::insertPortion()
{
    OVFood* food = m_currentFood;
    if (!m_editing || !food)
        return;
    // The new portion goes last: put first, its 0 g would become the food's default portion.
    m_portions.renumber();
    // The -1 states no preference, so the code lies above those in use.
    OVFoodPortion* portion =
        OVFoodPortion::insertNewDefaultFoodPortionIntoManagedObjectContext(context(), freePortionCode(*food, -1));
    portion->setPrimitiveValue(QStringLiteral("food"), QVariant::fromValue<store::ManagedObject*>(food));
    portion->setPrimitiveValue(QStringLiteral("sequenceNumber"), double(m_portions.rowCount() + 1));
    // Assigned again so that the food counts as changed.
    food->setMainDescription(food->mainDescription());
    if (OVChangesManager* changes = changesManager())
        changes->logInsertedChange(QString::number(portion->portionCode()), OVFoodPortion::entityName, portion);
    food->logPortionsChanged();
    // The portion was added behind the list's back, so the list is rebuilt to show it.
    m_portions.rearrangeObjects();
}

void OVFoodController::removePortion()
{
    OVFood* food = m_currentFood;
    OVFoodPortion* portion = m_portions.selectedPortion();
    if (!m_editing || !food || !portion)
        return;
    // Journal entries still point to such a portion, so it is refused before anything is changed
    // or logged.
    if (portion->referenced()) {
        Presenter::shared().runModalAlert(
            {.messageText = localized("Could not delete portion."),
             .informativeText = localized("This portion is used in your daily journal and can not be deleted."),
             .buttons = {localized("OK")}});
        return;
    }
    food->setMainDescription(food->mainDescription());
    // The log entry needs the portion's code, so it is written while the object still exists; the
    // food's code goes along to tell which food it belonged to.
    if (OVChangesManager* changes = changesManager())
        changes->logDeletedChange(portion->portionCode(), OVFoodPortion::entityName,
                                  QVariantMap{{QStringLiteral("foodCode"), food->foodCode()}});
    food->logPortionsChanged();
    // Happens inside the edit's undo group, so that cancel() can bring the portion back.
    context()->deleteObject(portion);
    m_portions.rearrangeObjects();
}
