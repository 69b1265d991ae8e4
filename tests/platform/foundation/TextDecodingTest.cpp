/*
 * Checks strict UTF-8 decoding: valid bytes give text without the byte order mark, while one bad
 * byte fails the whole text and reports its line, counted from 1.
 */
#include "platform/foundation/TextDecoding.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

TEST(TextDecodingTest, DecodesValidTextAndDropsTheByteOrderMark)
{
    int badLine = -1;
    // The first three bytes are the byte order mark; then come a two-byte "ü" and a three-byte
    // "€".
    const std::optional<QString> text = TextDecoding::decodeUtf8("\xEF\xBB\xBFM\xC3\xBCsli\n\xE2\x82\xAC 2", &badLine);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, QStringLiteral("Müsli\n€ 2"));
    // On success the caller's line number is left untouched.
    EXPECT_EQ(badLine, -1);
}

struct BadTextCase
{
    const char* name;
    QByteArray bytes;

    friend void PrintTo(const BadTextCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class BadUtf8Test : public testing::TestWithParam<BadTextCase>
{};

// Every case has its first bad byte on line 3.
TEST_P(BadUtf8Test, FailsAndNamesTheLineOfTheFirstBadByte)
{
    // Starts at a value no case expects, so the decoder must have set it.
    int badLine = 0;
    EXPECT_FALSE(TextDecoding::decodeUtf8(GetParam().bytes, &badLine).has_value());
    EXPECT_EQ(badLine, 3);
}

INSTANTIATE_TEST_SUITE_P(Cases, BadUtf8Test,
                         testing::Values(BadTextCase{"Latin1Byte", "Apfel\nBirne\nK\xE4se\nM\xC3\xBCsli"},
                                         BadTextCase{"InvalidByte", "a\r\nb\r\nc\xFF\r\nd"},
                                         BadTextCase{"LoneContinuationByte", "a\nb\n\x80"},
                                         BadTextCase{"SequenceCutByTheLineBreak", "a\nb\nc\xC3\nd"},
                                         BadTextCase{"OverlongSlash", "a\nb\n\xC0\xAF"},
                                         BadTextCase{"EncodedSurrogate", "a\nb\n\xED\xA0\x80"},
                                         BadTextCase{"SequenceCutByTheEnd", "a\nb\nc\xE2\x82"},
                                         BadTextCase{"LaterBadBytesToo", "a\nb\n\xFF\n\xFF"}),
                         [](const testing::TestParamInfo<BadTextCase>& info) { return std::string(info.param.name); });

} // namespace
