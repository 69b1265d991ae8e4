/*
 * Supplies the editor, its placement and the size hint for table cells that hold a number. The
 * view creates a field, fills it from the model's edit role and later hands it back for storing.
 * The same setup serves the real editor and a throwaway field used for measuring, so the reserved
 * width matches the field that appears.
 */
#include "journal/ui/OVVerticalCenteredTextFieldCell.h"

#include "journal/ui/OVNumberField.h"

#include <algorithm>

namespace {

void setUp(OVNumberField& field, int decimals)
{
    field.setFrame(false);
    field.setDecimals(decimals);
    field.setRange(0, OVVerticalCenteredTextFieldCell::maximumValue);
}

} // namespace

OVVerticalCenteredTextFieldCell::OVVerticalCenteredTextFieldCell(int decimals, QObject* parent)
    : OVContentWidthCell(parent)
    , m_decimals(decimals)
{}

QWidget* OVVerticalCenteredTextFieldCell::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                                       const QModelIndex&) const
{
    auto* field = new OVNumberField(parent);
    setUp(*field, m_decimals);
    return field;
}

void OVVerticalCenteredTextFieldCell::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    static_cast<OVNumberField*>(editor)->showValue(index.data(Qt::EditRole).toDouble());
}

void OVVerticalCenteredTextFieldCell::setModelData(QWidget* editor, QAbstractItemModel* model,
                                                   const QModelIndex& index) const
{
    auto* field = static_cast<OVNumberField*>(editor);
    // Typed text may not have been turned into a value yet; this makes value() current before it
    // is read.
    field->interpretText();
    if (field->isModified())
        model->setData(index, field->value(), Qt::EditRole);
}

void OVVerticalCenteredTextFieldCell::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                           const QModelIndex&) const
{
    const QRect cell = option.rect;
    // The field is capped at the cell's height, so the offset below is never negative. A field 22
    // high in a cell 30 high starts 4 below the cell's top.
    const int height = std::min(editor->sizeHint().height(), cell.height());
    editor->setGeometry(cell.left(), cell.top() + (cell.height() - height) / 2, cell.width(), height);
}

QSize OVVerticalCenteredTextFieldCell::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QSize text = OVContentWidthCell::sizeHint(option, index);
    if (!index.flags().testFlag(Qt::ItemIsEditable))
        return text;
    // Views ask for size hints often, so the field is built once per delegate and its width kept;
    // the width depends on the decimals, which are set in the constructor.
    if (!m_fieldWidth) {
        OVNumberField field;
        setUp(field, m_decimals);
        m_fieldWidth = field.sizeHint().width();
    }
    return {std::max(text.width(), *m_fieldWidth), text.height()};
}
