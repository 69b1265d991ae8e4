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
class QStackedWidget;

// The main window and what it holds: the selected date's control at the top, the search field at the top right,
// the journal or in its place the food list of the search, the food actions under it, and the band with the day's
// energy along the bottom. Closing it asks first.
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

    // Kept along the bottom of the window from then on, so that no list looks complete when it may not be.
    void showStoreDamage(const QString& text);
    QString storeDamageText() const;

    bool showsFoodsView() const;
    void showFoodsView();
    void showJournalView();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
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
};
