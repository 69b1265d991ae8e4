#pragma once

#include <QList>
#include <QPersistentModelIndex>
#include <QTreeView>

#include <optional>

class QAction;
class QMenu;

// The journal's outline of meals and consumed foods. Its context menu moves consumed foods to another meal: each
// time it opens, it holds one "...as <meal>" item per meal row, in row order, where the move items stood before
// (at the end when there were none). A right-click does not change the selection: on a consumed food outside the
// selection the menu's actions apply to that food alone (rightClickedIndex), elsewhere to the selection. The Name
// column takes the width the others leave; Energy, Amount and Portion are as wide as what they show. Consumed foods
// are dragged to another meal or out of the window as a food file; food files are dropped onto it. What comes
// from outside is always copied, so the sender keeps its file.
class OVConsumedFoodsTableOutlineView : public QTreeView
{
    Q_OBJECT

public:
    explicit OVConsumedFoodsTableOutlineView(QWidget* parent = nullptr);

    // Also lays out the columns of the journal's outline model.
    void setModel(QAbstractItemModel* model) override;

    // The menu the right mouse button opens; other parts of the journal add their items to it.
    QMenu* contextMenu() const { return m_contextMenu; }
    // The meal items of the last opening, in row order.
    const QList<QAction*>& mealActions() const { return m_mealActions; }

    // The consumed-food row the open context menu was opened on, while it lies outside the selection.
    std::optional<QPersistentModelIndex> rightClickedIndex() const { return m_rightClickedIndex; }
    void setRightClickedIndex(std::optional<QPersistentModelIndex> index);
    // Enables or disables every item of the context menu.
    void setItemsEnabled(bool enabled);

signals:
    // The context menu's item of the meal row `mealRow` was chosen.
    void changeConsumedFoodMealRequested(int mealRow);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void rebuildMealActions();

    QMenu* m_contextMenu;
    QList<QAction*> m_mealActions;
    std::optional<QPersistentModelIndex> m_rightClickedIndex;
};
