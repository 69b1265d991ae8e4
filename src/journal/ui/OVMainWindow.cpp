/*
 * Assembles the window from two nested stacks: the outer one holds a page for each mode, the inner
 * one, inside the diet page, swaps the journal with the food list. The constructor creates the
 * widgets without parents and leaves it to the layouts and stacks to adopt them, so the member
 * pointers do not own anything. Report pages start as empty widgets and are exchanged later, and
 * closing first consults a question set from outside.
 */
#include "journal/ui/OVMainWindow.h"

#include "journal/OVFoodsTableModel.h"
#include "journal/ui/OVDayEnergyBand.h"
#include "journal/ui/OVDaySelectionControl.h"
#include "journal/ui/OVFoodActionsBar.h"
#include "journal/ui/OVFoodsSearchField.h"
#include "journal/ui/OVFoodsTableView.h"
#include "journal/ui/OVMainContentView.h"
#include "journal/ui/OVModeControl.h"
#include "journal/ui/OVRelevanceBarDelegate.h"
#include "platform/ui/Icons.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

constexpr int searchFieldWidth = 260;
constexpr int contentMargin = 9;
const QSize initialSize(1000, 700);

} // namespace

// The journal view is adopted by the inner stack and dies with the window. The foods model is only
// shown and still belongs to the caller.
OVMainWindow::OVMainWindow(QWidget* journalView, OVFoodsTableModel* foodsModel)
    : m_journalView(journalView)
{
    setWindowTitle(QStringLiteral("Orvella"));
    setWindowIcon(Icons::application());
    resize(initialSize);

    m_searchField = new OVFoodsSearchField;
    m_searchField->setObjectName(QStringLiteral("searchField"));
    m_searchField->setFixedWidth(searchFieldWidth);

    // A stack shows the first widget added to it, so the window opens with the journal.
    m_contentStack = new QStackedWidget;
    m_contentStack->addWidget(journalView);
    m_contentStack->addWidget(makeFoodsView(foodsModel));
    // Must follow makeFoodsView, which creates the table.
    m_searchField->setTableView(m_foodsTableView);

    m_foodActionsBar = new OVFoodActionsBar;
    m_daySelectionControl = new OVDaySelectionControl;
    m_daySelectionControl->setObjectName(QStringLiteral("daySelectionSegmentedControl"));

    // The diet page: the food actions over the journal, the band with the day's energy along the bottom, which
    // runs from edge to edge of the window.
    m_mainContentView = new OVMainContentView;
    m_mainContentView->setObjectName(QStringLiteral("mainContentView"));
    auto* actionsRow = new QHBoxLayout;
    actionsRow->setContentsMargins(contentMargin, 0, contentMargin, 0);
    actionsRow->addWidget(m_foodActionsBar, 0, Qt::AlignVCenter);
    actionsRow->addStretch();
    auto* actionsBand = new QWidget;
    // The same height as the band the page paints, so that with no margins around it the row of
    // actions lies exactly over that band.
    actionsBand->setFixedHeight(OVMainContentView::topBandHeight);
    actionsBand->setLayout(actionsRow);
    m_dayEnergyBand = new OVDayEnergyBand;
    auto* dietLayout = new QVBoxLayout(m_mainContentView);
    dietLayout->setContentsMargins(0, 0, 0, 0);
    dietLayout->setSpacing(0);
    dietLayout->addWidget(actionsBand);
    auto* journalArea = new QVBoxLayout;
    journalArea->setContentsMargins(contentMargin, contentMargin, contentMargin, contentMargin);
    journalArea->addWidget(m_contentStack);
    dietLayout->addLayout(journalArea, 1);
    dietLayout->addWidget(m_dayEnergyBand);

    // The pages of the other modes come from the reports; empty until they are set.
    m_reportView = new QWidget;
    m_reportView->setObjectName(QStringLiteral("reportView"));
    m_mainContentViewForWeight = new QWidget;
    m_mainContentViewForWeight->setObjectName(QStringLiteral("mainContentViewForWeight"));
    m_modeStack = new QStackedWidget;
    m_modeStack->addWidget(m_mainContentView);
    m_modeStack->addWidget(m_reportView);
    m_modeStack->addWidget(m_mainContentViewForWeight);

    auto* central = new QWidget;
    auto* centralLayout = new QVBoxLayout(central);
    centralLayout->setContentsMargins(0, 0, 0, 0);
    centralLayout->setSpacing(0);
    auto* topRow = new QHBoxLayout;
    topRow->setContentsMargins(contentMargin, contentMargin, contentMargin, contentMargin);
    m_modeControl = new OVModeControl(central);
    m_modeControl->setObjectName(QStringLiteral("modeControl"));
    topRow->addWidget(m_modeControl);
    topRow->addStretch();
    topRow->addWidget(m_daySelectionControl);
    // The two equal stretches share the free width, so the date control stands midway between its
    // neighbours, which need not be the middle of the window.
    topRow->addStretch();
    topRow->addWidget(m_searchField);
    centralLayout->addLayout(topRow);
    centralLayout->addWidget(m_modeStack, 1);
    setCentralWidget(central);
    // Until the reports' pages are there, only the diet mode leads somewhere.
    m_modeControl->setModeAvailable(OVModeControl::ReportMode, false);
    // Setting a report page does not touch the mode control, so whoever sets one must also make
    // its mode available.
    m_modeControl->setModeAvailable(OVModeControl::WeightReportMode, false);
}

QWidget* OVMainWindow::contentView() const
{
    return m_modeStack->currentWidget();
}

// The view must already be a page of the mode stack; the stack does not switch to any other
// widget.
void OVMainWindow::setContentView(QWidget* view)
{
    m_modeStack->setCurrentWidget(view);
}

QWidget* OVMainWindow::makeFoodsView(OVFoodsTableModel* foodsModel)
{
    m_foodsTableView = new OVFoodsTableView;
    m_foodsTableView->setModel(foodsModel);
    // The table is made the delegate's parent because a view does not take ownership of its
    // delegates.
    m_foodsTableView->setItemDelegateForColumn(OVFoodsTableModel::RelevanceColumn,
                                               new OVRelevanceBarDelegate(m_foodsTableView));
    m_foodsView = new QWidget;
    m_foodsView->setObjectName(QStringLiteral("foodsView"));
    auto* foodsLayout = new QVBoxLayout(m_foodsView);
    foodsLayout->setContentsMargins(0, 0, 0, 0);
    foodsLayout->addWidget(m_foodsTableView);
    return m_foodsView;
}

void OVMainWindow::showStoreDamage(const QString& text)
{
    // The label is made on the first report only, and later ones replace its text. statusBar()
    // also creates the bar on first use, so nothing here makes one before there is damage to show.
    if (!m_storeDamage) {
        m_storeDamage = new QLabel(this);
        m_storeDamage->setStyleSheet(QStringLiteral("QLabel { color: #b00000; font-weight: bold; }"));
        statusBar()->addWidget(m_storeDamage, 1);
    }
    m_storeDamage->setText(text);
}

void OVMainWindow::setReportView(QWidget* view)
{
    replacePage(m_reportView, view);
}

void OVMainWindow::setWeightReportView(QWidget* view)
{
    replacePage(m_mainContentViewForWeight, view);
}

// The page is a reference to the member, which ends up pointing at the new view. The view must not
// be the current page itself, as that is deleted.
void OVMainWindow::replacePage(QWidget*& page, QWidget* view)
{
    // Read before anything moves, because removing the current page makes the stack choose
    // another.
    const bool shown = m_modeStack->currentWidget() == page;
    // For a page at index 1 the view takes 1 and pushes the old page to 2; removing that leaves
    // the other pages where they were. removeWidget does not delete, hence the delete after it.
    m_modeStack->insertWidget(m_modeStack->indexOf(page), view);
    m_modeStack->removeWidget(page);
    delete page;
    page = view;
    if (shown)
        m_modeStack->setCurrentWidget(view);
}

// Empty as long as no damage has been reported.
QString OVMainWindow::storeDamageText() const
{
    return m_storeDamage ? m_storeDamage->text() : QString();
}

bool OVMainWindow::showsFoodsView() const
{
    return m_contentStack->currentWidget() == m_foodsView;
}

void OVMainWindow::showFoodsView()
{
    m_contentStack->setCurrentWidget(m_foodsView);
}

void OVMainWindow::showJournalView()
{
    m_contentStack->setCurrentWidget(m_journalView);
}

void OVMainWindow::closeEvent(QCloseEvent* event)
{
    // With no question set the test is skipped. A refusal ignores the event, which keeps the
    // window open.
    if (m_closeQuestion && !m_closeQuestion()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}
