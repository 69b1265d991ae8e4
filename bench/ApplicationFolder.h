#pragma once

#include "journal/OVFirstRunTips.h"
#include "journal/ui/OVAppController.h"
#include "model/OVStoreStack.h"
#include "platform/foundation/Resources.h"
#include "platform/foundation/UserDefaults.h"

#include <QDir>
#include <QString>

// What the window benchmarks start the application on: an application-support folder that copies the built
// store, with user defaults set so that the launch asks no first-run question and shows neither the help bubble
// nor the advertisement.
namespace ApplicationFolder {

inline QString shippedStorePath()
{
    return Resources::pathForResource(QStringLiteral("Orvella"), QStringLiteral("orvelladata"));
}

inline OVStoreStack::Configuration storeConfiguration(const QString& root)
{
    return {.applicationSupportRoot = root, .shippedStorePath = shippedStorePath()};
}

// The user defaults in a file of the folder.
inline void useQuietDefaults(const QString& root)
{
    UserDefaults::setStandardUserDefaultsFile(QDir(root).filePath(QStringLiteral("defaults.conf")));
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    defaults.setValue(OVAppController::addressBookUserImportedKey, true);
    defaults.setValue(OVFirstRunTips::advancedSearchDisplayedKey, 4);
    defaults.setValue(OVFirstRunTips::advertisementShownKey, 3);
}

} // namespace ApplicationFolder
