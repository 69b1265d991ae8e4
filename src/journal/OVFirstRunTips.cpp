/*
 * Decides at launch which hint to show by comparing counters in the user defaults with fixed
 * limits. The number of consumed foods is looked at first, the tip's counter second, and the
 * advertisement has a counter of its own. Asking can also advance a counter, so each question
 * belongs once in a launch.
 */
#include "journal/OVFirstRunTips.h"

#include "platform/foundation/UserDefaults.h"

namespace {

constexpr int addFoodsBubbleMaximumConsumedFoods = 4;
constexpr qint64 advancedSearchTipShowings = 4;
constexpr qint64 advertisementLaunches = 3;

} // namespace

OVFirstRunTips::OVFirstRunTips(UserDefaults& defaults)
    : m_defaults(defaults)
{}

OVFirstRunTips::HelpBubble OVFirstRunTips::helpBubbleForLaunch(int consumedFoodCount)
{
    HelpBubble bubble = HelpBubble::None;
    if (consumedFoodCount <= addFoodsBubbleMaximumConsumedFoods)
        bubble = HelpBubble::AddFoods;
    else if (!advancedSearchTipShownEnoughTimes())
        bubble = HelpBubble::AdvancedSearch;
    // The AddFoods bubble counts too: after four launches with few foods the tip is used up, and a
    // fifth food then brings no bubble.
    if (bubble != HelpBubble::None)
        increaseNumberOfTimesAdvancedSearchShown();
    return bubble;
}

bool OVFirstRunTips::advancedSearchTipShownEnoughTimes() const
{
    return m_defaults.integerForKey(advancedSearchDisplayedKey) >= advancedSearchTipShowings;
}

void OVFirstRunTips::increaseNumberOfTimesAdvancedSearchShown()
{
    const qint64 shown = m_defaults.integerForKey(advancedSearchDisplayedKey);
    if (shown < advancedSearchTipShowings)
        m_defaults.setValue(advancedSearchDisplayedKey, shown + 1);
}

bool OVFirstRunTips::advertisementForLaunch()
{
    const qint64 shown = m_defaults.integerForKey(advertisementShownKey);
    if (shown >= advertisementLaunches)
        return false;
    m_defaults.setValue(advertisementShownKey, shown + 1);
    return true;
}

void OVFirstRunTips::dontShowMobiqoAdAgain()
{
    // Storing the limit itself makes the next advertisementForLaunch() return false.
    m_defaults.setValue(advertisementShownKey, advertisementLaunches);
}
