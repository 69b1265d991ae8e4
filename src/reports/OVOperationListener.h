#pragma once

#include "reports/OVNutrientAverages.h"

#include <optional>

// Told when a report computation that runs in the background starts and when it ends. Both calls come on the
// main thread.
class OVOperationListener
{
public:
    virtual ~OVOperationListener() = default;

    virtual void operationStarted() = 0;
    // The computed day averages, or none when the listener was taken off while the computation ran.
    virtual void operationFinished(const std::optional<OVNutrientAverages>& result) = 0;
};
