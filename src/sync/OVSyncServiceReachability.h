#pragma once

#include "sync/OVSyncServiceConfiguration.h"

#include <chrono>

// Whether the synchronisation service's host can be used now, tested before automatic synchronisation and the
// automatic scale import. Blocks up to the time-out.
class OVSyncServiceReachability
{
public:
    static constexpr std::chrono::seconds timeout{5};

    static bool isInternetAvail(const OVSyncServiceConfiguration& configuration = OVSyncServiceConfiguration());
};
