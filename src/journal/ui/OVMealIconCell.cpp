/*
 * Draws an item as the style's background panel with a two-toned circle at its centre, and no
 * text. The circle's colour comes from the model, and its other tones are derived from that one.
 */
#include "journal/ui/OVMealIconCell.h"

#include "journal/OVJournalOutlineModel.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace {

QColor reducedColor(const QColor& color, float amount)
{
    const QColor rgb = color.toRgb();
    const auto reduced = [amount](float component) { return std::max(0.0f, component - amount); };
    return QColor::fromRgbF(reduced(rgb.redF()), reduced(rgb.greenF()), reduced(rgb.blueF()), 1.0f);
}

} // namespace

OVMealIconCell::OVMealIconCell(QObject* parent)
    : QStyledItemDelegate(parent)
{}

// Lighter only than darkerColor, which subtracts more; the result is never brighter than the
// colour given.
QColor OVMealIconCell::lighterColor(const QColor& color)
{
    return reducedColor(color, 0.09f);
}

QColor OVMealIconCell::darkerColor(const QColor& color)
{
    return reducedColor(color, 0.23f);
}

void OVMealIconCell::drawMealCircle(QPainter* painter, const QPointF& centre, const QColor& color)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The colour fills the lower part, the lighter tone the upper part.
    QLinearGradient gradient(centre + QPointF(0, circleRadius), centre - QPointF(0, circleRadius));
    const QColor lighter = lighterColor(color);
    // The gradient runs upwards, so the tones blend only in the middle tenth of the height.
    gradient.setStops({{0.0, color}, {0.45, color}, {0.55, lighter}, {1.0, lighter}});
    painter->setBrush(gradient);
    painter->setPen(darkerColor(color));
    painter->drawEllipse(centre, circleRadius, circleRadius);
    painter->restore();
}

void OVMealIconCell::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem background = option;
    // Fills in the item's own data, such as its background, for the panel drawn below.
    initStyleOption(&background, index);
    QStyle* style = background.widget ? background.widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &background, painter, background.widget);
    // Without a colour from the model the cell keeps just its background.
    const QVariant color = index.data(OVJournalOutlineModel::ColorRole);
    if (color.isValid())
        drawMealCircle(painter, QRectF(option.rect).center(), color.value<QColor>());
}
