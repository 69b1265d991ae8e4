/*
 * Turns a user record into its JSON form and back. The base class handles the plain fields, guided
 * by the two field lists, the name dictionary and the conversion types given here. The energy goal
 * is handled apart, after the base class has run, because its value sits on a goal record the user
 * refers to and not on the user itself.
 */
#include "model/OVUserSerializer.h"

#include "model/OVNutrientUserGoals.h"
#include "model/OVUser.h"
#include "platform/store/ObjectContext.h"

#include <cmath>

namespace {

const QString birthdayKey = QStringLiteral("birthday");
const QString birthdateField = QStringLiteral("birthdate");
const QString idKey = QStringLiteral("id");
const QString userIdField = QStringLiteral("orvellaUserId");
const QString weightGoalKey = QStringLiteral("weightGoal");

} // namespace

OVUserSerializer::OVUserSerializer()
{
    // Each pair is entered in both directions, because the list for writing holds "birthday" and
    // "id" while the list for reading holds "birthdate" and "orvellaUserId".
    m_fieldsDictionary = {
        {birthdayKey, birthdateField}, {birthdateField, birthdayKey}, {idKey, userIdField}, {userIdField, idKey}};
}

QStringList OVUserSerializer::serializableFields() const
{
    return {QStringLiteral("firstName"),
            QStringLiteral("lastName"),
            QStringLiteral("height"),
            QStringLiteral("gender"),
            birthdayKey,
            idKey,
            weightGoalKey};
}

QStringList OVUserSerializer::deserializableFields() const
{
    return {QStringLiteral("firstName"),
            QStringLiteral("lastName"),
            QStringLiteral("height"),
            QStringLiteral("gender"),
            birthdateField,
            userIdField,
            weightGoalKey};
}

int OVUserSerializer::typeForField(const QString& name) const
{
    // Both names of the date are tested, since the two field lists each carry a different one;
    // "weightGoal" has the same name in both.
    if (name == birthdayKey || name == birthdateField)
        return DateField;
    if (name == weightGoalKey)
        return ThousandthsField;
    return NoConversion;
}

bool OVUserSerializer::canSerialize(const SerializableObject& object) const
{
    return recordOf<OVUser>(object) != nullptr;
}

bool OVUserSerializer::canDeserialize(const QString& className) const
{
    return className == OVUser::entityName;
}

SerializableObject OVUserSerializer::createEntity() const
{
    return OVUser::insertNewUserIntoMOC(mainContext());
}

QVariantMap OVUserSerializer::serializeEntity(const SerializableObject& object, const QStringList& excludedFields,
                                              bool urlEncode) const
{
    QVariantMap dictionary = OVEntitySerializer::serializeEntity(object, excludedFields, urlEncode);
    const OVUser* user = recordOf<OVUser>(object);
    // An excluded goal leaves the key out altogether, whereas a user without a goal gets a 0. A
    // goal of 2000.7 is written as 2000000 and so reads back as 2000.
    if (user && !excludedFields.contains(energyGoalField)) {
        const OVNutrientUserGoals* goal = user->energyGoal();
        // The goal's fraction is dropped before it becomes thousandths.
        dictionary.insert(energyGoalField, goal ? thousandthsOf(std::trunc(goal->goalValue())) : 0);
    }
    return dictionary;
}

void OVUserSerializer::updateEntityFields(SerializableObject& object, const QVariantMap& dictionary,
                                          const QStringList& excludedFields) const
{
    OVEntitySerializer::updateEntityFields(object, dictionary, excludedFields);
    const OVUser* user = recordOf<OVUser>(object);
    const QVariant energyGoal = dictionary.value(energyGoalField);
    // A missing key and a JSON null both leave the stored goal as it is. A 0 is not null and is
    // stored as a goal of 0.
    if (!user || energyGoal.isNull() || excludedFields.contains(energyGoalField))
        return;
    // Without a goal record the number is dropped; none is created here.
    if (OVNutrientUserGoals* goal = user->energyGoal())
        goal->setGoalValue(fromThousandths(energyGoal));
}
