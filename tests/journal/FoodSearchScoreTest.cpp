/*
 * Pins down the two static steps under a food search: splitting a query into lower-case, composed
 * words, and scoring one name against those words. The score rows pass their raw query through
 * searchWordsFromString() first, so both steps are checked in the way a search combines them. A
 * last test checks what starting a search writes to the log.
 */
#include "journal/OVFoodSearch.h"
#include "support/LogCapture.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

struct ScoreCase
{
    // Also the last part of the test's name, so it has to be unique in the table and made of
    // letters, digits or underscores.
    const char* name;
    QString text;
    QString query;
    float expectedScore;

    // Makes googletest show the row's name in a failure instead of the bytes of the struct.
    friend void PrintTo(const ScoreCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class FoodSearchScoreTest : public testing::TestWithParam<ScoreCase>
{};

// Only the first query word earns points for its place: 10 + 10 / index, or 120 at the very start.
// Each further word adds 10 wherever it is. For "pie apple" in "Apple pie", "pie" at index 6 gives
// 10 + 10 / 6, "apple" adds 10 although it starts the name, and the 9 characters add 1000 / 9 =
// 111.
TEST_P(FoodSearchScoreTest, ScoresTheNameAgainstTheQueryWords)
{
    const QStringList words = OVFoodSearch::searchWordsFromString(GetParam().query);
    EXPECT_FLOAT_EQ(OVFoodSearch::scoreForString(GetParam().text, words), GetParam().expectedScore);
}

// 1000 divided by the name's length as stored (a decomposed accent counts) is added without its remainder.
INSTANTIATE_TEST_SUITE_P(
    Names, FoodSearchScoreTest,
    testing::Values(ScoreCase{"FirstWordStartsTheName", "apple juice", "apple", 100 + 10 + 10 + 90},
                    ScoreCase{"FirstWordInsideTheName", "green apple", "apple", 10 + 10.0f / 6 + 90},
                    ScoreCase{"WordInsideAWord", "pineapple", "apple", 10 + 10.0f / 4 + 111},
                    ScoreCase{"WholeNumberOfTheLength", "pumpkin", "pumpkin", 120 + 142},
                    ScoreCase{"WordsInAnyOrder", "Apple pie", "pie apple", 10 + 10.0f / 6 + 10 + 111},
                    ScoreCase{"FirstOccurrenceOfEachWord", "pie and apple pie", "apple pie", 10 + 10.0f / 8 + 10 + 58},
                    ScoreCase{"EveryWordMustOccur", "apple juice", "apple pie", 0},
                    ScoreCase{"CaseIgnored", "APPLE JUICE", "Apple", 210},
                    ScoreCase{"ComposedNameDecomposedQuery", QString::fromUtf8("Crème brûlée"),
                              QString::fromUtf8("bru\u0302le\u0301e"), 10 + 10.0f / 6 + 83},
                    ScoreCase{"DecomposedCapitalInTheName", QString::fromUtf8("E\u0301clair au chocolat"),
                              QString::fromUtf8("ÉCLAIR"), 120 + 52},
                    ScoreCase{"AccentedWordNotInAPlainName", "Creme brulee", QString::fromUtf8("crème"), 0},
                    ScoreCase{"QueryOfPunctuationOnly", "apple juice", " -- !", 0},
                    ScoreCase{"EmptyName", "", "apple", 0}),
    [](const testing::TestParamInfo<ScoreCase>& info) { return std::string(info.param.name); });

struct WordsCase
{
    const char* name;
    QString query;
    QStringList expectedWords;

    friend void PrintTo(const WordsCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class FoodSearchWordsTest : public testing::TestWithParam<WordsCase>
{};

// The words come out in query order with repeats of separators giving no empty entries, so " --
// ,!" yields an empty list.
TEST_P(FoodSearchWordsTest, SplitsTheLowerCaseQueryIntoWords)
{
    EXPECT_EQ(OVFoodSearch::searchWordsFromString(GetParam().query), GetParam().expectedWords);
}

// An apostrophe separates words, so "McDonald's" also asks for an "s". The symbol in the last row
// takes two UTF-16 units, and neither may end up in a word.
INSTANTIATE_TEST_SUITE_P(
    Queries, FoodSearchWordsTest,
    testing::Values(WordsCase{"PunctuationSpacesAndDigits", "Apple-Pie 2", {"apple", "pie", "2"}},
                    WordsCase{"OnlyPunctuation", " -- ,!", {}},
                    WordsCase{"Apostrophe", "McDonald's", {"mcdonald", "s"}},
                    WordsCase{"AccentedCapitals",
                              QString::fromUtf8("CRÈME Brûlée"),
                              {QString::fromUtf8("crème"), QString::fromUtf8("brûlée")}},
                    WordsCase{
                        "DecomposedAccentsAreComposed", QString::fromUtf8("cre\u0300me"), {QString::fromUtf8("crème")}},
                    WordsCase{"SymbolOutsideTheBasicPlane", QString::fromUtf8("apple🍎pie"), {"apple", "pie"}}),
    [](const testing::TestParamInfo<WordsCase>& info) { return std::string(info.param.name); });

TEST(FoodSearchLogTest, LogsTheFoodCountAndTheWords)
{
    // Has to exist before the search starts, as it collects what is logged during its lifetime.
    const LogCapture log;
    // An empty food list will do, since both lines are expected from starting the search, without
    // a call to findMatches().
    OVFoodSearch::foodSearchWithFoods(std::make_shared<OVSearchableFoods>(QList<OVFood*>()), "Apple-Pie 2");
    EXPECT_EQ(log.lines(), (QStringList{"foods: 0", "words: (apple, pie, 2)"}));
}

} // namespace
