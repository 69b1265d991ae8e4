/*
 * The tests send real key and mouse events to the search field and watch its signals, the
 * selection in the food table and the painted pixels. Typed text travels from the field's signal
 * to the search driver, whose results the table model shows; the field then works on the table's
 * selection without taking the focus off itself.
 */
#include "journal/FoodSearchFixture.h"

#include "journal/OVFoodSearchDriver.h"
#include "journal/OVFoodsTableModel.h"
#include "journal/ui/OVFoodsSearchField.h"
#include "journal/ui/OVFoodsTableView.h"
#include "support/QtPrinters.h"

#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <memory>
#include <ostream>

namespace {

// The field over a food list of four soups, as the window holds them, with the field's text bound to the search.
class SearchFieldTest : public FoodSearchFixture
{
protected:
    void SetUp() override
    {
        FoodSearchFixture::SetUp();
        for (const char* name : {"Soup 1", "Soup 2", "Soup 3", "Soup 4"})
            addFood(m_usFoods, name);
        save();
        m_driver = std::make_unique<OVFoodSearchDriver>(m_context);
        m_model = std::make_unique<OVFoodsTableModel>(*m_driver);
        m_window = std::make_unique<QWidget>();
        // The layout puts field and table under the window, which thereby owns them; the two raw
        // pointers are valid until the window is reset.
        auto* layout = new QVBoxLayout(m_window.get());
        m_field = new OVFoodsSearchField;
        m_table = new OVFoodsTableView;
        m_table->setModel(m_model.get());
        m_field->setTableView(m_table);
        layout->addWidget(m_field);
        layout->addWidget(m_table);
        // The driver is the connection's context object, so the lambda cannot run once the driver
        // is gone. Empty text starts no search.
        QObject::connect(m_field, &OVFoodsSearchField::searchTextChanged, m_driver.get(), [this](const QString& text) {
            if (!text.isEmpty())
                m_driver->searchFoods(text);
        });
        m_window->show();
        m_field->setFocus();
    }

    // Taken down from the user to the used: the window holds the table that shows the model, the
    // model refers to the driver, and the driver works on the fixture's context.
    void TearDown() override
    {
        m_window.reset();
        m_model.reset();
        m_driver.reset();
        FoodSearchFixture::TearDown();
    }

    std::unique_ptr<OVFoodSearchDriver> m_driver;
    std::unique_ptr<OVFoodsTableModel> m_model;
    std::unique_ptr<QWidget> m_window;
    OVFoodsSearchField* m_field = nullptr;
    OVFoodsTableView* m_table = nullptr;
};

// The selection goes from row 0 with two steps down to 2 and one step up to 1. Typing on then puts
// it back to 0, whatever the arrows had chosen.
TEST_F(SearchFieldTest, TypingSelectsTheFirstResultAndTheArrowsMoveTheSelection)
{
    QTest::keyClicks(m_field, "soup");
    EXPECT_EQ(m_model->rowCount(), 4);
    EXPECT_EQ(m_table->selectedRow(), 0) << "the search ran before the first row was selected";

    QTest::keyClick(m_field, Qt::Key_Down);
    QTest::keyClick(m_field, Qt::Key_Down);
    EXPECT_EQ(m_table->selectedRow(), 2);
    QTest::keyClick(m_field, Qt::Key_Up);
    EXPECT_EQ(m_table->selectedRow(), 1);
    EXPECT_EQ(m_field->text(), "soup") << "the arrows do not move the cursor into the text";

    QTest::keyClicks(m_field, " 3");
    EXPECT_EQ(m_table->selectedRow(), 0) << "every change of the text selects the first row again";
}

TEST_F(SearchFieldTest, ReturnChoosesTheSelectedRowOfAShownTableOnly)
{
    QSignalSpy chosen(m_field, &OVFoodsSearchField::didSelectObjectWithIndex);
    QTest::keyClicks(m_field, "soup");
    QTest::keyClick(m_field, Qt::Key_Down);
    QTest::keyClick(m_field, Qt::Key_Return);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toInt(), 1);
    // The whole text is selected after a choice, so the next key typed replaces it.
    EXPECT_EQ(m_field->selectedText(), "soup");

    // The table is still shown here, so the missing selection alone must stop Enter.
    m_table->selectionModel()->clear();
    QTest::keyClick(m_field, Qt::Key_Enter);
    EXPECT_EQ(chosen.count(), 1) << "no row, no choice";

    // The reverse case: a row is selected but the table is hidden.
    m_table->selectOnlyRow(2);
    m_table->hide();
    QTest::keyClick(m_field, Qt::Key_Return);
    EXPECT_EQ(chosen.count(), 1) << "a hidden table keeps the selection of an earlier search";
}

TEST_F(SearchFieldTest, EmptyingTheTextAsksToHideTheFoodList)
{
    QSignalSpy hideRequests(m_field, &OVFoodsSearchField::hideFoodsViewRequested);
    QSignalSpy texts(m_field, &OVFoodsSearchField::searchTextChanged);
    QTest::keyClicks(m_field, "so");
    EXPECT_EQ(hideRequests.count(), 0);
    QTest::keyClick(m_field, Qt::Key_Backspace);
    QTest::keyClick(m_field, Qt::Key_Backspace);
    EXPECT_EQ(hideRequests.count(), 1);
    // Two letters and two deletions send "s", "so", "s" and "". The request to hide comes with the
    // last of them alone, not with each deletion.
    ASSERT_EQ(texts.count(), 4);
    EXPECT_EQ(texts.last().at(0).toString(), "");
    EXPECT_EQ(m_field->palette().color(QPalette::Text), QColor(Qt::black));
}

struct HotZoneCase
{
    const char* name;
    int x;
    bool highlighted;

    friend void PrintTo(const HotZoneCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class SearchFieldHotZoneTest : public SearchFieldTest, public testing::WithParamInterface<HotZoneCase>
{};

// Moving over the zone must highlight the field and paint the dot; a click there asks for the
// advanced search, and a click elsewhere does not.
TEST_P(SearchFieldHotZoneTest, TheLeftEndIsTheAdvancedSearchHotZone)
{
    QSignalSpy advanced(m_field, &OVFoodsSearchField::advancedSearchRequested);
    const QPoint point(GetParam().x, m_field->height() / 2);
    QTest::mouseMove(m_field, point);
    EXPECT_EQ(m_field->isHighlighted(), GetParam().highlighted);
    const QImage drawn = m_field->grab().toImage();
    // Samples 10 points from the left and 10 from the bottom, scaled by the ratio of image to
    // widget so that it also holds on a high-density screen.
    const QColor dot = drawn.pixelColor(10 * drawn.width() / m_field->width(),
                                        (m_field->height() - 10) * drawn.height() / m_field->height());
    // Red alone would not do, since white is just as red; the low green tells the dot from a light
    // background.
    EXPECT_EQ(dot.red() > 200 && dot.green() < 100, GetParam().highlighted) << "the red dot marks the hot zone";

    QTest::mouseClick(m_field, Qt::LeftButton, {}, point);
    EXPECT_EQ(advanced.count(), GetParam().highlighted ? 1 : 0);
    // The flag must not outlast the click that set it.
    EXPECT_FALSE(m_field->advancedSearchClicked());
}

// The zone includes x = 25, and 26 is the first point outside.
INSTANTIATE_TEST_SUITE_P(Pointer, SearchFieldHotZoneTest,
                         testing::Values(HotZoneCase{"NearTheLeftEdge", 3, true},
                                         HotZoneCase{"AtTheZonesEnd", 25, true}, HotZoneCase{"JustPastIt", 26, false},
                                         HotZoneCase{"OverTheText", 120, false}),
                         [](const testing::TestParamInfo<HotZoneCase>& info) { return info.param.name; });

TEST_F(SearchFieldTest, LeavingTheFieldPutsTheMarkAway)
{
    QTest::mouseMove(m_field, QPoint(5, 5));
    ASSERT_TRUE(m_field->isHighlighted());
    // Sent directly, so the test does not depend on where the real pointer goes.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(m_field, &leave);
    EXPECT_FALSE(m_field->isHighlighted());
}

TEST_F(SearchFieldTest, TheTintLiesOverTheFieldAtThirtyPercent)
{
    const QPoint middle(m_field->width() / 2, m_field->height() / 2);
    const auto pixelAtMiddle = [&] {
        const QImage drawn = m_field->grab().toImage();
        return drawn.pixelColor(middle * drawn.width() / m_field->width());
    };
    const QColor untinted = pixelAtMiddle();
    m_field->setBgColor(QColor(0, 0, 255));
    const QColor tinted = pixelAtMiddle();
    // At 30 % the tint adds 255 * 0.3 = 76.5 to the blue and leaves 70 % of what was there; red
    // just shrinks to 70 %. The margin of 3 allows for rounding.
    EXPECT_NEAR(tinted.blue(), untinted.blue() * 0.7 + 255 * 0.3, 3);
    EXPECT_NEAR(tinted.red(), untinted.red() * 0.7, 3);
    const QColor transparent = OVFoodsSearchField::transparentColor(QColor(10, 20, 30));
    // rgb() leaves out the alpha, so this shows that the colour itself is kept.
    EXPECT_EQ(transparent.rgb(), QColor(10, 20, 30).rgb());
    EXPECT_NEAR(transparent.alphaF(), 0.3, 0.001);

    // Taking the tint away must bring back exactly the first pixel.
    m_field->setBgColor(std::nullopt);
    EXPECT_EQ(pixelAtMiddle(), untinted);
}

} // namespace
