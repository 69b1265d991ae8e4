#pragma once

#include "platform/foundation/Error.h"

#include <QLocale>
#include <QString>

#include <optional>

class OVActivityType;

namespace store {
class ObjectContext;
}

// What the activity-type preferences do with the records and with the energy the user types (kilodeduzovo per
// kilogram of body weight per hour, in the user's locale). Own types are synchronised: their insertion and
// deletion go to the change log.
class OVActivityTypeEditing
{
public:
    // The energy text as a number of the locale; 0 when it is none.
    static double parsedEnergy(const QString& text, const QLocale& locale = QLocale());
    // The first decimal separator of the other kind replaced by the locale's: "7,5" becomes "7.5" in en_US.
    static QString withLocaleSeparator(const QString& text, const QLocale& locale = QLocale());
    // The localisation key of the warning the fields deserve; nullopt when they are valid.
    static std::optional<QString> warningFor(const QString& name, const QString& energyText,
                                             const QLocale& locale = QLocale());

    // A new own type with the next free id, recorded as inserted; null when no id is available.
    static OVActivityType* insertOwnType(const QString& name, float kcalPerKgAndHour, store::ObjectContext* context);
    // Whether any recorded activity is of the type; nullopt with `error` set when the count fails.
    static std::optional<bool> isUsed(OVActivityType* type, store::ObjectContext* context, Error* error);
    // Records the deletion and deletes the type.
    static void deleteType(OVActivityType* type, store::ObjectContext* context);
};
