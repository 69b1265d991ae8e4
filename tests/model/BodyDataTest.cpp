/*
 * Tests how body data entries are found again: the newest weighed entry of a user, and the entry
 * for an exact user, day and time of day. It also checks the state of a fresh entry. The fixture
 * creates two users before each test, so that lookups can be checked against entries of somebody
 * else. Table cases are written with enter() and compared as text through summary(), once while
 * the records are unsaved and once after a save and a context reset.
 */
#include "FoodFixture.h"

#include "model/OVBodyData.h"
#include "model/OVUser.h"
#include "platform/store/ObjectContext.h"
#include "support/QtPrinters.h"

#include <optional>
#include <ostream>
#include <vector>

namespace {

struct Entry
{
    // ISO date as text; such texts sort in the order of their dates.
    const char* day;
    // Place within the day: of two entries on one day, the one with the higher number is the
    // newer.
    int sequenceNumber;
    std::optional<float> weight; // nullopt: never set
    bool otherUser = false;
};

struct LastEnteredCase
{
    const char* name;
    // Entered in the order listed, which must not matter: one case puts the newest day between two
    // older ones.
    std::vector<Entry> entries;
    // "day/sequence number/weight" of the record found, empty for none.
    QString expected;

    friend void PrintTo(const LastEnteredCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class BodyDataFixture : public FoodFixture
{
protected:
    void SetUp() override
    {
        // The base set-up has to run first, because insertUser works through the base fixture.
        FoodFixture::SetUp();
        m_user = insertUser(1);
        m_otherUser = insertUser(2);
    }
    OVUser* insertUser(qint64 id) { return static_cast<OVUser*>(insert(OVUser::entityName, {{"id", id}})); }
    OVBodyData* enter(const Entry& entry)
    {
        OVBodyData* record = OVBodyData::insertNewBodyDataIntoMOC(m_context, entry.otherUser ? m_otherUser : m_user);
        record->setConsumedOnDay(entry.day);
        record->setSequenceNumber(entry.sequenceNumber);
        // Written only when given, so that a weight of zero and a weight never set remain two
        // different inputs; the last-entered lookup has to skip both.
        if (entry.weight)
            record->setWeight(*entry.weight);
        return record;
    }
    static QString summary(const OVBodyData* record)
    {
        // The null QString returned here compares equal to the empty expected text, so finding no
        // record needs no separate check.
        if (!record)
            return {};
        return QStringLiteral("%1/%2/%3")
            .arg(record->consumedOnDay())
            .arg(record->sequenceNumber())
            .arg(record->weight());
    }

    OVUser* m_user = nullptr;
    OVUser* m_otherUser = nullptr;
};

class LastEnteredBodyDataTest : public BodyDataFixture, public testing::WithParamInterface<LastEnteredCase>
{};

// Checked before the save (in memory) and after it (in the store): both must agree.
TEST_P(LastEnteredBodyDataTest, NewestWeighedEntryOfTheUser)
{
    for (const Entry& entry : GetParam().entries)
        enter(entry);
    EXPECT_EQ(summary(OVBodyData::getLastEnteredBodyDataForUser(m_user, m_context)), GetParam().expected);
    saveQuietly();
    m_context->reset();
    // The reset comes between, so the user is fetched again by the id 1 given in SetUp instead of
    // reusing m_user.
    auto* user = static_cast<OVUser*>(OVUser::findUserWithId(1, m_context));
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(summary(OVBodyData::getLastEnteredBodyDataForUser(user, m_context)), GetParam().expected);
}

// The day decides before the sequence number: 2010-09-15/0 wins over 2010-09-14/1. Entries without
// a positive weight are passed over even when they are newer.
INSTANTIATE_TEST_SUITE_P(
    Entries, LastEnteredBodyDataTest,
    testing::Values(
        LastEnteredCase{"NoEntries", {}, ""},
        LastEnteredCase{"OnlyZeroOrUnsetWeights", {{"2010-09-14", 0, 0.0f}, {"2010-09-15", 1, std::nullopt}}, ""},
        LastEnteredCase{
            "EveningBeforeMorning", {{"2010-09-14", 0, 72.0f}, {"2010-09-14", 1, 71.5f}}, "2010-09-14/1/71.5"},
        LastEnteredCase{"NewestDayBeforeEveningOfAnOlderDay",
                        {{"2009-12-31", 1, 75.0f}, {"2010-09-15", 0, 70.0f}, {"2010-09-14", 1, 71.0f}},
                        "2010-09-15/0/70"},
        LastEnteredCase{"NewerEntryWithoutWeightIgnored",
                        {{"2010-09-14", 0, 72.0f}, {"2010-09-14", 1, 0.0f}, {"2010-09-20", 0, std::nullopt}},
                        "2010-09-14/0/72"},
        LastEnteredCase{
            "OtherUsersEntriesIgnored", {{"2010-09-14", 0, 72.0f}, {"2010-09-20", 1, 90.0f, true}}, "2010-09-14/0/72"}),
    [](const testing::TestParamInfo<LastEnteredCase>& info) { return std::string(info.param.name); });

using BodyDataTest = BodyDataFixture;

TEST_F(BodyDataTest, EntryOfADayIsFoundByUserDayAndTimeOfDay)
{
    OVBodyData* morning = enter({"2010-09-14", BodyDataMorningSequenceNumber, 72.0f});
    OVBodyData* evening = enter({"2010-09-14", BodyDataEveningSequenceNumber, 0.0f});
    // Same day and time of day as the first entry but for the other user; a lookup that ignored
    // the user could return this one.
    enter({"2010-09-14", BodyDataMorningSequenceNumber, 90.0f, true});
    saveQuietly();
    EXPECT_EQ(OVBodyData::getBodyDataForUser(m_user, "2010-09-14", BodyDataMorningSequenceNumber, m_context), morning);
    // The evening entry has weight 0 and is still found: unlike the last-entered lookup, this one
    // does not filter by weight.
    EXPECT_EQ(OVBodyData::getBodyDataForUser(m_user, "2010-09-14", BodyDataEveningSequenceNumber, m_context), evening);
    EXPECT_EQ(OVBodyData::getBodyDataForUser(m_user, "2010-09-15", BodyDataMorningSequenceNumber, m_context), nullptr);
}

TEST_F(BodyDataTest, NewEntryHasAUuidAndItsUserAndIsNotLogged)
{
    OVBodyData* record = OVBodyData::insertNewBodyDataIntoMOC(m_context, m_user);
    // A UUID as text has 32 hex digits and 4 hyphens, 36 characters without braces.
    EXPECT_EQ(record->bodyDataId().size(), 36);
    EXPECT_EQ(record->value("bodyDataId"), QVariant(record->orvellaId()));
    EXPECT_EQ(record->user(), m_user);
    EXPECT_EQ(record->weight(), 0.0f);
    // A component never set reads as nullopt, whereas an unset weight reads as 0.
    EXPECT_EQ(record->component("fat"), std::nullopt);
    // Checked before setComponent, so it speaks for the insert alone.
    EXPECT_TRUE(pendingChanges().isEmpty());
    record->setComponent("fat", 21.5f);
    EXPECT_EQ(record->component("fat"), 21.5f);
}

} // namespace
