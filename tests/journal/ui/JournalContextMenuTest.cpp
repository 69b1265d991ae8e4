/*
 * Checks which foods the commands of the journal's context menu act on: a right click outside the
 * selection targets the clicked food, one inside it the whole selection. SetUp stores three foods
 * over two meals and shows the view, since a click needs real row rectangles. rightClick sends the
 * event and drives the menu from a timer, and chooseMeal builds on it to trigger a move item. The
 * tests then compare the outline, the records and the logged changes.
 */
#include "JournalFixture.h"

#include "journal/OVJournalOutlineModel.h"
#include "journal/ui/OVConsumedFoodsTableOutlineView.h"
#include "model/OVConsumedFood.h"
#include "model/OVFood.h"
#include "model/OVMeal.h"
#include "support/QtPrinters.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTimer>

#include <functional>

namespace {

class JournalContextMenuTest : public JournalFixture
{
protected:
    void SetUp() override
    {
        JournalFixture::SetUp();
        OVFood* apple = makeFood("Apple", 52, {{"piece", 150}});
        m_apple = consume(apple, "Breakfast", 1, 1);
        m_toast = consume(makeFood("Toast", 260, {{"slice", 30}}), "Breakfast", 1, 2);
        m_soup = consume(makeFood("Soup", 40, {{"bowl", 250}}), "Lunch", 1, 3);
        // consume() writes records without touching the outline, so the rows appear with this
        // rebuild.
        journal().updateConsumedFoodsFilterPredicate();
        view().resize(600, 400);
        view().show();
    }

    OVConsumedFoodsTableOutlineView& view() { return *journal().outlineView(); }

    // Right-clicks the row and, while the menu is open, runs `whileOpen` and closes the menu.
    void rightClick(const QModelIndex& row, const std::function<void(QMenu&)>& whileOpen)
    {
        QMenu& menu = *view().contextMenu();
        // The timer is queued before the event is sent, because sendEvent is synchronous and the
        // opened menu holds up this function until it closes. The lambda captures by reference, so
        // it has to run before rightClick returns.
        QTimer::singleShot(0, &menu, [&] {
            whileOpen(menu);
            menu.close();
        });
        const QPoint position = view().visualRect(row).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, position, view().viewport()->mapToGlobal(position));
        QApplication::sendEvent(view().viewport(), &event);
    }

    void chooseMeal(const QModelIndex& row, const QString& mealName)
    {
        rightClick(row, [&](QMenu& menu) {
            for (QAction* action : menu.actions()) {
                if (action->text() == "...as " + mealName)
                    action->trigger();
            }
        });
    }

    static QStringList titles(const QMenu& menu)
    {
        QStringList texts;
        for (const QAction* action : menu.actions())
            texts.append(action->text());
        return texts;
    }

    OVConsumedFood* m_apple = nullptr;
    OVConsumedFood* m_toast = nullptr;
    OVConsumedFood* m_soup = nullptr;
};

TEST_F(JournalContextMenuTest, RightClickOnAFoodOutsideTheSelectionMovesOnlyThatFood)
{
    select({rowOf(m_apple), rowOf(m_toast)});

    chooseMeal(rowOf(m_soup), "Dinner");

    EXPECT_EQ(outlineText(), (QStringList{"Breakfast", "  Apple", "  Toast", "Lunch", "Snacks", "Dinner", "  Soup"}));
    // The menu move keeps the number 3, unlike a drop, which renumbers the food after the highest
    // of the target meal.
    EXPECT_EQ(m_soup->sequenceNumber(), 3);
    EXPECT_EQ(m_soup->consumedOnDay(), m_day);
    EXPECT_EQ(pendingChanges(), QStringList{"1/14/" + m_soup->orvellaId()});
}

TEST_F(JournalContextMenuTest, RightClickInsideTheSelectionMovesEverySelectedFood)
{
    // The Snacks row is selected too, but a meal row has nothing to move: just Apple and Soup
    // change meal.
    select({rowOf(m_apple), rowOf(m_soup), rowOf(meal("Snacks"))});

    chooseMeal(rowOf(m_soup), "Snacks");

    EXPECT_EQ(outlineText(), (QStringList{"Breakfast", "  Toast", "Lunch", "Snacks", "  Apple", "  Soup", "Dinner"}));
}

TEST_F(JournalContextMenuTest, MenuHoldsOneItemPerMealByStartHourWhereTheMoveItemsStood)
{
    QStringList firstOpening;
    rightClick(rowOf(m_soup), [&](QMenu& menu) { firstOpening = titles(menu); });
    // By start hour Snacks (15:00) precedes Dinner (18:00), though Dinner has the lower number.
    EXPECT_EQ(firstOpening, (QStringList{"Delete", "...as Breakfast", "...as Lunch", "...as Snacks", "...as Dinner"}));
    EXPECT_EQ(view().mealActions().at(2)->data(), 2);

    // An item added behind the meal items shows that reopening replaces them in place: Copy stays
    // last while Dinner, now at 06:00, moves to the front.
    view().contextMenu()->addAction("Copy");
    meal("Dinner")->setStartHour("06:00");
    journal().updateConsumedFoodsFilterPredicate();
    QStringList secondOpening;
    rightClick(rowOf(m_soup), [&](QMenu& menu) { secondOpening = titles(menu); });
    EXPECT_EQ(secondOpening,
              (QStringList{"Delete", "...as Dinner", "...as Breakfast", "...as Lunch", "...as Snacks", "Copy"}));
}

TEST_F(JournalContextMenuTest, AfterTheMenuClosesCommandsActOnTheSelectionAgain)
{
    select({rowOf(m_apple)});
    bool rightClickedWhileOpen = false;

    rightClick(rowOf(m_soup), [&](QMenu& menu) {
        rightClickedWhileOpen = view().rightClickedIndex().has_value();
        EXPECT_TRUE(menu.actions().first()->isEnabled());
    });

    EXPECT_TRUE(rightClickedWhileOpen);
    EXPECT_FALSE(view().rightClickedIndex().has_value());
    EXPECT_FALSE(view().contextMenu()->actions().first()->isEnabled());
    journal().deleteConsumedFoods();
    EXPECT_EQ(outlineText(), (QStringList{"Breakfast", "  Toast", "Lunch", "  Soup", "Snacks", "Dinner"}));

    select({rowOf(m_soup)});
    // A click on a selected row sets no right-clicked index. The flag is still true from the first
    // click, so the false below also proves that the callback ran.
    rightClick(rowOf(m_soup), [&](QMenu&) { rightClickedWhileOpen = view().rightClickedIndex().has_value(); });
    EXPECT_FALSE(rightClickedWhileOpen);
    EXPECT_TRUE(view().contextMenu()->actions().first()->isEnabled());
}

TEST_F(JournalContextMenuTest, DeleteFromTheMenuOfAFoodOutsideTheSelectionDeletesOnlyIt)
{
    select({rowOf(m_apple)});

    rightClick(rowOf(m_toast), [](QMenu& menu) { menu.actions().first()->trigger(); });

    EXPECT_TRUE(m_toast->isDeleted());
    EXPECT_FALSE(m_apple->isDeleted());
}

TEST_F(JournalContextMenuTest, RightButtonLeavesTheSelectionAlone)
{
    select({rowOf(m_apple)});
    const QPoint position = view().visualRect(rowOf(m_soup)).center();
    // Sends just the press, without a context menu event; an item view in Qt would by default
    // select the unselected row under it.
    QMouseEvent press(QEvent::MouseButtonPress, position, view().viewport()->mapToGlobal(position), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(view().viewport(), &press);

    EXPECT_EQ(journal().selectedConsumedFoods(), QList<OVConsumedFood*>{m_apple});
}

} // namespace
