#include "journal/ui/OVFirstRunPopovers.h"

#include "journal/OVFirstRunTips.h"
#include "journal/OVHelpLinks.h"
#include "journal/OVJournalOutlineModel.h"
#include "journal/ui/OVDaySelectionControl.h"
#include "journal/ui/OVFoodsSearchField.h"
#include "journal/ui/OVHelpBubbleView.h"
#include "journal/ui/OVImageAndTextCell.h"
#include "journal/ui/OVMainWindow.h"
#include "journal/ui/OVMobiqoAdView.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMenuBar>
#include <QTreeView>

namespace {

constexpr int popoverDistance = 2;
// The arrow meets the search field just below its middle.
constexpr int helpBubbleBelowMiddle = 2;
// Without a menu bar in the window (a desktop that shows it elsewhere) the advertisement hangs from the window's
// top edge, this far from its left.
constexpr int advertisementLeftMargin = 40;
// Between a meal's circle and its name, with some air.
constexpr int mealNameGap = 10;

} // namespace

OVFirstRunPopovers::OVFirstRunPopovers(OVMainWindow& window, UserDefaults& defaults, QTreeView& journal,
                                       QAction& helpMenu)
    : QObject(&window)
    , m_window(window)
    , m_defaults(defaults)
    , m_journal(journal)
    , m_helpMenu(helpMenu)
{
    // The columns change width with the window and with what they show.
    connect(journal.header(), &QHeaderView::sectionResized, this, &OVFirstRunPopovers::reposition);
    connect(journal.header(), &QHeaderView::geometriesChanged, this, &OVFirstRunPopovers::reposition);
    window.daySelectionControl()->installEventFilter(this);
}

bool OVFirstRunPopovers::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize || event->type() == QEvent::Move)
        reposition();
    return QObject::eventFilter(watched, event);
}

void OVFirstRunPopovers::showHelpBubble(int consumedFoodCount)
{
    OVFirstRunTips tips(m_defaults);
    const OVFirstRunTips::HelpBubble bubble = tips.helpBubbleForLaunch(consumedFoodCount);
    if (bubble == OVFirstRunTips::HelpBubble::None)
        return;
    auto* content = new OVHelpBubbleView;
    content->setSimpleSearchTextVisible(bubble == OVFirstRunTips::HelpBubble::AddFoods);
    connect(content, &OVHelpBubbleView::clicked, this, &OVFirstRunPopovers::closeAddFoodsHelpBubble);
    connect(content, &OVHelpBubbleView::advancedSearchRequested, this, [this] {
        closeAddFoodsHelpBubble();
        emit advancedSearchRequested();
    });
    m_addFoodsHelpBubble = new AttachedPopover(
        content, &m_window, [this] { return helpBubbleLocation(); }, AttachedPopover::Side::Left, popoverDistance,
        [this] {
            return QList<QRect>{journalNumbers(), selectedDate(), mealNames()};
        });
    connect(m_addFoodsHelpBubble, &AttachedPopover::dismissed, this, &OVFirstRunPopovers::closeAddFoodsHelpBubble);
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
    m_mobiqoAdWindow = new AttachedPopover(
        content, &m_window, [this] { return advertisementLocation(); }, AttachedPopover::Side::Bottom, popoverDistance,
        [this] {
            return QList<QRect>{journalNumbers(), selectedDate(), helpBubbleArea(), mealNames()};
        });
    connect(m_mobiqoAdWindow, &AttachedPopover::dismissed, this, &OVFirstRunPopovers::closeAdvertisement);
    // It keeps clear of the help bubble, wherever that goes; shown after it, it is also placed after it.
    if (m_addFoodsHelpBubble)
        connect(m_addFoodsHelpBubble, &AttachedPopover::placed, m_mobiqoAdWindow, &AttachedPopover::reposition);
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

// Left of the search field, which stands above the journal's number columns: the bubble, kept clear of them,
// lies over the names.
QPoint OVFirstRunPopovers::helpBubbleLocation() const
{
    const OVFoodsSearchField* searchField = m_window.searchField();
    return searchField->mapTo(&m_window, QPoint(0, searchField->height() / 2 + helpBubbleBelowMiddle));
}

// Below the title of the Help menu, where the product's website and manual stay at hand.
QPoint OVFirstRunPopovers::advertisementLocation() const
{
    const QMenuBar* menuBar = m_window.menuBar();
    const QRect title = menuBar->actionGeometry(&m_helpMenu);
    if (menuBar->isNativeMenuBar() || title.isEmpty())
        return {advertisementLeftMargin, 0};
    return menuBar->mapTo(&m_window, QPoint(title.center().x(), title.bottom()));
}

QRect OVFirstRunPopovers::journalNumbers() const
{
    const QHeaderView* header = m_journal.header();
    QRect columns;
    for (const int column : {OVJournalOutlineModel::EnergyColumn, OVJournalOutlineModel::AmountColumn,
                             OVJournalOutlineModel::PortionColumn})
        columns |= QRect(header->sectionViewportPosition(column), 0, header->sectionSize(column), header->height());
    if (columns.isEmpty())
        return {};
    const QPoint topLeft = header->viewport()->mapTo(&m_window, columns.topLeft());
    const int bottom = m_journal.mapTo(&m_window, QPoint(0, m_journal.height())).y();
    return {topLeft, QPoint(topLeft.x() + columns.width() - 1, bottom)};
}

QRect OVFirstRunPopovers::selectedDate() const
{
    const QWidget* control = m_window.daySelectionControl();
    return QRect(control->mapTo(&m_window, QPoint(0, 0)), control->size());
}

QRect OVFirstRunPopovers::mealNames() const
{
    const QAbstractItemModel* model = m_journal.model();
    QRect names;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex name = model->index(row, OVJournalOutlineModel::NameColumn);
        QRect shown = m_journal.visualRect(name);
        const int textWidth = QFontMetrics(OVImageAndTextCell::titleFont()).horizontalAdvance(name.data().toString());
        shown.setWidth(std::min(shown.width(), OVImageAndTextCell::imageMargin + mealNameGap + textWidth));
        names |= shown;
    }
    if (names.isEmpty())
        return {};
    return {m_journal.viewport()->mapTo(&m_window, names.topLeft()), names.size()};
}

QRect OVFirstRunPopovers::helpBubbleArea() const
{
    return m_addFoodsHelpBubble && m_addFoodsHelpBubble->isVisible()
               ? m_addFoodsHelpBubble->coveredArea().boundingRect()
               : QRect();
}

void OVFirstRunPopovers::reposition()
{
    // A hidden window, also one on its way out, has nothing to place; shown again, the bubbles place themselves.
    if (!m_window.isVisible())
        return;
    for (AttachedPopover* popover : {m_addFoodsHelpBubble.data(), m_mobiqoAdWindow.data()}) {
        if (popover)
            popover->reposition();
    }
}

void OVFirstRunPopovers::closeAdvertisement()
{
    if (m_mobiqoAdWindow)
        m_mobiqoAdWindow->deleteLater();
}
