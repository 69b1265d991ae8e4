#pragma once

#include <QStyledItemDelegate>

// Draws a cell's relevance (OVFoodsTableModel::RelevanceFractionRole) as a level bar.
class OVRelevanceBarDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
