#include "platform/services/OwnCard.h"
#include "platform/foundation/UserDefaults.h"
#include "support/QtPrinters.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <ostream>
#include <string>

namespace {

struct CardCase
{
    const char* name;
    const char* fixture;
    std::optional<QString> firstName;
    std::optional<QString> lastName;
    std::optional<QDate> birthday;
};

// Names the row in test listings instead of dumping its bytes.
void PrintTo(const CardCase& row, std::ostream* out)
{
    *out << row.name;
}

class OwnCardFixtureTest : public testing::TestWithParam<CardCase>
{};

TEST_P(OwnCardFixtureTest, ReadsNamesAndBirthday)
{
    const CardCase& row = GetParam();
    Error error;
    const std::optional<OwnCardDetails> details =
        OwnCard::readFile(TestData::path(QStringLiteral("services/") + row.fixture), &error);
    ASSERT_TRUE(details) << error.description().toStdString();
    EXPECT_EQ(details->firstName, row.firstName);
    EXPECT_EQ(details->lastName, row.lastName);
    EXPECT_EQ(details->birthday, row.birthday);
}

INSTANTIATE_TEST_SUITE_P(
    Cards, OwnCardFixtureTest,
    testing::Values(
        // vCard 4.0 with CRLF line ends, a grouped property and more name components than two.
        CardCase{"Good", "Good.vcf", QStringLiteral("Jürgen"), QStringLiteral("Müller-Lüdenscheidt"),
                 QDate(1975, 11, 3)},
        // vCard 3.0 with LF line ends: folds with a blank and a tab, an escaped comma, a date-time birthday.
        CardCase{"Folded", "Folded.vcf", QStringLiteral("Anna Maria"), QStringLiteral("van der Berg, jr."),
                 QDate(1988, 4, 29)},
        CardCase{"FirstNameOnly", "FirstNameOnly.vcf", QStringLiteral("Lena"), std::nullopt, std::nullopt},
        // No N: the formatted name splits at its last blank; a birthday without a year is no date.
        CardCase{"FormattedNameOnly", "FormattedNameOnly.vcf", QStringLiteral("Ole Kristian"), QStringLiteral("Hansen"),
                 std::nullopt},
        CardCase{"MissingFields", "MissingFields.vcf", std::nullopt, std::nullopt, std::nullopt}),
    [](const testing::TestParamInfo<CardCase>& info) { return std::string(info.param.name); });

struct BrokenCardCase
{
    const char* name;
    const char* fixture;
    const char* description;
};

// Names the row in test listings instead of dumping its bytes.
void PrintTo(const BrokenCardCase& row, std::ostream* out)
{
    *out << row.name;
}

class OwnCardBrokenTest : public testing::TestWithParam<BrokenCardCase>
{};

TEST_P(OwnCardBrokenTest, GivesNothingAndSaysWhy)
{
    const BrokenCardCase& row = GetParam();
    Error error;
    EXPECT_FALSE(OwnCard::readFile(TestData::path(QStringLiteral("services/") + row.fixture), &error));
    EXPECT_EQ(error.domain(), "OwnCard");
    EXPECT_EQ(error.localizedDescription(), row.description);
}

INSTANTIATE_TEST_SUITE_P(
    Cards, OwnCardBrokenTest,
    testing::Values(BrokenCardCase{"Latin1", "BrokenUtf8.vcf", "The card is not UTF-8 text (line 3)."},
                    BrokenCardCase{"NoCard", "NoCard.vcf", "The file holds no vCard (no BEGIN:VCARD line)."},
                    BrokenCardCase{"Unterminated", "Unterminated.vcf", "The card ends before its END:VCARD line."}),
    [](const testing::TestParamInfo<BrokenCardCase>& info) { return std::string(info.param.name); });

TEST(OwnCardTest, TheDefaultsNameTheCard)
{
    QTemporaryDir folder;
    UserDefaults defaults(folder.filePath("prefs.conf"));
    Error error;
    EXPECT_FALSE(OwnCard::read(defaults, &error));
    EXPECT_TRUE(error.isNull());

    defaults.setValue(OwnCard::pathKey, folder.filePath("Gone.vcf"));
    EXPECT_FALSE(OwnCard::read(defaults, &error));
    EXPECT_TRUE(error.isNull()) << "a card that is gone is no card, not an error";

    defaults.setValue(OwnCard::pathKey, TestData::path("services/Good.vcf"));
    const std::optional<OwnCardDetails> details = OwnCard::read(defaults, &error);
    ASSERT_TRUE(details);
    EXPECT_EQ(details->firstName, QStringLiteral("Jürgen"));
}

// Only the first card of a file counts.
TEST(OwnCardTest, TheFirstCardOfSeveralCounts)
{
    const std::optional<OwnCardDetails> details =
        OwnCard::parse("BEGIN:VCARD\nN:Berg;Anna\nEND:VCARD\n"
                       "BEGIN:VCARD\nN:Hansen;Ole\nBDAY:19700101\nEND:VCARD\n");
    ASSERT_TRUE(details);
    EXPECT_EQ(details->lastName, QString("Berg"));
    EXPECT_EQ(details->birthday, std::nullopt);
}

} // namespace
