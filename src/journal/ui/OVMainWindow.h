#pragma once

#include <QMainWindow>

#include <functional>

class OVDaySelectionControl;
class OVDayEnergyBand;
class OVFoodActionsBar;
class OVFoodsSearchField;
class OVFoodsTableModel;
class OVFoodsTableView;
class QLabel;
class OVMainContentView;
class OVModeControl;
class QStackedWidget;

// The main window and what it holds: the choice of mode at the top left, the selected date's control at the top,
// the search field at the top right, and under them the page of the mode. The diet page (mainContentView) holds
// the food actions, the journal or in its place the food list of the search, and the band with the day's energy
// along the bottom; the report pages (reportView, mainContentViewForWeight) are the reports'. Closing it asks
// first.
class OVMainWindow : public QMainWindow
{
    Q_OBJECT

public:
    // True lets the window close.
    using CloseQuestion = std::function<bool()>;

    OVMainWindow(QWidget* journalView, OVFoodsTableModel* foodsModel);

    // Asked at every close; without it the window closes.
    void setCloseQuestion(CloseQuestion question) { m_closeQuestion = std::move(question); }

    OVFoodsSearchField* searchField() const { return m_searchField; }
    QWidget* journalView() const { return m_journalView; }
    QWidget* foodsView() const { return m_foodsView; }
    OVFoodsTableView* foodsTableView() const { return m_foodsTableView; }
    OVFoodActionsBar* foodActionsBar() const { return m_foodActionsBar; }
    OVDaySelectionControl* daySelectionControl() const { return m_daySelectionControl; }
    OVDayEnergyBand* dayEnergyBand() const { return m_dayEnergyBand; }
    OVModeControl* modeControl() const { return m_modeControl; }
    OVMainContentView* mainContentView() const { return m_mainContentView; }
    QWidget* reportView() const { return m_reportView; }
    // The report's page takes the place of the empty one; the window owns it.
    void setReportView(QWidget* view);
    void setWeightReportView(QWidget* view);
    QWidget* mainContentViewForWeight() const { return m_mainContentViewForWeight; }
    // The page shown: one of the three above.
    QWidget* contentView() const;
    void setContentView(QWidget* view);

    // Kept along the bottom of the window from then on, so that no list looks complete when it may not be.
    void showStoreDamage(const QString& text);
    QString storeDamageText() const;

    bool showsFoodsView() const;
    void showFoodsView();
    void showJournalView();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Puts the view in the page's place in the mode stack, shown when the page was.
    void replacePage(QWidget*& page, QWidget* view);
    QWidget* makeFoodsView(OVFoodsTableModel* foodsModel);

    CloseQuestion m_closeQuestion;
    QWidget* m_journalView;
    OVFoodsSearchField* m_searchField = nullptr;
    QStackedWidget* m_contentStack = nullptr;
    QWidget* m_foodsView = nullptr;
    OVFoodsTableView* m_foodsTableView = nullptr;
    OVFoodActionsBar* m_foodActionsBar = nullptr;
    OVDaySelectionControl* m_daySelectionControl = nullptr;
    OVDayEnergyBand* m_dayEnergyBand = nullptr;
    QLabel* m_storeDamage = nullptr;
    OVModeControl* m_modeControl = nullptr;
    QStackedWidget* m_modeStack = nullptr;
    OVMainContentView* m_mainContentView = nullptr;
    QWidget* m_reportView = nullptr;
    QWidget* m_mainContentViewForWeight = nullptr;
};
