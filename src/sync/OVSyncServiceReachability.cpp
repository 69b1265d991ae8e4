/*
 * Probes the configured host and port through the platform's Reachability, with a five-second
 * time-out.
 */
#include "sync/OVSyncServiceReachability.h"

#include "platform/services/Reachability.h"

bool OVSyncServiceReachability::isInternetAvail(const OVSyncServiceConfiguration& configuration)
{
    return Reachability::isHostReachable(configuration.serviceDomain(), configuration.servicePort(), timeout);
}
