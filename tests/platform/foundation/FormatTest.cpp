/*
 * Checks three ways to turn values into text: printf-like formats with variant arguments, the
 * shortest text for a float, and numbers for readers in a locale. Tables of named rows each feed
 * one comparison, so a new case is usually a new row. Format::string must ignore the process
 * locale, whereas readableNumber follows the default QLocale. Both settings are global to the
 * process, so the tests that change one put it back.
 */
#include "platform/foundation/Format.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QLocale>

#include <clocale>
#include <limits>
#include <ostream>
#include <string>

namespace {

struct FormatCase
{
    const char* name;
    const char* format;
    // The format decides how a variant is read: "%d" cuts 2.9 to 2, while "%@" writes a value
    // according to its own type.
    QVariantList args;
    const char* expected;

    friend void PrintTo(const FormatCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class FormatStringTest : public testing::TestWithParam<FormatCase>
{};

TEST_P(FormatStringTest, WritesAsCPrintfAndTheObjectConversionDo)
{
    const FormatCase& row = GetParam();
    // Both sides are compared as UTF-8 bytes, so rows such as "Müsli" need a source file in that
    // encoding.
    EXPECT_EQ(Format::string(QString::fromUtf8(row.format), row.args).toStdString(), row.expected);
}

// Integers are read at 64 bits even without a length modifier, so "%u" of -1 gives 2^64 - 1. "%d"
// takes the leading digits of "12abc", and "%2f" still writes six decimals because 2 is just the
// minimum width. In "%2$.1f/%1$d" the second argument comes first, and 2.25, an exact half in
// binary, rounds to the even 2.2. A missing argument prints as (null), and an unknown conversion
// or a lone percent sign stays as written.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatStringTest,
    testing::Values(
        // C rounds the binary value half to even where Qt's asprintf rounds half away from zero.
        FormatCase{"HalfOfTwelveRoundsToEven", "%.0f", {12.5}, "12"},
        FormatCase{"OneHalfRoundsToZero", "%.0f", {0.5}, "0"}, FormatCase{"TwoAndAHalfRoundsToTwo", "%.0f", {2.5}, "2"},
        FormatCase{"OneAndAHalfRoundsToTwo", "%.0f", {1.5}, "2"},
        FormatCase{"BinaryValueBelowTheHalf", "%.2f", {1.005}, "1.00"},
        FormatCase{"FixedWithWidth", "%5.1f|%2f", {3.14159, 0.5}, "  3.1|0.500000"},
        FormatCase{"Exponent", "%e %E", {12345.678, 0.00012}, "1.234568e+04 1.200000E-04"},
        FormatCase{"General", "%g %g", {0.0001, 1234567.0}, "0.0001 1.23457e+06"},
        FormatCase{"FloatingPointFromText", "%.0f kcal", {QStringLiteral("12.5\r")}, "12 kcal"},
        FormatCase{"IntegersWithoutGrouping",
                   "%d %i %ld %lld",
                   {2010, -7, qint64(123456789), qint64(9000000000)},
                   "2010 -7 123456789 9000000000"},
        FormatCase{"ZeroPaddedAndSigned", "%02d:%02d %+d %5d|%-5d|", {7, 30, 4, 42, 42}, "07:30 +4    42|42   |"},
        FormatCase{"UnsignedOfMinusOne", "%u", {-1}, "18446744073709551615"},
        FormatCase{"Hexadecimal", "%x %X %o", {255, 255, 8}, "ff FF 10"},
        FormatCase{"IntegerOfFloatingPointIsCut", "%d %d", {2.9, -2.9}, "2 -2"},
        FormatCase{"IntegerFromText", "%d", {QStringLiteral("12abc")}, "12"},
        FormatCase{"ObjectText", "Hello %@!", {QStringLiteral("Anna")}, "Hello Anna!"},
        FormatCase{"ObjectIntegralDouble", "%@", {1.3e9}, "1300000000"}, FormatCase{"ObjectFloat", "%@", {0.1f}, "0.1"},
        FormatCase{"ObjectDouble", "%@ %@", {0.1, 1.0 / 3.0}, "0.1 0.3333333333333333"},
        FormatCase{"ObjectHugeDouble", "%@", {1e20}, "1e+20"},
        FormatCase{"ObjectInteger", "%@", {qint64(2010)}, "2010"},
        FormatCase{"ObjectBool", "%@ %@", {true, false}, "1 0"},
        FormatCase{"ObjectDate", "%@", {QDate(2010, 9, 14)}, "2010-09-14"},
        FormatCase{"ObjectNull", "%@", {QVariant()}, "(null)"},
        FormatCase{"MissingArgumentIsNull", "%@ and %@", {QStringLiteral("one")}, "one and (null)"},
        FormatCase{"ObjectWidth", "[%6@]", {QStringLiteral("ab")}, "[    ab]"},
        FormatCase{
            "TextWidthAndPrecision", "[%-6s][%.2s]", {QStringLiteral("ab"), QStringLiteral("xyz")}, "[ab    ][xy]"},
        FormatCase{"NonAsciiTextWidthCountsCharacters", "[%5@]", {QStringLiteral("Müsli")}, "[Müsli]"},
        FormatCase{"Character", "%c%c", {65, 0xe9}, "Aé"},
        FormatCase{"Positions", "%2$@ before %1$@", {QStringLiteral("a"), QStringLiteral("b")}, "b before a"},
        FormatCase{"PositionWithPrecision", "%2$.1f/%1$d", {3, 2.25}, "2.2/3"},
        FormatCase{"Percent", "%d%% of %@", {100, QStringLiteral("goal")}, "100% of goal"},
        FormatCase{"UnknownConversionStays", "50%k %", {}, "50%k %"},
        FormatCase{"NoConversions", "plain text", {}, "plain text"}),
    [](const testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

struct ShortestCase
{
    const char* name;
    float value;
    const char* expected;

    friend void PrintTo(const ShortestCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class ShortestFloatTest : public testing::TestWithParam<ShortestCase>
{};

// QString::number widens a float to double and writes 0.1f as 0.10000000149011612.
TEST_P(ShortestFloatTest, WritesTheShortestTextThatReadsBack)
{
    EXPECT_EQ(Format::shortestFloat(GetParam().value).toStdString(), GetParam().expected);
}

// Large whole numbers keep plain digits, so 1.3e9f gives 1300000000, while 1e-7f takes an exponent
// of at least two digits, 1e-07. Infinity has a text too.
INSTANTIATE_TEST_SUITE_P(Cases, ShortestFloatTest,
                         testing::Values(ShortestCase{"OneTenth", 0.1f, "0.1"}, ShortestCase{"Weight", 72.3f, "72.3"},
                                         ShortestCase{"Negative", -0.5f, "-0.5"}, ShortestCase{"Small", 1e-7f, "1e-07"},
                                         ShortestCase{"Integral", 100.0f, "100"},
                                         ShortestCase{"LargeIntegral", 1.3e9f, "1300000000"},
                                         ShortestCase{"Infinite", std::numeric_limits<float>::infinity(), "inf"}),
                         [](const testing::TestParamInfo<ShortestCase>& info) { return std::string(info.param.name); });

struct ReadableCase
{
    const char* name;
    const char* locale;
    double value;
    // An upper limit, not a fixed count: 2.0 with a limit of 2 is written "2".
    int maximumDecimals;
    const char* expected;
};

// Qt carries its own locale data: the cases need no locale of the system.
class ReadableNumberTest : public testing::TestWithParam<ReadableCase>
{
protected:
    // readableNumber takes no locale argument, so the row's locale has to become the default
    // before the call.
    void SetUp() override { QLocale::setDefault(QLocale(QString::fromLatin1(GetParam().locale))); }
    void TearDown() override { QLocale::setDefault(m_previous); }

private:
    // A default-constructed QLocale takes on the default of that moment. This member is built with
    // the test object, before SetUp() changes the default, and so keeps the one to restore.
    QLocale m_previous;
};

TEST_P(ReadableNumberTest, RoundsDropsTrailingZerosAndFollowsTheLocale)
{
    EXPECT_EQ(Format::readableNumber(GetParam().value, GetParam().maximumDecimals).toStdString(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadableNumberTest,
                         testing::Values(ReadableCase{"UsFraction", "en_US", 2.5, 2, "2.5"},
                                         ReadableCase{"GermanFraction", "de_DE", 2.5, 2, "2,5"},
                                         ReadableCase{"UsTrailingZerosDropped", "en_US", 2.0, 2, "2"},
                                         ReadableCase{"GermanTrailingZerosDropped", "de_DE", 12.30, 2, "12,3"},
                                         ReadableCase{"UsRoundedToTwo", "en_US", 1.0 / 3.0, 2, "0.33"},
                                         ReadableCase{"GermanRoundedToOne", "de_DE", 0.25, 1, "0,3"},
                                         ReadableCase{"RoundedUpToAWholeNumber", "de_DE", 2.996, 2, "3"},
                                         ReadableCase{"UsWholeWithoutGrouping", "en_US", 1234.567, 0, "1235"},
                                         ReadableCase{"GermanWholeWithoutGrouping", "de_DE", 1234.567, 0, "1235"},
                                         ReadableCase{"FloatReadsAsTyped", "en_US", double(72.3f), 2, "72.3"},
                                         ReadableCase{"LargeWithoutExponent", "de_DE", 1.3e9, 2, "1300000000"},
                                         ReadableCase{"SmallNegativeIsZero", "de_DE", -0.001, 2, "0"},
                                         ReadableCase{"Negative", "de_DE", -1.25, 1, "-1,3"}),
                         [](const testing::TestParamInfo<ReadableCase>& info) { return std::string(info.param.name); });

TEST(FormatTest, IntegralHasNoGrouping)
{
    EXPECT_EQ(Format::integral(2010), "2010");
    // Lies below the 32-bit range, so the sign and all ten digits survive only in a wider type.
    EXPECT_EQ(Format::integral(-9000000000), "-9000000000");
}

// QCoreApplication takes LC_NUMERIC from the environment; a German one would make snprintf write "12,5".
TEST(FormatTest, DecimalPointDoesNotFollowTheProcessLocale)
{
    // Copied into a string because a later setlocale call may overwrite the text behind the
    // returned pointer.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    // A failed call leaves the locale as it was, so skipping here needs no restoring.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed";
    // Just this call runs under the German locale. It covers both number paths, "%.1f" and "%@",
    // and each must write a point.
    const QString text = Format::string(QStringLiteral("%.1f %@"), {12.5, 0.25});
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_EQ(text, "12.5 0.25");
}

} // namespace
