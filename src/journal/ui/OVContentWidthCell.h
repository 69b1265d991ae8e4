#pragma once

#include <QStyledItemDelegate>

// A cell drawn as the platform draws item cells, as wide as what it shows, so that a column sized to its content
// cuts no text, and as high as the model's size hint says: there the hint gives the row's height, not a width.
class OVContentWidthCell : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit OVContentWidthCell(QObject* parent = nullptr);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
