/*
 * Tests the drag data and drops of the journal outline by calling mimeData() and dropMimeData() on
 * the model directly, without mouse events. A drag carries the consumed foods for use within the
 * journal and, for other programs, text and a food file. Dropped back, the records move to the
 * target meal; a dropped food file is imported as a new food and, over a meal, also added to it.
 * Food files land in a temporary folder, and a scripted presenter collects the errors.
 */
#include "JournalFixture.h"

#include "journal/OVConsumedFoodsPasteboard.h"
#include "journal/OVJournalOutlineModel.h"
#include "model/OVConsumedFood.h"
#include "model/OVFood.h"
#include "model/OVMeal.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/ObjectContext.h"
#include "support/PresenterScope.h"
#include "support/ScriptedPresenter.h"

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QUrl>

#include <memory>

namespace {

// Dragging consumed foods within the journal and out of it as food files, and dropping food files onto it.
class JournalDragAndDropTest : public JournalFixture
{
protected:
    void SetUp() override
    {
        JournalFixture::SetUp();
        m_presenterScope = std::make_unique<PresenterScope>(m_presenter);
        ASSERT_TRUE(m_files.isValid());
        journal().setFoodFileFolder(m_files.path());
        // The default amount of 1.5 differs from the consumed amount of 1, so the tests can tell
        // an imported and added food from a moved record.
        m_soup = makeFood("Soup", 40, {{"bowl", 300, 1.5f}});
        m_bread = makeFood("Bread", 250, {{"slice", 40}});
        m_soupAtLunch = consume(m_soup, "Lunch", 1, 1);
        m_breadAtLunch = consume(m_bread, "Lunch", 2, 2);
        // Number 5 is the highest in Dinner, so foods dropped there continue with 6.
        consume(m_bread, "Dinner", 1, 5);
        journal().updateConsumedFoodsFilterPredicate();
    }
    void TearDown() override
    {
        m_presenterScope.reset();
        JournalFixture::TearDown();
    }

    std::unique_ptr<QMimeData> drag(const QList<QModelIndex>& rows)
    {
        // The model hands over ownership of the data and returns null when it refuses the drag.
        return std::unique_ptr<QMimeData>(outline().mimeData(rows));
    }
    // Onto the row (row -1 under it), as the item view hands a drop on an item to its model.
    bool dropOnto(const QMimeData* data, const QModelIndex& item)
    {
        // Rows hang under column 0 in the outline, so an index of another column is mapped to it
        // first.
        return outline().dropMimeData(data, Qt::CopyAction, -1, -1, item.siblingAtColumn(0));
    }
    bool dropBesideTheRows(const QMimeData* data)
    {
        // An invalid parent is how Qt reports a drop on the empty area of the view.
        return outline().dropMimeData(data, Qt::CopyAction, -1, -1, QModelIndex());
    }
    static std::unique_ptr<QMimeData> fileDrop(const QString& path)
    {
        auto data = std::make_unique<QMimeData>();
        data->setUrls({QUrl::fromLocalFile(path)});
        return data;
    }
    QList<OVFood*> foodsNamed(const QString& name)
    {
        store::FetchRequest request(OVFood::entityName);
        request.predicate = store::Predicate::format("mainFoodDescription.mainFoodDescription = %@", {name});
        // A failed fetch counts as no foods. Otherwise the list holds both the food made in SetUp
        // and its imports.
        return store::recordsAs<OVFood>(m_context->execute(request).value_or(QList<store::ManagedObject*>()));
    }
    // Name, meal and sequence number of each consumed food of the shown day.
    QStringList shownDay()
    {
        QStringList lines;
        for (const OVConsumedFood* consumedFood : journal().allConsumedFoods())
            lines.append(QStringLiteral("%1/%2/%3")
                             .arg(consumedFood->mainDescription(), consumedFood->meal()->name())
                             .arg(consumedFood->sequenceNumber()));
        return lines;
    }

    ScriptedPresenter m_presenter;
    std::unique_ptr<PresenterScope> m_presenterScope;
    QTemporaryDir m_files;
    OVFood* m_soup = nullptr;
    OVFood* m_bread = nullptr;
    OVConsumedFood* m_soupAtLunch = nullptr;
    OVConsumedFood* m_breadAtLunch = nullptr;
};

TEST_F(JournalDragAndDropTest, TwoFoodsDroppedOntoAnotherMealMoveThereAfterItsHighestNumber)
{
    const std::unique_ptr<QMimeData> data = drag({rowOf(m_soupAtLunch), rowOf(m_breadAtLunch)});
    ASSERT_TRUE(data);
    ASSERT_TRUE(OVConsumedFoodsPasteboard::hasConsumedFoods(data.get()));

    EXPECT_TRUE(dropOnto(data.get(), rowOf(meal("Dinner"))));

    // Soup and Bread get 6 and 7 in the order in which they stood in the drag.
    EXPECT_EQ(shownDay(), QStringList({"Bread/Dinner/5", "Soup/Dinner/6", "Bread/Dinner/7"}));
    EXPECT_EQ(m_soupAtLunch->consumedAmount(), 1) << "the records themselves move";
    EXPECT_FALSE(QFile::exists(journal().draggedFileName())) << "a drag that stays in the journal keeps no file";
}

TEST_F(JournalDragAndDropTest, ADropOntoAConsumedFoodGoesIntoItsMealAndOneBesideTheRowsIsRefused)
{
    const OVConsumedFood* breadAtDinner = journal().consumedFoodsWithDayId(m_day, meal("Dinner")).first();
    const std::unique_ptr<QMimeData> data = drag({rowOf(m_soupAtLunch)});

    // A refused drop leaves the data and the records as they were, so the same data serves for the
    // next drop.
    EXPECT_FALSE(dropBesideTheRows(data.get()));
    EXPECT_TRUE(dropOnto(data.get(), rowOf(breadAtDinner)));

    EXPECT_EQ(shownDay(), QStringList({"Bread/Lunch/2", "Bread/Dinner/5", "Soup/Dinner/6"}));
}

TEST_F(JournalDragAndDropTest, AMealRowIsNotDragged)
{
    EXPECT_FALSE(drag({rowOf(meal("Lunch"))}));
    // One meal row among the dragged rows is enough to refuse the whole drag.
    EXPECT_FALSE(drag({rowOf(m_soupAtLunch), rowOf(meal("Lunch"))}));
}

TEST_F(JournalDragAndDropTest, ADragOutLeavesAFoodFileOfTheFirstFoodForOtherApplications)
{
    const std::unique_ptr<QMimeData> data = drag({rowOf(m_soupAtLunch), rowOf(m_breadAtLunch)});

    ASSERT_EQ(data->urls().size(), 1);
    EXPECT_EQ(data->urls().first().toLocalFile(), QDir(m_files.path()).filePath("Soup.OrvelFood"));
    EXPECT_TRUE(QFile::exists(journal().draggedFileName()));
    EXPECT_TRUE(data->text().startsWith("\"Date\""));
}

TEST_F(JournalDragAndDropTest, AFoodFileDroppedOntoAMealIsImportedAndAddedToIt)
{
    // The drag data is destroyed at the end of this line, but the file it wrote stays in the
    // folder and can be dropped.
    const QString path = drag({rowOf(m_soupAtLunch)})->urls().first().toLocalFile();

    EXPECT_TRUE(dropOnto(fileDrop(path).get(), rowOf(meal("Breakfast"))));

    const QList<OVFood*> soups = foodsNamed("Soup");
    ASSERT_EQ(soups.size(), 2);
    // The fetch sets no order, so the import is found as the one that is not m_soup.
    OVFood* imported = soups.at(0) == m_soup ? soups.at(1) : soups.at(0);
    EXPECT_LT(imported->foodCode(), OVFood::highestCustomFoodCode);
    // Bread was made last and has the highest custom code so far, so the import must lie above it.
    EXPECT_GT(imported->foodCode(), m_bread->foodCode());
    const QList<OVConsumedFood*> breakfast = journal().consumedFoodsWithDayId(m_day, meal("Breakfast"));
    ASSERT_EQ(breakfast.size(), 1);
    EXPECT_EQ(breakfast.first()->food(), imported);
    EXPECT_EQ(breakfast.first()->consumedAmount(), 1.5f) << "the default portion's default amount";
}

TEST_F(JournalDragAndDropTest, AFoodFileDroppedBesideTheRowsIsOnlyImported)
{
    const QString path = drag({rowOf(m_soupAtLunch)})->urls().first().toLocalFile();

    EXPECT_TRUE(dropBesideTheRows(fileDrop(path).get()));

    EXPECT_EQ(foodsNamed("Soup").size(), 2);
    EXPECT_EQ(shownDay(), QStringList({"Soup/Lunch/1", "Bread/Lunch/2", "Bread/Dinner/5"}));
}

TEST_F(JournalDragAndDropTest, AFileWhoseExtensionDiffersInCaseIsRefusedWithoutAMessage)
{
    const QString path = drag({rowOf(m_soupAtLunch)})->urls().first().toLocalFile();
    const QString lowerCase = QDir(m_files.path()).filePath("Soup.orvelfood");
    // Needs a file system that tells upper from lower case: QFile::copy does not overwrite, and
    // elsewhere both names are the same file.
    ASSERT_TRUE(QFile::copy(path, lowerCase));

    EXPECT_FALSE(dropOnto(fileDrop(lowerCase).get(), rowOf(meal("Breakfast"))));

    EXPECT_EQ(foodsNamed("Soup").size(), 1);
    EXPECT_TRUE(m_presenter.errors().isEmpty());
}

TEST_F(JournalDragAndDropTest, ABrokenFoodFileIsRefusedWithItsErrorAndFoodsImportedBeforeStay)
{
    const QString good = drag({rowOf(m_breadAtLunch)})->urls().first().toLocalFile();
    const QString broken = QDir(m_files.path()).filePath("Broken.OrvelFood");
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[1, 2, 3]");
    file.close();
    auto data = std::make_unique<QMimeData>();
    // The order matters: Bread is read first, imported and added to Breakfast, before the broken
    // file makes the drop return false.
    data->setUrls({QUrl::fromLocalFile(good), QUrl::fromLocalFile(broken)});

    EXPECT_FALSE(dropOnto(data.get(), rowOf(meal("Breakfast"))));

    EXPECT_EQ(foodsNamed("Bread").size(), 2);
    ASSERT_EQ(m_presenter.errors().size(), 1);
    EXPECT_EQ(journal().consumedFoodsWithDayId(m_day, meal("Breakfast")).size(), 1);
}

} // namespace
