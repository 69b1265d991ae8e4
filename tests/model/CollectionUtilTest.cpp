/*
 * Checks the collection helpers: mapping records by the value at a key, sorting them by a key, and
 * making sort descriptors from keys. The records are settings rows, which offer a text and a
 * number to map and sort by, inserted in a store of their own and never saved.
 */
#include "model/OVCollectionUtil.h"
#include "model/OVSettings.h"
#include "model/OVStoreStack.h"
#include "platform/foundation/AssertionFailure.h"
#include "platform/store/ObjectContext.h"
#include "support/PresenterScope.h"
#include "support/QtPrinters.h"
#include "support/ScriptedPresenter.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

class CollectionUtilTest : public testing::Test
{
protected:
    // The row belongs to the context, so it is valid only as long as the stack.
    store::ManagedObject* settingsRow(const QString& key, qint64 value)
    {
        store::ManagedObject* row = m_stack.managedObjectContext()->insertObject(OVSettings::entityName);
        row->setValue("key", key);
        row->setValue("intValue", value);
        return row;
    }

    // The order of the members matters: the stack is built from the folder's path and the scope
    // from the presenter, and destruction in reverse order ends both users first.
    QTemporaryDir m_root;
    ScriptedPresenter m_presenter;
    PresenterScope m_presenterScope{m_presenter};
    OVStoreStack m_stack{{.applicationSupportRoot = m_root.path()}};
};

TEST_F(CollectionUtilTest, MapsEachRecordByItsValueAtTheKeyPath)
{
    store::ManagedObject* first = settingsRow("a", 3);
    store::ManagedObject* second = settingsRow("b", 1);

    const auto byKey = OVCollectionUtil::dictionaryWithKeyFromKeyPath({first, second}, "key");
    EXPECT_EQ(byKey.size(), 2);
    EXPECT_EQ(byKey.value("a"), first);
    EXPECT_EQ(byKey.value("b"), second);

    // The rows go in as 3, 1 and must come out as 1, 3, so an unsorted result would fail.
    EXPECT_EQ(OVCollectionUtil::sortedArrayUsingKey({first, second}, "intValue"),
              QList<store::ManagedObject*>({second, first}));
}

// A map can hold one record per key, so a second row with "same", or a row whose key was never
// set, throws instead of silently losing a record.
TEST_F(CollectionUtilTest, MissingOrRepeatedKeysAreProgrammingErrors)
{
    store::ManagedObject* first = settingsRow("same", 1);
    store::ManagedObject* second = settingsRow("same", 2);
    store::ManagedObject* keyless = m_stack.managedObjectContext()->insertObject(OVSettings::entityName);

    EXPECT_THROW(OVCollectionUtil::dictionaryWithKeyFromKeyPath({first, second}, "key"), AssertionFailure);
    EXPECT_THROW(OVCollectionUtil::dictionaryWithKeyFromKeyPath({first, keyless}, "key"), AssertionFailure);
}

// The order of the keys is kept because it ranks them: later keys only decide between records
// equal in the earlier ones. No keys give no descriptors.
TEST(SortDescriptorsTest, OneAscendingDescriptorPerKeyInOrder)
{
    const QList<store::SortDescriptor> descriptors =
        OVCollectionUtil::sortDescriptorsWithKeys({"meal.startHour", "sequenceNumber"});
    ASSERT_EQ(descriptors.size(), 2);
    EXPECT_EQ(descriptors[0].key, "meal.startHour");
    EXPECT_EQ(descriptors[1].key, "sequenceNumber");
    EXPECT_TRUE(descriptors[0].ascending && descriptors[1].ascending);
    EXPECT_TRUE(OVCollectionUtil::sortDescriptorsWithKeys({}).isEmpty());
}

} // namespace
