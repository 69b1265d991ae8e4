/*
 * Drives the food editor's sheet through its own widgets and checks what reaches the OVFood behind
 * it. A test makes a food, selects it in the food list and opens the sheet with editFood(), or
 * starts an empty one with newFood(); then it finds fields by object name, types and clicks as a
 * user would. The lookups go through m_controller->sheet(), so the sheet has to be opened before a
 * helper is called. Changes stay in the editor until the update button is clicked, and the tests
 * read the food before and after that moment.
 */
#include "FoodEditorFixture.h"

#include "journal/OVPortionsController.h"
#include "journal/ui/OVFoodEditorSheet.h"
#include "model/OVFood.h"
#include "model/OVFoodPortion.h"
#include "model/OVNutrientValues.h"
#include "platform/foundation/StringTable.h"
#include "support/QtPrinters.h"

#include <QAbstractItemDelegate>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

class FoodEditorSheetTest : public FoodEditorFixture
{
protected:
    // Both the object name and the widget type have to match. A miss is recorded as a failure with
    // the name, and null is still returned.
    template <typename T> T* child(const char* name) const
    {
        T* widget = m_controller->sheet()->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    // The nutrient table's amount cell of the nutrient with that name.
    QModelIndex nutrientAmount(const QString& name) const
    {
        // Rows are found by the displayed name in column 0, so the tests do not depend on a
        // nutrient's position. The amount is the cell next to it in column 1. An unknown name
        // fails the test and gives an invalid index.
        const QAbstractItemModel* nutrients = child<QTableView>("nutrientsTable")->model();
        for (int row = 0; row < nutrients->rowCount(); ++row) {
            if (nutrients->index(row, 0).data() == name)
                return nutrients->index(row, 1);
        }
        ADD_FAILURE() << name.toStdString();
        return {};
    }

    // Opens the cell's field, types the text over it when there is one, and leaves with Return.
    void editCell(const char* tableName, const QModelIndex& cell, const QString& text = {})
    {
        auto* table = child<QTableView>(tableName);
        table->setCurrentIndex(cell);
        // The view creates the editor through its delegate and keeps it as the cell's index
        // widget, which is how the next line gets hold of it.
        table->edit(cell);
        auto* field = qobject_cast<QDoubleSpinBox*>(table->indexWidget(cell));
        // A fatal assertion leaves only this helper; the calling test goes on with its next
        // statement.
        ASSERT_NE(field, nullptr);
        // The default argument is a null string, which differs from an empty one: null means the
        // number is left as it stands and only Return is pressed.
        if (!text.isNull()) {
            field->selectAll();
            QTest::keyClicks(field, text);
        }
        QTest::keyClick(field, Qt::Key_Return);
        // The delegate commits the editor's value in a queued call after the key event, so without
        // this turn of the event loop the model would still hold the old value.
        QCoreApplication::processEvents();
    }

    // Backspace clears the selected text first, because typing an empty text sends no keys and
    // would leave the old content in the field.
    void typeInto(const char* fieldName, const QString& text)
    {
        auto* field = child<QLineEdit>(fieldName);
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }
};

TEST_F(FoodEditorSheetTest, OpensWindowModalOnTheMainWindowWithTheActionsCaptions)
{
    OVFood* food = makeFood("Bread", 240, {{"slice", 40}});
    selectInFoodList(food);
    m_controller->editFood();

    OVFoodEditorSheet* sheet = m_controller->sheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->parentWidget(), m_host->mainWindow());
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_EQ(sheet->windowTitle(), "Edit Food");
    EXPECT_EQ(child<QPushButton>("updateButton")->text(), "Update Food");
    EXPECT_EQ(child<QLineEdit>("foodNameField")->text(), "Bread");
    EXPECT_EQ(child<QLineEdit>("gramsField")->text(), "100");
    EXPECT_EQ(child<QTableView>("portionsTable")->model()->rowCount(), 1);
    EXPECT_EQ(child<QTableView>("nutrientsTable")->model()->rowCount(), 44);
    // The first edit has to end before another food is started in the same sheet.
    m_controller->cancel();

    m_controller->newFood();
    // One sheet object serves both actions; only its captions and contents change.
    EXPECT_EQ(m_controller->sheet(), sheet);
    EXPECT_EQ(sheet->windowTitle(), "New Food");
    EXPECT_EQ(child<QPushButton>("updateButton")->text(), "Add Food");
    EXPECT_EQ(child<QLineEdit>("foodNameField")->text(), "New Food");
}

TEST_F(FoodEditorSheetTest, TypedNameAndGramsReachTheFoodOnConfirm)
{
    OVFood* food = makeFood("Bread", 240, {{"slice", 40}});
    selectInFoodList(food);
    m_controller->editFood();
    typeInto("foodNameField", "Toast");
    typeInto("gramsField", "");
    // The amount is set on the controller instead of in the table, as this test is about the two
    // text fields.
    m_controller->nutrients().setAmount("energy", 150);
    QTest::mouseClick(child<QPushButton>("updateButton"), Qt::LeftButton);

    // An empty amount of grams is refused.
    EXPECT_EQ(m_presenter.alerts().size(), 1);
    EXPECT_TRUE(m_controller->sheet()->isVisible());
    // The refused confirmation has written nothing: the 150 entered above is still only in the
    // editor.
    EXPECT_FLOAT_EQ(food->nutrientValues()->nutrientValue("energy"), 240);

    typeInto("gramsField", "50");
    QTest::mouseClick(child<QPushButton>("updateButton"), Qt::LeftButton);
    EXPECT_FALSE(m_controller->sheet()->isVisible());
    EXPECT_EQ(food->mainDescription(), "Toast");
    // 150 was entered for 50 grams and the food keeps its values for 100 grams, so 150 * 100 / 50
    // = 300 is stored.
    EXPECT_FLOAT_EQ(food->nutrientValues()->nutrientValue("energy"), 300);
}

TEST_F(FoodEditorSheetTest, NumbersStandRoundedForReadingAndKeepTheirDigitsNutrientsInTheCatalogueOrder)
{
    // Holds the default locale of the test run. The default is global to the process, so it has to
    // be put back before other tests run.
    const QLocale previous;
    // The values carry more digits than the table shows, so a write of the displayed number would
    // be noticed.
    OVFood* food = makeFood("Bread", 240.6f, {{"slice", 40.125f}});
    OVNutrientValues* values = food->nutrientValues();
    values->setNutrientValue("protein", 8.4567f);
    values->setNutrientValue("iron", 0.456f);
    values->setNutrientValue("vitaminK", 1.25f);
    values->setNutrientValue("zinc", 1.5f);
    selectInFoodList(food);
    m_controller->editFood();
    const QAbstractItemModel* nutrients = child<QTableView>("nutrientsTable")->model();
    EXPECT_EQ(nutrients->index(0, 0).data(), "Energy");
    EXPECT_EQ(nutrients->index(1, 0).data(), "Protein");

    struct Shown
    {
        const char* locale;
        const char* name;
        const char* text;
    };
    // The number of decimals differs by nutrient: 240.6 shows as 241, 8.4567 as 8.46, 0.456 as
    // 0.5. 1.25 is exact in binary and shows as 1.3, so a half is rounded up. The locale changes
    // the separator only.
    const Shown shown[] = {
        {"en_US", "Energy", "241"},    {"en_US", "Protein", "8.46"},  {"en_US", "Iron", "0.5"},
        {"en_US", "Vitamin K", "1.3"}, {"de_DE", "Energy", "241"},    {"de_DE", "Protein", "8,46"},
        {"de_DE", "Iron", "0,5"},      {"de_DE", "Vitamin K", "1,3"},
    };
    // The same model is read under both locales, so the text has to be made when the cell is asked
    // for and not kept from before.
    for (const Shown& cell : shown) {
        QLocale::setDefault(QLocale(QString::fromLatin1(cell.locale)));
        EXPECT_EQ(nutrientAmount(cell.name).data(), cell.text) << cell.locale << " " << cell.name;
    }
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    const QModelIndex weight =
        child<QTableView>("portionsTable")->model()->index(0, OVPortionsController::WeightColumn);
    EXPECT_EQ(weight.data(), "40,13");

    // A German user leaves protein and the weight as they were and types a new amount of zinc.
    editCell("nutrientsTable", nutrientAmount("Protein"));
    // Opening a field and leaving it with Return still commits it. The commit must not replace
    // 40.125 with the 40.13 on display.
    editCell("portionsTable", weight);
    editCell("nutrientsTable", nutrientAmount("Zinc"), "2,75");
    QLocale::setDefault(previous);
    QTest::mouseClick(child<QPushButton>("updateButton"), Qt::LeftButton);

    // Exact comparison, since the untouched floats have to come through confirmation without any
    // change.
    EXPECT_EQ(values->nutrientValue("protein"), 8.4567f) << "shown, not changed";
    EXPECT_EQ(values->nutrientValue("iron"), 0.456f);
    EXPECT_EQ(values->nutrientValue("energy"), 240.6f);
    EXPECT_EQ(values->nutrientValue("zinc"), 2.75f);
    EXPECT_EQ(food->orderedFoodPortions().first()->portionWeight(), 40.125f);
}

TEST_F(FoodEditorSheetTest, EscapeAndTheCancelButtonCancel)
{
    for (const bool escape : {true, false}) {
        m_controller->newFood();
        // Taken before cancelling, so that the discarded food can still be asked whether it was
        // deleted.
        OVFood* food = m_controller->currentFood();
        if (escape)
            QTest::keyClick(m_controller->sheet(), Qt::Key_Escape);
        else
            QTest::mouseClick(child<QPushButton>("cancelButton"), Qt::LeftButton);
        EXPECT_FALSE(m_controller->isEditing()) << escape;
        EXPECT_FALSE(m_controller->sheet()->isVisible()) << escape;
        EXPECT_TRUE(food->isDeleted()) << escape;
    }
}

TEST_F(FoodEditorSheetTest, OnlyThePortionsOfADatabaseFoodCanBeTypedIn)
{
    OVFood* food = makeDatabaseFood("Rye bread", 259, {{"slice", 32}});
    selectInFoodList(food);
    // Queued ahead of editFood(), so that a question it puts to the presenter finds its answer
    // waiting.
    m_presenter.queueAnswers({2});
    m_controller->editFood();

    EXPECT_FALSE(child<QLineEdit>("foodNameField")->isEnabled());
    EXPECT_FALSE(child<QLineEdit>("gramsField")->isEnabled());
    const QAbstractItemModel* nutrients = child<QTableView>("nutrientsTable")->model();
    EXPECT_FALSE(nutrients->flags(nutrients->index(0, 1)).testFlag(Qt::ItemIsEditable));
    QTest::mouseClick(child<QPushButton>("addPortionButton"), Qt::LeftButton);
    // Adding still works for a database food: the slice it came with and the new portion make two.
    EXPECT_EQ(child<QTableView>("portionsTable")->model()->rowCount(), 2);
}

} // namespace
