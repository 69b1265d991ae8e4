/*
 * Checks which entries come out of the text of a vCard. Each card goes through OwnCard::parse, and
 * the parsed details go through detailsOf. The resulting map must equal the expected one exactly,
 * so an entry too many fails just as a missing one does.
 */
#include "platform/services/OwnCard.h"
#include "preferences/OVAddressBookConnector.h"

#include <gtest/gtest.h>

#include <QDate>

#include <ostream>

namespace {

struct SnippetCase
{
    const char* name;
    const char* card;
    // Holds just the entries the card yields: a part that is missing has no key here, not a key
    // with an empty value.
    QVariantMap expected;
};

void PrintTo(const SnippetCase& testCase, std::ostream* out)
{
    *out << testCase.name;
}

const QString first = OVAddressBookConnector::firstNameKey;
const QString last = OVAddressBookConnector::lastNameKey;
const QString birthday = OVAddressBookConnector::birthdayKey;

class AddressBookConnectorTest : public testing::TestWithParam<SnippetCase>
{};

TEST_P(AddressBookConnectorTest, GivesTheEntriesTheCardHas)
{
    const SnippetCase& testCase = GetParam();
    Error error;
    const std::optional<OwnCardDetails> card = OwnCard::parse(QByteArray(testCase.card), &error);
    // Stops the test when the card does not parse, because the next line dereferences the
    // optional. Even the card that holds nothing but a version has to parse.
    ASSERT_TRUE(card) << error.description().toStdString();
    EXPECT_EQ(OVAddressBookConnector::detailsOf(*card), testCase.expected);
}

// A line break followed by a blank or tab continues the line, and both are dropped: "van der Be",
// break, blank, "rg" gives "van der Berg". Without N the formatted name is split at its last
// blank, and a single word such as "Lena" is the first name. A birthday loses its time, and one
// without a year gives no entry.
INSTANTIATE_TEST_SUITE_P(
    Snippets, AddressBookConnectorTest,
    testing::Values(
        SnippetCase{"StructuredName",
                    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Berg;Anna;;;\r\nFN:Anna Berg\r\nEND:VCARD\r\n",
                    {{first, "Anna"}, {last, "Berg"}}},
        SnippetCase{"FirstNameOnly", "BEGIN:VCARD\nVERSION:4.0\nN:;Lena;;;\nEND:VCARD\n", {{first, "Lena"}}},
        SnippetCase{"FormattedNameSplitAtLastBlank",
                    "BEGIN:VCARD\nFN:Ole Kristian Hansen\nEND:VCARD\n",
                    {{first, "Ole Kristian"}, {last, "Hansen"}}},
        SnippetCase{"FoldedLines",
                    "BEGIN:VCARD\nN:van der Be\n rg;Anna Ma\n\tria;;;\nEND:VCARD\n",
                    {{first, "Anna Maria"}, {last, "van der Berg"}}},
        SnippetCase{"BirthdayWithDashes",
                    "BEGIN:VCARD\nFN:Lena\nBDAY:1975-11-03\nEND:VCARD\n",
                    {{first, "Lena"}, {birthday, QDate(1975, 11, 3)}}},
        SnippetCase{"BirthdayBasicFormWithTime",
                    "BEGIN:VCARD\nFN:Lena\nBDAY:19751103T120000Z\nEND:VCARD\n",
                    {{first, "Lena"}, {birthday, QDate(1975, 11, 3)}}},
        SnippetCase{
            "BirthdayWithoutYearIsLeftOut", "BEGIN:VCARD\nFN:Lena\nBDAY:--1103\nEND:VCARD\n", {{first, "Lena"}}},
        SnippetCase{"NothingKnown", "BEGIN:VCARD\nVERSION:3.0\nEND:VCARD\n", {}}),
    [](const testing::TestParamInfo<SnippetCase>& info) { return info.param.name; });

} // namespace
