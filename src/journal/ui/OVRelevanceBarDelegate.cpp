#include "journal/ui/OVRelevanceBarDelegate.h"

#include "journal/OVFoodsTableModel.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace {

constexpr qreal barMargin = 3;
constexpr qreal barRadius = 3;

QPalette::ColorGroup colorGroup(QStyle::State state)
{
    if (!(state & QStyle::State_Enabled))
        return QPalette::Disabled;
    return state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
}

} // namespace

// The bar is drawn by hand: the style's progress bar cost as much as all the rest of a keystroke's repaint.
void OVRelevanceBarDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const
{
    // The row's background and selection, without text.
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    background.text.clear();
    QStyle* style = background.widget ? background.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, background.widget);

    const qreal fraction = std::clamp(index.data(OVFoodsTableModel::RelevanceFractionRole).toReal(), 0.0, 1.0);
    QRectF bar = QRectF(option.rect).adjusted(barMargin, barMargin, -barMargin, -barMargin);
    bar.setWidth(bar.width() * fraction);
    if (bar.isEmpty())
        return;
    // On a selected row the bar takes the colour of selected text, which stands out against the selection.
    const QPalette::ColorRole role =
        option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Highlight;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(option.palette.color(colorGroup(option.state), role));
    painter->drawRoundedRect(bar, barRadius, barRadius);
    painter->restore();
}
