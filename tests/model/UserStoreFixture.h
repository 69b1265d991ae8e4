#pragma once

#include "model/OVChangesManager.h"
#include "model/OVStoreStack.h"
#include "model/OVUserManager.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class OVUser;

// The application's model in a store in a temporary folder, with the nutrient catalogue, the user defaults in a
// file of that folder, a change log in step with an account and an installed user manager.
class UserStoreFixture : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A user with the id and no goals, inserted without the new-user defaults and without a change-log entry.
    OVUser* insertBareUser(qint64 userId);
    void insertGoal(OVUser* user, const QString& nutrientKey, double goalValue);
    // Makes the stack, the change log and the user manager anew from the folder, as at the next start.
    void restart();
    void save();

    // Each pending change as "type/entityType/entityId".
    QStringList pendingChanges() const;

    QTemporaryDir m_root;
    std::unique_ptr<OVStoreStack> m_stack;
    store::ObjectContext* m_context = nullptr;
    std::unique_ptr<OVChangesManager> m_changes;
    std::unique_ptr<OVUserManager> m_users;

private:
    void open();
    void close();
};
