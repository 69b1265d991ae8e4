/*
 * Displays goal amounts with the number format's two-digit setting and edits them in a frameless
 * number field limited to 0 to 1,000,000.
 */
#include "preferences/ui/OVGoalAmountDelegate.h"

#include "journal/ui/OVNumberField.h"
#include "model/OVNutrientCatalogue.h"
#include "platform/foundation/Format.h"

namespace {

constexpr double largestGoal = 1000000;

} // namespace

QString OVGoalAmountDelegate::displayText(const QVariant& value, const QLocale& /*locale*/) const
{
    return Format::readableNumber(value.toDouble(), 2);
}

QWidget* OVGoalAmountDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& /*option*/,
                                            const QModelIndex& index) const
{
    auto* field = new OVNumberField(parent);
    field->setFrame(false);
    field->setButtonSymbols(QAbstractSpinBox::NoButtons);
    // At least one decimal can be typed: a nutrient read with 0 decimals gets 1, one with 3 keeps
    // 3.
    field->setDecimals(qMax(OVNutrientCatalogue::decimalsForReading(index.data(Qt::UserRole).toString()), 1));
    field->setRange(0, largestGoal);
    return field;
}

void OVGoalAmountDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    static_cast<OVNumberField*>(editor)->showValue(index.data(Qt::EditRole).toDouble());
}

void OVGoalAmountDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* field = static_cast<OVNumberField*>(editor);
    // Text still being typed is first turned into the field's value. An amount that was only
    // looked at is not written back.
    field->interpretText();
    if (field->isModified())
        model->setData(index, field->value(), Qt::EditRole);
}
