/*
 * Lets the user pick an activity type from a searchable list or enter the energy of an activity
 * without one. The search text goes to m_search, and showFoundTypes() copies what it finds into
 * the list, row for row, so a row number is also an index into foundTypes(). The checkbox alone
 * holds which of the two pages is in force; the stacked pages and the focus follow its toggled
 * signal. The panel adds nothing itself: it emits okClicked or cancelClicked, and the receiver
 * reads the choice.
 */
#include "journal/ui/OVActivitiesSearchPanel.h"

#include "journal/ui/OVNumberField.h"
#include "model/OVActivityType.h"
#include "platform/foundation/StringTable.h"
#include "platform/ui/ControlTitle.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

constexpr int panelWidth = 300;
constexpr int listHeight = 220;
constexpr double largestDeduzovo = 99999;

QString title(const char* key)
{
    return ControlTitle::localized(QString::fromLatin1(key));
}

} // namespace

OVActivitiesSearchPanel::OVActivitiesSearchPanel(QWidget* parent)
    : QWidget(parent)
    , m_searchField(new QLineEdit)
    , m_centerContentBox(new QStackedWidget)
    , m_typesList(new QListWidget)
    , m_unknownActivityView(new QWidget)
    , m_unknownActivityField(new OVNumberField)
    , m_toggleButton(new QCheckBox(title("OV_Activities_UnknownActivity")))
    , m_okButton(new QPushButton(title("OK")))
    , m_cancelButton(new QPushButton(title("Cancel")))
{
    setObjectName(QStringLiteral("activitiesSearchView"));
    setFixedWidth(panelWidth);
    m_searchField->setObjectName(QStringLiteral("activitiesSearchField"));
    m_searchField->setClearButtonEnabled(true);
    m_searchField->setPlaceholderText(StringTable::localizedString(QStringLiteral("OV_Activities_SearchPlaceholder")));
    m_typesList->setFixedHeight(listHeight);
    m_unknownActivityField->setDecimals(0);
    m_unknownActivityField->setRange(0, largestDeduzovo);
    auto* unknownLayout = new QFormLayout(m_unknownActivityView);
    unknownLayout->addRow(StringTable::localizedString(QStringLiteral("DeduzovoBurned")), m_unknownActivityField);
    // The first page added is the one shown at the start, which agrees with the unchecked box.
    m_centerContentBox->addWidget(m_typesList);
    m_centerContentBox->addWidget(m_unknownActivityView);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_toggleButton);
    buttons->addStretch();
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_okButton);
    // The member is a QAbstractButton, which has no setDefault(); the cast holds because the
    // constructor made a QPushButton.
    static_cast<QPushButton*>(m_okButton)->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_searchField);
    layout->addWidget(m_centerContentBox);
    layout->addLayout(buttons);

    connect(m_searchField, &QLineEdit::textChanged, this, &OVActivitiesSearchPanel::searchStringChanged);
    connect(m_toggleButton, &QCheckBox::toggled, this, &OVActivitiesSearchPanel::addUnknownActivity);
    connect(m_okButton, &QAbstractButton::clicked, this, &OVActivitiesSearchPanel::okClicked);
    connect(m_cancelButton, &QAbstractButton::clicked, this, &OVActivitiesSearchPanel::cancelClicked);
    // Activating a row, and Return in the search field below, count as pressing OK.
    connect(m_typesList, &QListWidget::itemActivated, this, &OVActivitiesSearchPanel::okClicked);
    connect(m_searchField, &QLineEdit::returnPressed, this, &OVActivitiesSearchPanel::okClicked);
}

void OVActivitiesSearchPanel::setActivityTypes(QList<OVActivityType*> types)
{
    m_search.setActivityTypes(std::move(types));
    showFoundTypes();
}

OVActivityType* OVActivitiesSearchPanel::selectedType() const
{
    const QModelIndexList selected = m_typesList->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return nullptr;
    // The selection model does not promise rows in list order, so the smallest is sought: rows 4
    // and 2 give 2.
    int first = selected.first().row();
    for (const QModelIndex& row : selected)
        first = std::min(first, row.row());
    // value() gives null for a row outside the found types.
    return m_search.foundTypes().value(first);
}

bool OVActivitiesSearchPanel::isUnknownActivity() const
{
    return m_toggleButton->isChecked();
}

double OVActivitiesSearchPanel::unknownActivityDeduzovo() const
{
    return m_unknownActivityField->value();
}

void OVActivitiesSearchPanel::focusField()
{
    if (isUnknownActivity()) {
        m_unknownActivityField->setFocus();
        m_unknownActivityField->selectAll();
    } else {
        m_searchField->setFocus();
    }
}

void OVActivitiesSearchPanel::searchStringChanged(const QString& searchString)
{
    // Unchecking runs addUnknownActivity(false) at once, so the list page is back before it is
    // refilled.
    if (m_toggleButton->isChecked())
        m_toggleButton->setChecked(false);
    m_search.setSearchString(searchString);
    showFoundTypes();
}

void OVActivitiesSearchPanel::addUnknownActivity(bool on)
{
    // The cast gives both branches the common type QWidget*. The box already has its new state
    // when it emits toggled, so focusField() picks the field of the new page.
    m_centerContentBox->setCurrentWidget(on ? m_unknownActivityView : static_cast<QWidget*>(m_typesList));
    focusField();
}

void OVActivitiesSearchPanel::showFoundTypes()
{
    // Clearing drops the selection too, so selectedType() is null until a row is selected again.
    m_typesList->clear();
    for (const OVActivityType* type : m_search.foundTypes())
        m_typesList->addItem(type->localizedName());
}
