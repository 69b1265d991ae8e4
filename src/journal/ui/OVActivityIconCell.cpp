/*
 * Paints the cell as the base delegate does, then an icon of fixed size over its centre if the
 * model names one.
 */
#include "journal/ui/OVActivityIconCell.h"

#include "journal/OVActivitiesOutlineModel.h"
#include "platform/ui/Icons.h"

#include <QPainter>

void OVActivityIconCell::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Painted first, so that the icon lies above the background.
    QStyledItemDelegate::paint(painter, option, index);
    const QString name = index.data(OVActivitiesOutlineModel::IconNameRole).toString();
    if (name.isEmpty())
        return;
    QRect target(QPoint(), QSize(iconSize, iconSize));
    target.moveCenter(option.rect.center());
    Icons::named(name).paint(painter, target);
}
