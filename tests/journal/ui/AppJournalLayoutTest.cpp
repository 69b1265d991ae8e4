/*
 * Checks at two window widths that no column of the journal cuts its title or text, and that the
 * amount editor fits its cell. The foods are added through the search field after the window has
 * its size, so the view lays out real contents. Expected text widths are worked out here from font
 * metrics and margins and compared with the rectangles the view reports.
 */
#include "AppFixture.h"

#include "journal/OVJournalOutlineModel.h"
#include "journal/ui/OVConsumedFoodsTableOutlineView.h"
#include "journal/ui/OVFoodsSearchField.h"
#include "journal/ui/OVImageAndTextCell.h"
#include "journal/ui/OVJournalController.h"
#include "support/QtPrinters.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMainWindow>
#include <QStyle>
#include <QTest>

namespace {

using Column = OVJournalOutlineModel::Column;

// The launched application with foods of long names and portions in the journal, its window as wide as the case
// says.
class AppJournalLayoutTest : public AppFixture, public testing::WithParamInterface<int>
{
public:
    void SetUp() override
    {
        AppFixture::SetUp();
        launch();
        m_controller->mainWindow()->resize(GetParam(), 700);
        m_controller->mainWindow()->show();
        for (const char* query : {"apples", "doughnuts", "pepper-type"})
            add(query);
        QCoreApplication::processEvents();
    }

    void add(const QString& query)
    {
        OVFoodsSearchField* field = m_controller->searchField();
        // The journal opens an amount editor after an addition, so the focus is brought back to
        // the field before the next query is typed.
        field->setFocus();
        QTest::keyClicks(field, query);
        while (m_controller->moreSearchResultsAvailable())
            QCoreApplication::processEvents();
        QTest::keyClick(field, Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    OVConsumedFoodsTableOutlineView& view() const { return *m_controller->journalController()->outlineView(); }

    // The width the cell's text takes as the style draws it: the text between a margin on either side, right of
    // the circle's margin in a meal's name.
    int textWidth(const QModelIndex& index) const
    {
        // The focus frame margin plus one is the space Qt's common style leaves on each side of an
        // item's text.
        const int margin = view().style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view()) + 1;
        const QString text = index.data().toString();
        // A row without a parent is a meal. Only its name has the circle and the title font; its
        // other columns are measured like those of a food.
        if (!index.parent().isValid() && index.column() == Column::NameColumn)
            return OVImageAndTextCell::imageMargin + 7 +
                   QFontMetrics(OVImageAndTextCell::titleFont()).horizontalAdvance(text);
        return QFontMetrics(view().font()).horizontalAdvance(text) + 2 * margin;
    }
};

TEST_P(AppJournalLayoutTest, NoColumnCutsItsText)
{
    const QAbstractItemModel& model = *view().model();
    // Rows count from zero, so 3 is the fourth meal. The check also keeps the loop from passing
    // without having measured a single food.
    ASSERT_EQ(model.rowCount(model.index(3, 0)), 3) << "the snacks hold the three foods";
    for (int column = Column::NameColumn; column < Column::ColumnCount; ++column) {
        SCOPED_TRACE(column);
        EXPECT_GE(view().header()->sectionSize(column), view().header()->sectionSizeHint(column)) << "the title";
        for (int mealRow = 0; mealRow < model.rowCount(); ++mealRow) {
            const QModelIndex meal = model.index(mealRow, 0);
            // Row -1 stands for the meal's own line; with three foods the loop runs from -1 to 2.
            for (int row = -1; row < model.rowCount(meal); ++row) {
                const QModelIndex cell = row < 0 ? meal.siblingAtColumn(column) : model.index(row, column, meal);
                EXPECT_LE(textWidth(cell), view().visualRect(cell).width()) << cell.data().toString().toStdString();
            }
        }
    }
}

// The editor the journal opens on the amount of the food just added.
TEST_P(AppJournalLayoutTest, TheAmountEditorStaysInsideItsCell)
{
    const QModelIndex amount = view().model()->index(2, Column::AmountColumn, view().model()->index(3, 0));
    const QWidget* editor = view().indexWidget(amount);
    ASSERT_NE(editor, nullptr);

    // An index widget is a child of the viewport, so its geometry and visualRect share the same
    // coordinates and need no mapping.
    EXPECT_TRUE(view().visualRect(amount).contains(editor->geometry()));
    EXPECT_GE(editor->width(), editor->sizeHint().width()) << "the number and the arrows both have their room";
}

INSTANTIATE_TEST_SUITE_P(WindowWidths, AppJournalLayoutTest, testing::Values(1000, 1400),
                         [](const testing::TestParamInfo<int>& info) {
                             // The name becomes part of the test's name, as in 1000Pixels, where
                             // googletest allows only letters, digits and underscores.
                             return QString::number(info.param).toStdString() + "Pixels";
                         });

} // namespace
