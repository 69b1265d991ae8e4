#pragma once

#include "model/OVChangesManager.h"
#include "model/OVStoreStack.h"

#include <gtest/gtest.h>

#include <QList>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class OVFood;
class OVFoodDatabase;

// The application's store in a temporary folder, with the user defaults in a file of that folder and a change log
// that records (the installation is in step with an account), so a test sees any change a search would log.
// Databases 0 (own foods) and 1 (US) are active by default, 3 (Swiss) is not.
class FoodSearchFixture : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    OVFoodDatabase* addDatabase(qint64 identifier, const QString& name);
    // A food of the database with the main name, the additional names in their order and the use count.
    OVFood* addFood(OVFoodDatabase* database, const QString& mainName, const QStringList& additionalNames = {},
                    qint64 referenceCount = 0);
    void save();

    static QStringList mainNames(const QList<OVFood*>& foods);

    QTemporaryDir m_root;
    std::unique_ptr<OVStoreStack> m_stack;
    store::ObjectContext* m_context = nullptr;
    std::unique_ptr<OVChangesManager> m_changes;
    OVChangesManager* m_previousChanges = nullptr;
    OVFoodDatabase* m_ownFoods = nullptr;
    OVFoodDatabase* m_usFoods = nullptr;
    OVFoodDatabase* m_swissFoods = nullptr;

private:
    qint64 m_nextFoodCode = 100001;
};
