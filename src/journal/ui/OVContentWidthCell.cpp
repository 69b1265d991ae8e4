#include "journal/ui/OVContentWidthCell.h"

#include <QApplication>
#include <QStyle>

OVContentWidthCell::OVContentWidthCell(QObject* parent)
    : QStyledItemDelegate(parent)
{}

QSize OVContentWidthCell::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QWidget* widget = cell.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    const QSize content = style->sizeFromContents(QStyle::CT_ItemViewItem, &cell, QSize(), widget);
    const QSize row = index.data(Qt::SizeHintRole).toSize();
    return {content.width(), row.isValid() ? row.height() : content.height()};
}
