/*
 * Feeds stored answer bodies to the parser of the scale service and checks what it keeps, skips or
 * refuses. answerOf() reads a fixture and hands its bytes to fromBody(); the tests then query the
 * parsed answer for its status, persons or measurements. A body that parses but reports a failing
 * status still gives an answer, while a body that is no JSON object gives none and fills in the
 * error.
 */
#include "reports/OVWithingsAnswer.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

// A missing fixture marks the test as failed before nullopt is returned. Without that, the test on
// refused bodies would pass for a file that is not there.
std::optional<OVWithingsAnswer> answerOf(const char* fileName, Error* error = nullptr)
{
    QFile file(TestData::path(QStringLiteral("reports/scale-answers/") + QString::fromLatin1(fileName)));
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "missing fixture " << fileName;
        return std::nullopt;
    }
    return OVWithingsAnswer::fromBody(file.readAll(), error);
}

TEST(WithingsAnswerTest, PersonsWithoutIdOrKeyAreLeftOutAndIdsMayBeText)
{
    const std::optional<OVWithingsAnswer> answer = answerOf("UsersList.json");
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->succeeded());

    const QList<OVWithingsAnswer::Person> persons = answer->persons();
    ASSERT_EQ(persons.size(), 2);
    EXPECT_EQ(persons[0].user, (OVWithingsUser{"Anna Berg", 1234567, "abc123"}));
    EXPECT_FALSE(persons[0].isPublic);
    EXPECT_EQ(persons[1].user, (OVWithingsUser{"Ben Berg", 7654321, "def456"}));
    EXPECT_TRUE(persons[1].isPublic);
}

TEST(WithingsAnswerTest, MeasuresWithoutValueOrUnitOfOtherKindsOrOutOfRangeAreSkipped)
{
    const std::optional<OVWithingsAnswer> answer = answerOf("Measurements.json");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->updateTime(), 1700000000);

    const QList<OVWithingsAnswer::MeasureGroup> groups = answer->measureGroups();
    ASSERT_EQ(groups.size(), 3);
    EXPECT_EQ(groups[0].date.toSecsSinceEpoch(), 1772431200);
    // The expected numbers are exact in binary, so the maps can be compared with plain equality.
    const QMap<QString, float> first = {{"weight", 80.5f}, {"fat", 15.5f}, {"leanMass", 60.0f}};
    EXPECT_EQ(groups[0].values, first);
    // A group whose measures were all skipped stays in the list with no values.
    EXPECT_TRUE(groups[1].values.isEmpty());
    EXPECT_EQ(groups[2].values, (QMap<QString, float>{{"weight", 81.0f}}));
}

// Readable but unsuccessful: the answer exists, succeeded() is false, and parts absent from the
// body come back null or empty.
TEST(WithingsAnswerTest, StatusIsItsDecimalText)
{
    const std::optional<OVWithingsAnswer> answer = answerOf("Status247.json");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status(), "247");
    EXPECT_FALSE(answer->succeeded());
    EXPECT_TRUE(answer->challenge().isNull());
    EXPECT_TRUE(answer->measureGroups().isEmpty());
}

// Covers text that is no JSON, JSON whose top level is an array, and bytes that are no valid
// UTF-8. Each has to leave a readable reason in the error.
TEST(WithingsAnswerTest, BodiesThatAreNoJsonObjectAreRefusedWithAReason)
{
    for (const char* fileName : {"NotJson.txt", "ArrayNotObject.json", "BrokenUtf8.json"}) {
        Error error;
        EXPECT_FALSE(answerOf(fileName, &error)) << fileName;
        EXPECT_EQ(error.domain(), OVWithingsAnswer::errorDomain) << fileName;
        EXPECT_FALSE(error.userInfo().value("reason").toString().isEmpty()) << fileName;
    }
}

} // namespace
