/*
 * Checks how OVSyncServiceAnswer reads a response body. Each row names a data file; its bytes go
 * through fromBody, and the status and texts are compared with the row. A body that is not valid
 * UTF-8 gives no answer at all, while text that is not a JSON object still gives an answer, with
 * null texts.
 */
#include "support/QtPrinters.h"
#include "support/TestData.h"
#include "sync/OVSyncServiceAnswer.h"

#include <gtest/gtest.h>

#include <QFile>

#include <ostream>

namespace {

// One answer file of tests/data/sync/answers and how the client reads it.
struct AnswerCase
{
    const char* file;
    bool text;
    QString status;
    QString errorText;
    QString lastUpdate;
};

void PrintTo(const AnswerCase& row, std::ostream* out)
{
    *out << row.file;
}

class SyncServiceAnswerTest : public testing::TestWithParam<AnswerCase>
{};

TEST_P(SyncServiceAnswerTest, ReadsTheStatusAndTheTexts)
{
    const AnswerCase& row = GetParam();
    QFile file(TestData::path(QStringLiteral("sync/answers/") + row.file));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::optional<OVSyncServiceAnswer> answer = OVSyncServiceAnswer::fromBody(file.readAll());
    ASSERT_EQ(answer.has_value(), row.text);
    // Here both sides agree that there is no answer, as for BrokenUtf8.json, so nothing is left to
    // read.
    if (!answer)
        return;
    EXPECT_EQ(answer->status(), row.status);
    // QString treats a null and an empty string as equal, so a missing status needs this second
    // check to be told from an empty one.
    EXPECT_EQ(answer->status().isNull(), row.status.isNull());
    EXPECT_EQ(answer->errorText(), row.errorText);
    EXPECT_EQ(answer->textValue("lastUpdate"), row.lastUpdate);
}

INSTANTIATE_TEST_SUITE_P(Files, SyncServiceAnswerTest,
                         testing::Values(AnswerCase{"PullChanges.json", true, "0", {}, "1766800000"},
                                         AnswerCase{"PushChangesAccepted.json", true, "10000", {}, "1766800100"},
                                         AnswerCase{"ValidateAccountNumbers.json", true, "0", {}, {}},
                                         AnswerCase{"CreateAccountRefused.json", true, "5", "E-mail exists", {}},
                                         AnswerCase{"NotJson.txt", true, {}, {}, {}},
                                         AnswerCase{"ArrayNotObject.json", true, {}, {}, {}},
                                         AnswerCase{"BrokenUtf8.json", false, {}, {}, {}}),
                         [](const testing::TestParamInfo<AnswerCase>& info) {
                             // GoogleTest does not accept a dot in a parameter name, so
                             // PullChanges.json becomes PullChanges.
                             std::string name = info.param.file;
                             return name.substr(0, name.find('.'));
                         });

TEST(SyncServiceAnswerNumbersTest, LargeIdsStayExactAndOtherKindsAreNoText)
{
    const std::optional<OVSyncServiceAnswer> answer = OVSyncServiceAnswer::fromBody(
        R"({"status":"0","accountId":12345678901,"big":1e300,"list":[1],"flag":true,"half":7.9})");
    ASSERT_TRUE(answer);
    // This id does not fit into 32 bits, so any narrowing on the way would change it.
    EXPECT_EQ(answer->integerValue("accountId"), 12345678901);
    // 1e300 lies far outside the 64-bit range and gives no value, not a clamped one.
    EXPECT_FALSE(answer->integerValue("big"));
    EXPECT_TRUE(answer->textValue("list").isNull());
    EXPECT_TRUE(answer->textValue("flag").isNull());
    // A number read as text loses its fraction and is not rounded up to 8.
    EXPECT_EQ(answer->textValue("half"), "7");
    EXPECT_FALSE(answer->integerValue("missing"));
}

} // namespace
