/*
 * Changes a food's portions through the controller and its portions model by moving, dragging,
 * editing, inserting and removing them. All tests but the one for a database food start with
 * editBread, which opens a food with three portions. They then compare portionRows, which reads
 * the food itself, and often the pending changes with what is expected.
 */
#include "FoodEditorFixture.h"

#include "model/OVFood.h"
#include "model/OVFoodPortion.h"
#include "platform/store/ObjectContext.h"
#include "support/QtPrinters.h"

#include <QMimeData>

#include <memory>
#include <ostream>

namespace {

class FoodEditorPortionsTest : public FoodEditorFixture
{
protected:
    // Takes at most three numbers, one for each portion in order. Passing 1, 5, 9 leaves gaps,
    // which shows whether an action numbers the portions again.
    void editBread(const QList<double>& sequenceNumbers = {1, 2, 3})
    {
        m_bread = makeFood("Bread", 240, {{"slice", 40}, {"loaf", 800}, {"roll", 60}});
        // Fetched once before the loop, because each number written can change the order and would
        // shift the indexes still to come.
        const QList<OVFoodPortion*> ordered = m_bread->orderedFoodPortions();
        for (int index = 0; index < sequenceNumbers.size(); ++index)
            ordered.at(index)->setPrimitiveValue("sequenceNumber", sequenceNumbers.at(index));
        saveQuietly();
        selectInFoodList(m_bread);
        m_controller->editFood();
    }

    void selectRow(int row)
    {
        OVPortionsController& portions = m_controller->portionsController();
        // ClearAndSelect drops the earlier selection, so the next removePortion acts on this row
        // alone.
        portions.selectionModel()->select(portions.index(row, 0),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

    // The highest portion code of the store.
    qint64 highestPortionCode() { return OVFoodPortion::getNextDefaultFoodPortionId(m_context) - 1; }

    OVPortionsController& portions() { return m_controller->portionsController(); }

    OVFood* m_bread = nullptr;
};

struct MoveCase
{
    const char* name;
    QList<double> sequenceNumbers;
    int from;
    // The row above which the portion lands, counted before the move, with 3 meaning the end.
    // Moving 0 above 2 therefore leaves the portion at index 1, since taking it out shifts the
    // others up.
    int row;
    QStringList expected;

    friend void PrintTo(const MoveCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class FoodEditorPortionMoveTest : public FoodEditorPortionsTest, public testing::WithParamInterface<MoveCase>
{};

TEST_P(FoodEditorPortionMoveTest, MovedPortionLandsAboveTheRowAndAllAreNumberedAgain)
{
    editBread(GetParam().sequenceNumbers);
    portions().movePortion(GetParam().from, GetParam().row);
    EXPECT_EQ(portionRows(m_bread), GetParam().expected);
    QStringList shown;
    for (int row = 0; row < portions().rowCount(); ++row)
        shown.append(portions().index(row, OVPortionsController::DescriptionColumn).data().toString());
    // Cuts each expected line at its first space, so "roll 60 #1" gives "roll". The rows shown by
    // the model must follow the same order as the food's portions.
    QStringList stored;
    for (const QString& line : GetParam().expected)
        stored.append(line.section(' ', 0, 0));
    EXPECT_EQ(shown, stored);
}

// The target is a position and not a sequence number: with 1, 5, 9, moving index 2 above row 1
// puts roll before loaf. A move to the same place still closes the gaps, turning 2, 5, 9 into 1,
// 2, 3.
INSTANTIATE_TEST_SUITE_P(
    Moves, FoodEditorPortionMoveTest,
    testing::Values(
        MoveCase{"LastAboveFirst", {1, 2, 3}, 2, 0, {"roll 60 #1", "slice 40 #2", "loaf 800 #3"}},
        MoveCase{"FirstToTheEnd", {1, 2, 3}, 0, 3, {"loaf 800 #1", "roll 60 #2", "slice 40 #3"}},
        MoveCase{"FirstAboveTheLast", {1, 2, 3}, 0, 2, {"loaf 800 #1", "slice 40 #2", "roll 60 #3"}},
        MoveCase{"OntoItsOwnPlaceOnlyRenumbers", {2, 5, 9}, 1, 1, {"slice 40 #1", "loaf 800 #2", "roll 60 #3"}},
        MoveCase{"NumbersWithGapsStillLandAboveTheRow", {1, 5, 9}, 2, 1, {"slice 40 #1", "roll 60 #2", "loaf 800 #3"}}),
    [](const testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

TEST_F(FoodEditorPortionsTest, DraggedRowsDropBetweenRowsButNeverOntoOne)
{
    editBread();
    // The caller owns the data that mimeData returns. The rows are passed as 2, 1, yet loaf at row
    // 1 is the one that moves below, so the first row is the topmost and not the first passed.
    const std::unique_ptr<QMimeData> dragged(portions().mimeData({portions().index(2, 0), portions().index(1, 0)}));
    // Qt reports a drop onto an item as row -1 with that item as parent, and a drop between rows
    // as a row number with an invalid parent.
    const QModelIndex ontoFirstRow = portions().index(0, 0);
    EXPECT_FALSE(portions().canDropMimeData(dragged.get(), Qt::MoveAction, -1, -1, ontoFirstRow));
    EXPECT_FALSE(portions().dropMimeData(dragged.get(), Qt::MoveAction, -1, -1, ontoFirstRow));
    EXPECT_EQ(portionRows(m_bread), (QStringList{"slice 40 #1", "loaf 800 #2", "roll 60 #3"}));

    ASSERT_TRUE(portions().canDropMimeData(dragged.get(), Qt::MoveAction, 0, -1, {}));
    portions().dropMimeData(dragged.get(), Qt::MoveAction, 0, -1, {});
    // Only the first dragged row moves.
    EXPECT_EQ(portionRows(m_bread), (QStringList{"loaf 800 #1", "slice 40 #2", "roll 60 #3"}));

    // The right type is not enough: content that does not decode to rows is refused before any
    // drop.
    QMimeData foreign;
    foreign.setData(OVPortionsController::rowsMimeType, "not rows");
    EXPECT_FALSE(portions().canDropMimeData(&foreign, Qt::MoveAction, 0, -1, {}));
}

TEST_F(FoodEditorPortionsTest, EditedWeightsAndAmountsAreNeverNegative)
{
    editBread();
    // A negative weight is stored as 0, and an amount with trailing text keeps its leading number,
    // so "2.5 slices" gives 2.5.
    portions().setData(portions().index(0, OVPortionsController::WeightColumn), QStringLiteral("-30"));
    portions().setData(portions().index(1, OVPortionsController::DefaultAmountColumn), QStringLiteral("2.5 slices"));
    portions().setData(portions().index(2, OVPortionsController::DescriptionColumn), QStringLiteral("bun"));
    const QList<OVFoodPortion*> ordered = m_bread->orderedFoodPortions();
    EXPECT_FLOAT_EQ(ordered.at(0)->portionWeight(), 0);
    EXPECT_FLOAT_EQ(ordered.at(1)->defaultAmount(), 2.5f);
    EXPECT_EQ(ordered.at(2)->portionDescription(), "bun");
}

TEST_F(FoodEditorPortionsTest, AnInsertedPortionGoesLastWithAFreeCodeAndIsLogged)
{
    // The gaps show that inserting renumbers everything: the new portion gets 4, not 10.
    editBread({1, 5, 9});
    OVFoodPortion* defaultPortion = m_bread->defaultFoodPortion();
    // Read before the insertion, after which the new portion itself holds the highest code.
    const qint64 highest = highestPortionCode();
    m_controller->insertPortion();

    EXPECT_EQ(portionRows(m_bread), (QStringList{"slice 40 #1", "loaf 800 #2", "roll 60 #3", "My Portion 0 #4"}));
    OVFoodPortion* added = portions().portionAt(3);
    EXPECT_EQ(added->food(), m_bread);
    EXPECT_EQ(added->portionCode(), highest + 1);
    EXPECT_FLOAT_EQ(added->defaultAmount(), 1);
    EXPECT_EQ(m_bread->defaultFoodPortion(), defaultPortion);
    EXPECT_TRUE(pendingChanges().contains(QStringLiteral("0/10/%1").arg(added->portionCode())));
}

TEST_F(FoodEditorPortionsTest, RemovingAPortionDeletesAndLogsIt)
{
    editBread();
    selectRow(1);
    OVFoodPortion* loaf = portions().selectedPortion();
    // Kept from before the removal to find the same code in the log entry afterwards.
    const qint64 code = loaf->portionCode();
    m_controller->removePortion();

    EXPECT_TRUE(loaf->isDeleted());
    // Removing does not renumber, unlike moving and inserting: roll keeps 3 and the gap stays.
    EXPECT_EQ(portionRows(m_bread), (QStringList{"slice 40 #1", "roll 60 #3"}));
    const QList<std::shared_ptr<Change>> changes = m_changes->changes();
    const auto deletion = std::find_if(changes.cbegin(), changes.cend(), [](const auto& change) {
        return change->type() == Change::Deleted && change->entityType() == 10;
    });
    // Stops the test before the end iterator would be dereferenced below.
    ASSERT_NE(deletion, changes.cend());
    EXPECT_EQ((*deletion)->entityId(), QString::number(code));
    // The entry carries the food's code, so it still tells which food lost the portion.
    EXPECT_EQ((*deletion)->properties(), QVariantMap({{"foodCode", m_bread->foodCode()}}));
}

TEST_F(FoodEditorPortionsTest, APortionTheJournalUsesIsNotRemoved)
{
    editBread();
    // Ends the first edit so that the journal entry is made outside it. The second editFood then
    // opens the food with a portion in use.
    m_controller->cancel();
    consume(m_bread, "Lunch", 1, 1);
    m_controller->editFood();
    selectRow(0);
    m_controller->removePortion();

    ASSERT_EQ(m_presenter.alerts().size(), 1);
    EXPECT_TRUE(m_presenter.alerts().first().modal);
    EXPECT_EQ(m_presenter.alerts().first().alert.messageText, "Could not delete portion.");
    EXPECT_EQ(portionRows(m_bread).size(), 3);
}

TEST_F(FoodEditorPortionsTest, PortionsOfADatabaseFoodLogAnUpdateOfTheFoodWithoutProperties)
{
    OVFood* food = makeDatabaseFood("Rye bread", 259, {{"slice", 32}, {"loaf", 900}});
    selectInFoodList(food);
    m_presenter.queueAnswers({2});
    m_controller->editFood();
    ASSERT_TRUE(m_controller->defaultFoodInEdit());
    m_controller->insertPortion();
    // The food had two portions, so the inserted one is at row 2.
    const QString added = QString::number(portions().portionAt(2)->portionCode());
    const QString foodCode = QString::number(food->foodCode());
    EXPECT_EQ(pendingChanges(), (QStringList{"0/10/" + added, "1/8/" + foodCode}));
    // The entry says that the food changed but names no values, as only its portions can be
    // edited.
    EXPECT_FALSE(m_changes->changes().last()->properties().has_value());

    selectRow(0);
    const QString slice = QString::number(portions().selectedPortion()->portionCode());
    m_controller->removePortion();
    // A second portion change adds no second update of the food: there is still one, and it comes
    // after both portion entries.
    EXPECT_EQ(pendingChanges(), (QStringList{"0/10/" + added, "2/10/" + slice, "1/8/" + foodCode}));
}

} // namespace
