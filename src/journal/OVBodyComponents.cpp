/*
 * One static table describes the body components, and each list function copies one column of it,
 * so entry i of every such list belongs to the same component. The show flags live in the user
 * defaults: the setup function writes them, and shownComponents reads them back as indexes that
 * fit the table and those lists alike.
 */
#include "journal/OVBodyComponents.h"

#include "platform/drawing/NamedColors.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/UserDefaults.h"

const QList<OVBodyComponents::Component>& OVBodyComponents::components()
{
    // Built at the first call and shared afterwards. The number of rows must equal count, since
    // shownComponents runs its index up to count.
    static const QList<Component> table = {
        {QStringLiteral("fat"), QStringLiteral("Fat"), QStringLiteral("OVShowFatComponentKey"), true,
         NamedColors::rgb(0.945, 0.862, 0.463)},
        {QStringLiteral("water"), QStringLiteral("Water"), QStringLiteral("OVShowWaterComponentKey"), true,
         NamedColors::rgb(0.525, 0.600, 0.740)},
        {QStringLiteral("bones"), QStringLiteral("Bones"), QStringLiteral("OVShowBonesComponentKey"), true,
         NamedColors::rgb(0.584, 0.506, 0.720)},
        {QStringLiteral("muscle"), QStringLiteral("Muscle"), QStringLiteral("OVShowMuscleComponentKey"), true,
         NamedColors::rgb(0.764, 0.475, 0.463)},
        {QStringLiteral("leanMass"), QStringLiteral("LeanMass"), QStringLiteral("OVShowLeanMassComponentKey"), false,
         NamedColors::rgb(0.624, 0.655, 0.706)},
    };
    return table;
}

QStringList OVBodyComponents::showWeightComponentKeys()
{
    QStringList keys;
    for (const Component& component : components())
        keys.append(component.showKey);
    return keys;
}

QStringList OVBodyComponents::allBodyDataKeys()
{
    QStringList keys;
    for (const Component& component : components())
        keys.append(component.recordKey);
    return keys;
}

// The table holds string-table keys, so the names are looked up at each call rather than frozen
// when the table is built.
QStringList OVBodyComponents::allWeightComponentStrings()
{
    QStringList names;
    for (const Component& component : components())
        names.append(StringTable::localizedString(component.nameKey));
    return names;
}

QList<QColor> OVBodyComponents::bodyDataComponentColors()
{
    QList<QColor> colors;
    for (const Component& component : components())
        colors.append(component.color);
    return colors;
}

QList<int> OVBodyComponents::shownComponents(const UserDefaults& defaults)
{
    QList<int> shown;
    for (int index = 0; index < count; ++index) {
        if (defaults.boolForKey(components().at(index).showKey))
            shown.append(index);
    }
    return shown;
}

void OVBodyComponents::setupUserDefaultWeightComponentPrefs(UserDefaults& defaults)
{
    if (defaults.boolForKey(defaultWeightComponentsSetKey))
        return;
    // Set before the test for shown components, so that choices already present also count as set
    // up.
    defaults.setValue(defaultWeightComponentsSetKey, true);
    if (!shownComponents(defaults).isEmpty())
        return;
    // Lean mass is the one component not switched on here; its key is left unwritten.
    for (const Component& component : components()) {
        if (component.shownByDefault)
            defaults.setValue(component.showKey, true);
    }
}
