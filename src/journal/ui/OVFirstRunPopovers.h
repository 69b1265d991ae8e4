#pragma once

#include "platform/ui/AttachedPopover.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>

class OVMainWindow;
class QAction;
class QTreeView;
class UserDefaults;

// The help bubble beside the search field and the advertisement below the Help menu, each laid over the main
// window at the launches where OVFirstRunTips shows it, and put away when the user is done with it. Neither ever
// covers the journal's numbers, the Energy, Amount and Portion columns; where there is room they leave each other
// and the meals' names in sight too.
class OVFirstRunPopovers : public QObject
{
    Q_OBJECT

public:
    // `journal` shows the day's journal (its columns those of OVJournalOutlineModel); `helpMenu` is the menu bar's
    // entry of the Help menu, which also holds the advertised product's links.
    OVFirstRunPopovers(OVMainWindow& window, UserDefaults& defaults, QTreeView& journal, QAction& helpMenu);

    // The journal's number of consumed foods decides which bubble, if any (-1 when it could not be counted).
    void showHelpBubble(int consumedFoodCount);
    void showAdvertisement();

    // Null once put away.
    AttachedPopover* addFoodsHelpBubble() const { return m_addFoodsHelpBubble; }
    AttachedPopover* mobiqoAdWindow() const { return m_mobiqoAdWindow; }

    void closeAddFoodsHelpBubble();
    void dontShowMobiqoAdAgain();

signals:
    // The help bubble's tip asks for the advanced search; the bubble has gone.
    void advancedSearchRequested();

private:
    QPoint helpBubbleLocation() const;
    QPoint advertisementLocation() const;
    // In the window's coordinates, what the bubbles keep clear of, in this order: the journal's number columns
    // from their header to the journal's bottom, the help bubble (for the advertisement), the meals' names.
    QRect journalNumbers() const;
    QRect selectedDate() const;
    QRect helpBubbleArea() const;
    QRect mealNames() const;
    void reposition();
    // The selected date's control changes its width with the date it shows.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeAdvertisement();

    OVMainWindow& m_window;
    UserDefaults& m_defaults;
    QTreeView& m_journal;
    QAction& m_helpMenu;
    QPointer<AttachedPopover> m_addFoodsHelpBubble;
    QPointer<AttachedPopover> m_mobiqoAdWindow;
};
