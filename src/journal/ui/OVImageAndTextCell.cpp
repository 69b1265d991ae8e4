/*
 * Draws top-level rows by hand and leaves rows with a parent to the standard delegate. For a
 * top-level row the style paints only the panel, then come the circle and the elided title on top.
 */
#include "journal/ui/OVImageAndTextCell.h"

#include "journal/OVJournalOutlineModel.h"
#include "journal/ui/OVMealIconCell.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

OVImageAndTextCell::OVImageAndTextCell(QObject* parent)
    : QStyledItemDelegate(parent)
{}

QFont OVImageAndTextCell::titleFont()
{
    QFont font = QApplication::font();
    font.setPixelSize(13);
    font.setBold(true);
    return font;
}

void OVImageAndTextCell::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (index.parent().isValid()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem cell = option;
    // Fills in the text and the other model data, which the option handed to paint() does not
    // carry yet.
    initStyleOption(&cell, index);
    QStyle* style = cell.widget ? cell.widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &cell, painter, cell.widget);

    const QRect frame = option.rect;
    const QVariant color = index.data(OVJournalOutlineModel::ColorRole);
    if (color.isValid())
        OVMealIconCell::drawMealCircle(painter, QPointF(frame.x() + 10, frame.y() + frame.height() / 2.0),
                                       color.value<QColor>());
    const QRect textFrame = frame.adjusted(imageMargin, 0, 0, 0).translated(7, -1);
    // The view uses the same painter for other cells, so the font and the pen must be put back.
    painter->save();
    painter->setFont(titleFont());
    painter->setPen(
        cell.palette.color(cell.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(textFrame, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      painter->fontMetrics().elidedText(cell.text, Qt::ElideRight, textFrame.width()));
    painter->restore();
}
