#pragma once

#include "model/OVChangesManager.h"
#include "model/OVStoreStack.h"
#include "model/OVUserManager.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QMap>
#include <QTemporaryDir>

#include <memory>

class OVConsumedFood;
class OVFood;
class OVMeal;
class OVUser;

// The application's model in a store in a temporary folder, with the user defaults in a file of that folder, the
// nutrient catalogue, the four default meals (breakfast at 07:00, lunch at 12:00, snacks at 15:00, dinner at
// 18:00) and the administrator (user 1, energy goal 2000 kcal) as the current user. The selected date is noon of
// m_day.
class DayReportFixture : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A food of the user's own with its values per 100 g and one portion.
    OVFood* makeFood(const QString& name, const QMap<QString, float>& valuesPer100g, const QString& portionName,
                     float portionGrams);
    // A consumed food of the food's portion in the meal, on m_day and of the current user unless told otherwise.
    OVConsumedFood* consume(OVFood* food, const QString& mealName, float amount, qint64 sequenceNumber,
                            const QDate& day = {}, OVUser* user = nullptr);
    OVMeal* meal(const QString& name) const;
    OVUser* currentUser() const { return m_users->currentUser(); }
    QDateTime selectedDate() const { return QDateTime(m_day, QTime(12, 0)); }
    void save();

    QTemporaryDir m_root;
    std::unique_ptr<OVStoreStack> m_stack;
    store::ObjectContext* m_context = nullptr;
    std::unique_ptr<OVChangesManager> m_changes;
    std::unique_ptr<OVUserManager> m_users;
    QDate m_day = QDate(2024, 3, 5);

private:
    qint64 m_nextFoodCode = 1;
};
