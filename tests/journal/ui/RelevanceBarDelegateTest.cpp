/*
 * Draws a small table through the delegate, grabs its viewport as an image and reads pixels at
 * chosen shares of a cell's width. Comparing them with the palette shows how far each bar reaches
 * and which colour it takes on a plain or a selected row.
 */
#include "journal/OVFoodsTableModel.h"
#include "journal/ui/OVRelevanceBarDelegate.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QStandardItemModel>
#include <QTableView>

namespace {

// Three clearly different colours, so a pixel tells which palette role painted it.
const QColor base(Qt::white);
const QColor highlight(Qt::red);
const QColor highlightedText(Qt::blue);

// A table of one column drawn by the delegate, one row per relevance fraction, in a palette of plain colours.
class RelevanceBarDelegateTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Rows 0 and 3 have the same fraction, so selecting row 3 shows the effect of the
        // selection alone.
        for (const double fraction : {0.5, 0.0, 1.0, 0.5}) {
            auto* item = new QStandardItem;
            item->setData(fraction, OVFoodsTableModel::RelevanceFractionRole);
            m_model.appendRow(item);
        }
        m_view.setModel(&m_model);
        // The view does not take ownership of a delegate; being its parent does.
        m_view.setItemDelegate(new OVRelevanceBarDelegate(&m_view));
        // Alternating colours would paint odd rows in another colour than Base.
        m_view.setAlternatingRowColors(false);
        m_view.setSelectionBehavior(QAbstractItemView::SelectRows);
        QPalette palette = m_view.palette();
        // The view is never activated, so both groups get the same colours.
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            palette.setColor(group, QPalette::Base, base);
            palette.setColor(group, QPalette::Highlight, highlight);
            palette.setColor(group, QPalette::HighlightedText, highlightedText);
        }
        m_view.setPalette(palette);
        m_view.resize(400, 200);
        m_view.setColumnWidth(0, 200);
    }

    // The colour at a share of the cell's width, in the middle of the row's height.
    QColor colorAt(const QImage& image, int row, double share) const
    {
        // visualRect() is in viewport coordinates, which is why the test grabs the viewport and
        // not the whole view.
        const QRect cell = m_view.visualRect(m_model.index(row, 0));
        return image.pixelColor(cell.left() + int(cell.width() * share), cell.center().y());
    }

    // Declared before the view, so it is destroyed after it.
    QStandardItemModel m_model;
    QTableView m_view;
};

TEST_F(RelevanceBarDelegateTest, FillsItsShareOfTheCellInTheSelectionsColourOrAgainstIt)
{
    m_view.selectRow(3);
    const QImage image = m_view.viewport()->grab().toImage();

    EXPECT_EQ(colorAt(image, 0, 0.25), highlight) << "a half bar covers the first quarter";
    EXPECT_EQ(colorAt(image, 0, 0.75), base) << "and not the last";
    EXPECT_EQ(colorAt(image, 1, 0.25), base) << "no bar for no relevance";
    EXPECT_EQ(colorAt(image, 2, 0.9), highlight) << "a whole bar reaches the end";
    EXPECT_EQ(colorAt(image, 3, 0.25), highlightedText) << "the bar of a selected row";
    EXPECT_EQ(colorAt(image, 3, 0.75), highlight) << "on the row's selection";
}

} // namespace
