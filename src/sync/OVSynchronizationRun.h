#pragma once

#include "sync/OVSyncServiceClient.h"

#include <QString>

#include <functional>

class OVChangesManager;
class UserDefaults;

// A synchronisation as the application runs it at launch, at quit and on Sync Now: under its conditions, inside
// the progress sheet, and with the change log written to its file and the views refreshed afterwards, also when
// the cycle failed or threw. A failure is logged; nothing is shown.
class OVSynchronizationRun
{
public:
    static inline const QString automaticSynchronizeKey = QStringLiteral("OVAutomaticSynchronizeKey");

    struct Environment
    {
        OVChangesManager* changes = nullptr;
        UserDefaults* defaults = nullptr;
        // Whether the service's host can be used now; asked only for an automatic synchronisation.
        std::function<bool()> isInternetAvail;
        // Shows the modal progress sheet with the given text.
        std::function<void(const QString& message)> showProgress;
        std::function<void()> hideProgress;
        // Shows the store as it now is in the journal and the reports.
        std::function<void()> refresh;
        OVSyncServiceClient client;
    };

    explicit OVSynchronizationRun(Environment environment);

    // Automatic (`manual` false): only while the installation is in step, "OVAutomaticSynchronizeKey" is true and
    // the host is reachable. Manual: whenever the installation is in step. True when a cycle ran.
    bool synchronize(bool refresh, bool manual);

private:
    bool mayRun(bool manual) const;
    void finish(bool refresh);

    Environment m_environment;
};
