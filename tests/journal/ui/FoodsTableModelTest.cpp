/*
 * Runs the food list's table model on top of a real search driver and store, with a view attached
 * where selection matters. A search puts its first batch into the model at once and delivers the
 * rest through the event loop, so the tests call finishSearch() before they look at a complete
 * list. Besides order and relevance bars, they cover foods put on top or taken off by the editor,
 * and how the selected row lives through model resets and arrow moves.
 */
#include "journal/FoodSearchFixture.h"

#include "journal/OVFoodSearchDriver.h"
#include "journal/OVFoodsTableModel.h"
#include "journal/ui/OVFoodsTableView.h"
#include "model/OVFood.h"
#include "support/QtPrinters.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QSignalSpy>

#include <memory>
#include <ostream>

namespace {

class FoodsTableModelTest : public FoodSearchFixture
{
protected:
    void SetUp() override
    {
        FoodSearchFixture::SetUp();
        m_driver = std::make_unique<OVFoodSearchDriver>(m_context);
        m_model = std::make_unique<OVFoodsTableModel>(*m_driver);
        // The tester listens to the model's signals for the whole test and aborts on the first
        // inconsistent one, so each test here also checks the model's begin and end calls.
        m_tester = std::make_unique<QAbstractItemModelTester>(m_model.get(),
                                                              QAbstractItemModelTester::FailureReportingMode::Fatal);
    }

    void TearDown() override
    {
        // Reverse order of creation: the tester watches the model and the model was built on a
        // reference to the driver.
        m_tester.reset();
        m_model.reset();
        m_driver.reset();
        FoodSearchFixture::TearDown();
    }

    void finishSearch()
    {
        // The bound makes a search that never finishes fail here instead of hanging the test run.
        for (int turn = 0; turn < 100 && m_driver->moreSearchResultsAvailable(); ++turn)
            QCoreApplication::processEvents();
        ASSERT_FALSE(m_driver->moreSearchResultsAvailable());
    }

    QStringList rowNames() const
    {
        QStringList names;
        for (int row = 0; row < m_model->rowCount(); ++row)
            names.append(m_model->index(row, OVFoodsTableModel::NameColumn).data().toString());
        return names;
    }

    // The fraction has a role of its own, as the display role of this column is empty.
    float relevanceBar(int row) const
    {
        return m_model->index(row, OVFoodsTableModel::RelevanceColumn)
            .data(OVFoodsTableModel::RelevanceFractionRole)
            .toFloat();
    }

    std::unique_ptr<OVFoodSearchDriver> m_driver;
    std::unique_ptr<OVFoodsTableModel> m_model;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

TEST_F(FoodsTableModelTest, ListsTheFoundFoodsInTheirOrderWithBarsAgainstTheHighestRelevance)
{
    addFood(m_usFoods, "Green apple");
    addFood(m_usFoods, "Apple juice");
    // The 2 marks this food as already used. That puts it ahead of "Apple juice", although the
    // juice is more relevant.
    addFood(m_usFoods, "Apple pie, homemade", {}, 2);
    addFood(m_usFoods, "Carrot");
    save();

    m_driver->searchFoods("apple");
    finishSearch();

    EXPECT_EQ(rowNames(), (QStringList{"Apple pie, homemade", "Apple juice", "Green apple"}));
    EXPECT_EQ(m_model->foodAt(0), m_driver->foundFoods().at(0));
    // Three foods match, in rows 0 to 2. The row just past the end gives null.
    EXPECT_EQ(m_model->foodAt(3), nullptr);
    // Bars are relative to the highest relevance in the list, wherever that food stands; here it
    // is in row 1.
    EXPECT_FLOAT_EQ(relevanceBar(1), 1.0f) << "the most relevant food fills its bar";
    EXPECT_GT(relevanceBar(0), relevanceBar(2)) << "the used food comes first, its bar shows its own relevance";
    EXPECT_GT(relevanceBar(2), 0.0f);
    EXPECT_LT(relevanceBar(2), 1.0f);
    EXPECT_EQ(m_model->index(0, OVFoodsTableModel::RelevanceColumn).data(), QVariant())
        << "the bar is drawn, not written";
}

TEST_F(FoodsTableModelTest, EveryBatchResetsTheListAndTheViewKeepsItsSelectedRow)
{
    // More than two batches of 200: 450 foods split into 200, 200 and 50, which accounts for the
    // three resets expected below.
    for (int number = 1; number <= 450; ++number)
        addFood(m_usFoods, QStringLiteral("Soup %1").arg(number));
    save();
    OVFoodsTableView view;
    view.setModel(m_model.get());
    QSignalSpy resets(m_model.get(), &QAbstractItemModel::modelReset);

    m_driver->searchFoods("soup");
    EXPECT_EQ(m_model->rowCount(), 200) << "the first batch is there at once";
    // Selected while later batches are still to come, so the selection has to outlive their
    // resets. A reset clears a Qt selection model, and the view has to put the row back.
    view.selectOnlyRow(7);
    const OVFood* selectedBefore = m_model->foodAt(7);
    finishSearch();

    EXPECT_EQ(m_model->rowCount(), 450);
    EXPECT_GE(resets.count(), 3) << "one reset per batch";
    EXPECT_EQ(view.selectedRow(), 7) << "the row index is kept, whichever food moved there";
    EXPECT_EQ(view.selectionModel()->selectedRows().size(), 1);
    EXPECT_NE(selectedBefore, nullptr);

    QSignalSpy selectionChanges(&view, &OVFoodsTableView::selectionDidChange);
    // Enough names begin with "Soup 4", such as "Soup 40" to "Soup 49", for row 7 to exist in the
    // new list as well.
    m_driver->searchFoods("soup 4");
    finishSearch();
    EXPECT_EQ(view.selectedRow(), 7);
    // A single result fits into the first batch, so there is no need to wait for the search to
    // finish.
    m_driver->searchFoods("soup 450");
    EXPECT_EQ(m_model->rowCount(), 1);
    EXPECT_EQ(view.selectedRow(), -1) << "a row beyond the list is not selected";
    EXPECT_GE(selectionChanges.count(), 1) << "the dropped selection is announced";
}

TEST_F(FoodsTableModelTest, TheEditorsFoodsOnTopAndTakenOffLastUntilTheNextSearch)
{
    addFood(m_usFoods, "Apple juice");
    addFood(m_usFoods, "Apple pie");
    // Its name does not match the search, so it can enter the list only through addFoodToTop().
    OVFood* ownCake = addFood(m_ownFoods, "My cake");
    save();
    m_driver->searchFoods("apple");
    finishSearch();
    OVFood* pie = m_model->foodAt(0);
    ASSERT_EQ(pie->mainDescription(), "Apple pie");

    m_model->addFoodToTop(ownCake);
    EXPECT_EQ(rowNames(), (QStringList{"My cake", "Apple pie", "Apple juice"}));
    // Row 2 holds "Apple juice". It moves to row 0 and the others shift down, with the list still
    // three rows long.
    m_model->addFoodToTop(m_model->foodAt(2));
    EXPECT_EQ(rowNames(), (QStringList{"Apple juice", "My cake", "Apple pie"})) << "a listed food moves, once";
    m_model->removeFood(pie);
    m_model->removeFood(ownCake);
    EXPECT_EQ(rowNames(), (QStringList{"Apple juice"}));
    EXPECT_EQ(m_model->rowOfFood(pie), -1);

    // Drops the additions and removals, so the repeated search shows plain results: the pie is
    // back, since it was only taken off the list, and the cake is gone.
    m_model->forgetEditorChanges();
    m_driver->searchFoods("apple");
    finishSearch();
    EXPECT_EQ(rowNames(), (QStringList{"Apple pie", "Apple juice"}));
}

struct MoveCase
{
    const char* name;
    QList<int> selectedRows; // the last one is the current row
    bool down;
    // -1 stands for no selected row.
    int selectedAfter;

    // GoogleTest finds this by argument-dependent lookup and prints the case's name in place of
    // its raw bytes.
    friend void PrintTo(const MoveCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class FoodsTableMoveTest : public FoodsTableModelTest, public testing::WithParamInterface<MoveCase>
{};

TEST_P(FoodsTableMoveTest, TheArrowsSelectOneRowNextToTheSelectedOne)
{
    for (const char* name : {"Soup 1", "Soup 2", "Soup 3", "Soup 4"})
        addFood(m_usFoods, name);
    save();
    OVFoodsTableView view;
    view.setModel(m_model.get());
    m_driver->searchFoods("soup");
    finishSearch();
    ASSERT_EQ(m_model->rowCount(), 4);
    // Select without Clear adds each row to the selection and makes it current. For {0, 2} both
    // rows end up selected and row 2 is current.
    for (const int row : GetParam().selectedRows)
        view.selectionModel()->setCurrentIndex(m_model->index(row, 0),
                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);

    GetParam().down ? view.moveDown() : view.moveUp();

    EXPECT_EQ(view.selectedRow(), GetParam().selectedAfter);
    // However many rows were selected before, one remains, or none when the expected row is -1.
    EXPECT_EQ(view.selectionModel()->selectedRows().size(), GetParam().selectedAfter < 0 ? 0 : 1);
}

// In the last case row 2 is current, so moving up gives row 1 and the selection of row 0 is
// dropped. The names become parts of the test names, so they have to be unique and free of spaces
// and punctuation.
INSTANTIATE_TEST_SUITE_P(Moves, FoodsTableMoveTest,
                         testing::Values(MoveCase{"DownFromNothingSelectsTheFirst", {}, true, 0},
                                         MoveCase{"DownToTheNextRow", {1}, true, 2},
                                         MoveCase{"DownStopsAtTheLastRow", {3}, true, 3},
                                         MoveCase{"UpToTheRowAbove", {2}, false, 1},
                                         MoveCase{"UpStopsAtTheFirstRow", {0}, false, 0},
                                         MoveCase{"UpFromNothingSelectsNothing", {}, false, -1},
                                         MoveCase{"AManyRowSelectionShrinksToOne", {0, 2}, false, 1}),
                         [](const testing::TestParamInfo<MoveCase>& info) { return info.param.name; });

} // namespace
