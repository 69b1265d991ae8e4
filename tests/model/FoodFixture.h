#pragma once

#include "ChangeLogFixture.h"

#include <QList>
#include <QStringList>

class OVFood;
class OVFoodPortion;

// A change-log store (in step with an account) with the user defaults in a file of its folder, and helpers that
// build foods without leaving entries in the change log.
class FoodFixture : public ChangeLogFixture
{
protected:
    void SetUp() override;

    // A saved food with the code, name and use count, without portions, made with logging off.
    OVFood* makeFood(qint64 foodCode, qint64 referenceCount = 1, const QString& name = QStringLiteral("Soup"));
    // A consumed food that uses the food (and, when given, the portion).
    void useFood(OVFood* food, OVFoodPortion* portion = nullptr);
    void saveQuietly();
    qint64 countOf(const QString& entityName);

    // Each portion as "name/weight/code".
    static QStringList summary(const QList<OVFoodPortion*>& portions);
};
