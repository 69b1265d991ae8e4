#include "journal/ui/OVFirstRunPopovers.h"

#include "journal/OVFirstRunTips.h"
#include "journal/OVHelpLinks.h"
#include "journal/ui/OVFoodsSearchField.h"
#include "journal/ui/OVHelpBubbleView.h"
#include "journal/ui/OVMainWindow.h"
#include "journal/ui/OVMobiqoAdView.h"

namespace {

constexpr int popoverDistance = 2;
// The advertisement points at the place of the synchronise-now button, at the window's top-right corner.
constexpr int advertisementRightMargin = 10;
constexpr int advertisementTopMargin = 25;
constexpr QSize synchroniseButtonSize(32, 32);

} // namespace

OVFirstRunPopovers::OVFirstRunPopovers(OVMainWindow& window, UserDefaults& defaults)
    : QObject(&window)
    , m_window(window)
    , m_defaults(defaults)
{}

void OVFirstRunPopovers::showHelpBubble(int consumedFoodCount)
{
    OVFirstRunTips tips(m_defaults);
    const OVFirstRunTips::HelpBubble bubble = tips.helpBubbleForLaunch(consumedFoodCount);
    if (bubble == OVFirstRunTips::HelpBubble::None)
        return;
    auto* content = new OVHelpBubbleView;
    content->setSimpleSearchTextVisible(bubble == OVFirstRunTips::HelpBubble::AddFoods);
    connect(content, &OVHelpBubbleView::clicked, this, &OVFirstRunPopovers::closeAddFoodsHelpBubble);
    m_addFoodsHelpBubble = new AttachedPopover(
        content, &m_window, [this] { return helpBubbleLocation(); }, AttachedPopover::Side::Bottom, popoverDistance);
    m_addFoodsHelpBubble->show();
}

void OVFirstRunPopovers::showAdvertisement()
{
    OVFirstRunTips tips(m_defaults);
    if (!tips.advertisementForLaunch())
        return;
    auto* content = new OVMobiqoAdView;
    connect(content, &OVMobiqoAdView::websiteRequested, this, &OVHelpLinks::goToMobiqoWebsite);
    connect(content, &OVMobiqoAdView::manualRequested, this, &OVHelpLinks::goToMobiqoManualDownload);
    connect(content, &OVMobiqoAdView::dontShowAgainRequested, this, [this] {
        dontShowMobiqoAdAgain();
        closeAdvertisement();
    });
    connect(content, &OVMobiqoAdView::closeRequested, this, &OVFirstRunPopovers::closeAdvertisement);
    m_mobiqoAdWindow = new AttachedPopover(
        content, &m_window, [this] { return advertisementLocation(); }, AttachedPopover::Side::Bottom, popoverDistance);
    m_mobiqoAdWindow->show();
}

void OVFirstRunPopovers::closeAddFoodsHelpBubble()
{
    if (m_addFoodsHelpBubble)
        m_addFoodsHelpBubble->deleteLater();
}

void OVFirstRunPopovers::dontShowMobiqoAdAgain()
{
    OVFirstRunTips(m_defaults).dontShowMobiqoAdAgain();
}

// Below the middle of the search field, which stands at the right end of the window: the bubble stays clear of
// the meals' names at the journal's left.
QPoint OVFirstRunPopovers::helpBubbleLocation() const
{
    OVFoodsSearchField* searchField = m_window.searchField();
    return searchField->mapTo(&m_window, QPoint(searchField->width() / 2, searchField->height()));
}

QPoint OVFirstRunPopovers::advertisementLocation() const
{
    return {m_window.width() - advertisementRightMargin - synchroniseButtonSize.width() / 2,
            synchroniseButtonSize.height() + advertisementTopMargin};
}

void OVFirstRunPopovers::closeAdvertisement()
{
    if (m_mobiqoAdWindow)
        m_mobiqoAdWindow->deleteLater();
}
