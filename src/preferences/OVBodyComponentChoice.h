#pragma once

#include <QString>

#include <array>
#include <functional>

// Which body components the weight screens show, and whether scale measurements are imported automatically.
// Lean mass and the three components water, bones and muscle are never shown together, and the automatic import
// is on only while lean mass is shown; fat combines with either side.
class OVBodyComponentChoice
{
public:
    enum Option
    {
        Fat,
        Water,
        Bones,
        Muscle,
        LeanMass,
        AutomaticUpdate,
    };
    static constexpr int optionCount = 6;

    // The boolean user default of each option, in the order of Option.
    static const std::array<QString, optionCount>& keys();
    static const QString& keyFor(Option option);

    // The option was switched to `on`: calls `set` for every option that changes with it, the option itself last.
    static void choose(Option option, bool on, const std::function<void(Option, bool)>& set);
};
