/*
 * Checks the conversion between model values and the plain maps used for serialization. Decimals
 * become whole thousandths and dates become whole seconds, each within stated limits. The change
 * test sends one object through the shared manager in both directions and shows that URL encoding
 * is applied on writing when asked for but is not undone on reading. The last test fixes what the
 * manager answers for a kind it has no serializer for.
 */
#include "model/Change.h"
#include "model/OVEntitySerializer.h"
#include "model/OVSerializationManager.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <limits>
#include <ostream>

namespace {

struct ThousandthsCase
{
    const char* name;
    QVariant value;
    qint32 expected;

    friend void PrintTo(const ThousandthsCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class ThousandthsTest : public testing::TestWithParam<ThousandthsCase>
{};

// Working from the decimal text avoids binary error: 0.251f is stored slightly below 0.251, so
// multiplying by 1000 and truncating would give 250 instead of 251.
TEST_P(ThousandthsTest, WritesTheTruncatedThousandthsOfTheShortestDecimalForm)
{
    EXPECT_EQ(OVEntitySerializer::thousandthsOf(GetParam().value), GetParam().expected);
}

// Digits past the third decimal are cut toward zero, so -2.3459 gives -2345 and not -2346. Results
// outside 32 bits stop at the limit: -3e6 would be -3000000000, below the minimum of -2147483648.
INSTANTIATE_TEST_SUITE_P(
    Values, ThousandthsTest,
    testing::Values(ThousandthsCase{"FloatKeepsThreeDecimals", QVariant(0.251f), 251},
                    ThousandthsCase{"DoubleIsNotRoundedDown", QVariant(1.05), 1050},
                    ThousandthsCase{"FloatHalf", QVariant(8.5f), 8500},
                    ThousandthsCase{"NegativeHalf", QVariant(-0.5), -500},
                    ThousandthsCase{"FourthDecimalIsDropped", QVariant(2.3459), 2345},
                    ThousandthsCase{"NegativeFourthDecimalTruncatesTowardZero", QVariant(-2.3459), -2345},
                    ThousandthsCase{"Integer", QVariant(qint64(12)), 12000},
                    ThousandthsCase{"HugeIsClamped", QVariant(1e30), std::numeric_limits<qint32>::max()},
                    ThousandthsCase{"HugeNegativeIsClamped", QVariant(-3e6f), std::numeric_limits<qint32>::min()},
                    ThousandthsCase{"HugeIntegerIsClamped", QVariant(qint64(5000000000)),
                                    std::numeric_limits<qint32>::max()}),
    [](const testing::TestParamInfo<ThousandthsCase>& info) { return std::string(info.param.name); });

TEST(EntitySerializerTest, ThousandthsReadBackWithThreeDecimals)
{
    EXPECT_FLOAT_EQ(OVEntitySerializer::fromThousandths(2345.0), 2.345f);
    // The leading number of a text is used and the rest ignored, so "-500x" reads as -500
    // thousandths.
    EXPECT_FLOAT_EQ(OVEntitySerializer::fromThousandths("-500x"), -0.5f);
}

TEST(EntitySerializerTest, DatesAreWholeSecondsAlsoAfter2038)
{
    // 30900 milliseconds are 30.9 seconds; the fraction is dropped, not rounded up to 31.
    const QDateTime thirtySeconds = QDateTime::fromMSecsSinceEpoch(30900, Qt::UTC);
    EXPECT_EQ(OVEntitySerializer::secondsSince1970(thirtySeconds), 30);
    const QDateTime in2040(QDate(2040, 6, 1), QTime(12, 0), Qt::UTC);
    // This exceeds 2147483647, the largest signed 32-bit value, so the seconds need a wider type
    // on the way out and back.
    EXPECT_EQ(OVEntitySerializer::secondsSince1970(in2040), 2222164800);
    EXPECT_EQ(OVEntitySerializer::dateFromSeconds(2222164800.0), in2040);
}

TEST(ChangeSerializerTest, WritesTheFormWithEncodedTextsAndReadsItBack)
{
    auto change = std::make_shared<Change>(Change::Updated, "a/b&c", 2);
    change->setChangeId("ID%1");
    OVAccountPreference preference;
    preference.setKey("OVWeightUnitKey");
    preference.setValue("1");
    preference.setType(1);
    change->setPreference(preference);
    const OVSerializationManager& manager = OVSerializationManager::sharedSerializationManager();

    // The last argument turns on URL encoding, which is why "ID%1" is expected as "ID%251".
    const QVariantList encoded = manager.serializeArray({change}, {}, true);
    const QVariantMap expectedEntity{{"key", "OVWeightUnitKey"}, {"value", "1"}, {"type", 1}};
    ASSERT_EQ(encoded.size(), 1);
    EXPECT_EQ(encoded.first().toMap(), (QVariantMap{{"type", 1},
                                                    {"changeId", "ID%251"},
                                                    {"entityId", "a%2Fb%26c"},
                                                    {"entityType", 2},
                                                    {"entity", expectedEntity}}));

    // The second argument lists keys to leave out. Encoding is off by default, so the slash and
    // ampersand stay as they are.
    const QVariantMap plain = manager.serializeArray({change}, {"entity"}).first().toMap();
    EXPECT_EQ(plain.value("entityId"), "a/b&c");
    EXPECT_FALSE(plain.contains("entity"));

    QVariantMap numericId = encoded.first().toMap();
    // An id may also arrive as a floating-point number; it must become plain digits without a
    // fraction or an exponent.
    numericId["entityId"] = 94210231.0;
    const QList<SerializableObject> read = manager.deserializeArray({numericId}, Change::className);
    ASSERT_EQ(read.size(), 1);
    const Change& back = *std::get<std::shared_ptr<Change>>(read.first());
    EXPECT_EQ(back.entityId(), "94210231");
    // Reading does not decode, so the escaped text from the first step comes back unchanged.
    EXPECT_EQ(back.changeId(), "ID%251");
    ASSERT_NE(back.receivedForm(), nullptr);
    // The nested entity is kept as the received map; no properties are built from it at this
    // stage.
    EXPECT_EQ(*back.receivedForm(), expectedEntity);
    EXPECT_FALSE(back.properties());
}

TEST(SerializationManagerTest, KindsWithoutASerializerGiveNothing)
{
    const OVSerializationManager& manager = OVSerializationManager::sharedSerializationManager();
    EXPECT_TRUE(manager.serializeArray({}).isEmpty());
    EXPECT_EQ(manager.serializerForClass("FoodDatabase"), nullptr);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(manager.deserializeEntity({{"identifier", 1}}, "FoodDatabase")));
    EXPECT_FALSE(manager.serializeEntity(SerializableObject()));
}

} // namespace
