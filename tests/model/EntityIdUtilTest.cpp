/*
 * Checks how new ids are chosen and how ids and texts are turned into strings. nextId is given a
 * key and a value taken from the store, and the id it returns is kept as the mark under that key,
 * where the next call starts. The other tests need no store: they cover URL encoding, the text
 * form of numeric ids and the form and uniqueness of generated UUIDs.
 */
#include "ChangeLogFixture.h"

#include "model/EntityIdUtil.h"
#include "model/OVSettings.h"
#include "model/Utils.h"
#include "support/QtPrinters.h"

#include <QRegularExpression>
#include <QSet>

#include <ostream>

namespace {

struct NextIdCase
{
    const char* name;
    // No value means that no mark is written before the call, which differs from a mark of zero.
    std::optional<qint64> mark;
    qint64 storeValue;
    qint64 expected;

    friend void PrintTo(const NextIdCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class EntityIdUtilTest : public ChangeLogFixture, public testing::WithParamInterface<NextIdCase>
{};

// The result is one more than the larger of mark and store value. A mark of 7 and a store value of
// 4 give 8.
TEST_P(EntityIdUtilTest, NewIdLiesAboveMarkAndStoreAndBecomesTheMark)
{
    const QString key = EntityIdUtil::userIdKey;
    if (GetParam().mark)
        OVSettings::putInt(key, *GetParam().mark, m_context);
    EXPECT_EQ(EntityIdUtil::nextId(key, GetParam().storeValue), GetParam().expected);
    EXPECT_EQ(EntityIdUtil::getInt(key), GetParam().expected);
    // The store value is the same as before, so the rise by one can come only from the mark the
    // first call left behind.
    EXPECT_EQ(EntityIdUtil::nextId(key, GetParam().storeValue), GetParam().expected + 1);
}

// Negative store values lose to the mark: mark 3 with -2 gives 4. Without a mark, -1 on both sides
// gives 0 as the first id.
INSTANTIATE_TEST_SUITE_P(Marks, EntityIdUtilTest,
                         testing::Values(NextIdCase{"MarkAboveTheStore", 7, 4, 8},
                                         NextIdCase{"NoMarkUsersOneToThree", std::nullopt, 4, 5},
                                         NextIdCase{"NoMarkMealsUpToFour", std::nullopt, 4, 5},
                                         NextIdCase{"NoMarkNoMeals", std::nullopt, -1, 0},
                                         NextIdCase{"FailedFetchLeavesTheMark", 3, -2, 4},
                                         NextIdCase{"CustomFoodCodesOneAndTwoInUse", std::nullopt, 3, 4},
                                         NextIdCase{"NoCustomFood", std::nullopt, 1, 2}),
                         [](const testing::TestParamInfo<NextIdCase>& info) { return std::string(info.param.name); });

using EntityIdUtilMarkTest = ChangeLogFixture;

TEST_F(EntityIdUtilMarkTest, MissingMarkCountsAsMinusOne)
{
    EXPECT_EQ(EntityIdUtil::getInt("NO_SUCH_MARK"), -1);
}

struct UrlEncodeCase
{
    const char* name;
    QString text;
    QString expected;

    friend void PrintTo(const UrlEncodeCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class UrlEncodeTest : public testing::TestWithParam<UrlEncodeCase>
{};

TEST_P(UrlEncodeTest, EscapesFiveCharactersOnly)
{
    EXPECT_EQ(Utils::urlencode(GetParam().text), GetParam().expected);
}

// The percent sign has to be escaped before the others. Turning "&" into "%26" first and escaping
// percent signs afterwards would give "%2526%2526" for the first case.
INSTANTIATE_TEST_SUITE_P(
    Texts, UrlEncodeTest,
    testing::Values(UrlEncodeCase{"PercentFirst", "%26&", "%2526%26"},
                    UrlEncodeCase{"SlashAndQuestionMark", "a/b?", "a%2Fb%3F"},
                    UrlEncodeCase{"PlusThatADecoderWouldTakeForASpace", "a+b@example.org", "a%2Bb@example.org"},
                    UrlEncodeCase{"OthersStay", "Käse = 1 * 2 #", "Käse = 1 * 2 #"}, UrlEncodeCase{"Empty", "", ""}),
    [](const testing::TestParamInfo<UrlEncodeCase>& info) { return std::string(info.param.name); });

TEST(EntityIdStringTest, NumbersBecomeDigitsWithoutFractionOrGrouping)
{
    EXPECT_EQ(Utils::getEntityIdString(2.0), "2");
    EXPECT_EQ(Utils::getEntityIdString(qint64(94210231)), "94210231");
    EXPECT_EQ(Utils::getEntityIdString("1300000000"), "1300000000");
}

// The pattern has no braces and no lower-case digits; the set drops duplicates, so its size
// reaches 1000 only if no value came twice.
TEST(UuidTextTest, IsTheUpperCaseStandardFormAndNeverRepeats)
{
    const QRegularExpression form("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$");
    QSet<QString> seen;
    for (int count = 0; count < 1000; ++count) {
        const QString uuid = Utils::stringWithUUID();
        EXPECT_TRUE(form.match(uuid).hasMatch()) << uuid.toStdString();
        seen.insert(uuid);
    }
    EXPECT_EQ(seen.size(), 1000);
}

} // namespace
