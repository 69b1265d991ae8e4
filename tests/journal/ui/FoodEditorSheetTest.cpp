#include "FoodEditorFixture.h"

#include "journal/ui/OVFoodEditorSheet.h"
#include "model/OVFood.h"
#include "model/OVNutrientValues.h"
#include "support/QtPrinters.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

class FoodEditorSheetTest : public FoodEditorFixture
{
protected:
    template <typename T> T* child(const char* name) const
    {
        T* widget = m_controller->sheet()->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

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
    m_controller->cancel();

    m_controller->newFood();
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
    m_controller->nutrients().setAmount("energy", 150);
    QTest::mouseClick(child<QPushButton>("updateButton"), Qt::LeftButton);

    // An empty amount of grams is refused.
    EXPECT_EQ(m_presenter.alerts().size(), 1);
    EXPECT_TRUE(m_controller->sheet()->isVisible());
    EXPECT_FLOAT_EQ(food->nutrientValues()->nutrientValue("energy"), 240);

    typeInto("gramsField", "50");
    QTest::mouseClick(child<QPushButton>("updateButton"), Qt::LeftButton);
    EXPECT_FALSE(m_controller->sheet()->isVisible());
    EXPECT_EQ(food->mainDescription(), "Toast");
    EXPECT_FLOAT_EQ(food->nutrientValues()->nutrientValue("energy"), 300);
}

TEST_F(FoodEditorSheetTest, EscapeAndTheCancelButtonCancel)
{
    for (const bool escape : {true, false}) {
        m_controller->newFood();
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
    m_presenter.queueAnswers({2});
    m_controller->editFood();

    EXPECT_FALSE(child<QLineEdit>("foodNameField")->isEnabled());
    EXPECT_FALSE(child<QLineEdit>("gramsField")->isEnabled());
    const QAbstractItemModel* nutrients = child<QTableView>("nutrientsTable")->model();
    EXPECT_FALSE(nutrients->flags(nutrients->index(0, 1)).testFlag(Qt::ItemIsEditable));
    QTest::mouseClick(child<QPushButton>("addPortionButton"), Qt::LeftButton);
    EXPECT_EQ(child<QTableView>("portionsTable")->model()->rowCount(), 2);
}

} // namespace
