/*
 * Shows the meal records in a table and lets the user add, edit and delete them. A table row
 * number is also an index into m_meals, so reload() rebuilds both together and then restores the
 * selection. tableViewSelectionDidChange() turns the selected row into m_selectedMeal, which the
 * edit and delete actions start from. Adding and editing share one sheet and end in saveMeal(),
 * where m_editedMeal tells the two apart. Deleting goes through confirmationEnded(), which removes
 * an unused meal directly and otherwise asks what to do with its consumed foods. The view must be
 * loaded before the actions are used, since they reach for its widgets unchecked.
 */
#include "preferences/ui/OVCustomMealsPreferencesModule.h"

#include "model/ManagedObjectAdditions.h"
#include "model/OVMeal.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Presenter.h"
#include "platform/foundation/StringTable.h"
#include "platform/ui/ControlTitle.h"
#include "platform/ui/Icons.h"
#include "preferences/OVMealDeletion.h"
#include "preferences/OVMealPeriods.h"
#include "preferences/ui/OVMealEditSheet.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTime>
#include <QVBoxLayout>

#include <exception>

namespace {

// Keys are read as Latin-1, so they should stay plain ASCII.
QString text(const char* key)
{
    return StringTable::localizedString(QString::fromLatin1(key));
}

// The padded 24-hour form makes text order equal time order: "09:05" sorts before "10:00", where
// "9:05" would not. dateFromString() relies on its fixed positions too. An invalid time gives an
// empty string.
QString hourText(const QTime& time)
{
    return time.toString(QStringLiteral("HH:mm"));
}

// Both forms hold each component as a fraction from 0 to 1, so no scaling is needed.
QColor qColor(const OVMeal::Color& color)
{
    return QColor::fromRgbF(color.red, color.green, color.blue, color.alpha);
}

// The casts are needed where Qt returns double, because braces refuse a narrowing conversion. An
// invalid QColor comes out as opaque black.
OVMeal::Color mealColor(const QColor& color)
{
    return {static_cast<float>(color.redF()), static_cast<float>(color.greenF()), static_cast<float>(color.blueF()),
            static_cast<float>(color.alphaF())};
}

// Keeps the order of the list, so an index into the periods is also an index into the meals passed
// in. saveMeal() depends on this to name the clashing meal.
QList<OVMealPeriods::Period> periodsOf(const QList<OVMeal*>& meals)
{
    QList<OVMealPeriods::Period> periods;
    for (const OVMeal* meal : meals)
        periods.append({meal->startHour(), meal->endHour()});
    return periods;
}

// The order must match the header labels set in loadView(). ColumnCount comes last so that its
// value, 4, is the number of columns.
enum Column
{
    ColorColumn,
    NameColumn,
    StartColumn,
    EndColumn,
    ColumnCount
};

} // namespace

// Builds no widgets; loadView() does that. The callback may be empty, as runWithProgress() tests
// it before the call.
OVCustomMealsPreferencesModule::OVCustomMealsPreferencesModule(store::ObjectContext* context,
                                                               std::function<void()> journalChanged)
    : m_context(context)
    , m_journalChanged(std::move(journalChanged))
{}

OVCustomMealsPreferencesModule::~OVCustomMealsPreferencesModule() = default;

QString OVCustomMealsPreferencesModule::title() const
{
    return text("OV_Prefs_Meals");
}

QIcon OVCustomMealsPreferencesModule::icon() const
{
    return Icons::named(QStringLiteral("orvella-meals"));
}

// The returned view has no parent, so the caller has to take it over. The table, buttons and
// dialogs are its children and go with it.
QWidget* OVCustomMealsPreferencesModule::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("mealsPreferencesView"));
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(24, 20, 24, 20);

    m_mealsTableView = new QTableWidget(0, ColumnCount, view);
    m_mealsTableView->setObjectName(QStringLiteral("mealsTableView"));
    m_mealsTableView->setHorizontalHeaderLabels(
        {text("OV_MealColor"), text("OV_MealName"), text("OV_MealStart"), text("OV_MealEnd")});
    m_mealsTableView->verticalHeader()->hide();
    m_mealsTableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    // With one row at most, the first selected row is the whole selection, which is how the other
    // methods read it.
    m_mealsTableView->setSelectionMode(QAbstractItemView::SingleSelection);
    // Keeps a double click from opening a cell editor, whose text would not reach the record. The
    // double click opens the edit sheet instead.
    m_mealsTableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_mealsTableView->horizontalHeader()->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    m_mealsTableView->setMinimumSize(480, 280);
    layout->addWidget(m_mealsTableView);
    connect(m_mealsTableView, &QTableWidget::itemSelectionChanged, this,
            &OVCustomMealsPreferencesModule::tableViewSelectionDidChange);
    connect(m_mealsTableView, &QTableWidget::cellDoubleClicked, this, [this](int row) {
        // Selecting first brings m_selectedMeal up to date, which editSelectedMeal() reads.
        selectMealAtRow(row);
        editSelectedMeal();
    });

    auto* buttons = new QHBoxLayout;
    m_addButton = new QPushButton(Icons::named(QStringLiteral("list-add")), text("OV_AddMeal"), view);
    m_editButton = new QPushButton(Icons::named(QStringLiteral("document-edit")), text("OV_EditMeal"), view);
    m_deleteMealButton = new QPushButton(Icons::named(QStringLiteral("list-remove")), text("OV_DeleteMeal"), view);
    m_commitChangesButton = new QPushButton(ControlTitle::localized(QStringLiteral("Apply")), view);
    buttons->addWidget(m_addButton);
    buttons->addWidget(m_editButton);
    buttons->addWidget(m_deleteMealButton);
    buttons->addStretch(1);
    buttons->addWidget(m_commitChangesButton);
    layout->addLayout(buttons);
    connect(m_addButton, &QPushButton::clicked, this, &OVCustomMealsPreferencesModule::addMealBelow);
    connect(m_editButton, &QPushButton::clicked, this, &OVCustomMealsPreferencesModule::editSelectedMeal);
    connect(m_deleteMealButton, &QPushButton::clicked, this, &OVCustomMealsPreferencesModule::deleteSelectedMeal);
    connect(m_commitChangesButton, &QPushButton::clicked, this, &OVCustomMealsPreferencesModule::commitChanges);

    m_editMealPanel = new OVMealEditSheet(view);
    connect(m_editMealPanel, &OVMealEditSheet::saveClicked, this, &OVCustomMealsPreferencesModule::saveMeal);
    m_mealSelectorWindow = makeMealSelectorWindow(view);

    m_commitChangesButton->setEnabled(false);
    // Comes after the buttons are made, because reload() ends by enabling or disabling them.
    reloadOnStoreChanges(m_context, [this] { reload(); });
    reload();
    return view;
}

QDialog* OVCustomMealsPreferencesModule::makeMealSelectorWindow(QWidget* view)
{
    auto* window = new QDialog(view);
    window->setObjectName(QStringLiteral("mealSelectorWindow"));
    // Keeps the user from changing the table selection while the choice is open; okMealSelect()
    // reads that selection again.
    window->setWindowModality(Qt::ApplicationModal);
    window->setWindowTitle(text("OV_ChooseMealForConsumedFoods"));
    auto* layout = new QVBoxLayout(window);
    m_mealsSelectList = new QListWidget(window);
    layout->addWidget(m_mealsSelectList);
    auto* buttons = new QDialogButtonBox(window);
    QPushButton* ok = buttons->addButton(ControlTitle::localized(QStringLiteral("OK")), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    buttons->addButton(ControlTitle::localized(QStringLiteral("Cancel")), QDialogButtonBox::RejectRole);
    // OK goes to okMealSelect() rather than straight to accept(), so the foods are moved before
    // the window closes. Cancel just closes it and leaves the meal in place.
    connect(buttons, &QDialogButtonBox::accepted, this, &OVCustomMealsPreferencesModule::okMealSelect);
    connect(buttons, &QDialogButtonBox::rejected, window, &QDialog::reject);
    layout->addWidget(buttons);
    return window;
}

// The button follows the stored flag, so unapplied edits still offer Apply when the page is shown
// again.
void OVCustomMealsPreferencesModule::willBeDisplayed()
{
    reload();
    m_commitChangesButton->setEnabled(m_commitChangesEnabled);
}

void OVCustomMealsPreferencesModule::reload()
{
    // Read before the table is rebuilt, because the call at the end overwrites m_selectedMeal.
    OVMeal* selected = selectedMeal();
    const auto records = ManagedObjectAdditions::fetchEntity(
        OVMeal::entityName, std::nullopt, {store::SortDescriptor{QStringLiteral("startHour"), true}});
    // A failed fetch is treated as an empty list, which leaves the table without rows.
    m_meals = store::recordsAs<OVMeal>(records.value_or(ManagedObjectAdditions::Records()));
    if (!m_mealsTableView)
        return;
    // Without this, the selection changes below would run the handler halfway through and lose the
    // selection that is to be restored.
    const QSignalBlocker blocker(m_mealsTableView);
    m_mealsTableView->setRowCount(static_cast<int>(m_meals.size()));
    for (int row = 0; row < m_meals.size(); ++row) {
        const OVMeal* meal = m_meals.at(row);
        auto* swatch = new QTableWidgetItem;
        // A meal without a colour keeps an empty swatch cell.
        if (const std::optional<OVMeal::Color> color = meal->color())
            swatch->setBackground(qColor(*color));
        m_mealsTableView->setItem(row, ColorColumn, swatch);
        m_mealsTableView->setItem(row, NameColumn, new QTableWidgetItem(meal->localizedName()));
        m_mealsTableView->setItem(row, StartColumn, new QTableWidgetItem(meal->startHour()));
        m_mealsTableView->setItem(row, EndColumn, new QTableWidgetItem(meal->endHour()));
    }
    // The old row number may now belong to another meal, so the meal is looked up again by its
    // pointer. If it is gone, indexOf() gives -1 and nothing is selected.
    m_mealsTableView->clearSelection();
    const auto row = m_meals.indexOf(selected);
    if (row >= 0)
        m_mealsTableView->selectRow(static_cast<int>(row));
    // Called by hand because the table's signals are still blocked here.
    tableViewSelectionDidChange();
}

OVMeal* OVCustomMealsPreferencesModule::selectedMeal() const
{
    return static_cast<OVMeal*>(m_selectedMeal.get());
}

void OVCustomMealsPreferencesModule::selectMealAtRow(int row)
{
    m_mealsTableView->selectRow(row);
}

void OVCustomMealsPreferencesModule::tableViewSelectionDidChange()
{
    const QModelIndexList rows = m_mealsTableView->selectionModel()->selectedRows();
    // value() gives null for a row outside the list, which then disables all three buttons like an
    // empty selection.
    OVMeal* meal = rows.isEmpty() ? nullptr : m_meals.value(rows.constFirst().row());
    m_selectedMeal = store::ObjectHandle(meal);
    m_deleteMealButton->setEnabled(meal && meal->isCustom());
    m_editButton->setEnabled(meal != nullptr);
    // A new meal goes below the selected one.
    m_addButton->setEnabled(meal != nullptr);
}

// Expects "HH:mm" and skips the separator unchecked: "08:30" gives 8 from the first two characters
// and 30 from positions 3 and 4. Parts that are not numbers count as 0.
QTime OVCustomMealsPreferencesModule::dateFromString(const QString& hour)
{
    return QTime(hour.left(2).toInt(), hour.mid(3, 2).toInt());
}

void OVCustomMealsPreferencesModule::addMealBelow()
{
    if (m_meals.size() >= OVMealPeriods::maximumNumberOfMeals) {
        showLimitReachedWarning();
        return;
    }
    const QModelIndexList rows = m_mealsTableView->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return;
    const int row = rows.constFirst().row();
    // The proposed period fills the gap after the selected meal. If that meal ends at 10:00 and
    // the next starts at 12:00, the sheet opens with 10:00 to 12:00; after the last meal the gap
    // runs to lastMinuteOfDay.
    const QTime start = dateFromString(m_meals.at(row)->endHour());
    const QTime end =
        dateFromString(row + 1 < m_meals.size() ? m_meals.at(row + 1)->startHour() : OVMealPeriods::lastMinuteOfDay);
    // An empty handle tells saveMeal() to insert a new record.
    m_editedMeal = store::ObjectHandle();
    m_editMealPanel->setFields(text("OV_NewMeal"), start, end, QColor());
    // This only warns. The sheet still opens, and saveMeal() checks the times finally entered.
    if (!OVMealPeriods::isInsertingAfterAllowed(periodsOf(m_meals), row))
        m_editMealPanel->setWarningText(text("OV_MealInsertWarning"));
    m_editMealPanel->open();
}

void OVCustomMealsPreferencesModule::editSelectedMeal()
{
    OVMeal* meal = selectedMeal();
    if (!meal)
        return;
    // Kept apart from m_selectedMeal, so a change of selection while the sheet is open does not
    // redirect the save.
    m_editedMeal = store::ObjectHandle(meal);
    const std::optional<OVMeal::Color> color = meal->color();
    m_editMealPanel->setFields(meal->localizedName(), dateFromString(meal->startHour()),
                               dateFromString(meal->endHour()), color ? qColor(*color) : QColor());
    m_editMealPanel->open();
}

void OVCustomMealsPreferencesModule::saveMeal()
{
    // A refused form leaves the sheet open with what the user typed.
    if (!m_editMealPanel->validateMeal())
        return;
    const QString start = hourText(m_editMealPanel->startTime());
    const QString end = hourText(m_editMealPanel->endTime());
    auto* edited = static_cast<OVMeal*>(m_editedMeal.get());
    QList<OVMeal*> others = m_meals;
    // The edited meal must not be compared with its own old period, or a small change of its times
    // would count as an overlap. For a new meal, edited is null and nothing is removed.
    others.removeAll(edited);
    const int clash = OVMealPeriods::clashingPeriod(periodsOf(others), start, end);
    if (clash >= 0) {
        Alert alert;
        // The index refers to the list without the edited meal, so the name must be taken from
        // others and not from m_meals.
        alert.messageText = Format::string(text("Meal_OverlappingMessage"), {others.at(clash)->localizedName()});
        Presenter::shared().runAlert(alert, m_editMealPanel, {});
        return;
    }
    // The record is inserted only after both checks, so a refused new meal leaves none behind.
    OVMeal* meal = edited ? edited : OVMeal::insertCustomMealIntoMOC(m_context);
    meal->setStartHour(start);
    meal->setEndHour(end);
    meal->setName(m_editMealPanel->name());
    meal->setColor(mealColor(m_editMealPanel->color()));
    // Closes the sheet; the values have already been copied to the record.
    m_editMealPanel->reject();
    reload();
    enableCommit();
}

void OVCustomMealsPreferencesModule::showLimitReachedWarning()
{
    Alert alert;
    alert.messageText = Format::string(text("OV_MealLimitReached"), {OVMealPeriods::maximumNumberOfMeals});
    Presenter::shared().runAlert(alert, m_mealsTableView->window(), {});
}

void OVCustomMealsPreferencesModule::deleteSelectedMeal()
{
    OVMeal* meal = selectedMeal();
    // Checked here as well as on the button, since this method is public and can be called
    // directly.
    if (!meal || !meal->isCustom())
        return;
    Alert alert;
    alert.messageText = Format::string(text("OV_ConfirmDeleteMeal"), {meal->name()});
    alert.buttons = {ControlTitle::localized(QStringLiteral("OK")), ControlTitle::localized(QStringLiteral("Cancel"))};
    // The answer arrives in confirmationEnded(), which looks up the selected meal again instead of
    // keeping this pointer.
    Presenter::shared().runAlert(alert, m_mealsTableView->window(), [this](int button) { confirmationEnded(button); });
}

void OVCustomMealsPreferencesModule::confirmationEnded(int button)
{
    OVMeal* meal = selectedMeal();
    // Buttons are numbered in the order they were added, so 0 is OK.
    if (button != 0 || !meal)
        return;
    Error error;
    const std::optional<int> count = OVMealDeletion::countConsumedFoods(meal, m_context, &error);
    // A missing count means the query failed and differs from a count of 0, so a meal is not
    // deleted while its use is unknown.
    if (!count) {
        Presenter::shared().presentError(error, m_mealsTableView->window());
    } else if (*count == 0) {
        OVMealDeletion::deleteMeal(meal, m_context);
        commitChanges();
        enableCommit();
    } else {
        Alert alert;
        alert.messageText = text("OV_DeleteMealWarning");
        alert.style = Alert::Style::Critical;
        alert.buttons = {text("OV_DeleteAllConsumedFoods"), text("OV_DeleteMealCopyToOther"),
                         ControlTitle::localized(QStringLiteral("Cancel"))};
        // The result is again the button's position: 0 deletes the foods, 1 moves them, and Cancel
        // falls to the default and changes nothing.
        switch (Presenter::shared().runModalAlert(alert)) {
        case 0:
            deleteSelectedMealAndConsumedFoods();
            break;
        case 1:
            // Only opens the window and returns, so the reload() below runs before the user has
            // chosen. okMealSelect() reloads again afterwards.
            chooseMealForConsumedFoods();
            break;
        default:
            break;
        }
    }
    reload();
}

// Fills m_selectableMeals and the visible list in step, so a list row indexes the former. It does
// not index m_meals, as the selected meal is skipped: with the third of four meals selected, list
// row 2 is m_meals[3].
void OVCustomMealsPreferencesModule::chooseMealForConsumedFoods()
{
    m_selectableMeals.clear();
    m_mealsSelectList->clear();
    for (OVMeal* meal : std::as_const(m_meals)) {
        if (meal == selectedMeal())
            continue;
        m_selectableMeals.append(meal);
        m_mealsSelectList->addItem(meal->localizedName());
    }
    m_mealsSelectList->setCurrentRow(0);
    m_mealSelectorWindow->open();
}

void OVCustomMealsPreferencesModule::runWithProgress(const QString& message, const std::function<bool(Error*)>& removal)
{
    m_progressController.showProgress(message);
    Error error;
    bool removed = false;
    // Catching here lets the progress sheet be hidden after a standard exception. Such a failure
    // leaves the error null unless the removal had already set it, so normally it is just logged.
    try {
        removed = removal(&error);
    } catch (const std::exception& exception) {
        Log::warning(lcPreferences, QString::fromUtf8(exception.what()));
    }
    m_progressController.hideProgress();
    if (!removed && !error.isNull())
        Presenter::shared().presentError(error, m_mealsTableView->window());
    // The journal and the meal notification are refreshed after a failed removal as well as after
    // a successful one.
    if (m_journalChanged)
        m_journalChanged();
    commitChanges();
}

// The meal is looked up once, before the removal starts. The lambda may hold the pointer because
// runWithProgress() calls it before returning.
void OVCustomMealsPreferencesModule::deleteSelectedMealAndConsumedFoods()
{
    OVMeal* meal = selectedMeal();
    runWithProgress(text("OV_DeletingConsumedFoods"), [this, meal](Error* error) {
        return OVMealDeletion::deleteMealAndConsumedFoods(meal, m_context, error);
    });
}

void OVCustomMealsPreferencesModule::okMealSelect()
{
    OVMeal* meal = selectedMeal();
    // With no row chosen, currentRow() is -1 and value() gives null, so nothing is moved and the
    // window simply closes.
    OVMeal* target = m_selectableMeals.value(m_mealsSelectList->currentRow());
    if (meal && target) {
        runWithProgress(text("OV_UpdatingConsumedFoods"), [this, meal, target](Error* error) {
            return OVMealDeletion::moveConsumedFoodsAndDeleteMeal(meal, target, m_context, error);
        });
    }
    m_mealSelectorWindow->accept();
    reload();
}

// Sets the flag along with the button, because willBeDisplayed() restores the button from the
// flag.
void OVCustomMealsPreferencesModule::enableCommit()
{
    m_commitChangesEnabled = true;
    m_commitChangesButton->setEnabled(true);
}

// Writes no records, since edits are already in them; it announces the change to observers and
// clears the pending state.
void OVCustomMealsPreferencesModule::commitChanges()
{
    NotificationCenter::defaultCenter().postNotification(OVMeal::mealPrefsChangedNotification);
    m_commitChangesEnabled = false;
    m_commitChangesButton->setEnabled(false);
}
