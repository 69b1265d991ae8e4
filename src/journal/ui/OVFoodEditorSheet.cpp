/*
 * Builds the food editor's dialog in the constructor and fills it from the controller in
 * showEdit(). Typed names and grams go straight to the controller, the two tables work on models
 * the controller owns, and the buttons call the controller, so the dialog keeps no food data of
 * its own. The controller must have its title, caption, name and grams ready before showEdit()
 * copies them into the widgets. There are two ways out: dismiss() ends the dialog and leaves the
 * edit alone, while reject() turns a closing by the user into a cancel as long as an edit is
 * running.
 */
#include "journal/ui/OVFoodEditorSheet.h"

#include "journal/OVFoodEditorNutrientModel.h"
#include "journal/OVPortionsController.h"
#include "journal/ui/OVFoodController.h"
#include "journal/ui/OVVerticalCenteredTextFieldCell.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/NumberParsing.h"
#include "platform/foundation/StringTable.h"

#include <QAbstractItemView>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// More than a reader sees of nutrient values, weights and amounts: down to a milligram of a value in grams, a
// microgram of one in milligrams.
constexpr int typedDecimals = 3;
// Applies to the text showEdit() puts into the grams field, not to what the user may type there.
constexpr int gramsDecimals = 2;

QString localized(const char* key)
{
    return StringTable::localizedString(QString::fromUtf8(key));
}

} // namespace

// The controller is held by reference and its models are shown directly, so it must outlive the
// sheet.
OVFoodEditorSheet::OVFoodEditorSheet(OVFoodController& controller, QWidget* mainWindow)
    : QDialog(mainWindow)
    , m_controller(controller)
    , m_nameField(new QLineEdit(this))
    , m_gramsField(new QLineEdit(this))
    , m_nutrientsTable(makeTable(QStringLiteral("nutrientsTable")))
    , m_portionsTable(makeTable(QStringLiteral("portionsTable")))
    , m_updateButton(new QPushButton(this))
{
    setWindowModality(Qt::WindowModal);
    m_nameField->setObjectName(QStringLiteral("foodNameField"));
    m_gramsField->setObjectName(QStringLiteral("gramsField"));
    m_updateButton->setObjectName(QStringLiteral("updateButton"));
    // Return confirms the edit. The other buttons give up autoDefault, because a focused
    // autoDefault button in a dialog would take Return for itself.
    m_updateButton->setDefault(true);
    // Typed entries reach the controller as they are typed; an empty or unreadable amount of grams counts as 0.
    connect(m_nameField, &QLineEdit::textEdited, this, [this](const QString& name) { m_controller.setFoodName(name); });
    // textEdited reports typing but not setText(), so the rounded text that showEdit() writes does
    // not come back and replace the controller's more exact value.
    connect(m_gramsField, &QLineEdit::textEdited, this, [this](const QString& grams) {
        m_controller.setGramsForNutrients(NumberParsing::leadingLocalizedFloat(grams));
    });

    m_nutrientsTable->setModel(&controller.nutrients());
    // The view does not take ownership of a delegate; the table as its parent deletes it.
    m_nutrientsTable->setItemDelegateForColumn(OVFoodEditorNutrientModel::AmountColumn,
                                               new OVVerticalCenteredTextFieldCell(typedDecimals, m_nutrientsTable));
    m_portionsTable->setModel(&controller.portionsController());
    // Must follow setModel(), which installs a new selection model of its own. Sharing the
    // controller's selection model lets the portions controller see the row picked in this table.
    m_portionsTable->setSelectionModel(controller.portionsController().selectionModel());
    for (const int column : {OVPortionsController::WeightColumn, OVPortionsController::DefaultAmountColumn})
        m_portionsTable->setItemDelegateForColumn(column,
                                                  new OVVerticalCenteredTextFieldCell(typedDecimals, m_portionsTable));
    m_portionsTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_portionsTable->setSelectionMode(QAbstractItemView::SingleSelection);
    // Portions are reordered by dragging rows within the table. With overwrite mode off, a drop
    // goes between rows instead of replacing the cells under it.
    m_portionsTable->setDragDropMode(QAbstractItemView::InternalMove);
    m_portionsTable->setDefaultDropAction(Qt::MoveAction);
    m_portionsTable->setDragDropOverwriteMode(false);
    m_portionsTable->setDropIndicatorShown(true);

    auto* fields = new QFormLayout;
    fields->addRow(localized("OV_FoodEditor_NameLabel"), m_nameField);
    auto* grams = new QHBoxLayout;
    grams->addWidget(m_gramsField);
    grams->addWidget(new QLabel(localized("OV_FoodEditor_GramsUnit"), this));
    fields->addRow(localized("OV_FoodEditor_GramsLabel"), grams);

    auto* addPortionButton = new QPushButton(QStringLiteral("+"), this);
    addPortionButton->setObjectName(QStringLiteral("addPortionButton"));
    addPortionButton->setAutoDefault(false);
    auto* removePortionButton = new QPushButton(QStringLiteral("-"), this);
    removePortionButton->setObjectName(QStringLiteral("removePortionButton"));
    removePortionButton->setAutoDefault(false);
    connect(addPortionButton, &QPushButton::clicked, &m_controller, &OVFoodController::insertPortion);
    connect(removePortionButton, &QPushButton::clicked, &m_controller, &OVFoodController::removePortion);
    auto* portionButtons = new QHBoxLayout;
    portionButtons->addWidget(addPortionButton);
    portionButtons->addWidget(removePortionButton);
    portionButtons->addStretch();

    auto* cancelButton = new QPushButton(localized("Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    cancelButton->setAutoDefault(false);
    connect(cancelButton, &QPushButton::clicked, &m_controller, &OVFoodController::cancel);
    connect(m_updateButton, &QPushButton::clicked, &m_controller, &OVFoodController::updateFood);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancelButton);
    buttons->addWidget(m_updateButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(m_nutrientsTable, 2);
    layout->addWidget(m_portionsTable, 1);
    layout->addLayout(portionButtons);
    layout->addLayout(buttons);
    resize(520, 640);
}

// Runs inside the constructor's initializer list, so it may use the QDialog base but no member
// that is initialized later.
QTableView* OVFoodEditorSheet::makeTable(const QString& objectName)
{
    auto* table = new QTableView(this);
    table->setObjectName(objectName);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

void OVFoodEditorSheet::showEdit()
{
    setWindowTitle(m_controller.title());
    m_updateButton->setText(m_controller.updateButtonTitle());
    m_nameField->setText(m_controller.foodName());
    m_gramsField->setText(Format::readableNumber(m_controller.gramsForNutrients(), gramsDecimals));
    // Only the portions of a database food can be edited.
    const bool ownFood = !m_controller.defaultFoodInEdit();
    // Set in both directions, since a sheet shown for a database food may be shown for an own food
    // next.
    m_nameField->setEnabled(ownFood);
    m_gramsField->setEnabled(ownFood);
    m_nutrientsTable->resizeColumnsToContents();
    m_nameField->setFocus();
    // Returns at once; the outcome arrives later through the buttons or reject().
    open();
}

// Calls done() because reject() would cancel an edit that is still running.
void OVFoodEditorSheet::dismiss()
{
    QDialog::done(QDialog::Accepted);
}

// Call this before reading the models: text in an open cell editor is not in the model yet, and a
// confirm by keyboard need not move the focus.
void OVFoodEditorSheet::commitEditing()
{
    // A cell editor commits its value when it loses the focus.
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
}

// QDialog sends Escape and the window's close button here. During an edit the base version is not
// called, so hiding the sheet is left to the controller's cancel().
void OVFoodEditorSheet::reject()
{
    if (m_controller.isEditing())
        m_controller.cancel();
    else
        QDialog::reject();
}
