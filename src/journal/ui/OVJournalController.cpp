/*
 * Keeps the outline in step with the store. An operation changes records in the context, then
 * updateConsumedFoodsFilterPredicate() fetches the meals and the day's foods again, resets the
 * model and announces the rebuild. The selection flows the other way: outlineSelectionDidChange()
 * turns it into the inspected foods, the food-action flags and the search field's tint. A rebuild
 * drops the selection, and new sequence numbers come from the model's cache, so the order matters:
 * read the selection first, change the records, then rebuild.
 */
#include "journal/ui/OVJournalController.h"

#include "journal/OVConsumedFoodsPasteboard.h"
#include "journal/OVJournalOutlineModel.h"
#include "journal/ui/OVConsumedFoodsTableOutlineView.h"
#include "model/OVChangesManager.h"
#include "model/OVConsumedFood.h"
#include "model/OVFood.h"
#include "model/OVFoodFile.h"
#include "model/OVFoodPortion.h"
#include "model/OVMeal.h"
#include "model/OVNutrientDescription.h"
#include "model/OVUser.h"
#include "model/Utils.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Presenter.h"
#include "platform/foundation/StringTable.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/ObjectContext.h"
#include "platform/store/ObjectHandle.h"
#include "platform/store/UndoManager.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMimeData>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

// A failed fetch is logged and comes back as an empty list, so callers cannot tell it from a fetch
// that matched nothing.
template <typename Record>
QList<Record*> fetch(store::ObjectContext* context, const store::FetchRequest& request, const QString& what)
{
    Error error;
    const std::optional<QList<store::ManagedObject*>> records = context->execute(request, &error);
    if (!records) {
        Log::warning(lcJournal, QStringLiteral("Could not fetch the %1: %2").arg(what, error.description()));
        return {};
    }
    return store::recordsAs<Record>(*records);
}

// Wraps the record's pointer for a predicate's argument list. A null record, such as the user when
// there is none, is wrapped like any other.
QVariant recordArgument(store::ManagedObject* record)
{
    return QVariant::fromValue(record);
}

// The highest sequence number of the consumed foods + 1; 1 when there are none.
qint64 nextSequenceNumberAfter(const QList<OVConsumedFood*>& consumedFoods)
{
    if (consumedFoods.isEmpty())
        return 1;
    // Gaps are not filled: the numbers 3, 7 and 5 give 8. Starting from the first number instead
    // of 0 keeps the result right for negative numbers too.
    qint64 highest = consumedFoods.first()->sequenceNumber();
    for (const OVConsumedFood* consumedFood : consumedFoods)
        highest = std::max(highest, consumedFood->sequenceNumber());
    return highest + 1;
}

// Outline order: a meal row, then its consumed foods, then the next meal row.
std::pair<int, int> outlinePosition(const QModelIndex& row)
{
    // The third meal's row gives (2, 0) and its first food (2, 1). Pairs compare by their first
    // number, then by their second, so the + 1 keeps a meal ahead of its own foods.
    return row.parent().isValid() ? std::pair(row.parent().row(), row.row() + 1) : std::pair(row.row(), 0);
}

} // namespace

OVJournalController::OVJournalController(store::ObjectContext* context, std::function<QString()> selectedDay,
                                         std::function<OVUser*()> currentUser, QObject* parent)
    : QObject(parent)
    , m_context(context)
    , m_selectedDay(std::move(selectedDay))
    , m_currentUser(std::move(currentUser))
    , m_model(new OVJournalOutlineModel(this))
    , m_view(new OVConsumedFoodsTableOutlineView)
{
    // The model has to be set before the connection below, because setModel() gives the view a new
    // selection model and a connection to the earlier one would hear nothing.
    m_view->setModel(m_model);
    connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &OVJournalController::outlineSelectionDidChange);
    connect(m_view, &OVConsumedFoodsTableOutlineView::changeConsumedFoodMealRequested, this,
            &OVJournalController::changeConsumedFoodMeal);
    // Passed on as a signal without a rebuild, so an edit in the outline keeps its row and the
    // selection.
    connect(m_model, &OVJournalOutlineModel::consumedFoodEdited, this, &OVJournalController::consumedFoodsEdited);
    // Undo and redo change the records behind the cache's back: the journal shows them as after any other change.
    store::UndoManager& undoManager = m_context->undoManager();
    connect(&undoManager, &store::UndoManager::didUndo, this, &OVJournalController::updateConsumedFoodsFilterPredicate);
    connect(&undoManager, &store::UndoManager::didRedo, this, &OVJournalController::updateConsumedFoodsFilterPredicate);
    QAction* deleteAction = m_view->contextMenu()->addAction(StringTable::localizedString(QStringLiteral("Delete")));
    // The overload is picked explicitly because a private one takes a list; this one works out its
    // targets when the action is triggered.
    connect(deleteAction, &QAction::triggered, this, qOverload<>(&OVJournalController::deleteConsumedFoods));
    // The default order, used until setNutrientDescriptions() replaces it. It is asked for at each
    // copy or drag, not stored as a list.
    m_nutrientDescriptions = [this] { return OVNutrientDescription::nutrientDescriptionsInDisplayOrder(m_context); };
    m_model->setDragAndDrop(
        {.writeItems = [this](const QList<OVConsumedFood*>& consumedFoods) { return writeItems(consumedFoods); },
         .acceptDrop = [this](const QMimeData* data, const QModelIndex& item) { return acceptDrop(data, item); }});
}

// m_view is a QPointer, so it is already null here if a parent has destroyed the view first. A
// view that was never placed has no parent to delete it.
OVJournalController::~OVJournalController()
{
    // The main window owns the view once it has placed it.
    if (m_view && !m_view->parent())
        delete m_view;
}

QWidget* OVJournalController::journalView() const
{
    return m_view;
}

OVConsumedFoodsTableOutlineView* OVJournalController::outlineView() const
{
    return m_view;
}

// Call this after changing records that the journal shows. The selection and any row indexes taken
// earlier do not survive it, so callers read what they need from them beforehand.
void OVJournalController::updateConsumedFoodsFilterPredicate()
{
    store::FetchRequest mealRequest(OVMeal::entityName);
    mealRequest.sortDescriptors = {store::SortDescriptor{QStringLiteral("startHour"), true}};
    QList<OVMeal*> mealsByStartHour = fetch<OVMeal>(m_context, mealRequest, QStringLiteral("meals"));

    // One fetch for the whole day, split by meal: the same records, in the same order, as one fetch per meal.
    const QString day = m_selectedDay();
    OVUser* user = m_currentUser();
    store::FetchRequest dayRequest(OVConsumedFood::entityName);
    dayRequest.predicate =
        store::Predicate::format(QStringLiteral("(consumedOnDay = %@) AND (user = %@)"), {day, recordArgument(user)});
    dayRequest.sortDescriptors = {store::SortDescriptor{QStringLiteral("sequenceNumber"), true}};
    // Each meal gets an entry, even when nothing was eaten, so that its list is empty and not
    // absent. The key is the meal's sequence number, which therefore has to differ between meals.
    QMap<qint64, QList<OVConsumedFood*>> consumedFoodsByMeal;
    for (const OVMeal* meal : std::as_const(mealsByStartHour))
        consumedFoodsByMeal.insert(meal->sequenceNumber(), {});
    for (OVConsumedFood* consumedFood :
         fetch<OVConsumedFood>(m_context, dayRequest, QStringLiteral("consumed foods"))) {
        // A food without a meal, or whose meal was not among those fetched, matches no entry and
        // stays out of the outline and of allConsumedFoods().
        const OVMeal* meal = consumedFood->meal();
        if (const auto entry = meal ? consumedFoodsByMeal.find(meal->sequenceNumber()) : consumedFoodsByMeal.end();
            entry != consumedFoodsByMeal.end())
            entry->append(consumedFood);
    }

    // Taken from the selection before the reload drops it.
    m_canMakeFoodFromSelection = selectedConsumedFoods().size() >= 2;
    // The reset drops the selection without a word; dropping it is a selection change all the same, so the food
    // actions and the tint follow the empty selection.
    const bool hadSelection = m_view->selectionModel()->hasSelection();
    m_model->resetJournal(std::move(mealsByStartHour), std::move(consumedFoodsByMeal));
    // Needed even when nothing was selected: the slot below runs only after a lost selection, and
    // without this line the list would still hold the records of the journal before the rebuild.
    m_inspectedConsumedFoods = allConsumedFoods();
    expandAllMeals();
    if (hadSelection)
        outlineSelectionDidChange();
    Log::debug(
        lcJournal,
        Format::string(QStringLiteral("New filter predicate for consumed foods (consumedOnDay = %@) AND (user = %@)"),
                       {day, user ? QVariant(user->userId()) : QVariant()}));
    // Sent last, so that listeners find the new cache, the expanded rows and the cleared selection
    // in place.
    emit journalRebuilt();
}

void OVJournalController::addConsumedFood(OVFood* selectedFood)
{
    if (!selectedFood) {
        Log::warning(lcJournal, QStringLiteral("No food selected, can't add a new consumed food."));
        return;
    }
    // Chosen while the selection still exists; the rebuild at the end drops it.
    OVMeal* meal = mealForNewConsumedFood();
    if (!meal) {
        Log::warning(lcJournal, QStringLiteral("No meal, can't add a new consumed food."));
        return;
    }
    // The food is passed twice: once as the food to insert and once as the search result whose
    // name is set again to refresh its use count.
    OVConsumedFood* consumedFood = insertConsumedFood(selectedFood, meal, selectedFood);
    // After the current event, once the rebuild below has given the new record its row.
    QTimer::singleShot(0, this, [this, handle = store::ObjectHandle(consumedFood)] {
        // The handle yields null if the record has gone by the time the timer fires, for instance
        // when it was deleted in between; then nothing is edited.
        if (auto* record = static_cast<OVConsumedFood*>(handle.get()))
            selectAndEditConsumedFood(record);
    });
    updateConsumedFoodsFilterPredicate();
}

OVConsumedFood* OVJournalController::createConsumedFood(OVFood* food, OVMeal* meal)
{
    // Until setSearchSelection() is called the function is empty, and calling an empty
    // std::function throws, hence the test.
    return insertConsumedFood(food, meal, m_selectedSearchFood ? m_selectedSearchFood() : nullptr);
}

void OVJournalController::selectAndEditConsumedFood(OVConsumedFood* consumedFood)
{
    // The meal is expanded first, since an editor opened in a collapsed meal would not be visible.
    const QModelIndex mealRow = m_model->indexOfMeal(consumedFood->meal(), 0);
    if (mealRow.isValid())
        m_view->expand(mealRow);
    const QModelIndex row = m_model->indexOfConsumedFood(consumedFood, 0);
    // A food that is not in the outline, for example one of another day, has no row and nothing is
    // selected.
    if (!row.isValid())
        return;
    QItemSelectionModel* selection = m_view->selectionModel();
    selection->select(row, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const QModelIndex amount = row.siblingAtColumn(OVJournalOutlineModel::AmountColumn);
    // NoUpdate moves only the current cell to the amount and leaves the row selection made above
    // as it is.
    selection->setCurrentIndex(amount, QItemSelectionModel::NoUpdate);
    m_view->edit(amount);
}

void OVJournalController::selectMealWithIndex(int index)
{
    // Unsigned, so that a negative position is outside too.
    if (unsigned(index) >= unsigned(m_model->rowCount()))
        return;
    // Replaces the whole selection. When that changes it, outlineSelectionDidChange() runs and, as
    // a single meal row is selected, asks for the search field's focus.
    m_view->selectionModel()->select(m_model->index(index, 0),
                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void OVJournalController::deselectAll()
{
    m_view->selectionModel()->clearSelection();
}

void OVJournalController::deleteConsumedFoods()
{
    deleteConsumedFoods(targetedConsumedFoods());
}

void OVJournalController::deleteConsumedFoods(const QList<OVConsumedFood*>& doomed)
{
    for (OVConsumedFood* consumedFood : doomed)
        consumedFood->setUser(nullptr);
    OVChangesManager* changes = OVChangesManager::forContext(m_context);
    for (OVConsumedFood* consumedFood : doomed) {
        // The food and the id are read from the record, so the count and the change log are dealt
        // with before deleteObject().
        if (OVFood* food = consumedFood->food())
            food->decrementReferenceCount();
        if (changes)
            changes->logDeletedChange(consumedFood->orvellaId(), OVConsumedFood::entityName);
        m_context->deleteObject(consumedFood);
    }
    // The model and the inspected foods still hold plain pointers to the deleted records; the
    // rebuild replaces both lists.
    updateConsumedFoodsFilterPredicate();
}

void OVJournalController::setNutrientDescriptions(std::function<QList<OVNutrientDescription*>()> nutrientDescriptions)
{
    // Must be a callable function: writeConsumedFoods() calls it without testing it.
    m_nutrientDescriptions = std::move(nutrientDescriptions);
}

QMimeData* OVJournalController::writeConsumedFoods(const QList<OVConsumedFood*>& consumedFoods) const
{
    return OVConsumedFoodsPasteboard::mimeDataForConsumedFoods(consumedFoods, m_nutrientDescriptions());
}

void OVJournalController::copyConsumedFoods()
{
    // Without selected foods there is no data and the clipboard keeps what it holds. Otherwise the
    // clipboard takes ownership of the data.
    if (QMimeData* mimeData = writeConsumedFoods(selectedConsumedFoods()))
        QGuiApplication::clipboard()->setMimeData(mimeData);
}

void OVJournalController::cutConsumedFoods()
{
    // Cutting goes by the selection alone, whereas deleteConsumedFoods() prefers a right-clicked
    // row. The same selection is copied and deleted, so no food is removed without being on the
    // clipboard.
    const QList<OVConsumedFood*> consumedFoods = selectedConsumedFoods();
    if (consumedFoods.isEmpty())
        return;
    copyConsumedFoods();
    deleteConsumedFoods(consumedFoods);
}

bool OVJournalController::pasteboardHasConsumedFoods() const
{
    return OVConsumedFoodsPasteboard::hasConsumedFoods(QGuiApplication::clipboard()->mimeData());
}

QList<OVConsumedFood*> OVJournalController::doPasteConsumedFoods()
{
    if (!pasteboardHasConsumedFoods())
        return {};
    const OVConsumedFoodsPasteboard::Pasted pasted = OVConsumedFoodsPasteboard::readConsumedFoods(
        QGuiApplication::clipboard()->mimeData(), m_context, m_currentUser());
    // Taken before the new records are moved to the day.
    const qint64 next = nextSequenceNumberForNewConsumedFood();
    // Both meals are looked up before the rebuild drops the selection. The fallback is null when
    // the store has no meals.
    OVMeal* selected = selectedMeal();
    OVMeal* fallback = mealForNewConsumedFood();
    const QString day = m_selectedDay();
    for (qsizetype position = 0; position < pasted.consumedFoods.size(); ++position) {
        OVConsumedFood* consumedFood = pasted.consumedFoods.at(position);
        consumedFood->setConsumedOnDay(day);
        // The pasted foods keep their order: if the day's highest number is 5, three foods get 6,
        // 7 and 8. The cache does not grow inside this loop, so the position has to be added by
        // hand.
        consumedFood->setSequenceNumber(next + position);
        if (selected)
            consumedFood->setMeal(selected);
        else if (!consumedFood->meal())
            consumedFood->setMeal(fallback);
    }
    updateConsumedFoodsFilterPredicate();
    // Shown after the rebuild, so the foods that could be pasted are already in the outline behind
    // the message.
    if (pasted.skipped > 0) {
        Alert alert;
        alert.messageText = Format::string(StringTable::localizedString(QStringLiteral("OV_Paste_RecordsSkipped")),
                                           {qint64(pasted.skipped)});
        alert.style = Alert::Style::Informational;
        Presenter::shared().runAlert(alert, m_view->window(), {});
    }
    return pasted.consumedFoods;
}

OVFood* OVJournalController::importFoodFile(const QString& path)
{
    Error error;
    OVFood* food = OVFoodFile::read(path, m_context, &error);
    if (!food && !error.isNull())
        Presenter::shared().presentError(error, m_view->window());
    return food;
}

QList<OVConsumedFood*> OVJournalController::draggedFoods() const
{
    QList<OVConsumedFood*> consumedFoods;
    // The order of the drag is kept, as moveDraggedFoods() numbers the foods by their place in
    // this list.
    for (const store::ObjectHandle& handle : m_draggedFoods) {
        if (auto* consumedFood = static_cast<OVConsumedFood*>(handle.get()))
            consumedFoods.append(consumedFood);
    }
    return consumedFoods;
}

QMimeData* OVJournalController::writeItems(const QList<OVConsumedFood*>& consumedFoods)
{
    // The list must not be empty. All its foods travel with the drag, but the food file is written
    // for the first one's food only.
    OVFood* food = consumedFoods.first()->food();
    if (!food)
        return nullptr;
    QMimeData* mimeData = writeConsumedFoods(consumedFoods);
    // A drop within the journal takes its foods from these handles and not from the dragged data,
    // which serves only to recognise such a drop.
    m_draggedFoods.clear();
    for (OVConsumedFood* consumedFood : consumedFoods)
        m_draggedFoods.append(store::ObjectHandle(consumedFood));
    Error error;
    m_draggedFileName = OVFoodFile::write(food, m_foodFileFolder, &error);
    // Without its file the drag still moves the foods within the journal.
    if (m_draggedFileName.isEmpty())
        Log::warning(lcJournal, QStringLiteral("No food file for the drag: %1").arg(error.description()));
    else
        mimeData->setUrls({QUrl::fromLocalFile(m_draggedFileName)});
    return mimeData;
}

bool OVJournalController::acceptDrop(const QMimeData* data, const QModelIndex& item)
{
    // This test has to come first: a drag from the journal usually carries a food file's URL as
    // well, and would otherwise be imported as a new food instead of moved.
    if (!OVConsumedFoodsPasteboard::hasConsumedFoods(data))
        return importDroppedFoodFiles(data, item);
    // A move needs a row to name the meal, while dropped files are accepted beside the rows too.
    if (!item.isValid())
        return false;
    return moveDraggedFoods(mealOfItem(item));
}

OVMeal* OVJournalController::mealOfItem(const QModelIndex& item) const
{
    if (OVMeal* meal = m_model->mealAt(item))
        return meal;
    const OVConsumedFood* consumedFood = m_model->consumedFoodAt(item);
    return consumedFood ? consumedFood->meal() : nullptr;
}

bool OVJournalController::moveDraggedFoods(OVMeal* target)
{
    const QList<OVConsumedFood*> dragged = draggedFoods();
    if (!target || dragged.isEmpty()) {
        Log::warning(lcJournal, QStringLiteral("A drop within the journal without a meal or foods is refused."));
        return false;
    }
    // Taken before any food changes its meal. If the target's highest number is 4, two dragged
    // foods get 5 and 6. Foods already in the target are counted as well, so dragging the first of
    // 1, 2, 3 onto its own meal makes it 4 and puts it last. Numbers are counted per meal here, so
    // one may also occur in another meal.
    const qint64 next = nextSequenceNumberForConsumedFoodWithDayId(m_selectedDay(), target);
    for (qsizetype position = 0; position < dragged.size(); ++position) {
        dragged.at(position)->setMeal(target);
        dragged.at(position)->setSequenceNumber(next + position);
    }
    updateConsumedFoodsFilterPredicate();
    // The food file of a drag that stays in the journal is not kept.
    if (!m_draggedFileName.isEmpty() && QFile::exists(m_draggedFileName))
        QFile::remove(m_draggedFileName);
    return true;
}

bool OVJournalController::importDroppedFoodFiles(const QMimeData* data, const QModelIndex& item)
{
    // Resolved once before the loop, because the rebuild inside it makes the row index invalid.
    // Without a target the foods are still imported, but nothing is added to the journal.
    OVMeal* target = mealOfItem(item);
    for (const QUrl& url : data->urls()) {
        OVFood* food = importFoodFile(QDir::cleanPath(url.toLocalFile()));
        // Stops at the first file that gives no food; those before it stay imported.
        if (!food)
            return false;
        if (target) {
            createConsumedFood(food, target);
            // Rebuilt after each file because createConsumedFood() numbers from the cache. With 5
            // as the highest number, two files get 6 and 7; with one rebuild at the end both would
            // get 6.
            updateConsumedFoodsFilterPredicate();
        }
    }
    return true;
}

void OVJournalController::changeConsumedFoodMeal(int mealRow)
{
    // value() gives null for a row outside the list, so a wrong row changes nothing.
    OVMeal* target = m_model->meals().value(mealRow);
    if (!target)
        return;
    // Only the meal changes. Unlike a drop, this keeps the foods' sequence numbers, so they sort
    // among the target's foods by the numbers they already had.
    for (OVConsumedFood* consumedFood : targetedConsumedFoods())
        consumedFood->setMeal(target);
    updateConsumedFoodsFilterPredicate();
}

qint64 OVJournalController::nextSequenceNumberForNewConsumedFood() const
{
    // Reads the cache and not the store: a record inserted since the last rebuild is not counted.
    // Whoever adds several foods must rebuild between them or count on from the first number.
    return nextSequenceNumberAfter(allConsumedFoods());
}

qint64 OVJournalController::nextSequenceNumberForConsumedFoodWithDayId(const QString& day, OVMeal* meal) const
{
    // Fetched from the store, not from the cache. Without a meal the list is empty and the result
    // is 1.
    const QList<OVConsumedFood*> consumedFoods = consumedFoodsWithDayId(day, meal);
    QStringList ids;
    for (const OVConsumedFood* consumedFood : consumedFoods)
        ids.append(consumedFood->orvellaId());
    Log::debug(lcJournal, QStringLiteral("(%1)").arg(ids.join(QStringLiteral(", "))));
    return nextSequenceNumberAfter(consumedFoods);
}

OVMeal* OVJournalController::mealForNewConsumedFood() const
{
    if (OVMeal* meal = selectedMeal())
        return meal;
    const QList<OVMeal*> bySequenceNumber = meals();
    // Position 3 is the fourth meal: with six meals the fourth is taken, with three the third.
    if (bySequenceNumber.size() >= 4)
        return bySequenceNumber.at(3);
    return bySequenceNumber.isEmpty() ? nullptr : bySequenceNumber.last();
}

QList<OVMeal*> OVJournalController::meals() const
{
    store::FetchRequest request(OVMeal::entityName);
    // The outline sorts its meals by start hour, so a position in this list is not a row of the
    // outline.
    request.sortDescriptors = {store::SortDescriptor{QStringLiteral("sequenceNumber"), true}};
    return fetch<OVMeal>(m_context, request, QStringLiteral("meals"));
}

QList<OVConsumedFood*> OVJournalController::consumedFoodsWithDayId(const QString& day, OVMeal* meal) const
{
    if (!meal)
        return {};
    store::FetchRequest request(OVConsumedFood::entityName);
    request.predicate = store::Predicate::format(QStringLiteral("(consumedOnDay = %@) && (meal = %@) && (user = %@)"),
                                                 {day, recordArgument(meal), recordArgument(m_currentUser())});
    return fetch<OVConsumedFood>(m_context, request, QStringLiteral("consumed foods"));
}

OVMeal* OVJournalController::selectedMeal() const
{
    // A meal row wins even over a food above it: with a food of the first meal and the row of the
    // second selected, the second meal is returned.
    if (const QList<OVMeal*> meals = selectedMeals(); !meals.isEmpty())
        return meals.first();
    const QList<OVConsumedFood*> consumedFoods = selectedConsumedFoods();
    return consumedFoods.isEmpty() ? nullptr : consumedFoods.first()->meal();
}

QList<OVConsumedFood*> OVJournalController::selectedConsumedFoods() const
{
    QList<OVConsumedFood*> consumedFoods;
    for (const QModelIndex& row : selectedRowsInOrder()) {
        // Meal rows give null here and are passed over, so a selected meal does not bring in its
        // foods.
        if (OVConsumedFood* consumedFood = m_model->consumedFoodAt(row))
            consumedFoods.append(consumedFood);
    }
    return consumedFoods;
}

QList<OVMeal*> OVJournalController::selectedMeals() const
{
    QList<OVMeal*> meals;
    for (const QModelIndex& row : selectedRowsInOrder()) {
        if (OVMeal* meal = m_model->mealAt(row))
            meals.append(meal);
    }
    return meals;
}

QList<OVConsumedFood*> OVJournalController::allConsumedFoods() const
{
    return m_model->allConsumedFoods();
}

QList<OVConsumedFood*> OVJournalController::inspectedConsumedFoods() const
{
    // A stored list, refreshed by each selection change and each rebuild; the fallback to the
    // day's foods is applied there.
    return m_inspectedConsumedFoods;
}

bool OVJournalController::canEditFood() const
{
    return m_canEditFood;
}

bool OVJournalController::canMakeFoodFromSelection() const
{
    return m_canMakeFoodFromSelection;
}

void OVJournalController::setInSearchMode(bool inSearchMode)
{
    // Only stores the mode. canMakeFoodFromSelection() follows at the next selection change.
    m_inSearchMode = inSearchMode;
}

void OVJournalController::setSearchSelection(std::function<OVFood*()> selectedSearchFood)
{
    m_selectedSearchFood = std::move(selectedSearchFood);
}

bool OVJournalController::colorForMealShouldChange(const OVMeal* meal)
{
    // A null meal counts as one without a colour, so callers may pass the result of an empty
    // selection.
    const std::optional<OVMeal::Color> color = meal ? meal->color() : std::nullopt;
    if (!color)
        return false;
    // Meal 4 in its default colour gives false; meal 2 gives true in any colour, its default
    // included.
    return meal->sequenceNumber() != 4 || *color != OVMeal::defaultColorsArray().at(3);
}

OVConsumedFood* OVJournalController::insertConsumedFood(OVFood* food, OVMeal* meal, OVFood* selectedSearchFood)
{
    auto* consumedFood = static_cast<OVConsumedFood*>(m_context->insertObject(OVConsumedFood::entityName));
    consumedFood->setOrvellaId(Utils::stringWithUUID());
    consumedFood->setFood(food);
    // Both the food and its default portion must exist, as they are used without a test.
    OVFoodPortion* portion = food->defaultFoodPortion();
    consumedFood->setSelectedFoodPortion(portion);
    consumedFood->setConsumedAmount(portion->defaultAmount());
    consumedFood->setConsumedOnDay(m_selectedDay());
    // The new record is not in the cache yet, so it does not count itself.
    consumedFood->setSequenceNumber(nextSequenceNumberForNewConsumedFood());
    consumedFood->setMeal(meal);
    consumedFood->setUser(m_currentUser());
    // Setting the name to itself tells the search results that the food's use count has changed.
    if (selectedSearchFood && !selectedSearchFood->mainDescription().isNull())
        selectedSearchFood->setMainDescription(selectedSearchFood->mainDescription());
    // Logged once the fields are filled in, because the record itself is handed over along with
    // its id.
    if (OVChangesManager* changes = OVChangesManager::forContext(m_context))
        changes->logInsertedChange(consumedFood->orvellaId(), OVConsumedFood::entityName, consumedFood);
    return consumedFood;
}

QList<OVConsumedFood*> OVJournalController::targetedConsumedFoods() const
{
    const std::optional<QPersistentModelIndex> rightClicked = m_view->rightClickedIndex();
    if (!rightClicked)
        return selectedConsumedFoods();
    // A right-click on a meal row gives an empty list and does not fall back to the selection, so
    // the menu's action cannot touch foods selected elsewhere.
    OVConsumedFood* consumedFood = m_model->consumedFoodAt(*rightClicked);
    return consumedFood ? QList<OVConsumedFood*>{consumedFood} : QList<OVConsumedFood*>();
}

QModelIndexList OVJournalController::selectedRowsInOrder() const
{
    QModelIndexList rows;
    for (const QModelIndex& index : m_view->selectionModel()->selection().indexes()) {
        // The selection lists an index for each selected cell. Moving them all to column 0 and
        // dropping repeats leaves one per row: two rows of three columns give six indexes but two
        // rows.
        const QModelIndex row = index.siblingAtColumn(0);
        if (!rows.contains(row))
            rows.append(row);
    }
    // The selection's own order depends on how it was made, and callers rely on the first row
    // being the topmost.
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& left, const QModelIndex& right) {
        return outlinePosition(left) < outlinePosition(right);
    });
    return rows;
}

void OVJournalController::outlineSelectionDidChange()
{
    const QList<OVConsumedFood*> consumedFoods = selectedConsumedFoods();
    const QList<OVMeal*> meals = selectedMeals();
    m_inspectedConsumedFoods = consumedFoods.isEmpty() ? allConsumedFoods() : consumedFoods;
    m_canMakeFoodFromSelection = !m_inSearchMode && consumedFoods.size() >= 2;
    m_canEditFood = consumedFoods.size() == 1;

    const OVMeal* tintingMeal = nullptr;
    // The tint needs a clear answer: exactly one meal row and no foods, or exactly one food, whose
    // meal then counts even if meal rows are selected as well. Anything else leaves the meal null
    // and clears the tint.
    if (consumedFoods.isEmpty() && meals.size() == 1) {
        // Sent before the tint is updated, so a listener should read searchFieldTint() only on the
        // signal meant for it.
        emit searchFieldFocusRequested();
        tintingMeal = meals.first();
    } else if (consumedFoods.size() == 1) {
        tintingMeal = consumedFoods.first()->meal();
    }
    m_searchFieldTint =
        colorForMealShouldChange(tintingMeal) ? OVJournalOutlineModel::colorOfMeal(tintingMeal) : std::nullopt;
    // Both signals come after all the stored values are set, so listeners can read any of them.
    emit searchFieldTintChanged();
    emit selectionChanged();
}

void OVJournalController::expandAllMeals()
{
    // The top-level rows are the meals; a model reset leaves them collapsed, so they are opened
    // again after each rebuild.
    for (int row = 0; row < m_model->rowCount(); ++row)
        m_view->expand(m_model->index(row, 0));
}
