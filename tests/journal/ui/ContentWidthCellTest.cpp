/*
 * Checks that the cell's size hint takes its width from the text and font and its height from the
 * model. Each expectation compares hint(), which asks the cell, with measured(), which asks the
 * style directly, so no pixel widths are written down.
 */
#include "journal/ui/OVContentWidthCell.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QStandardItemModel>
#include <QStyle>
#include <QTreeView>

namespace {

// A view of one column of texts, each row 21 high by the model's hint, drawn through the cell.
class ContentWidthCellTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Rows 0 and 3 hold the same text, so that one of them can later get another font while
        // the text stays equal.
        for (const char* text : {"1", "2,450", "slice (45.00 g)", "1"}) {
            auto* item = new QStandardItem(QString::fromLatin1(text));
            // The hinted width is 0, so a width taken from the model instead of the text would
            // show at once.
            item->setData(QSize(0, 21), Qt::SizeHintRole);
            m_model.appendRow(item);
        }
        m_view.setModel(&m_model);
        m_view.setItemDelegateForColumn(0, &m_cell);
    }

    QSize hint(int row) const
    {
        QStyleOptionViewItem option;
        option.initFrom(&m_view);
        option.widget = &m_view;
        return m_cell.sizeHint(option, m_model.index(row, 0));
    }

    // The size the style gives the cell's content, measured afresh.
    QSize measured(int row) const
    {
        QStyleOptionViewItem option;
        option.initFrom(&m_view);
        option.widget = &m_view;
        option.index = m_model.index(row, 0);
        option.text = option.index.data().toString();
        // The style counts the text in the size only when this flag is set.
        option.features = QStyleOptionViewItem::HasDisplay;
        // The item's font may set only some attributes, and resolve() fills in the others from the
        // view's font. The metrics below must be taken after this step, or they would describe the
        // old font.
        if (const QVariant font = option.index.data(Qt::FontRole); font.isValid())
            option.font = font.value<QFont>().resolve(option.font);
        option.fontMetrics = QFontMetrics(option.font);
        return m_view.style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), &m_view);
    }

    QStandardItemModel m_model;
    QTreeView m_view;
    OVContentWidthCell m_cell;
};

TEST_F(ContentWidthCellTest, IsAsWideAsItsTextAndAsHighAsTheModelSays)
{
    for (int row = 0; row < m_model.rowCount(); ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(hint(row), QSize(measured(row).width(), 21));
    }
    EXPECT_LT(hint(0).width(), hint(2).width());
}

TEST_F(ContentWidthCellTest, FollowsTheCellsTextAndFontAfterItWasMeasured)
{
    // Asking for the hint before the change gives the cell a chance to remember a width, which it
    // must not return for the new text.
    const int before = hint(0).width();
    m_model.item(0)->setText(QStringLiteral("12,450"));
    EXPECT_EQ(hint(0).width(), measured(0).width()) << "a new text";
    EXPECT_GT(hint(0).width(), before);

    const int smaller = hint(3).width();
    QFont larger = m_view.font();
    larger.setPointSizeF(larger.pointSizeF() * 2);
    m_model.item(3)->setFont(larger);
    EXPECT_EQ(hint(3).width(), measured(3).width()) << "the same text in a larger font";
    EXPECT_GT(hint(3).width(), smaller);
}

} // namespace
