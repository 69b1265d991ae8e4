#pragma once

#include "platform/store/ManagedObject.h"
#include "platform/store/ObjectContext.h"
#include "platform/store/ObjectModel.h"
#include "platform/store/StoreCoordinator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class OVFood;

// An empty store of the application's model in a temporary folder with a context on it, as the builders of the
// shipped store get it, and helpers to read back what they wrote.
class ImportStoreFixture : public testing::Test
{
public:
    // A fixture below tests/data/fooddatabases.
    static QString fixture(const QString& relativePath);
    // Each portion of the food in its order as "name/weight/code".
    static QStringList portionSummary(const OVFood* food);

protected:
    void SetUp() override;

    // The records of the entity in store order (unsaved ones last), or sorted by the key.
    QList<store::ManagedObject*> fetchAll(const QString& entityName, const QString& sortKey = {}) const;
    int countOf(const QString& entityName) const;
    // The food with the code; fails the test when there is none.
    OVFood* food(qint64 foodCode) const;
    // A new context on the store: it sees only what has been saved.
    std::unique_ptr<store::ObjectContext> freshContext() const;

    QTemporaryDir m_folder;
    std::unique_ptr<store::ObjectModel> m_model;
    std::unique_ptr<store::StoreCoordinator> m_coordinator;
    std::unique_ptr<store::ObjectContext> m_context;
};
