/*
 * Checks that a manual clock sets the time Clock reports while it lives, and that the clock around
 * it rules again afterwards.
 */
#include "platform/foundation/Clock.h"
#include "support/ManualClock.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(ClockTest, ManualClockRulesWhileItLivesAndNestedOnesRestoreTheOuter)
{
    const QDate realToday = Clock::today();
    {
        ManualClock clock(QDateTime(QDate(2024, 1, 31), QTime(23, 0)));
        EXPECT_EQ(Clock::now(), QDateTime(QDate(2024, 1, 31), QTime(23, 0)));
        // One hour after 23:00 on 31 January is midnight, so the date moves on to 1 February.
        clock.advanceSeconds(3600);
        EXPECT_EQ(Clock::today(), QDate(2024, 2, 1));
        // Returns to 31 January, 00:00, to give the month step a day that February lacks.
        clock.advanceDays(-1);
        clock.advanceMonths(1); // 31 January -> 29 February
        EXPECT_EQ(Clock::now(), QDateTime(QDate(2024, 2, 29), QTime(0, 0)));
        {
            ManualClock inner(QDateTime(QDate(1999, 12, 31), QTime(12, 0)));
            EXPECT_EQ(Clock::today(), QDate(1999, 12, 31));
        }
        EXPECT_EQ(Clock::today(), QDate(2024, 2, 29));
        clock.set(QDateTime(QDate(2010, 9, 14), QTime(8, 0)));
        EXPECT_EQ(Clock::today(), QDate(2010, 9, 14));
    }
    // Not an equality, as midnight may pass during the test.
    EXPECT_GE(Clock::today(), realToday);
}

} // namespace
