#pragma once

#include "platform/store/ManagedObject.h"

#include <QString>

class Error;

// The code and name of a portion. One description can serve several portions (of different foods).
class OVFoodPortionDescription : public store::ManagedObject
{
public:
    static inline const QString entityName = QStringLiteral("FoodPortionDescription");

    qint64 portionCode() const;
    void setPortionCode(qint64 portionCode);
    QString foodPortionDescription() const;
    void setFoodPortionDescription(const QString& name);

    // An empty name becomes the localised "- Not specified portion name -"; the record is always valid.
    bool validateForInsert(Error* error) override;
    bool validateForUpdate(Error* error) override;

private:
    void replaceEmptyName();
};
