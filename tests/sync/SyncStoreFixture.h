#pragma once

#include "model/OVChangesManager.h"
#include "model/OVStoreStack.h"
#include "support/InMemoryCredentialStore.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>

class UserDefaults;

// The application's store in a temporary folder, in step with an account, with its nutrient catalogue, the user
// defaults in a file of that folder, an installed change log and passwords kept in memory.
class SyncStoreFixture : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    static UserDefaults& defaults();
    void save();
    qint64 countOf(const QString& entityName);

    QTemporaryDir m_root;
    std::unique_ptr<OVStoreStack> m_stack;
    store::ObjectContext* m_context = nullptr;
    std::unique_ptr<OVChangesManager> m_changes;
    InMemoryCredentialStore m_credentials;

private:
    OVChangesManager* m_previousChanges = nullptr;
    CredentialStore* m_previousCredentials = nullptr;
};
