/*
 * Pins down how predicate formats are read, printed, rejected and evaluated, and how two values
 * are ordered. Most of it is table-driven: a row struct, a TEST_P body and a constant table are
 * joined by INSTANTIATE_TEST_SUITE_P, so a new case is normally a new row. Format rows go through
 * Predicate::format and back out through predicateFormat, error rows are caught as PredicateError,
 * and evaluation rows continue to evaluateWithValue with the row's value as SELF. ValueComparison
 * is called directly, without a predicate. Plain TESTs cover the complete error message, the
 * application's formats and compounds built in code.
 */
#include "platform/store/Predicate.h"
#include "platform/store/PredicateError.h"
#include "platform/store/ValueComparison.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDateTime>
#include <QStringList>
#include <QTimeZone>

#include <limits>

using store::Predicate;
using store::PredicateError;
using store::ValueComparison;

namespace {

// Midnight in UTC, fixed so that the expected texts do not depend on the machine's time zone. The
// tables below read it while they are initialised, and objects at namespace scope in one source
// file are initialised in order of definition, so it has to stay above them.
const QDateTime marchFirst(QDate(2024, 3, 1), QTime(0, 0), Qt::UTC);

// ---- Reading formats: the text given back, and that text read again gives the same text.

struct FormatCase
{
    // Becomes the last part of the test's name, so GoogleTest needs it unique within the table and
    // made of letters, digits or underscores.
    const char* name;
    QString format;
    // Taken by the specifiers from left to right. A QVariant() entry is printed as nil.
    QVariantList arguments;
    QString expected;
    // The byte-array row alone turns this off: its text, data == <01ff>, is checked once and not
    // parsed again.
    bool readsBack = true;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FormatCase. Without it a failure would show the row as raw bytes.
void PrintTo(const FormatCase& row, std::ostream* out)
{
    *out << row.format.toStdString();
}

class PredicateFormatTest : public testing::TestWithParam<FormatCase>
{};

TEST_P(PredicateFormatTest, GivesItsTextFormBack)
{
    const FormatCase& row = GetParam();
    // Arguments end up in the text as literals: key = %@ with weight comes out as key == "weight",
    // with no specifier left over.
    const QString text = Predicate::format(row.format, row.arguments).predicateFormat();
    EXPECT_EQ(text.toStdString(), row.expected.toStdString());
    if (row.readsBack) {
        // Read without arguments, because the first pass has replaced the specifiers; a %@ inside
        // quotes is plain text and asks for none. The result is held against the same expected
        // text, so the printed form has to be stable: a = 1 OR b = 2 AND c = 3 gains its
        // parentheses once, and reading them back adds no more.
        EXPECT_EQ(Predicate::format(text).predicateFormat().toStdString(), row.expected.toStdString());
    }
}

// Some rows turn on exact values. 9007199254740993 is 2^53 + 1, which a double would round down by
// one. The second date is 01:00 on 2 March at UTC+1 and must print as midnight UTC. 0.1f prints as
// 0.1, not as the longer decimal of its double value. In mixed compounds the inner group gets
// parentheses even where precedence makes them redundant, while NOT before a single comparison
// gets none. Spellings are unified: <> becomes !=, && becomes AND and SOME becomes ANY.
const FormatCase formatCases[] = {
    {"StringArgument", "key = %@", {QStringLiteral("weight")}, R"(key == "weight")"},
    {"IntegerArgument", "id = %d", {42}, "id == 42"},
    {"LongArgument", "identifier = %ld", {qint64(9007199254740993)}, "identifier == 9007199254740993"},
    {"IntegerLiteral", "foodCode < 100000", {}, "foodCode < 100000"},
    {"ToOnePath", "food.foodCode > 100000", {}, "food.foodCode > 100000"},
    {"NilArgumentAndAmpersands", "user = %@ && weight != 0", {QVariant()}, "user == nil AND weight != 0"},
    {"NoSpaces", "user=%@ && key=%@", {QVariant(), QStringLiteral("a")}, R"(user == nil AND key == "a")"},
    {"DatesInParentheses",
     "(consumedOnDay >= %@) && (consumedOnDay <= %@) && (user = %@)",
     {marchFirst, marchFirst.addDays(1).toTimeZone(QTimeZone(3600)), QVariant()},
     R"(consumedOnDay >= "2024-03-01T00:00:00.000Z" AND consumedOnDay <= "2024-03-02T00:00:00.000Z" AND user == nil)"},
    {"OrOfArguments",
     "foodDatabase = %@ OR foodDatabase = %@",
     {QStringLiteral("US"), QStringLiteral("DE")},
     R"(foodDatabase == "US" OR foodDatabase == "DE")"},
    {"LowerCaseContains",
     "mainFoodDescription.mainFoodDescription contains 'Haferlo'",
     {},
     R"(mainFoodDescription.mainFoodDescription CONTAINS "Haferlo")"},
    {"AndBindsTighterThanOr", "a = 1 OR b = 2 AND c = 3", {}, "a == 1 OR (b == 2 AND c == 3)"},
    {"ParenthesesRegroup", "(a = 1 OR b = 2) AND c = 3", {}, "(a == 1 OR b == 2) AND c == 3"},
    {"NotOfComparison", "NOT a = 1", {}, "NOT a == 1"},
    {"BangOfCompound", "!(a = 1 || b = 2)", {}, "NOT (a == 1 OR b == 2)"},
    {"OtherOperatorSpellings",
     "a <> 1 AND b =< 2 AND c => 3 AND d =< e",
     {},
     "a != 1 AND b <= 2 AND c >= 3 AND d <= e"},
    {"LowerCaseKeywordsAndOptions",
     "a in {1, 2} and not b like[cd] 'x*' or c beginswith[c] 'y' or d endswith[d] 'z'",
     {},
     R"((a IN {1, 2} AND NOT b LIKE[cd] "x*") OR c BEGINSWITH[c] "y" OR d ENDSWITH[d] "z")"},
    {"AnyOverToMany", "any foodPortions.portionWeight > 100", {}, "ANY foodPortions.portionWeight > 100"},
    {"SomeAllNone", "SOME a.b = 1 AND ALL c.d = 2 AND NONE e = 3", {}, "ANY a.b == 1 AND ALL c.d == 2 AND NONE e == 3"},
    {"Between", "weight BETWEEN {50, 80.5}", {}, "weight BETWEEN {50, 80.5}"},
    {"Literals",
     R"(a = 'it\'s' OR b = "tab\there" OR c = -1.5e2 OR d = nil OR e = NULL OR f = YES OR g = false)",
     {},
     R"(a == "it's" OR b == "tab\there" OR c == -150 OR d == nil OR e == nil OR f == YES OR g == NO)"},
    {"UnicodeEscape", R"(name = 'caf\u00e9')", {}, "name == \"caf\u00e9\""},
    {"KeyPathArgument", "%K = %@", {QStringLiteral("food.foodCode"), 5}, "food.foodCode == 5"},
    {"SelfMatches", "SELF MATCHES %@", {QStringLiteral("[0-9]+")}, R"(SELF MATCHES "[0-9]+")"},
    {"SelfPrefixDropped", "SELF.name = 'x'", {}, R"(name == "x")"},
    {"EscapedKeyword", "#in = 1 AND food.#contains = 2", {}, "#in == 1 AND food.#contains == 2"},
    {"PercentInString", "name = '100%%' OR name = '%@'", {}, R"(name == "100%" OR name == "%@")"},
    {"FloatArgumentShortest", "weight = %@", {0.1f}, "weight == 0.1"},
    {"DoubleArgument", "weight = %f", {3}, "weight == 3"},
    {"ListArgument", "id IN %@", {QVariantList{1, QStringLiteral("b")}}, R"(id IN {1, "b"})"},
    {"StringListArgument", "name IN %@", {QStringList{"a", "b"}}, R"(name IN {"a", "b"})"},
    {"BinaryArgument", "data = %@", {QByteArray("\x01\xff", 2)}, "data == <01ff>", false},
    {"Aggregate", "foodPortions.@count > 2", {}, "foodPortions.@count > 2"},
    {"TruePredicate", "truepredicate", {}, "TRUEPREDICATE"},
    {"FalsePredicate", "FALSEPREDICATE OR a = 1", {}, "FALSEPREDICATE OR a == 1"},
};

// The last argument names an instance after its row, as in
// Formats/PredicateFormatTest.GivesItsTextFormBack/Between. Without it instances would be
// numbered, and a row added in the middle would rename those after it.
INSTANTIATE_TEST_SUITE_P(Formats, PredicateFormatTest, testing::ValuesIn(formatCases),
                         [](const testing::TestParamInfo<FormatCase>& info) { return info.param.name; });

// ---- Formats that cannot be read: the problem and the position where it was found.

struct ErrorCase
{
    const char* name;
    QString format;
    QVariantList arguments;
    // A part of the message, matched with contains, so a row can leave out wording it does not
    // test.
    QString problem;
    // Zero-based index into the format. When the text ends too soon it is the format's length: "a
    // = " gives 4. Otherwise it is where the offending piece starts: the parenthesis in "a = 1)"
    // is at 5.
    qsizetype position;
};

void PrintTo(const ErrorCase& row, std::ostream* out)
{
    *out << row.format.toStdString();
}

class PredicateFormatErrorTest : public testing::TestWithParam<ErrorCase>
{};

// Passes when parsing throws a PredicateError that fits the row. An exception of another type is
// not caught here, and GoogleTest reports it as a failure.
TEST_P(PredicateFormatErrorTest, NamesProblemAndPosition)
{
    const ErrorCase& row = GetParam();
    try {
        // The predicate itself is dropped; getting past this call means that the malformed format
        // was accepted.
        Predicate::format(row.format, row.arguments);
        FAIL() << "no error for " << row.format.toStdString();
    } catch (const PredicateError& error) {
        // Streaming what() puts the full message into a failed check, since the row holds just a
        // part of it.
        EXPECT_TRUE(error.problem().contains(row.problem)) << error.what();
        EXPECT_EQ(error.position(), row.position) << error.what();
    }
}

// A bad escape is reported at its backslash, 6 in a = 'x\q', but an unterminated string at its
// opening quote, 4 in a = 'abc. A missing or unsuitable argument is reported at the specifier that
// wanted it, 15 for the second %@ of TooFewArguments. Surplus arguments have no specifier, so they
// are reported at the format's length, 6. Messages count arguments from 1 while positions start at
// 0, and %i is named as %d.
const ErrorCase errorCases[] = {
    {"Empty", "", {}, "expected a key path or a value but found the end", 0},
    {"MissingRightSide", "a = ", {}, "expected a key path or a value but found the end", 4},
    {"DanglingAnd", "a = 1 AND", {}, "expected a key path or a value", 9},
    {"UnclosedParenthesis", "(a = 1", {}, "expected ')' but found the end", 6},
    {"ExtraParenthesis", "a = 1)", {}, "unexpected ')'", 5},
    {"MissingOperator", "a 1", {}, "expected a comparison operator but found '1'", 2},
    {"TwoComparisons", "a = 1 b = 2", {}, "unexpected 'b'", 6},
    {"UnterminatedString", "a = 'abc", {}, "unterminated string", 4},
    {"UnknownEscape", R"(a = 'x\q')", {}, "unknown escape sequence", 6},
    {"ShortUnicodeEscape", R"(a = '\u12')", {}, "four hexadecimal digits", 5},
    {"TooFewArguments", "a = %@ AND b = %@", {1}, "needs more than the 1 arguments given", 15},
    {"TooManyArguments", "a = %@", {1, 2}, "2 arguments given but the format uses 1", 6},
    {"TextForInteger", "a = %d", {QStringLiteral("7")}, "argument 1 for %d is not an integer", 4},
    {"FractionForInteger", "a = 1 OR b = %i", {1.5}, "argument 1 for %d is not an integer", 13},
    {"TextForDouble", "a = %f", {QStringLiteral("x")}, "argument 1 for %f is not a number", 4},
    {"BadKeyPathArgument", "%K = 1", {QStringLiteral("a b")}, "argument 1 for %K is not a key path", 0},
    {"UnknownSpecifier", "a = %x", {}, "unknown format specifier", 4},
    {"PercentOutsideString", "a = %%", {}, "percent sign", 4},
    {"Variable", "a = $limit", {}, "variables", 4},
    {"UnknownOption", "a LIKE[x] 'b'", {}, "unknown option 'x'", 6},
    {"InWithoutCollection", "a IN 5", {}, "IN needs a collection", 5},
    {"BetweenOneBound", "a BETWEEN {1}", {}, "BETWEEN needs two bounds", 10},
    {"ModifierOnConstant", "ANY 5 = 1", {}, "need a key path or SELF", 4},
    {"InvalidRegularExpression", "a MATCHES '('", {}, "invalid regular expression", 10},
    {"NumberTooLarge", "a = 99999999999999999999", {}, "number out of range", 4},
    {"NumberRunsIntoWord", "a = 12abc", {}, "malformed number", 4},
    {"SingleAmpersand", "a = 1 & b = 2", {}, "unexpected character '&'", 6},
    {"KeywordStartsKeyPath", "not.x = 1", {}, "the keyword NOT cannot start a key path", 0},
};

INSTANTIATE_TEST_SUITE_P(Errors, PredicateFormatErrorTest, testing::ValuesIn(errorCases),
                         [](const testing::TestParamInfo<ErrorCase>& info) { return info.param.name; });

// The table above checks problem and position separately; this checks the sentence that what()
// builds from them, with the format quoted at its end.
TEST(PredicateErrorTest, MessageNamesFormatAndPosition)
{
    try {
        Predicate::format("a = 1)");
        FAIL();
    } catch (const PredicateError& error) {
        // EXPECT_STREQ compares characters, where EXPECT_EQ on two C strings would compare
        // addresses.
        EXPECT_STREQ(error.what(), "unexpected ')' at position 5 in predicate format \"a = 1)\"");
    }
}

// Every format the application passes, with as many arguments as it has specifiers.
TEST(PredicateFormatTest, ApplicationFormatsParse)
{
    // The list mixes && with AND, = with ==, and spaced with unspaced operators, so the parser has
    // to go on accepting these spellings side by side.
    const QStringList formats = {"key = %@",
                                 "id = %d",
                                 "identifier = %d",
                                 "identifier = %@",
                                 "foodCode = %@",
                                 "foodCode < 100000",
                                 "foodCode > 100000",
                                 "food.foodCode > 100000",
                                 "meal = %@",
                                 "user = %@",
                                 "food = %@",
                                 "food == %@",
                                 "selectedFoodPortion == %@",
                                 "sequenceNumber = %@",
                                 "sequenceNumber != %@",
                                 "name = %@",
                                 "operator == %@",
                                 "nutrientValuesKey = %@",
                                 "portionDescription LIKE %@",
                                 "user = %@ && weight != 0",
                                 "user=%@ && key=%@",
                                 "(consumedOnDay = %@) && (user = %@)",
                                 "(consumedOnDay >= %@) && (consumedOnDay <= %@) && (user = %@)",
                                 "(consumedOnDay = %@) AND (meal = %@) AND (user = %@)",
                                 "consumedOnDay = %@ && sequenceNumber = %@ && user = %@",
                                 "referenceCount >= 1 && foodDatabase = %@",
                                 "referenceCount >= 0",
                                 "foodDatabase = %@ OR foodDatabase = %@",
                                 "mainFoodDescription.mainFoodDescription = %@",
                                 "mainFoodDescription.mainFoodDescription contains 'Haferlo'",
                                 "nutrientValues.energy > 100 AND nutrientValues.protein < 5",
                                 "SELF MATCHES %@"};
    for (const QString& format : formats) {
        // One argument per percent sign, each the integer 1, which %d and %@ both accept. The
        // count is right because no format in the list has %% or a percent sign inside quotes;
        // such a format would get surplus arguments and throw. The parentheses matter too: braces
        // would build a list of two elements, the count and 1.
        const QVariantList arguments(format.count(QLatin1Char('%')), 1);
        // Parsing alone is checked, so it does not matter that 1 is no pattern for LIKE or
        // MATCHES.
        EXPECT_NO_THROW(Predicate::format(format, arguments)) << format.toStdString();
    }
}

// ---- Building compounds from predicates.

TEST(PredicateBuilderTest, CompoundsKeepTheirGrouping)
{
    const Predicate either = Predicate::format("a = 1 OR b = 2");
    const Predicate third = Predicate::format("c = 3");
    // AND binds tighter than OR, so without the parentheses this text would be read as a == 1 OR
    // (b == 2 AND c == 3).
    EXPECT_EQ(Predicate::andPredicates({either, third}).predicateFormat(), "(a == 1 OR b == 2) AND c == 3");
    // The nested OR stays a group of its own and is not merged into the outer one, though the
    // truth value would be the same.
    EXPECT_EQ(Predicate::orPredicates({either, third}).predicateFormat(), "(a == 1 OR b == 2) OR c == 3");
    EXPECT_EQ(Predicate::notPredicate(either).predicateFormat(), "NOT (a == 1 OR b == 2)");
    // A compound with one member prints like that member, with no parentheses around it.
    EXPECT_EQ(Predicate::andPredicates({third}).predicateFormat(), "c == 3");
    // A default-constructed predicate is the true constant and so sets no condition.
    EXPECT_EQ(Predicate().predicateFormat(), "TRUEPREDICATE");
}

// Empty compounds take the neutral value of their operator: an AND without a member that could
// fail is true, an OR without a member that could hold is false. A list of conditions that happens
// to be empty therefore lets everything through with AND and nothing with OR.
TEST(PredicateBuilderTest, EmptyCompoundsAreConstants)
{
    // An invalid QVariant will do as the value, because these predicates contain no SELF that
    // reads it.
    EXPECT_TRUE(Predicate::andPredicates({}).evaluateWithValue(QVariant()));
    EXPECT_FALSE(Predicate::orPredicates({}).evaluateWithValue(QVariant()));
    EXPECT_FALSE(Predicate::notPredicate(Predicate::withValue(true)).evaluateWithValue(QVariant()));
    const Predicate one = Predicate::format("SELF = 1");
    // With SELF as 1 this works out as true AND (false OR true), so the false constant must not
    // decide the inner OR.
    EXPECT_TRUE(Predicate::andPredicates({one, Predicate::orPredicates({Predicate::withValue(false), one})})
                    .evaluateWithValue(1));
}

// ---- Evaluation over plain values (SELF is the value): operators, options, null and kinds.

struct EvaluationCase
{
    const char* name;
    QString format;
    QVariantList arguments;
    // What SELF stands for. QVariant() is null, and a QVariantList is the collection that ANY,
    // ALL, NONE and membership tests go through.
    QVariant value;
    bool expected;
};

// toString gives empty text for null and for a QVariantList, so such rows show nothing after "on";
// the test's name tells them apart.
void PrintTo(const EvaluationCase& row, std::ostream* out)
{
    *out << row.format.toStdString() << " on " << row.value.toString().toStdString();
}

class PredicateEvaluationTest : public testing::TestWithParam<EvaluationCase>
{};

TEST_P(PredicateEvaluationTest, Evaluates)
{
    const EvaluationCase& row = GetParam();
    // The arguments are bound while parsing, so evaluation receives the value alone.
    EXPECT_EQ(Predicate::format(row.format, row.arguments).evaluateWithValue(row.value), row.expected);
}

// Here the last letter is one precomposed character; in the next constant it is a plain e followed
// by a combining accent. That makes four UTF-16 units against five for the same visible word.
// Plain == tells the two apart, while the options [c] and [d] take them as equivalent.
const QString cafeComposed = QStringLiteral("caf\u00e9");
const QString cafeDecomposed = QStringLiteral("cafe\u0301");

// Logic has two values even for null: SELF < 5 on null is false, so NOT SELF < 5 is true. Ordering
// across kinds is false as well. Over an empty list ALL is true and ANY false. LIKE covers the
// whole string and has to retry: for *ab*ab on xabyabab, ending the second star at the nearest ab
// leaves another ab unmatched, so that star must stretch over yab. A question mark takes one
// character, even one stored as a surrogate pair. IN becomes a substring test when its right side
// is a string.
const EvaluationCase evaluationCases[] = {
    {"LikeStarRun", "SELF LIKE 'a*c'", {}, QStringLiteral("abbbc"), true},
    {"LikeStarEmptyRun", "SELF LIKE 'a*c'", {}, QStringLiteral("ac"), true},
    {"LikeIsWholeString", "SELF LIKE 'a*c'", {}, QStringLiteral("abcd"), false},
    {"LikeQuestionIsOneCharacter", "SELF LIKE 'a?c'", {}, QStringLiteral("ac"), false},
    {"LikeQuestionTakesSupplementaryCharacter", "SELF LIKE 'a?c'", {}, QStringLiteral("a\U0001F600c"), true},
    {"LikeStarBeforeLiteralStarInText", "SELF LIKE 'a*'", {}, QStringLiteral("a*b"), true},
    {"LikeBacktracks", "SELF LIKE '*ab*ab'", {}, QStringLiteral("xabyabab"), true},
    {"LikeKeepsPercentLiteral", "SELF LIKE '1%'", {}, QStringLiteral("1%"), true},
    {"LikeUnderscoreIsNoWildcard", "SELF LIKE 'a_c'", {}, QStringLiteral("abc"), false},
    {"LikeIsCaseSensitive", "SELF LIKE 'ABC'", {}, QStringLiteral("abc"), false},
    {"LikeCaseInsensitive", "SELF LIKE[c] 'A?C'", {}, QStringLiteral("abc"), true},
    {"LikeCaseInsensitiveBeyondAscii", "SELF LIKE[c] '\u00c4*'", {}, QStringLiteral("\u00e4pfel"), true},
    {"EqualIgnoringDiacritics", "SELF ==[d] 'cafe'", {}, cafeComposed, true},
    {"EqualIgnoringDiacriticsDecomposed", "SELF ==[d] 'cafe'", {}, cafeDecomposed, true},
    {"DiacriticsCountWithoutOption", "SELF == 'cafe'", {}, cafeComposed, false},
    {"CaseOptionTakesEquivalentSpellings", "SELF ==[c] %@", {QStringLiteral("CAF\u00c9")}, cafeDecomposed, true},
    {"ComposedAndDecomposedDifferPlain", "SELF == %@", {cafeComposed}, cafeDecomposed, false},
    {"ContainsCaseAndDiacritics", "SELF CONTAINS[cd] 'haferlo'", {}, QStringLiteral("Zarte HAFERL\u00d6CKCHEN"), true},
    {"ContainsCaseOnlyKeepsDiacritics", "SELF CONTAINS[c] 'haferlo'", {}, QStringLiteral("HAFERL\u00d6CKCHEN"), false},
    {"ContainsDiacriticsOnlyKeepsCase", "SELF CONTAINS[d] 'haferlo'", {}, QStringLiteral("HAFERL\u00d6CKCHEN"), false},
    {"ContainsEmptyPattern", "SELF CONTAINS ''", {}, QStringLiteral("x"), true},
    {"BeginsWith", "SELF BEGINSWITH 'Ap'", {}, QStringLiteral("Apfel"), true},
    {"BeginsWithCase", "SELF BEGINSWITH 'ap'", {}, QStringLiteral("Apfel"), false},
    {"EndsWithCaseInsensitive", "SELF ENDSWITH[c] 'FEL'", {}, QStringLiteral("Apfel"), true},
    {"MatchesIsAnchored", "SELF MATCHES '[0-9]+'", {}, QStringLiteral("123a"), false},
    {"MatchesWhole", "SELF MATCHES %@", {QStringLiteral("[0-9]+")}, QStringLiteral("123"), true},
    {"MatchesCaseInsensitive", "SELF MATCHES[c] 'ab+'", {}, QStringLiteral("ABB"), true},
    {"StringOperatorOnNumber", "SELF CONTAINS '1'", {}, 12, false},
    {"StringOperatorOnNull", "SELF LIKE '*'", {}, QVariant(), false},
    {"IntegerEqualsDouble", "SELF = 5", {}, 5.0, true},
    {"BoolEqualsOne", "SELF = 1", {}, true, true},
    {"FloatComparesNumerically", "SELF < %@", {0.5}, 0.25f, true},
    {"TextIsNoNumber", "SELF = '5'", {}, 5, false},
    {"NullEqualsNil", "SELF = nil", {}, QVariant(), true},
    {"ValueIsNotNil", "SELF = nil", {}, 0, false},
    {"NullNotEqualNil", "SELF != nil", {}, QVariant(), false},
    {"NullNotEqualValue", "SELF != 5", {}, QVariant(), true},
    {"NullOrdersFalse", "SELF < 5", {}, QVariant(), false},
    {"NotOfNullOrdering", "NOT SELF < 5", {}, QVariant(), true},
    {"OrderingWithNil", "SELF > nil", {}, 5, false},
    {"OrderingAcrossKinds", "SELF >= 'a'", {}, 5, false},
    {"InvalidDateIsNull", "SELF = nil", {}, QDateTime(), true},
    {"DatesByInstant", "SELF = %@", {marchFirst}, marchFirst.toTimeZone(QTimeZone(-7200)), true},
    {"DateOrdering", "SELF < %@", {marchFirst}, marchFirst.addMSecs(-1), true},
    {"InAggregateNumerically", "SELF IN {1, 2, 3}", {}, 2.0, true},
    {"InAggregateMissing", "SELF IN {1, 2, 3}", {}, 4, false},
    {"InStringList", "SELF IN %@", {QStringList{"a", "b"}}, QStringLiteral("b"), true},
    {"InCaseInsensitive", "SELF IN[c] {'A'}", {}, QStringLiteral("a"), true},
    {"NullInListWithNil", "SELF IN {1, nil}", {}, QVariant(), true},
    {"NullInListWithoutNil", "SELF IN {1}", {}, QVariant(), false},
    {"InStringIsSubstring", "'ell' IN SELF", {}, QStringLiteral("hello"), true},
    {"ContainsOnListIsMembership", "SELF CONTAINS 2", {}, QVariantList{1, 2}, true},
    {"BetweenIncludesBounds", "SELF BETWEEN {1, 3}", {}, 3, true},
    {"BetweenOutside", "SELF BETWEEN {1, 3}", {}, 4, false},
    {"BetweenNull", "SELF BETWEEN {1, 3}", {}, QVariant(), false},
    {"AnyMember", "ANY SELF > 2", {}, QVariantList{1, 3}, true},
    {"AnyOfEmpty", "ANY SELF > 2", {}, QVariantList{}, false},
    {"AllMembers", "ALL SELF > 2", {}, QVariantList{3, 4}, true},
    {"AllFailsOnNullMember", "ALL SELF > 2", {}, QVariantList{3, QVariant()}, false},
    {"AllOfEmpty", "ALL SELF > 2", {}, QVariantList{}, true},
    {"NoneMatches", "NONE SELF > 2", {}, QVariantList{1, 2}, true},
    {"NoneFails", "NONE SELF > 2", {}, QVariantList{1, 3}, false},
    {"ConstantsOnly", "1 < 2 AND 'a' != 'b'", {}, QVariant(), true},
};

// The prefix Values is used again for the comparison table. The two do not clash, because the
// fixture's name is part of the suite name: Values/PredicateEvaluationTest.
INSTANTIATE_TEST_SUITE_P(Values, PredicateEvaluationTest, testing::ValuesIn(evaluationCases),
                         [](const testing::TestParamInfo<EvaluationCase>& info) { return info.param.name; });

// ---- The order of values shared by predicates and sorting.

struct ComparisonCase
{
    const char* name;
    QVariant left;
    QVariant right;
    // Matched against the sign of the result, so a row with a value such as 2 could not pass.
    int expected; // -1, 0 or 1
};

// Prints the name and not the two values, because a null would show up as empty text.
void PrintTo(const ComparisonCase& row, std::ostream* out)
{
    *out << row.name;
}

class ValueComparisonTest : public testing::TestWithParam<ComparisonCase>
{};

// Checks two properties a sort order needs: swapping the operands flips the sign, and equal agrees
// with a zero from compare.
TEST_P(ValueComparisonTest, OrdersBothWays)
{
    const ComparisonCase& row = GetParam();
    // The size of compare's result carries no meaning here, so it is reduced first: 7 becomes 1 -
    // 0 = 1 and -7 becomes 0 - 1 = -1.
    const auto sign = [](int order) { return (order > 0) - (order < 0); };
    EXPECT_EQ(sign(ValueComparison::compare(row.left, row.right)), row.expected);
    // Catches a rule applied to one side only, such as null coming first on the left but not
    // giving way on the right.
    EXPECT_EQ(sign(ValueComparison::compare(row.right, row.left)), -row.expected);
    // If these disagreed, two values that count as different could still tie in a sort, or the
    // reverse.
    EXPECT_EQ(ValueComparison::equal(row.left, row.right), row.expected == 0);
}

// Numbers compare without loss: 2^53 + 1 turned into a double would tie with 2^53, and -1 cast to
// unsigned would tie with the quint64 maximum. U+1F600 is stored as surrogates starting with D83D,
// below FFFF, so comparing UTF-16 units would wrongly put it first. Byte FF is above 01 because
// bytes count as unsigned. QString() is a string and follows null, but an invalid date is null.
// Null sorts before 0 although SELF < 5 is false for null, so predicate operators do not simply
// follow this order.
const ComparisonCase comparisonCases[] = {
    {"IntegerEqualsDouble", qint64(5), 5.0, 0},
    {"IntegerEqualsFloat", 2, 2.0f, 0},
    {"BoolEqualsInteger", true, qint64(1), 0},
    {"FalseEqualsZeroDouble", false, 0.0, 0},
    {"IntegerBelowDouble", qint64(2), 2.5, -1},
    {"LargeIntegerExactAgainstDouble", qint64(9007199254740993), 9007199254740992.0, 1},
    {"UnsignedMaximumAboveMinusOne", std::numeric_limits<quint64>::max(), qint64(-1), 1},
    {"NegativeNumbers", -3, -2.5, -1},
    {"NullBeforeZero", QVariant(), 0, -1},
    {"NullBeforeEmptyString", QVariant(), QString(), -1},
    {"NullBeforeDate", QVariant(), marchFirst, -1},
    {"NullEqualsNull", QVariant(), QVariant(), 0},
    {"InvalidDateEqualsNull", QDateTime(), QVariant(), 0},
    {"StringsPlain", QStringLiteral("a"), QStringLiteral("b"), -1},
    {"UpperCaseFirst", QStringLiteral("B"), QStringLiteral("a"), -1},
    {"AccentAfterAscii", QStringLiteral("\u00e9"), QStringLiteral("f"), 1},
    {"PrefixFirst", QStringLiteral("ab"), QStringLiteral("abc"), -1},
    {"CodePointsNotCodeUnits", QStringLiteral("\uffff"), QStringLiteral("\U0001F600"), -1},
    {"DatesByTime", marchFirst, marchFirst.addSecs(1), -1},
    {"SameInstantOtherZone", marchFirst, marchFirst.toTimeZone(QTimeZone(3600)), 0},
    {"BytesUnsigned", QByteArray("\x01", 1), QByteArray("\xff", 1), -1},
    {"NumberIsNoString", 5, QStringLiteral("5"), -1},
    {"ListsElementwise", QVariantList{1, 2}, QVariantList{1, 2.0}, 0},
    {"ShorterListFirst", QVariantList{1}, QVariantList{1, 2}, -1},
};

INSTANTIATE_TEST_SUITE_P(Values, ValueComparisonTest, testing::ValuesIn(comparisonCases),
                         [](const testing::TestParamInfo<ComparisonCase>& info) { return info.param.name; });

} // namespace
