#pragma once

#include "journal/ui/OVContentWidthCell.h"

#include <optional>

// A cell of a number that can be typed in: drawn as the platform draws text cells, as wide as its text, edited in an
// OVNumberField of at most `decimals` decimals from 0 up, centred vertically in the cell and never wider or taller
// than it. The field's value is written back only when the user changed it: opening and leaving a cell keeps every
// digit of the stored value.
class OVVerticalCenteredTextFieldCell : public OVContentWidthCell
{
    Q_OBJECT

public:
    static constexpr double maximumValue = 99999.99;

    explicit OVVerticalCenteredTextFieldCell(int decimals, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
    // An editable cell is at least as wide as its field, so that a column sized to its content holds the field's
    // arrows beside the number.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int m_decimals;
    mutable std::optional<int> m_fieldWidth;
};
