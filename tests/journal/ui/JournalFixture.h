#pragma once

#include "journal/ui/OVJournalController.h"
#include "model/OVChangesManager.h"
#include "model/OVStoreStack.h"

#include <gtest/gtest.h>

#include <QModelIndex>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class OVConsumedFood;
class OVFood;
class OVFoodPortion;
class OVMeal;
class OVUser;

// The application's model in a store in a temporary folder, in step with an account with an installed change log,
// the user defaults in a file of that folder, the four default meals (breakfast at 07:00, lunch at 12:00, dinner at
// 18:00, snacks at 15:00), user 1 as the current user and a journal on the day m_day. Everything the fixture makes
// is saved with logging off, so the change log holds only what a test does.
class JournalFixture : public testing::Test
{
protected:
    struct Portion
    {
        QString name;
        float grams;
        float defaultAmount = 1;
    };

    void SetUp() override;
    void TearDown() override;

    // A food of the user's own with its energy per 100 g and portions in the order given.
    OVFood* makeFood(const QString& name, float energy, const QList<Portion>& portions);
    // A consumed food of the food's first portion on the day, in the meal, of the current user.
    OVConsumedFood* consume(OVFood* food, const QString& mealName, float amount, qint64 sequenceNumber,
                            const QString& day = {});
    OVMeal* meal(const QString& name) const;
    void saveQuietly();

    OVJournalController& journal() { return *m_journal; }
    OVJournalOutlineModel& outline() { return *m_journal->outlineModel(); }
    QModelIndex rowOf(const OVConsumedFood* consumedFood, int column = 1);
    QModelIndex rowOf(const OVMeal* meal, int column = 1);
    // Replaces the selection with the rows.
    void select(const QList<QModelIndex>& rows);
    // The outline as text: each meal's name, each consumed food's name indented by two blanks.
    QStringList outlineText();
    // Each pending change as "type/entityType/entityId".
    QStringList pendingChanges() const;

    QTemporaryDir m_root;
    std::unique_ptr<OVStoreStack> m_stack;
    store::ObjectContext* m_context = nullptr;
    std::unique_ptr<OVChangesManager> m_changes;
    OVChangesManager* m_previousChanges = nullptr;
    OVUser* m_user = nullptr;
    QString m_day = QStringLiteral("2024-03-05");
    std::unique_ptr<OVJournalController> m_journal;

private:
    qint64 m_nextFoodCode = 1;
};
