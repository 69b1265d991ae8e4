#pragma once

#include "platform/ui/AttachedPopover.h"

#include <QObject>
#include <QPointer>

class OVMainWindow;
class UserDefaults;

// The help bubble below the search field and the advertisement at the window's top-right corner, each laid over
// the main window at the launches where OVFirstRunTips shows it, and put away when the user is done with it.
class OVFirstRunPopovers : public QObject
{
    Q_OBJECT

public:
    OVFirstRunPopovers(OVMainWindow& window, UserDefaults& defaults);

    // The journal's number of consumed foods decides which bubble, if any (-1 when it could not be counted).
    void showHelpBubble(int consumedFoodCount);
    void showAdvertisement();

    // Null once put away.
    AttachedPopover* addFoodsHelpBubble() const { return m_addFoodsHelpBubble; }
    AttachedPopover* mobiqoAdWindow() const { return m_mobiqoAdWindow; }

    void closeAddFoodsHelpBubble();
    void dontShowMobiqoAdAgain();

private:
    QPoint helpBubbleLocation() const;
    QPoint advertisementLocation() const;
    void closeAdvertisement();

    OVMainWindow& m_window;
    UserDefaults& m_defaults;
    QPointer<AttachedPopover> m_addFoodsHelpBubble;
    QPointer<AttachedPopover> m_mobiqoAdWindow;
};
