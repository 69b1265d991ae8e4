/*
 * Keeps a portion's code and name as two values of one record and replaces an empty name during
 * validation. The setters go through setValue, while the repair, which both validations run ahead
 * of the base class, writes the primitive value.
 */
#include "model/OVFoodPortionDescription.h"

#include "platform/foundation/StringTable.h"

namespace {

const QString portionCodeKey = QStringLiteral("portionCode");
const QString nameKey = QStringLiteral("foodPortionDescription");

} // namespace

qint64 OVFoodPortionDescription::portionCode() const
{
    return intValue(portionCodeKey);
}

void OVFoodPortionDescription::setPortionCode(qint64 portionCode)
{
    setValue(portionCodeKey, portionCode);
}

QString OVFoodPortionDescription::foodPortionDescription() const
{
    return stringValue(nameKey);
}

void OVFoodPortionDescription::setFoodPortionDescription(const QString& name)
{
    setValue(nameKey, name);
}

bool OVFoodPortionDescription::validateForInsert(Error* error)
{
    replaceEmptyName();
    return store::ManagedObject::validateForInsert(error);
}

bool OVFoodPortionDescription::validateForUpdate(Error* error)
{
    replaceEmptyName();
    return store::ManagedObject::validateForUpdate(error);
}

void OVFoodPortionDescription::replaceEmptyName()
{
    // isEmpty() also holds for a null string; a name made of blanks is kept as it is.
    if (foodPortionDescription().isEmpty())
        setPrimitiveValue(nameKey, StringTable::localizedString(QStringLiteral("- Not specified portion name -")));
}
