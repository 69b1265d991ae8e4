/*
 * Checks and normalises what the user types for an activity type, and inserts, looks up and
 * deletes the type's records. The text helpers depend only on their arguments and the locale, and
 * warningFor() builds on parsedEnergy(). Insertion and deletion also write to the change log when
 * the context has a changes manager; without one the record is changed all the same.
 */
#include "preferences/OVActivityTypeEditing.h"

#include "model/EntityIdUtil.h"
#include "model/OVActivity.h"
#include "model/OVActivityType.h"
#include "model/OVChangesManager.h"
#include "platform/foundation/Log.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/ObjectContext.h"

double OVActivityTypeEditing::parsedEnergy(const QString& text, const QLocale& locale)
{
    bool ok = false;
    const double value = locale.toDouble(text.trimmed(), &ok);
    return ok ? value : 0;
}

QString OVActivityTypeEditing::withLocaleSeparator(const QString& text, const QLocale& locale)
{
    const QString separator = locale.decimalPoint();
    // A locale whose separator is not a comma has the comma as its other kind. Only the first
    // occurrence is replaced, so "7.5" becomes "7,5" in a comma locale and a second point would
    // stay.
    const QString other = separator == u"," ? QStringLiteral(".") : QStringLiteral(",");
    QString replaced = text;
    const qsizetype position = replaced.indexOf(other);
    if (position >= 0)
        replaced.replace(position, other.size(), separator);
    return replaced;
}

std::optional<QString> OVActivityTypeEditing::warningFor(const QString& name, const QString& energyText,
                                                         const QLocale& locale)
{
    const double energy = parsedEnergy(energyText, locale);
    Log::debug(lcPreferences, QString::asprintf("%f", energy));
    // Checked before the value, since an empty energy text also parses to 0 and would get the
    // wrong warning. The energy is not trimmed here: one made of spaces counts as not valid rather
    // than as empty.
    if (name.trimmed().isEmpty() || energyText.isEmpty())
        return QStringLiteral("OVActivityTypeNotEmpty");
    if (energy <= 0)
        return QStringLiteral("OVActivityTypeEnergyNotValid");
    return std::nullopt;
}

OVActivityType* OVActivityTypeEditing::insertOwnType(const QString& name, float kcalPerKgAndHour,
                                                     store::ObjectContext* context)
{
    const qint64 id = EntityIdUtil::getNextActivityTypeId(context);
    // A negative id means that none is available; nothing has been inserted or logged by then.
    if (id < 0)
        return nullptr;
    OVActivityType* type = OVActivityType::insertActivityTypeWithName(name, kcalPerKgAndHour, id, context);
    if (OVChangesManager* changes = OVChangesManager::forContext(context))
        changes->logInsertedChange(QString::number(id), OVActivityType::entityName, type);
    type->setIsDefault(false);
    return type;
}

std::optional<bool> OVActivityTypeEditing::isUsed(OVActivityType* type, store::ObjectContext* context, Error* error)
{
    store::FetchRequest request(OVActivity::entityName);
    request.predicate = store::Predicate::format(QStringLiteral("activityType = %@"),
                                                 {QVariant::fromValue<store::ManagedObject*>(type)});
    // One match already answers the question, so the count need not go further.
    request.fetchLimit = 1;
    const std::optional<int> count = context->count(request, error);
    // Kept apart from false, so that a failed count is not mistaken for an unused type.
    if (!count)
        return std::nullopt;
    return *count > 0;
}

void OVActivityTypeEditing::deleteType(OVActivityType* type, store::ObjectContext* context)
{
    // Logged first, because the id is read from the record that is about to be deleted.
    if (OVChangesManager* changes = OVChangesManager::forContext(context))
        changes->logDeletedChange(type->value(QStringLiteral("id")), OVActivityType::entityName);
    OVActivityType::deleteActivityType(type, context);
}
