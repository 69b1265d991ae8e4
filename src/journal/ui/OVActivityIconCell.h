#pragma once

#include <QStyledItemDelegate>

// The Icon cell of the activities outline: the icon named by the model's IconNameRole, centred; nothing else.
class OVActivityIconCell : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int iconSize = 12;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
