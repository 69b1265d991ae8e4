#pragma once

#include "model/Change.h"
#include "model/OVChangesManager.h"
#include "model/OVStoreStack.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// A store of the application's model in a temporary folder, in step with an account, and an installed
// change log on its main context.
class ChangeLogFixture : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the change log anew from the folder, as at the next start.
    void remakeChangesManager();
    void dropChangesManager();
    QString changesFilePath() const;

    store::ManagedObject* insert(const QString& entityName, const QVariantMap& values = {});
    // A database food when the code is above 100000.
    store::ManagedObject* insertFood(qint64 foodCode, const QString& mainDescription = {});
    store::ManagedObject* insertPortion(store::ManagedObject* food, qint64 portionCode);

    // Each pending change as "type/entityType/entityId", plus " foodCode=N" when it has one.
    QStringList pendingChanges() const;

    QTemporaryDir m_root;
    std::unique_ptr<OVStoreStack> m_stack;
    store::ObjectContext* m_context = nullptr;
    std::unique_ptr<OVChangesManager> m_changes;
    OVChangesManager* m_previousChanges = nullptr;
};
