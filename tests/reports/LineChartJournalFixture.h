#pragma once

#include "model/OVStoreStack.h"
#include "model/OVUserManager.h"

#include "support/ManualClock.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QTemporaryDir>

#include <memory>
#include <optional>

class OVFood;
class OVFoodPortion;
class OVUser;

// A journal in a real store for the line charts: its current user with an energy goal of 2000 kcal, weeks that
// start on Monday, kilograms, and today 2024-06-15. Entries are added by day key and saved by the tests.
class LineChartJournalFixture : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    static QDateTime at(const char* text);

    void eat(const char* day, float kcal);
    void beActive(const char* day, float kcal);
    void weigh(const char* day, int sequenceNumber, float kilograms);
    void setWeightGoal(std::optional<double> kilograms);
    void setEnergyGoal(std::optional<double> kcal);
    void showPounds(bool pounds);
    void save();

    OVUser* user() const { return m_user; }

private:
    QTemporaryDir m_root;
    ManualClock m_clock{QDateTime(QDate(2024, 6, 15), QTime(10, 0))};
    int m_previousFirstWeekday = 0;
    std::unique_ptr<OVStoreStack> m_stack;
    std::unique_ptr<OVUserManager> m_userManager;
    OVUser* m_user = nullptr;
    OVFood* m_food = nullptr;
    OVFoodPortion* m_portion = nullptr;
};
