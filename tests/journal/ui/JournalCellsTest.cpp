/*
 * Checks how the journal's cells and scroller look and how its in-place editors write back. The
 * painting tests need no journal: they draw a delegate into a small white image from a plain item
 * model and examine single pixels. The editor tests run on a real journal with two consumed foods,
 * open the editor of a cell through the outline view and read the result from the consumed food.
 * Colours are compared with a tolerance, because they pass through 8-bit pixels.
 */
#include "JournalFixture.h"

#include "journal/OVJournalOutlineModel.h"
#include "journal/ui/OVConsumedFoodsTableOutlineView.h"
#include "journal/ui/OVImageAndTextCell.h"
#include "journal/ui/OVMealIconCell.h"
#include "journal/ui/OVScroller.h"
#include "model/OVConsumedFood.h"
#include "model/OVFood.h"
#include "model/OVFoodPortion.h"
#include "support/QtPrinters.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <QTest>

namespace {

using Column = OVJournalOutlineModel::Column;

// One step of an 8-bit channel is about 0.004, so 0.01 allows two steps of rounding. Alpha is
// compared too, which catches a colour that should have become opaque.
void expectColor(const QColor& actual, const QColor& expected, const char* what)
{
    SCOPED_TRACE(what);
    EXPECT_NEAR(actual.redF(), expected.redF(), 0.01);
    EXPECT_NEAR(actual.greenF(), expected.greenF(), 0.01);
    EXPECT_NEAR(actual.blueF(), expected.blueF(), 0.01);
    EXPECT_NEAR(actual.alphaF(), expected.alphaF(), 0.01);
}

TEST(JournalCellColors, LighterAndDarkerTakeFixedAmountsOffEachComponent)
{
    struct Case
    {
        const char* name;
        QColor color;
        QColor lighter;
        QColor darker;
    };
    // Lighter takes 0.09 off each component and darker 0.23: 0.5 becomes 0.41 and 0.27. Results
    // stop at 0, so 0.09 gives 0 both times, while 0.23 gives 0.14 and 0. Alpha 0.3 becomes 1. The
    // hue case is pure red and has to be worked on as red, green and blue, not as hue and
    // saturation.
    const Case cases[] = {
        {"mid tones", QColor::fromRgbF(0.5f, 0.6f, 0.7f), QColor::fromRgbF(0.41f, 0.51f, 0.61f),
         QColor::fromRgbF(0.27f, 0.37f, 0.47f)},
        {"components at or below the amounts", QColor::fromRgbF(0.09f, 0.23f, 0.0f), QColor::fromRgbF(0, 0.14f, 0),
         QColor::fromRgbF(0, 0, 0)},
        {"translucent becomes opaque", QColor::fromRgbF(1, 1, 1, 0.3f), QColor::fromRgbF(0.91f, 0.91f, 0.91f),
         QColor::fromRgbF(0.77f, 0.77f, 0.77f)},
        {"a colour given as hue", QColor::fromHsvF(0, 1, 1), QColor::fromRgbF(0.91f, 0, 0),
         QColor::fromRgbF(0.77f, 0, 0)},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        expectColor(OVMealIconCell::lighterColor(test.color), test.lighter, "lighter");
        expectColor(OVMealIconCell::darkerColor(test.color), test.darker, "darker");
    }
}

TEST(JournalScroller, KnobIsShadedFromLeftToRightOnePointInsideTheStylesKnob)
{
    OVScroller scroller(Qt::Vertical);
    scroller.resize(16, 200);
    scroller.setRange(0, 100);
    // A page as long as the range gives a knob of half the groove, 100 / (100 + 100), which leaves
    // plenty of room to sample it.
    scroller.setPageStep(100);
    // Renders the widget into a pixmap without showing it on the screen.
    const QImage image = scroller.grab().toImage();
    const QRectF knob = scroller.knobRect();
    ASSERT_FALSE(knob.isEmpty());
    // At least one point stays free on either side of the knob.
    EXPECT_GE(knob.left(), 1);
    EXPECT_LE(knob.right(), scroller.width() - 1);

    const int middle = int(knob.center().y());
    // The samples lie two pixels inside the edges, clear of blended border pixels.
    const QColor left = image.pixelColor(int(knob.left()) + 2, middle);
    const QColor centre = image.pixelColor(int(knob.center().x()), middle);
    const QColor right = image.pixelColor(int(knob.right()) - 2, middle);
    EXPECT_GT(left.lightness(), centre.lightness());
    EXPECT_GT(centre.lightness(), right.lightness());
    // In an even gradient the middle is the mean of the end colours. The wider tolerance below
    // allows for the centre being cut down to a whole pixel.
    const QColor halfway =
        QColor::fromRgbF((OVScroller::knobLeftColor.redF() + OVScroller::knobRightColor.redF()) / 2,
                         (OVScroller::knobLeftColor.greenF() + OVScroller::knobRightColor.greenF()) / 2,
                         (OVScroller::knobLeftColor.blueF() + OVScroller::knobRightColor.blueF()) / 2);
    EXPECT_NEAR(centre.redF(), halfway.redF(), 0.05);
    EXPECT_NEAR(centre.greenF(), halfway.greenF(), 0.05);
    EXPECT_NEAR(centre.blueF(), halfway.blueF(), 0.05);

    scroller.setRange(0, 0);
    EXPECT_TRUE(scroller.knobRect().isEmpty()) << "nothing to scroll, no knob";
}

// A meal row and a consumed-food row under it, as the outline gives them to its cells.
class JournalCellPaintingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        auto* meal = new QStandardItem("Lunch");
        // Only "Lunch" gets a colour. "Dinner" and the food row have none, and the cells have to
        // cope with that.
        meal->setData(QColor(Qt::blue), OVJournalOutlineModel::ColorRole);
        meal->appendRow(new QStandardItem("Apple"));
        m_model.appendRow(meal);
        m_model.appendRow(new QStandardItem("Dinner"));
    }

    QImage painted(const QStyledItemDelegate& cell, const QModelIndex& index) const
    {
        QImage image(80, 20, QImage::Format_ARGB32);
        // White ground and black text are fixed here, so whatever differs from white was drawn by
        // the cell, regardless of the desktop's theme.
        image.fill(Qt::white);
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.rect = image.rect();
        option.palette.setColor(QPalette::Text, Qt::black);
        cell.paint(&painter, option, index);
        return image;
    }

    // The leftmost column holding a pixel that is not white; -1 when there is none.
    static int leftmostInk(const QImage& image)
    {
        // Columns form the outer loop, so the first hit is the leftmost one whatever its height.
        // Faint smoothed edges count as ink too.
        for (int x = 0; x < image.width(); ++x) {
            for (int y = 0; y < image.height(); ++y) {
                if (image.pixelColor(x, y) != QColor(Qt::white))
                    return x;
            }
        }
        return -1;
    }

    QModelIndex mealRow() const { return m_model.index(0, 0); }
    QModelIndex foodRow() const { return m_model.index(0, 0, mealRow()); }
    QModelIndex uncolouredMealRow() const { return m_model.index(1, 0); }

    QStandardItemModel m_model;
};

TEST_F(JournalCellPaintingTest, MealIconIsAShadedCircleInTheMealsColour)
{
    const OVMealIconCell cell;
    const QImage image = painted(cell, mealRow());
    const QColor blue(Qt::blue);

    // The circle's centre is (40, 10), its radius 5: the colour below the middle, the lighter tone above.
    expectColor(image.pixelColor(40, 13), blue, "lower half");
    // The row sampled here is 4 above the centre and the one before it 3 below, both inside the
    // radius of 5. The two white points are 6 to the right of the centre and 8 above it, just
    // outside.
    expectColor(image.pixelColor(40, 6), OVMealIconCell::lighterColor(blue), "upper half");
    expectColor(image.pixelColor(46, 10), Qt::white, "beside the circle");
    expectColor(image.pixelColor(40, 2), Qt::white, "above the circle");

    EXPECT_EQ(leftmostInk(painted(cell, foodRow())), -1) << "a row without a colour shows nothing";
}

TEST_F(JournalCellPaintingTest, MealNamesStandRightOfTheImageMargin)
{
    const OVImageAndTextCell cell;
    struct Case
    {
        const char* name;
        QModelIndex row;
        int firstInkFrom;
        int firstInkBefore;
    };
    // Each range includes its first number and excludes its second: the coloured circle has to
    // begin in column 4 or 5. A cell that draws nothing gives -1 and fails every case, since no
    // range starts below 0.
    const Case cases[] = {
        {"meal row: the name moved past the margin", uncolouredMealRow(), OVImageAndTextCell::imageMargin + 7, 80},
        {"meal row with a colour: its circle in the margin", mealRow(), 4, 6},
        {"consumed-food row: plain text", foodRow(), 0, OVImageAndTextCell::imageMargin},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const int firstInk = leftmostInk(painted(cell, test.row));
        EXPECT_GE(firstInk, test.firstInkFrom);
        EXPECT_LT(firstInk, test.firstInkBefore);
    }
}

class JournalEditorTest : public JournalFixture
{
protected:
    void SetUp() override
    {
        JournalFixture::SetUp();
        // Two portions share the name "slice" and differ only in weight, so the pop-up has to tell
        // them apart.
        m_bread = consume(makeFood("Bread", 250, {{"slice", 30}, {"slice", 45}, {"loaf", 500}}), "Lunch", 1, 1);
        m_soup = consume(makeFood("Soup", 40, {{"bowl", 250}, {"cup", 240}}), "Lunch", 1, 2);
        // The outline is refreshed after both foods exist, as the tests look up their rows at
        // once.
        journal().updateConsumedFoodsFilterPredicate();
        view().show();
    }

    OVConsumedFoodsTableOutlineView& view() { return *journal().outlineView(); }

    // Gives null when no editor opened or when it is of another type, so callers assert before
    // using it.
    template <typename Editor> Editor* edit(const QModelIndex& index)
    {
        view().setCurrentIndex(index);
        view().edit(index);
        return qobject_cast<Editor*>(view().indexWidget(index));
    }

    OVConsumedFood* m_bread = nullptr;
    OVConsumedFood* m_soup = nullptr;
};

TEST_F(JournalEditorTest, PortionPopUpIsFilledForEachRowAndChoosingWritesThePortion)
{
    QComboBox* popUp = edit<QComboBox>(rowOf(m_bread, Column::PortionColumn));
    ASSERT_NE(popUp, nullptr);
    QStringList items;
    for (int item = 0; item < popUp->count(); ++item)
        items.append(popUp->itemText(item));
    // The first "slice" keeps its plain name and the second one gets its weight added.
    EXPECT_EQ(items, (QStringList{"slice", "slice (45.00 g)", "loaf"}));
    EXPECT_EQ(popUp->currentIndex(), 0);

    // The delegate is called directly with the open pop-up, as if it were reused for the soup's
    // row. It has to hold the soup's two portions then, not five. The next call fills it for the
    // bread again, because entry 2 exists only there.
    view().itemDelegateForColumn(Column::PortionColumn)->setEditorData(popUp, rowOf(m_soup, Column::PortionColumn));
    EXPECT_EQ(popUp->count(), 2) << "refilled for the other row";
    view().itemDelegateForColumn(Column::PortionColumn)->setEditorData(popUp, rowOf(m_bread, Column::PortionColumn));

    popUp->setCurrentIndex(2);
    // Setting the index from code does not emit activated(), which Qt sends only for a user's
    // choice, so the signal is sent by hand.
    emit popUp->activated(2);

    EXPECT_EQ(m_bread->selectedFoodPortion()->portionDescription(), "loaf");
    // Choosing another portion leaves the amount alone.
    EXPECT_EQ(m_bread->consumedAmount(), 1.0f);
    EXPECT_EQ(view().indexWidget(rowOf(m_bread, Column::PortionColumn)), nullptr) << "the pop-up has closed";
}

TEST_F(JournalEditorTest, AmountEditorTakesLargeAmounts)
{
    auto* amount = edit<QDoubleSpinBox>(rowOf(m_soup, Column::AmountColumn));
    ASSERT_NE(amount, nullptr);

    // A QDoubleSpinBox stops at 99.99 unless its maximum is raised, and would cut 250 down to
    // that.
    amount->setValue(250);
    QTest::keyClick(amount, Qt::Key_Return);
    QCoreApplication::processEvents(); // the delegate commits after the key event

    EXPECT_EQ(m_soup->consumedAmount(), 250.0f);
    // A bowl of 250 g at 40 per 100 g has 100, and 250 bowls make 25000.
    EXPECT_EQ(rowOf(m_soup, Column::EnergyColumn).data(), "25000");
}

} // namespace
