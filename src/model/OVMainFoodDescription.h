/*
 * Gives typed access to a stored food name and to the food record that it is related to.
 */
#pragma once

#include "platform/store/ManagedObject.h"

#include <QString>

class OVFood;

// The name of a food.
class OVMainFoodDescription : public store::ManagedObject
{
public:
    static inline const QString entityName = QStringLiteral("MainFoodDescription");

    QString mainFoodDescription() const;
    void setMainFoodDescription(const QString& text);
    OVFood* food() const;
};
