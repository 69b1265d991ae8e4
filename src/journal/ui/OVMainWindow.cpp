#include "journal/ui/OVMainWindow.h"

#include "journal/OVFoodsTableModel.h"
#include "journal/ui/OVDayEnergyBand.h"
#include "journal/ui/OVDaySelectionControl.h"
#include "journal/ui/OVFoodActionsBar.h"
#include "journal/ui/OVFoodsSearchField.h"
#include "journal/ui/OVFoodsTableView.h"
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
const QSize initialSize(1000, 700);

} // namespace

OVMainWindow::OVMainWindow(QWidget* journalView, OVFoodsTableModel* foodsModel)
    : m_journalView(journalView)
{
    setWindowTitle(QStringLiteral("Orvella"));
    setWindowIcon(Icons::application());
    resize(initialSize);

    m_searchField = new OVFoodsSearchField;
    m_searchField->setObjectName(QStringLiteral("searchField"));
    m_searchField->setFixedWidth(searchFieldWidth);

    m_contentStack = new QStackedWidget;
    m_contentStack->addWidget(journalView);
    m_contentStack->addWidget(makeFoodsView(foodsModel));
    m_searchField->setTableView(m_foodsTableView);

    m_foodActionsBar = new OVFoodActionsBar;
    m_daySelectionControl = new OVDaySelectionControl;
    m_daySelectionControl->setObjectName(QStringLiteral("daySelectionSegmentedControl"));

    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    auto* searchRow = new QHBoxLayout;
    searchRow->addStretch();
    searchRow->addWidget(m_daySelectionControl);
    searchRow->addStretch();
    searchRow->addWidget(m_searchField);
    layout->addLayout(searchRow);
    layout->addWidget(m_contentStack, 1);
    auto* actionsRow = new QHBoxLayout;
    actionsRow->addWidget(m_foodActionsBar);
    actionsRow->addStretch();
    layout->addLayout(actionsRow);

    // The band runs from edge to edge of the window.
    m_dayEnergyBand = new OVDayEnergyBand;
    auto* central = new QWidget;
    auto* centralLayout = new QVBoxLayout(central);
    centralLayout->setContentsMargins(0, 0, 0, 0);
    centralLayout->setSpacing(0);
    centralLayout->addWidget(content, 1);
    centralLayout->addWidget(m_dayEnergyBand);
    setCentralWidget(central);
}

QWidget* OVMainWindow::makeFoodsView(OVFoodsTableModel* foodsModel)
{
    m_foodsTableView = new OVFoodsTableView;
    m_foodsTableView->setModel(foodsModel);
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
    if (!m_storeDamage) {
        m_storeDamage = new QLabel(this);
        m_storeDamage->setStyleSheet(QStringLiteral("QLabel { color: #b00000; font-weight: bold; }"));
        statusBar()->addWidget(m_storeDamage, 1);
    }
    m_storeDamage->setText(text);
}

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
    if (m_closeQuestion && !m_closeQuestion()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}
