/*
 * Checks the small shared helpers for dates, units, nutrient keys, default goals and week
 * arithmetic against fixed expected values. Dates by locale and unit factors are table-driven: a
 * row struct holds the input and what to expect, INSTANTIATE_TEST_SUITE_P lists the rows, and the
 * TEST_P body reads its row through GetParam. The row's name becomes the test's suffix and,
 * through PrintTo, its text in failure messages. The remaining tests call the helpers directly.
 */
#include "model/OVDailyIntakeGoals.h"
#include "model/OVDateUtil.h"
#include "model/OVNutrientKeys.h"
#include "model/OVSharedCalendar.h"
#include "model/OVUnitConverter.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QLocale>

namespace {

QDateTime localNoon(int year, int month, int day)
{
    return QDateTime(QDate(year, month, day), QTime(12, 0));
}

struct FormattedDateCase
{
    const char* name;
    const char* locale;
    QDate date;
    QString expected;
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of the
// row type; without it a failure would show the row as raw bytes.
void PrintTo(const FormattedDateCase& row, std::ostream* out)
{
    *out << row.name;
}

class FormattedDateTest : public testing::TestWithParam<FormattedDateCase>
{};

TEST_P(FormattedDateTest, FormatsWeekdayAndDateForTheLocale)
{
    const FormattedDateCase& row = GetParam();
    const QLocale locale(QString::fromLatin1(row.locale));
    EXPECT_EQ(OVDateUtil::getFormattedDate(QDateTime(row.date, QTime(9, 30)), locale), row.expected);
}

// Rows that ask QLocale for the expected text check which pattern is picked for the locale, not
// the spelling of the names, which may change with Qt's locale data. Row names must be unique and
// fit into a test name, so no spaces or dashes.
INSTANTIATE_TEST_SUITE_P(
    Locales, FormattedDateTest,
    testing::Values(FormattedDateCase{"English", "en_US", QDate(2010, 9, 14), "Tue 14 Sep 2010"},
                    FormattedDateCase{"German", "de_DE", QDate(2010, 9, 14),
                                      QLocale("de_DE").toString(QDate(2010, 9, 14), "ddd dd MMM yyyy")},
                    FormattedDateCase{"Japanese", "ja_JP", QDate(2010, 9, 14),
                                      QLocale("ja_JP").toString(QDate(2010, 9, 14), "ddd yyyy MMM dd")},
                    // The medium-style rule looks for lower-case "es" and "de" in the identifier, so the
                    // upper-case country code of de_ES does not count.
                    FormattedDateCase{"GermanInSpain", "de_ES", QDate(2010, 9, 14),
                                      QLocale("de_ES").toString(QDate(2010, 9, 14), "ddd dd MMM yyyy")}),
    [](const testing::TestParamInfo<FormattedDateCase>& info) { return std::string(info.param.name); });

struct LongDateCase
{
    const char* name;
    const char* locale;
    QString expected;
};

void PrintTo(const LongDateCase& row, std::ostream* out)
{
    *out << row.name;
}

class LongDateTest : public testing::TestWithParam<LongDateCase>
{};

TEST_P(LongDateTest, NamesTheDateWithoutWeekdayOrTime)
{
    const LongDateCase& row = GetParam();
    // At 23:30 a detour through UTC would give 28 December in time zones west of Greenwich, so
    // this also checks that the date stays local.
    EXPECT_EQ(OVDateUtil::getLongDate(QDateTime(QDate(2026, 12, 27), QTime(23, 30)),
                                      QLocale(QString::fromLatin1(row.locale))),
              row.expected);
}

INSTANTIATE_TEST_SUITE_P(Locales, LongDateTest,
                         testing::Values(LongDateCase{"English", "en_US", "December 27, 2026"},
                                         LongDateCase{"British", "en_GB", "27 December 2026"},
                                         LongDateCase{"German", "de_DE", "27. Dezember 2026"},
                                         LongDateCase{"Japanese", "ja_JP", "2026年12月27日"}),
                         [](const testing::TestParamInfo<LongDateCase>& info) { return std::string(info.param.name); });

TEST(DateUtilTest, DayKeyIsTheLocalCalendarDay)
{
    EXPECT_EQ(OVDateUtil::getDateStringForDate(localNoon(2026, 1, 5)), "2026-01-05");
    // This line and the next stand on both sides of midnight: one second apart, they must give
    // different day keys.
    EXPECT_EQ(OVDateUtil::getDateStringForDate(QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59))), "2024-02-29");
    EXPECT_EQ(OVDateUtil::getDateStringForDate(QDateTime(QDate(2024, 3, 1), QTime(0, 0))), "2024-03-01");
}

struct ConversionCase
{
    const char* name;
    float (*convert)(float);
    float input;
    double factor;
};

void PrintTo(const ConversionCase& row, std::ostream* out)
{
    *out << row.name;
}

class UnitConverterTest : public testing::TestWithParam<ConversionCase>
{};

TEST_P(UnitConverterTest, MultipliesInDoublePrecision)
{
    const ConversionCase& row = GetParam();
    // The product is formed in double and rounded to float once. The exact comparison notices a
    // converter that multiplies in float, which can differ in the last bit; 100 kg gives
    // 220.462262 before rounding.
    EXPECT_EQ(row.convert(row.input), static_cast<float>(static_cast<double>(row.input) * row.factor));
}

INSTANTIATE_TEST_SUITE_P(
    Units, UnitConverterTest,
    testing::Values(ConversionCase{"KgToLbs", OVUnitConverter::convertKgToLbs, 100.0f, 2.20462262},
                    ConversionCase{"LbsToKg", OVUnitConverter::convertLbsToKg, 154.3f, 0.45359237},
                    ConversionCase{"CmToInches", OVUnitConverter::convertCmToInches, 180.0f, 0.393700787},
                    ConversionCase{"InchesToCm", OVUnitConverter::convertInchesToCm, 70.5f, 2.54}),
    [](const testing::TestParamInfo<ConversionCase>& info) { return std::string(info.param.name); });

TEST(UnitConverterTest, PoundsRoundTripWithinSinglePrecision)
{
    const float pounds = OVUnitConverter::convertKgToLbs(100.0f);
    // Both conversions round to float, so this allows the four units in the last place that
    // EXPECT_FLOAT_EQ tolerates.
    EXPECT_FLOAT_EQ(OVUnitConverter::convertLbsToKg(pounds), 100.0f);
}

TEST(DailyIntakeGoalsTest, OneGoalPerNutrientAndOnlyEnergyIsSet)
{
    const QVariantMap goals = OVDailyIntakeGoals();
    ASSERT_EQ(goals.size(), 44);
    for (auto it = goals.cbegin(); it != goals.cend(); ++it) {
        EXPECT_TRUE(it.key().startsWith("OVDailyIntakeGoalFor")) << it.key().toStdString();
        EXPECT_EQ(it.value().toDouble(), it.key() == "OVDailyIntakeGoalForEnergy" ? 2000.0 : 0.0)
            << it.key().toStdString();
    }
    EXPECT_TRUE(goals.contains("OVDailyIntakeGoalForTotalFat"));
    EXPECT_TRUE(goals.contains("OVDailyIntakeGoalForAddedVitaminB12"));
}

TEST(NutrientKeysTest, DerivedKeysUpperCaseOnlyTheFirstLetter)
{
    EXPECT_EQ(OVNutrientKeys::consumedKey("energy"), "consumedEnergy");
    EXPECT_EQ(OVNutrientKeys::consumedKey("totalMonounsaturatedFattyAcids"), "consumedTotalMonounsaturatedFattyAcids");
    EXPECT_EQ(OVNutrientKeys::dailyIntakeGoalKey("vitaminB12"), "OVDailyIntakeGoalForVitaminB12");
    EXPECT_EQ(OVNutrientKeys::allKeys().first(), "addedVitaminB12");
    EXPECT_EQ(OVNutrientKeys::allKeys().last(), "zinc");
    // A copy, because removeDuplicates changes the list; it returns the number of entries removed,
    // so 0 means the keys are unique.
    QStringList keys = OVNutrientKeys::allKeys();
    EXPECT_EQ(keys.removeDuplicates(), 0);
}

TEST(SharedCalendarTest, WeekdaysAreNumberedFromSunday)
{
    EXPECT_EQ(OVSharedCalendar::weekday(QDate(2026, 12, 20)), 1); // a Sunday
    EXPECT_EQ(OVSharedCalendar::weekday(QDate(2026, 12, 21)), 2);
    EXPECT_EQ(OVSharedCalendar::weekday(QDate(2026, 12, 26)), 7);
    // Qt counts Monday as 1 and Sunday as 7, so Sunday goes from 1 to Qt's 7 and back to 1.
    for (int weekday = 1; weekday <= 7; ++weekday)
        EXPECT_EQ(OVSharedCalendar::weekdayFromQt(OVSharedCalendar::qtDayOfWeek(weekday)), weekday);
}

TEST(SharedCalendarTest, WeekStartsAtTheFirstWeekday)
{
    OVSharedCalendar calendar;
    calendar.setFirstWeekday(1);
    // 23 December 2026 is a Wednesday: three days back is Sunday the 20th, and that Sunday is its
    // own week start.
    EXPECT_EQ(calendar.firstDayOfWeek(QDate(2026, 12, 23)), QDate(2026, 12, 20));
    EXPECT_EQ(calendar.firstDayOfWeek(QDate(2026, 12, 20)), QDate(2026, 12, 20));
    calendar.setFirstWeekday(2);
    // With Monday first, Sunday the 20th is the last day of its week, which began six days
    // earlier.
    EXPECT_EQ(calendar.firstDayOfWeek(QDate(2026, 12, 20)), QDate(2026, 12, 14));
    // 9 lies outside 1 to 7 and is ignored, so the earlier 2 stays.
    calendar.setFirstWeekday(9);
    EXPECT_EQ(calendar.firstWeekday(), 2);
    EXPECT_EQ(&OVCalendar(), &OVCalendar());
}

} // namespace
