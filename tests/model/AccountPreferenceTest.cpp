/*
 * Checks how user defaults travel as account preferences: read out as text with a type, written
 * back from a received map, and logged as pending changes when they are set locally. The fixture
 * first points the shared defaults at a file under its own root, so values set by a test go there.
 */
#include "ChangeLogFixture.h"

#include "model/OVAccountPreference.h"
#include "model/OVAccountPreferenceObserver.h"
#include "platform/foundation/UserDefaults.h"
#include "support/QtPrinters.h"

namespace {

class AccountPreferenceTest : public ChangeLogFixture
{
protected:
    void SetUp() override
    {
        ChangeLogFixture::SetUp();
        UserDefaults::setStandardUserDefaultsFile(m_root.filePath("defaults.conf"));
    }
    UserDefaults& defaults() { return UserDefaults::standardUserDefaults(); }
};

TEST_F(AccountPreferenceTest, ValuesAreDecimalTextByType)
{
    defaults().setValue("OVWeightUnitKey", 1);
    defaults().setValue("OVShowFatComponentKey", true);
    const QList<OVAccountPreference> preferences = OVAccountPreference::getAccountPreferences();
    // All seven preferences are listed even though only two were set; the unset ones read as "0".
    ASSERT_EQ(preferences.size(), 7);
    EXPECT_EQ(preferences[0].key(), "OVWeightUnitKey");
    EXPECT_EQ(preferences[0].value(), "1");
    EXPECT_EQ(preferences[0].type(), 1);
    EXPECT_EQ(preferences[1].value(), "0"); // unset integer
    EXPECT_EQ(preferences[2].value(), "1");
    // Type 2 carries booleans and type 1 integers, both as decimal text, so true becomes "1".
    EXPECT_EQ(preferences[2].type(), 2);
    EXPECT_EQ(preferences[3].value(), "0");
}

TEST_F(AccountPreferenceTest, ApplyWritesOnlySynchronisedKeysOfAKnownType)
{
    // Set to true first, so that the false read below must come from the applied "0" and not from
    // a missing value.
    defaults().setValue("OVShowWaterComponentKey", true);
    OVAccountPreference::applyPreference({{"type", 2}, {"key", "OVShowWaterComponentKey"}, {"value", "0"}});
    OVAccountPreference::applyPreference({{"type", 1}, {"key", "OVWeightUnitKey"}, {"value", "1"}});
    OVAccountPreference::applyPreference({{"type", 3}, {"key", "OVOtherWeightsAbsoluteRelativeKey"}, {"value", "1"}});
    OVAccountPreference::applyPreference({{"key", "OVShowBonesComponentKey"}, {"value", "1"}});
    OVAccountPreference::applyPreference({{"type", 1}, {"key", "SomeOtherKey"}, {"value", "1"}});
    EXPECT_FALSE(defaults().boolForKey("OVShowWaterComponentKey"));
    EXPECT_EQ(defaults().integerForKey("OVWeightUnitKey"), 1);
    // Asks for the stored object, because a number or boolean read could not tell a missing key
    // from a stored zero.
    EXPECT_FALSE(defaults().objectForKey("OVOtherWeightsAbsoluteRelativeKey").isValid());
    EXPECT_FALSE(defaults().objectForKey("OVShowBonesComponentKey").isValid());
    EXPECT_FALSE(defaults().objectForKey("SomeOtherKey").isValid());
}

TEST_F(AccountPreferenceTest, SwitchingOffAndOnBeforeSyncLeavesOneChangeWithTheValueOne)
{
    // The observer has to exist before the values are set, since it is what turns them into logged
    // changes.
    OVAccountPreferenceObserver observer(*m_changes, defaults());
    defaults().setValue("OVShowFatComponentKey", false);
    defaults().setValue("SomeOtherKey", 3);
    defaults().setValue("OVShowFatComponentKey", true);
    // Two writes of the same key leave one entry, and the key that is not synchronised leaves
    // none.
    EXPECT_EQ(pendingChanges(), QStringList{"1/2/OVShowFatComponentKey"});
    const OVAccountPreference* preference = m_changes->changes().first()->preference();
    ASSERT_NE(preference, nullptr);
    EXPECT_EQ(preference->value(), "1");
}

} // namespace
