#pragma once

#include "platform/store/ObjectContext.h"
#include "platform/store/StoreCoordinator.h"
#include "support/TestModel.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QVariant>

#include <memory>

// A store in a temporary folder with the test model, its coordinator and a main context, plus plain SQLite access
// to the same file for checking what was really written.
class StoreFixture : public ::testing::Test
{
protected:
    void SetUp() override;

    QString storePath() const { return m_folder.filePath(QStringLiteral("Test.store")); }
    // Opens (creating when needed) the store with the current model and makes the main context.
    void openStore();
    void closeStore();

    RecordingRecord* insert(const QString& entity, const QVariantMap& values = {});
    RecordingRecord* insertParent(const QString& name, int rank = 0);
    void saveOrFail();
    QList<store::ManagedObject*> fetch(const QString& entity, const QString& predicate = {},
                                       const QVariantList& arguments = {});

    // On a connection of its own, outside every context.
    void executeSql(const QString& sql) const;
    QVariant queryValue(const QString& sql) const;
    QStringList queryColumn(const QString& sql) const;

    static RecordingRecord* recording(store::ManagedObject* record) { return static_cast<RecordingRecord*>(record); }

    QTemporaryDir m_folder;
    std::unique_ptr<store::ObjectModel> m_model;
    std::unique_ptr<store::StoreCoordinator> m_coordinator;
    std::unique_ptr<store::ObjectContext> m_context;
};

QByteArray fileContents(const QString& path);
