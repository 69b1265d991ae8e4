#pragma once

#include <QFont>
#include <QStyledItemDelegate>

// The Name cell of a meal row: the meal's name in the bold system font of size 13, drawn right of a 20-point
// margin that holds the meal's circle when the cell has a colour (the model's ColorRole). Consumed-food rows are
// drawn as plain text.
class OVImageAndTextCell : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int imageMargin = 20;

    explicit OVImageAndTextCell(QObject* parent = nullptr);

    static QFont titleFont();

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
