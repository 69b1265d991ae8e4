/*
 * Translates between one search criterion and a row of pop-ups and a text field. The kind pop-up's
 * index is the row's state: it decides which fields are visible, which of them criterion() reads
 * and whether textField() returns anything. Edits by the user are announced with changed(), while
 * setCriterion fills the fields silently. The row does not remove or add rows itself, it only
 * passes on the clicks.
 */
#include "journal/ui/OVNutrientPredicateEditorRowTemplate.h"

#include "model/OVNutrientDescription.h"
#include "platform/foundation/StringTable.h"
#include "platform/ui/Icons.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

// The values are indexes into the kind pop-up, so they must follow the order in which the
// constructor adds its items.
enum KindItem
{
    NameItem,
    NutrientItem
};

// Indexes into the operator pop-up, bound to its item order in the same way.
enum OperatorItem
{
    ContainItem,
    DoNotContainItem
};

QString localized(const char* key)
{
    return StringTable::localizedString(QString::fromLatin1(key));
}

QToolButton* newButton(const char* icon, const char* tipKey, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setIcon(Icons::named(QString::fromLatin1(icon)));
    button->setToolTip(localized(tipKey));
    button->setAutoRaise(true);
    return button;
}

} // namespace

OVNutrientPredicateEditorRowTemplate::OVNutrientPredicateEditorRowTemplate(
    const QList<OVNutrientDescription*>& nutrients, QWidget* parent)
    : QWidget(parent)
    , m_nutrients(nutrients)
    , m_kindPopUp(new QComboBox(this))
    , m_containsLabel(new QLabel(localized("AdvancedSearch_NameContains"), this))
    , m_textField(new QLineEdit(this))
    , m_operatorPopUp(new QComboBox(this))
    , m_nutrientPopUp(new QComboBox(this))
    , m_removeButton(newButton("list-remove", "AdvancedSearch_RemoveRow", this))
    , m_addButton(newButton("list-add", "AdvancedSearch_AddRow", this))
{
    m_kindPopUp->addItems({localized("AdvancedSearch_Name"), localized("AdvancedSearch_Nutrient")});
    m_operatorPopUp->addItems({localized("AdvancedSearch_Contain"), localized("AdvancedSearch_DoNotContain")});
    // The key travels as the item's data, so criterion() and setCriterion work with keys and not
    // with the localized names. The names are read once, here; the pointers must not be null.
    for (const OVNutrientDescription* nutrient : nutrients)
        m_nutrientPopUp->addItem(nutrient->localizedName(), nutrient->nutrientValuesKey());
    // A new row starts as a nutrient row. This is set before the signals are connected, so
    // construction emits no changed().
    m_kindPopUp->setCurrentIndex(NutrientItem);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_kindPopUp);
    layout->addWidget(m_containsLabel);
    layout->addWidget(m_operatorPopUp);
    layout->addWidget(m_textField, 1);
    layout->addWidget(m_nutrientPopUp, 1);
    layout->addWidget(m_removeButton);
    layout->addWidget(m_addButton);
    showKind();

    connect(m_kindPopUp, &QComboBox::currentIndexChanged, this, [this] {
        // The fields are switched first, so a receiver of changed() that asks for textField()
        // finds it already shown or hidden to match.
        showKind();
        emit changed();
    });
    connect(m_operatorPopUp, &QComboBox::currentIndexChanged, this, &OVNutrientPredicateEditorRowTemplate::changed);
    connect(m_nutrientPopUp, &QComboBox::currentIndexChanged, this, &OVNutrientPredicateEditorRowTemplate::changed);
    connect(m_textField, &QLineEdit::textChanged, this, &OVNutrientPredicateEditorRowTemplate::changed);
    connect(m_removeButton, &QToolButton::clicked, this, &OVNutrientPredicateEditorRowTemplate::removeRequested);
    connect(m_addButton, &QToolButton::clicked, this, &OVNutrientPredicateEditorRowTemplate::addRequested);
}

OVNutrientSearch::Criterion OVNutrientPredicateEditorRowTemplate::criterion() const
{
    using Kind = OVNutrientSearch::Criterion::Kind;
    if (m_kindPopUp->currentIndex() == NameItem)
        return {.kind = Kind::Name, .text = m_textField->text()};
    // Only the fields of the row's kind are filled in. With no nutrients to choose from, the
    // current data is invalid and the key is an empty string.
    return {.kind = Kind::Nutrient,
            .nutrientKey = m_nutrientPopUp->currentData().toString(),
            .contain = m_operatorPopUp->currentIndex() == ContainItem};
}

void OVNutrientPredicateEditorRowTemplate::setCriterion(const OVNutrientSearch::Criterion& criterion)
{
    // The blockers last until the method returns. Without them each field set below could emit
    // changed() while the row is half filled.
    const QSignalBlocker blockKind(m_kindPopUp);
    const QSignalBlocker blockText(m_textField);
    const QSignalBlocker blockOperator(m_operatorPopUp);
    const QSignalBlocker blockNutrient(m_nutrientPopUp);
    const bool isName = criterion.kind == OVNutrientSearch::Criterion::Kind::Name;
    m_kindPopUp->setCurrentIndex(isName ? NameItem : NutrientItem);
    // A nutrient criterion clears the text, so switching the row to a name later starts with an
    // empty field.
    m_textField->setText(isName ? criterion.text : QString());
    m_operatorPopUp->setCurrentIndex(criterion.contain ? ContainItem : DoNotContainItem);
    const int nutrient = m_nutrientPopUp->findData(criterion.nutrientKey);
    // findData gives -1 for an unknown key, which becomes 0: the first nutrient is selected, and
    // criterion() then returns that nutrient's key and not the one passed in.
    m_nutrientPopUp->setCurrentIndex(std::max(nutrient, 0));
    // Needed because the blocked kind pop-up does not trigger it.
    showKind();
}

QLineEdit* OVNutrientPredicateEditorRowTemplate::textField() const
{
    return m_kindPopUp->currentIndex() == NameItem ? m_textField : nullptr;
}

void OVNutrientPredicateEditorRowTemplate::showKind()
{
    // Hidden widgets take no room in the layout, so the two sets of fields share the same place in
    // the row.
    const bool isName = m_kindPopUp->currentIndex() == NameItem;
    m_containsLabel->setVisible(isName);
    m_textField->setVisible(isName);
    m_operatorPopUp->setVisible(!isName);
    m_nutrientPopUp->setVisible(!isName);
}
