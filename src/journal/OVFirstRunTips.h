#pragma once

#include <QString>

class UserDefaults;

// When the launch shows the help bubble and the companion-product advertisement. Both counters live in the user
// defaults, so they carry over from run to run.
class OVFirstRunTips
{
public:
    // How often the advanced-search tip has been shown; it stops at 4.
    static inline const QString advancedSearchDisplayedKey = QStringLiteral("AdvancedSearchDisplayed");
    // At how many launches the advertisement has been shown; 3 means never again.
    static inline const QString advertisementShownKey = QStringLiteral("MOBIQO_ADVERTISEMENT_SHOWN");

    enum class HelpBubble
    {
        None,
        AddFoods,      // both texts: how to search, and the advanced-search tip
        AdvancedSearch // the advanced-search tip alone
    };

    explicit OVFirstRunTips(UserDefaults& defaults);

    // The bubble for a store holding that many consumed foods (every user, every day): adding foods is explained
    // while there are at most 4, then the advanced search while its tip has not been shown enough. A bubble
    // shown counts as a showing of the tip.
    HelpBubble helpBubbleForLaunch(int consumedFoodCount);
    bool advancedSearchTipShownEnoughTimes() const;
    void increaseNumberOfTimesAdvancedSearchShown();

    // True at the first three launches; a launch that shows the advertisement counts.
    bool advertisementForLaunch();
    void dontShowMobiqoAdAgain();

private:
    UserDefaults& m_defaults;
};
