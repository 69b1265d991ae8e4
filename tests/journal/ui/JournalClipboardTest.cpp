/*
 * Tests copy, cut and paste of consumed foods through the application's real clipboard. Each test
 * starts with soup at lunch and bread at dinner on one day, numbered 1 and 2, selects rows, runs a
 * journal command and compares the shown day as short text lines. Pasted entries are new records
 * that continue the day's numbering, and the use counts of the foods follow cut and paste. The
 * last tests feed the clipboard with entries that cannot be resolved, which must leave the day as
 * it was.
 */
#include "JournalFixture.h"

#include "journal/OVConsumedFoodsPasteboard.h"
#include "journal/OVJournalOutlineModel.h"
#include "model/OVConsumedFood.h"
#include "model/OVFood.h"
#include "model/OVMeal.h"
#include "support/PresenterScope.h"
#include "support/ScriptedPresenter.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QUuid>

namespace {

// Copy, cut and paste of consumed foods through the clipboard.
class JournalClipboardTest : public JournalFixture
{
protected:
    void SetUp() override
    {
        JournalFixture::SetUp();
        // Set up before any journal command runs, so that alerts are recorded in m_presenter
        // instead of waiting for a user.
        m_presenterScope = std::make_unique<PresenterScope>(m_presenter);
        m_soup = makeFood("Soup", 40, {{"bowl", 300}});
        m_bread = makeFood("Bread", 250, {{"slice", 40}});
        m_soupAtLunch = consume(m_soup, "Lunch", 1, 1);
        m_breadAtDinner = consume(m_bread, "Dinner", 2, 2);
        journal().updateConsumedFoodsFilterPredicate();
    }
    void TearDown() override
    {
        // The clipboard belongs to the application and outlives the fixture, so copied foods would
        // otherwise reach the next test.
        QGuiApplication::clipboard()->clear();
        m_presenterScope.reset();
        JournalFixture::TearDown();
    }

    void copyBoth()
    {
        // The commands work on the selected rows, and this selection stays in place after the
        // copy.
        select({rowOf(m_soupAtLunch), rowOf(m_breadAtDinner)});
        journal().copyConsumedFoods();
    }
    // Name, meal and sequence number of each consumed food of the shown day.
    QStringList shownDay()
    {
        QStringList lines;
        // The lines keep the journal's own order, so the expected lists check it too: by meal,
        // breakfast before lunch before dinner, whatever the sequence numbers are.
        for (const OVConsumedFood* consumedFood : journal().allConsumedFoods())
            lines.append(QStringLiteral("%1/%2/%3")
                             .arg(consumedFood->mainDescription(), consumedFood->meal()->name())
                             .arg(consumedFood->sequenceNumber()));
        return lines;
    }

    ScriptedPresenter m_presenter;
    std::unique_ptr<PresenterScope> m_presenterScope;
    OVFood* m_soup = nullptr;
    OVFood* m_bread = nullptr;
    OVConsumedFood* m_soupAtLunch = nullptr;
    OVConsumedFood* m_breadAtDinner = nullptr;
};

TEST_F(JournalClipboardTest, ACopyCarriesTheFoodsAndTheirTextForOtherApplications)
{
    copyBoth();

    const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(OVConsumedFoodsPasteboard::hasConsumedFoods(clipboard));
    const QStringList lines = clipboard->text().split('\n');
    // A header, two foods and the empty piece after the final line break.
    ASSERT_EQ(lines.size(), 4) << clipboard->text().toStdString();
    EXPECT_EQ(lines.at(0), "\"Date\",\"Meal\",\"Food\",\"Amount\",\"Portion\"");
    EXPECT_EQ(lines.at(1), "\"2024-03-05\",\"Lunch\",\"Soup\",\"1\",\"bowl\"");
    EXPECT_EQ(lines.at(2), "\"2024-03-05\",\"Dinner\",\"Bread\",\"2\",\"slice\"");
    EXPECT_EQ(lines.at(3), "");
}

TEST_F(JournalClipboardTest, PasteOnAnotherDayNumbersAfterItsLastFoodAndKeepsTheMealsWithoutASelectedMeal)
{
    // The 7 is the highest number on the target day, so the pasted foods have to get 8 and 9.
    consume(m_bread, "Breakfast", 1, 7, "2024-03-06");
    copyBoth();
    // The shown day changes only when the predicate is updated, so the copy above still took the
    // foods of the first day.
    m_day = "2024-03-06";
    journal().updateConsumedFoodsFilterPredicate();

    const QList<OVConsumedFood*> pasted = journal().doPasteConsumedFoods();

    ASSERT_EQ(pasted.size(), 2);
    // New ids show that the foods were copied as records of their own, not moved to the other day.
    EXPECT_NE(pasted.at(0)->orvellaId(), m_soupAtLunch->orvellaId());
    EXPECT_NE(pasted.at(1)->orvellaId(), m_breadAtDinner->orvellaId());
    EXPECT_EQ(shownDay(), QStringList({"Bread/Breakfast/7", "Soup/Lunch/8", "Bread/Dinner/9"}));
    EXPECT_EQ(pasted.at(0)->user(), m_user);
}

TEST_F(JournalClipboardTest, PasteWithAMealRowSelectedPutsEveryFoodIntoThatMeal)
{
    copyBoth();
    // The clipboard already holds both foods, so changing the selection now affects only where
    // they are pasted.
    select({rowOf(meal("Breakfast"))});

    journal().doPasteConsumedFoods();

    // The originals keep 1 and 2 in their meals. The copies are numbered 3 and 4 but are listed
    // first, because breakfast comes first.
    EXPECT_EQ(shownDay(), QStringList({"Soup/Breakfast/3", "Bread/Breakfast/4", "Soup/Lunch/1", "Bread/Dinner/2"}));
}

TEST_F(JournalClipboardTest, CutAndPasteGiveTheFoodsItsUseCountBack)
{
    // Read after the setup, so each count already includes the food's one use in the journal.
    const qint64 soupUses = m_soup->referenceCount();
    const qint64 breadUses = m_bread->referenceCount();
    select({rowOf(m_soupAtLunch), rowOf(m_breadAtDinner)});

    journal().cutConsumedFoods();
    EXPECT_EQ(m_soup->referenceCount(), soupUses - 1);
    EXPECT_TRUE(journal().allConsumedFoods().isEmpty());
    journal().doPasteConsumedFoods();

    EXPECT_EQ(m_soup->referenceCount(), soupUses);
    EXPECT_EQ(m_bread->referenceCount(), breadUses);
    // The cut emptied the day, so numbering begins at 1 again.
    EXPECT_EQ(shownDay(), QStringList({"Soup/Lunch/1", "Bread/Dinner/2"}));
}

TEST_F(JournalClipboardTest, CutMovesAUseCountTowardsZeroAndNeverAcrossIt)
{
    // A hidden food keeps its negative count, a food whose count is already 0 keeps 0.
    m_soup->setPrimitiveValue("referenceCount", -2);
    m_bread->setPrimitiveValue("referenceCount", 0);
    // A second entry for each food, so that one cut takes two uses of the same food.
    const QList<OVConsumedFood*> more = {consume(m_soup, "Lunch", 1, 3), consume(m_bread, "Dinner", 1, 4)};
    journal().updateConsumedFoodsFilterPredicate();
    // Set again after consuming, so the cut starts from exactly -2 and 0 whatever the new entries
    // did to the counts.
    m_soup->setPrimitiveValue("referenceCount", -2);
    m_bread->setPrimitiveValue("referenceCount", 0);
    select({rowOf(m_soupAtLunch), rowOf(more.at(0)), rowOf(m_breadAtDinner), rowOf(more.at(1))});

    journal().cutConsumedFoods();

    // Two soups are cut, yet the count goes only from -2 to -1: it stays below zero, so the food
    // stays hidden.
    EXPECT_EQ(m_soup->referenceCount(), -1);
    EXPECT_EQ(m_bread->referenceCount(), 0);
}

TEST_F(JournalClipboardTest, AnEntryWhoseFoodIsGoneIsLeftOutAndTheUserIsTold)
{
    copyBoth();
    select({rowOf(m_breadAtDinner)});
    // The journal entry goes first and the food after it. The clipboard was filled before that and
    // still refers to the bread.
    journal().deleteConsumedFoods();
    m_context->deleteObject(m_bread);
    saveQuietly();

    const QList<OVConsumedFood*> pasted = journal().doPasteConsumedFoods();

    ASSERT_EQ(pasted.size(), 1);
    EXPECT_EQ(pasted.first()->food(), m_soup);
    ASSERT_EQ(m_presenter.alerts().size(), 1);
    // The message begins with the number of entries left out, here the bread alone.
    EXPECT_TRUE(m_presenter.alerts().first().alert.messageText.startsWith("1 "))
        << m_presenter.alerts().first().alert.messageText.toStdString();
}

TEST_F(JournalClipboardTest, ClipboardDataOfAnotherStoreResolvesNothing)
{
    copyBoth();
    QByteArray archive = QGuiApplication::clipboard()->mimeData()->data(OVConsumedFoodsPasteboard::pasteboardType);
    // The URIs name this store by its id; the same records of another store must not be found.
    const QString storeId = m_soupAtLunch->food()->objectID().uriRepresentation().host();
    // With an empty id the replacement below would not exchange one store for another, and the
    // test would prove nothing.
    ASSERT_FALSE(storeId.isEmpty());
    // A fresh random id matches no existing store, while the rest of the archive stays as it was
    // copied.
    archive.replace(storeId.toUtf8(), QUuid::createUuid().toString(QUuid::WithoutBraces).toUtf8());
    auto* foreign = new QMimeData;
    foreign->setData(OVConsumedFoodsPasteboard::pasteboardType, archive);
    // The clipboard takes ownership of the data object, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(foreign);

    EXPECT_TRUE(journal().doPasteConsumedFoods().isEmpty());
    EXPECT_EQ(shownDay(), QStringList({"Soup/Lunch/1", "Bread/Dinner/2"}));
}

TEST_F(JournalClipboardTest, UnreadableClipboardDataPastesNothing)
{
    static const char garbage[] = "\xff\x00\x12 not an archive";
    auto* broken = new QMimeData;
    // The size is passed explicitly because the bytes contain a zero, at which a plain C string
    // would end. The minus 1 leaves out the literal's own terminator.
    broken->setData(OVConsumedFoodsPasteboard::pasteboardType, QByteArray(garbage, sizeof garbage - 1));
    QGuiApplication::clipboard()->setMimeData(broken);

    EXPECT_TRUE(journal().doPasteConsumedFoods().isEmpty());
    EXPECT_EQ(shownDay(), QStringList({"Soup/Lunch/1", "Bread/Dinner/2"}));
}

} // namespace
