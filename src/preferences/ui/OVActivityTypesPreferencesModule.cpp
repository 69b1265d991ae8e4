/*
 * Lists the activity types in a table and lets the user add, edit and delete own ones. A row
 * number is an index into m_activityTypes, which reload() refills and sorts together with the
 * table. Adding and editing share one sheet: m_currentActivityType says which type it edits and is
 * empty for a new one. m_selectedActivityType remembers the type to select after a reload and the
 * one a delete confirmation is about. Changes go to the objects of the context, and reload() then
 * shows them.
 */
#include "preferences/ui/OVActivityTypesPreferencesModule.h"

#include "model/ManagedObjectAdditions.h"
#include "model/OVActivityType.h"
#include "model/OVUserManager.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Presenter.h"
#include "platform/foundation/StringTable.h"
#include "platform/ui/ControlTitle.h"
#include "platform/ui/Icons.h"
#include "preferences/OVActivityTypeEditing.h"
#include "preferences/ui/OVActivityTypeEditSheet.h"
#include "preferences/ui/OVWarningLabel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString text(const char* key)
{
    return StringTable::localizedString(QString::fromLatin1(key));
}

// The values start at 0 and follow the order of the header labels, so ColumnCount is the number of
// columns, 3; a new column goes before it.
enum Column
{
    NameColumn,
    EnergyColumn,
    Per80KgColumn,
    ColumnCount
};

// Own types first, then by name without regard to case.
bool listsBefore(const OVActivityType* left, const OVActivityType* right)
{
    // An own "Yoga" is therefore listed before a shipped "Aerobics"; names are compared only
    // within the same group.
    if (left->isDefault() != right->isDefault())
        return !left->isDefault();
    return left->localizedName().compare(right->localizedName(), Qt::CaseInsensitive) < 0;
}

} // namespace

OVActivityTypesPreferencesModule::OVActivityTypesPreferencesModule(store::ObjectContext* context,
                                                                   OVUserManager* userManager)
    : m_context(context)
    , m_userManager(userManager)
{}

OVActivityTypesPreferencesModule::~OVActivityTypesPreferencesModule() = default;

QString OVActivityTypesPreferencesModule::title() const
{
    return text("OV_Prefs_ActivityTypes");
}

QIcon OVActivityTypesPreferencesModule::icon() const
{
    return Icons::named(QStringLiteral("orvella-activities"));
}

// Creates the table, the buttons and the edit sheet, then fills them. The sheet has to exist
// before validateFields() runs at the end, since that function uses its fields without a check.
QWidget* OVActivityTypesPreferencesModule::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("activityTypesPreferencesView"));
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(24, 20, 24, 20);
    m_tableView = new QTableWidget(0, ColumnCount, view);
    m_tableView->setObjectName(QStringLiteral("activityTypesTableView"));
    m_tableView->setHorizontalHeaderLabels(
        {text("OV_ActivityTypeName"), text("OV_ActivityTypeEnergy"), text("OV_ActivityTypeKcalPer80Kg")});
    m_tableView->verticalHeader()->hide();
    m_tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tableView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tableView->horizontalHeader()->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    m_tableView->horizontalHeader()->setSectionResizeMode(EnergyColumn, QHeaderView::ResizeToContents);
    m_tableView->horizontalHeader()->setSectionResizeMode(Per80KgColumn, QHeaderView::ResizeToContents);
    m_tableView->setMinimumSize(560, 320);
    layout->addWidget(m_tableView);
    connect(m_tableView, &QTableWidget::itemSelectionChanged, this,
            &OVActivityTypesPreferencesModule::selectionChanged);
    // A double click reaches shipped types too, as the table does not tell them apart;
    // editActivityType() turns those away.
    connect(m_tableView, &QTableWidget::cellDoubleClicked, this, [this](int row) { editActivityType(row); });

    auto* buttons = new QHBoxLayout;
    m_addButton = new QPushButton(Icons::named(QStringLiteral("list-add")), text("OV_AddActivityType"), view);
    m_editButton = new QPushButton(Icons::named(QStringLiteral("document-edit")), text("OV_EditActivityType"), view);
    m_deleteButton = new QPushButton(Icons::named(QStringLiteral("list-remove")), text("OV_DeleteActivityType"), view);
    buttons->addWidget(m_addButton);
    buttons->addWidget(m_editButton);
    buttons->addWidget(m_deleteButton);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(m_addButton, &QPushButton::clicked, this, &OVActivityTypesPreferencesModule::addActivityType);
    connect(m_editButton, &QPushButton::clicked, this, [this] {
        const QModelIndexList rows = m_tableView->selectionModel()->selectedRows();
        if (!rows.isEmpty())
            editActivityType(rows.constFirst().row());
    });
    connect(m_deleteButton, &QPushButton::clicked, this, &OVActivityTypesPreferencesModule::deleteSelectedActivityType);

    m_editActivityTypePanel = new OVActivityTypeEditSheet(view);
    connect(m_editActivityTypePanel, &OVActivityTypeEditSheet::saveClicked, this,
            &OVActivityTypesPreferencesModule::updateActivityType);
    // textEdited is emitted for the user's typing but not for setText(). So validateFields() can
    // rewrite the energy text without calling itself again, and the code that opens the sheet has
    // to validate by itself.
    connect(m_editActivityTypePanel->nameTextField(), &QLineEdit::textEdited, this,
            &OVActivityTypesPreferencesModule::validateFields);
    connect(m_editActivityTypePanel->energyTextField(), &QLineEdit::textEdited, this,
            &OVActivityTypesPreferencesModule::energyTextChanged);
    reloadOnStoreChanges(m_context, [this] { reload(); });
    reload();
    validateFields();
    return view;
}

void OVActivityTypesPreferencesModule::willBeDisplayed()
{
    reload();
}

// Fetches and sorts the types, rebuilds the rows and selects the remembered type again. Runs when
// the module is shown, when the store changes and after each edit or deletion.
void OVActivityTypesPreferencesModule::reload()
{
    // This is the type last added or last chosen for deletion; merely selecting a row does not
    // change it.
    auto* selected = static_cast<OVActivityType*>(m_selectedActivityType.get());
    const auto records = ManagedObjectAdditions::fetchEntity(OVActivityType::entityName);
    m_activityTypes = store::recordsAs<OVActivityType>(records.value_or(ManagedObjectAdditions::Records()));
    // The stable sort leaves types that compare equal, such as names differing only in case, in
    // the order they were fetched.
    std::stable_sort(m_activityTypes.begin(), m_activityTypes.end(), listsBefore);
    // Before loadView() there is no table; the list is refreshed all the same.
    if (!m_tableView)
        return;
    // Clearing and refilling would otherwise report selection changes while rows and list do not
    // match yet. As the signals are blocked, selectionChanged() is called by hand at the end to
    // update the buttons.
    const QSignalBlocker blocker(m_tableView);
    m_tableView->clearSelection();
    m_tableView->setRowCount(static_cast<int>(m_activityTypes.size()));
    for (int row = 0; row < m_activityTypes.size(); ++row) {
        const OVActivityType* type = m_activityTypes.at(row);
        // The table takes ownership of each item and deletes the one that was in the cell before.
        m_tableView->setItem(row, NameColumn, new QTableWidgetItem(type->localizedName()));
        m_tableView->setItem(
            row, EnergyColumn,
            new QTableWidgetItem(m_energyNumberFormatter.stringFromNumber(type->deduzovoPerHourFloatValue())));
        m_tableView->setItem(row, Per80KgColumn,
                             new QTableWidgetItem(m_energyNumberFormatter.stringFromNumber(type->kcalPer80Kg())));
    }
    // A type that is no longer listed, or a null one, gives -1, and the table stays without a
    // selection.
    const auto row = m_activityTypes.indexOf(selected);
    if (row >= 0)
        m_tableView->selectRow(static_cast<int>(row));
    selectionChanged();
}

void OVActivityTypesPreferencesModule::selectActivityTypeAtRow(int row)
{
    m_tableView->selectRow(row);
}

// Null without a selection; value() also gives null for a row outside the list. The table must not
// sort its rows itself, or they would no longer match m_activityTypes.
OVActivityType* OVActivityTypesPreferencesModule::selectedType() const
{
    const QModelIndexList rows = m_tableView->selectionModel()->selectedRows();
    return rows.isEmpty() ? nullptr : m_activityTypes.value(rows.constFirst().row());
}

void OVActivityTypesPreferencesModule::selectionChanged()
{
    const OVActivityType* type = selectedType();
    // The shipped types are the same on every installation: only own types are edited and deleted.
    m_editButton->setEnabled(type && type->isEditable());
    m_deleteButton->setEnabled(type && type->isEditable());
}

void OVActivityTypesPreferencesModule::addActivityType()
{
    // The empty handle makes updateActivityType() insert a type instead of changing one.
    m_currentActivityType = store::ObjectHandle();
    m_editActivityTypePanel->nameTextField()->setText(text("NewActivityType"));
    // Setting the text does not trigger validation, so the Save button and the warning are brought
    // up to date before the sheet opens.
    validateFields();
    m_editActivityTypePanel->open();
}

void OVActivityTypesPreferencesModule::editActivityType(int row)
{
    OVActivityType* type = m_activityTypes.value(row);
    // Covers a row outside the list as well as a shipped type, for which the sheet does not open.
    if (!type || !type->isEditable())
        return;
    m_currentActivityType = store::ObjectHandle(type);
    // Takes name(), the text that saving writes back with setName(), and not the localized name
    // shown in the table.
    m_editActivityTypePanel->nameTextField()->setText(type->name());
    m_editActivityTypePanel->energyTextField()->setText(
        m_energyNumberFormatter.stringFromNumber(type->deduzovoPerHourFloatValue()));
    // Called directly, because filling the energy field does not run energyTextChanged().
    updateKcalLabels(type->deduzovoPerHourFloatValue());
    validateFields();
    m_editActivityTypePanel->open();
}

// Checks both fields, shows or hides the warning and sets the Save button to match. Returns true
// when there is no warning; the energy text may be parsed only then.
bool OVActivityTypesPreferencesModule::validateFields()
{
    QLineEdit* energyField = m_editActivityTypePanel->energyTextField();
    const std::optional<QString> warning =
        OVActivityTypeEditing::warningFor(m_editActivityTypePanel->nameTextField()->text(), energyField->text());
    const QString separated = OVActivityTypeEditing::withLocaleSeparator(energyField->text());
    // Written only when it differs, because setText() moves the cursor to the end, which would
    // disturb typing in the middle of the number.
    if (separated != energyField->text())
        energyField->setText(separated);
    if (warning)
        m_editActivityTypePanel->warningLabel()->setText(StringTable::localizedString(*warning));
    // Without a warning the label keeps its last text and is only hidden.
    m_editActivityTypePanel->warningLabel()->setVisible(warning.has_value());
    m_editActivityTypePanel->saveButton()->setEnabled(!warning);
    return !warning;
}

void OVActivityTypesPreferencesModule::energyTextChanged()
{
    // The amounts are shown only while the whole sheet is valid: an unusable name clears them too,
    // even if the energy is a proper number.
    if (validateFields()) {
        updateKcalLabels(static_cast<float>(
            OVActivityTypeEditing::parsedEnergy(m_editActivityTypePanel->energyTextField()->text())));
    } else {
        m_editActivityTypePanel->kcalPer80KgLabel()->clear();
        m_editActivityTypePanel->kcalForMeLabel()->clear();
    }
}

// Shows what one hour costs: an energy of 5 gives 400 in the label for 80 kg. The label for the
// current user comes from deduzovoForUser(), which gives -1 when it has no result.
void OVActivityTypesPreferencesModule::updateKcalLabels(float kcalPerKgAndHour)
{
    m_editActivityTypePanel->kcalPer80KgLabel()->setText(
        m_energyNumberFormatter.stringFromNumber(kcalPerKgAndHour * 80));
    // A module without a user manager passes a null user.
    const float forMe = OVActivityType::deduzovoForUser(m_userManager ? m_userManager->currentUser() : nullptr,
                                                        kcalPerKgAndHour, m_context);
    // Without a known weight the label keeps what it showed.
    if (forMe != -1)
        m_editActivityTypePanel->kcalForMeLabel()->setText(m_energyNumberFormatter.stringFromNumber(forMe));
}

// Stores the sheet's content in the edited type or in a new one, then closes the sheet. The fields
// are checked again, and while they are not valid the sheet stays open and nothing is stored.
void OVActivityTypesPreferencesModule::updateActivityType()
{
    if (!validateFields())
        return;
    const QString name = m_editActivityTypePanel->nameTextField()->text().trimmed();
    const auto energy =
        static_cast<float>(OVActivityTypeEditing::parsedEnergy(m_editActivityTypePanel->energyTextField()->text()));
    if (auto* type = static_cast<OVActivityType*>(m_currentActivityType.get())) {
        type->setName(name);
        type->setDeduzovoPerHourFloatValue(energy);
    } else if (OVActivityType* added = OVActivityTypeEditing::insertOwnType(name, energy, m_context)) {
        // Remembered before reload(), so that the new type is the selected row afterwards.
        m_selectedActivityType = store::ObjectHandle(added);
    }
    reload();
    // reject() serves only to close the sheet; the values are already in the type, so it takes
    // nothing back.
    m_editActivityTypePanel->reject();
}

// Only asks for confirmation; the deletion itself happens in confirmationEnded() once the user has
// answered.
void OVActivityTypesPreferencesModule::deleteSelectedActivityType()
{
    OVActivityType* type = selectedType();
    if (!type)
        return;
    // The answer comes in a callback, when the selection may have changed, so the type is kept in
    // the handle and not read from the table again.
    m_selectedActivityType = store::ObjectHandle(type);
    Alert alert;
    alert.messageText = Format::string(text("OV_ConfirmDeleteActivityType"), {type->localizedName()});
    // The order matters: confirmationEnded() gets the index of the button and takes 0 as OK.
    alert.buttons = {ControlTitle::localized(QStringLiteral("OK")), ControlTitle::localized(QStringLiteral("Cancel"))};
    Presenter::shared().runAlert(alert, m_tableView->window(), [this](int button) { confirmationEnded(button); });
}

void OVActivityTypesPreferencesModule::confirmationEnded(int button)
{
    auto* type = static_cast<OVActivityType*>(m_selectedActivityType.get());
    // A button other than OK ends here, as does a handle that no longer gives a type.
    if (button != 0 || !type)
        return;
    Error error;
    // Three outcomes: nothing when the check failed, and then the type stays; true when the type
    // is in use and must stay; false when it may be deleted.
    const std::optional<bool> used = OVActivityTypeEditing::isUsed(type, m_context, &error);
    if (!used) {
        Presenter::shared().presentError(error, m_tableView->window());
    } else if (*used) {
        Alert alert;
        alert.messageText = text("OV_CannotDeleteActivityType");
        alert.style = Alert::Style::Critical;
        Presenter::shared().runModalAlert(alert);
    } else {
        OVActivityTypeEditing::deleteType(type, m_context);
    }
    // Runs after each of the three outcomes. A type that was kept is selected again, because the
    // handle still names it.
    reload();
}
