/*
 * Checks the parsers that read a number from the start of a text and ignore what follows. One
 * table gives the expected double and 64-bit integer for the same text, since the two stop at
 * different places: the integer ends before a decimal point or exponent. Separate tests cover the
 * narrower int, the float and the reading that follows the default locale. Text without a leading
 * number gives 0, and values out of range saturate or become infinite.
 */
#include "platform/foundation/NumberParsing.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QString>

#include <limits>
#include <ostream>
#include <string>

namespace {

struct ParsingCase
{
    const char* name;
    const char* text;
    double expectedDouble;
    qint64 expectedInt64;

    // Lets GoogleTest print the case's name instead of the raw bytes of the struct.
    friend void PrintTo(const ParsingCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class NumberParsingTest : public testing::TestWithParam<ParsingCase>
{};

TEST_P(NumberParsingTest, ReadsTheLeadingNumber)
{
    const ParsingCase& row = GetParam();
    const QString text = QString::fromUtf8(row.text);
    // Compares exactly, without a tolerance, so the parser must give the same double as the
    // literal in the table.
    EXPECT_EQ(NumberParsing::leadingDouble(text), row.expectedDouble);
    EXPECT_EQ(NumberParsing::leadingInt64(text), row.expectedInt64);
}

constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr qint64 int64Max = std::numeric_limits<qint64>::max();
constexpr qint64 int64Min = std::numeric_limits<qint64>::min();
// The case keeps only a pointer to these characters, so the string must live as long as the tests;
// a temporary would leave it dangling.
const std::string fourHundredNines(400, '9');

// "1.5e3kg" gives 1500 as a double but 1 as an integer, which stops at the point; "25E-1" gives
// 2.5 and 25. An exponent without digits is ignored, so "2e+x" is 2. A blank or second sign after
// the sign leaves no number, so "- 3" is 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberParsingTest,
    testing::Values(
        ParsingCase{"CarriageReturnAfter", "12.5\r", 12.5, 12}, ParsingCase{"Word", "abc", 0, 0},
        ParsingCase{"Empty", "", 0, 0}, ParsingCase{"SignAndTrailingText", " -3x", -3, -3},
        ParsingCase{"PlusSign", "+7", 7, 7}, ParsingCase{"LeadingBlanksAndLineBreaks", "\t\n 42 kg", 42, 42},
        ParsingCase{"FractionWithoutIntegerPart", ".5", 0.5, 0}, ParsingCase{"PointWithoutFraction", "3.", 3, 3},
        ParsingCase{"PointAlone", ".", 0, 0}, ParsingCase{"Exponent", "1.5e3kg", 1500, 1},
        ParsingCase{"NegativeExponent", "25E-1", 2.5, 25}, ParsingCase{"ExponentWithoutDigits", "2e", 2, 2},
        ParsingCase{"ExponentSignWithoutDigits", "2e+x", 2, 2},
        ParsingCase{"UpperExponentWithPlusSign", "-4E+2g", -400, -4},
        ParsingCase{"UpperExponentOverflow", "1E400", infinity, 1}, ParsingCase{"SignWithoutDigits", "-", 0, 0},
        ParsingCase{"BlankAfterSign", "- 3", 0, 0}, ParsingCase{"SecondSign", "+-3", 0, 0},
        ParsingCase{"DecimalComma", "3,5", 3, 3}, ParsingCase{"ArabicIndicDigitsAreNotRead", "\u0663", 0, 0},
        ParsingCase{"BeyondInt64", "99999999999999999999", 1e20, int64Max},
        ParsingCase{"BelowInt64", "-99999999999999999999", -1e20, int64Min},
        ParsingCase{"DoubleOverflow", "1e400", infinity, 1}, ParsingCase{"NegativeOverflow", "-1e400", -infinity, -1},
        ParsingCase{"OverflowWithoutExponent", fourHundredNines.c_str(), infinity, int64Max},
        ParsingCase{"Underflow", "1e-400", 0, 1}, ParsingCase{"UnderflowWithLeadingZeros", "0.0000001e-320", 0, 0}),
    [](const testing::TestParamInfo<ParsingCase>& info) { return std::string(info.param.name); });

// The int limits are 2147483647 and -2147483648, so 9000000000 ends at the nearer limit instead of
// wrapping round.
TEST(NumberParsingTest, IntSaturatesAtItsLimits)
{
    EXPECT_EQ(NumberParsing::leadingInt(u"12.7"), 12);
    EXPECT_EQ(NumberParsing::leadingInt(u"9000000000"), std::numeric_limits<int>::max());
    EXPECT_EQ(NumberParsing::leadingInt(u"-9000000000"), std::numeric_limits<int>::min());
}

// Parsing as double and narrowing could round twice; the float reading must give the nearest float.
TEST(NumberParsingTest, FloatIsTheNearestFloat)
{
    EXPECT_EQ(NumberParsing::leadingFloat(u"0.1"), 0.1f);
    EXPECT_EQ(NumberParsing::leadingFloat(u"72.3 kg"), 72.3f);
    // The largest float is about 3.4e38, so 1e39 is infinite; 1e-50 lies below the smallest float
    // and becomes 0.
    EXPECT_EQ(NumberParsing::leadingFloat(u"1e39"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(NumberParsing::leadingFloat(u"1e-50"), 0.0f);
}

TEST(NumberParsingTest, LocalizedFloatReadsTheUsersDecimalPointBesideThePoint)
{
    // Holds the current default locale, which is process-wide and must be put back after the loop.
    const QLocale previous;
    struct Case
    {
        const char* locale;
        const char16_t* text;
        float expected;
    };
    // Group separators are not understood: "1.000" is 1 even in German, where the point groups
    // thousands. In en_US the comma ends the number, so "2,5" is 2.
    const Case cases[] = {
        {"de_DE", u"2,5", 2.5f},   {"de_DE", u"2.5", 2.5f}, {"de_DE", u" 0,25 g", 0.25f},
        {"de_DE", u"1.000", 1.0f}, {"en_US", u"2.5", 2.5f}, {"en_US", u"2,5", 2.0f},
    };
    for (const Case& test : cases) {
        QLocale::setDefault(QLocale(QString::fromLatin1(test.locale)));
        EXPECT_EQ(NumberParsing::leadingLocalizedFloat(test.text), test.expected)
            << test.locale << " " << QString::fromUtf16(test.text).toStdString();
    }
    QLocale::setDefault(previous);
}

} // namespace
