/*
 * Links the user defaults to the change log: the changed signal arrives with a key, keys outside
 * the synchronised list are dropped, and the rest become a change handed to the changes manager.
 * The manager is held by reference and must outlive this object.
 */
#include "model/OVAccountPreferenceObserver.h"

#include "model/Change.h"
#include "model/OVAccountPreference.h"
#include "model/OVChangesManager.h"
#include "model/OVEntityTypeMapper.h"
#include "platform/foundation/UserDefaults.h"

OVAccountPreferenceObserver::OVAccountPreferenceObserver(OVChangesManager& changesManager, UserDefaults& defaults,
                                                         QObject* parent)
    : QObject(parent)
    , m_changesManager(changesManager)
{
    connect(&defaults, &UserDefaults::changed, this, &OVAccountPreferenceObserver::defaultsChanged);
}

void OVAccountPreferenceObserver::defaultsChanged(const QString& key)
{
    if (!OVAccountPreference::preferenceKeys().contains(key))
        return;
    Change change(Change::Updated, key,
                  OVEntityTypeMapper::sharedEntityTypeMapper().entityTypeForClass(OVAccountPreference::entityName));
    // The signal brings only the key, so the value is read from the defaults at this point.
    change.setPreference(OVAccountPreference::getAccountPreferenceForKey(key));
    m_changesManager.logChange(std::move(change));
}
