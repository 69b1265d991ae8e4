/*
 * Measures cells for columns sized to their content, taking the width from the style and the
 * height from the model's size hint where there is one. Sizes of cells that show text alone are
 * looked up in a cache first.
 */
#include "journal/ui/OVContentWidthCell.h"

#include <QApplication>
#include <QStyle>

namespace {

// Enough for every text a long session shows; beyond it the kept sizes start again.
constexpr qsizetype keptSizesLimit = 4096;

} // namespace

OVContentWidthCell::OVContentWidthCell(QObject* parent)
    : QStyledItemDelegate(parent)
{}

QSize OVContentWidthCell::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QSize content = contentSize(cell);
    const QSize row = index.data(Qt::SizeHintRole).toSize();
    // Text measured at 57 by 17 with a hint of 100 by 22 gives 57 by 22.
    return {content.width(), row.isValid() ? row.height() : content.height()};
}

QSize OVContentWidthCell::contentSize(const QStyleOptionViewItem& cell) const
{
    const QWidget* widget = cell.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    const auto measure = [&] { return style->sizeFromContents(QStyle::CT_ItemViewItem, &cell, QSize(), widget); };
    // The key holds nothing about an icon's size or a check mark, so these cells are measured
    // anew.
    if (cell.features.testAnyFlags(QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::HasCheckIndicator))
        return measure();

    // Checked before the lookup, so a size from another style is not returned.
    if (style != m_measured.style || m_measured.sizes.size() >= keptSizesLimit)
        m_measured = {.style = style, .sizes = {}};
    const MeasuredText key{.font = cell.font,
                           .lineHeight = cell.fontMetrics.height(),
                           .features = cell.features.toInt(),
                           .text = cell.text};
    auto kept = m_measured.sizes.constFind(key);
    if (kept == m_measured.sizes.constEnd())
        kept = m_measured.sizes.insert(key, measure());
    return *kept;
}
