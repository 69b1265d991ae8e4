/*
 * Maps the options to their user-default keys and works out which other options a switch must
 * change. choose() stores nothing itself but reports each change through `set`, possibly for
 * options that already have that value.
 */
#include "preferences/OVBodyComponentChoice.h"

#include "journal/OVBodyComponents.h"
#include "reports/OVScaleMeasurementImport.h"

#include <algorithm>

const std::array<QString, OVBodyComponentChoice::optionCount>& OVBodyComponentChoice::keys()
{
    static const std::array<QString, optionCount> keys = [] {
        // The component keys fill the places before AutomaticUpdate, so their count must equal its
        // index, 5.
        static_assert(OVBodyComponents::count == AutomaticUpdate);
        std::array<QString, optionCount> showKeys;
        const QStringList componentKeys = OVBodyComponents::showWeightComponentKeys();
        std::copy(componentKeys.begin(), componentKeys.end(), showKeys.begin());
        showKeys[AutomaticUpdate] = OVScaleMeasurementImport::automaticUpdateKey;
        return showKeys;
    }();
    return keys;
}

const QString& OVBodyComponentChoice::keyFor(Option option)
{
    return keys().at(option);
}

void OVBodyComponentChoice::choose(Option option, bool on, const std::function<void(Option, bool)>& set)
{
    const auto separateComponentsOff = [&set] {
        set(Water, false);
        set(Bones, false);
        set(Muscle, false);
    };
    switch (option) {
    case Fat:
        break;
    case Water:
    case Bones:
    case Muscle:
        // Switching Water on turns LeanMass off, and AutomaticUpdate with it, as the import needs
        // lean mass; switching it off changes nothing else.
        if (on) {
            set(LeanMass, false);
            set(AutomaticUpdate, false);
        }
        break;
    case LeanMass:
        if (on)
            separateComponentsOff();
        else
            set(AutomaticUpdate, false);
        break;
    case AutomaticUpdate:
        // Switching the import off leaves lean mass shown.
        if (on) {
            set(LeanMass, true);
            separateComponentsOff();
        }
        break;
    }
    set(option, on);
}
