/*
 * Moves a fixed set of user-defaults settings to and from a record of key, value and type. Two
 * parallel lists decide which keys take part and how each is read. Reading turns the current
 * setting into text; applying a received form parses the text and writes the setting back.
 */
#include "model/OVAccountPreference.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/NumberParsing.h"
#include "platform/foundation/UserDefaults.h"

namespace {

constexpr int integerType = 1;
constexpr int flagType = 2;

} // namespace

const QStringList& OVAccountPreference::preferenceKeys()
{
    static const QStringList keys = {
        QStringLiteral("OVWeightUnitKey"),
        QStringLiteral("OVOtherWeightsAbsoluteRelativeKey"),
        QStringLiteral("OVShowFatComponentKey"),
        QStringLiteral("OVShowWaterComponentKey"),
        QStringLiteral("OVShowBonesComponentKey"),
        QStringLiteral("OVShowMuscleComponentKey"),
        QStringLiteral("OVShowLeanMassComponentKey"),
    };
    return keys;
}

const QList<int>& OVAccountPreference::preferenceTypes()
{
    // The order must match preferenceKeys(): the first two keys are integers, the other five
    // flags. A key inserted there needs its type at the same index here, or the keys after it take
    // the wrong type.
    static const QList<int> types = {integerType, integerType, flagType, flagType, flagType, flagType, flagType};
    return types;
}

std::optional<int> OVAccountPreference::typeForKey(const QString& key)
{
    const qsizetype index = preferenceKeys().indexOf(key);
    if (index < 0)
        return std::nullopt;
    return preferenceTypes().at(index);
}

OVAccountPreference OVAccountPreference::getAccountPreferenceForKey(const QString& key)
{
    OVAccountPreference preference;
    preference.setKey(key);
    const std::optional<int> type = typeForKey(key);
    // The value stays null and the type unset, which tells an unknown key from a setting that is 0
    // or off.
    if (!type)
        return preference;
    const UserDefaults& defaults = UserDefaults::standardUserDefaults();
    preference.setType(type);
    // A flag is written as one of two fixed texts, which applyPreference turns back into a bool by
    // comparing the parsed number with 0.
    if (*type == flagType)
        preference.setValue(defaults.boolForKey(key) ? QStringLiteral("1") : QStringLiteral("0"));
    else
        preference.setValue(QString::number(defaults.integerForKey(key)));
    return preference;
}

QList<OVAccountPreference> OVAccountPreference::getAccountPreferences()
{
    QList<OVAccountPreference> preferences;
    for (const QString& key : preferenceKeys())
        preferences.append(getAccountPreferenceForKey(key));
    return preferences;
}

void OVAccountPreference::applyPreference(const QVariantMap& form)
{
    const QString key = form.value(QStringLiteral("key")).toString();
    // The key is checked before anything is written, so a form can change no user default outside
    // the list.
    if (!typeForKey(key)) {
        Log::debug(lcModel, QStringLiteral("Ignoring a received preference that is not synchronised: %1").arg(key));
        return;
    }
    const QVariant type = form.value(QStringLiteral("type"));
    // Without a type nothing says how the value text is to be parsed.
    if (type.isNull())
        return;
    const QString value = form.value(QStringLiteral("value")).toString();
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    switch (type.toInt()) {
    case integerType:
        defaults.setValue(key, NumberParsing::leadingInt64(value));
        break;
    case flagType:
        defaults.setValue(key, NumberParsing::leadingInt(value) != 0);
        break;
    default:
        break;
    }
}
