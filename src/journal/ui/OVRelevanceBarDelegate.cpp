#include "journal/ui/OVRelevanceBarDelegate.h"

#include "journal/OVFoodsTableModel.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionProgressBar>

#include <cmath>

namespace {

constexpr int barSteps = 1000;
constexpr int barMargin = 3;

} // namespace

void OVRelevanceBarDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const
{
    // The row's background and selection, without text.
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    background.text.clear();
    QStyle* style = background.widget ? background.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, background.widget);

    QStyleOptionProgressBar bar;
    bar.rect = option.rect.adjusted(barMargin, barMargin, -barMargin, -barMargin);
    bar.state = option.state | QStyle::State_Horizontal;
    bar.minimum = 0;
    bar.maximum = barSteps;
    bar.progress =
        static_cast<int>(std::lround(index.data(OVFoodsTableModel::RelevanceFractionRole).toFloat() * barSteps));
    bar.textVisible = false;
    style->drawControl(QStyle::CE_ProgressBar, &bar, painter, background.widget);
}
