/*
 * Sets up a tree for the journal's outline model, with a delegate per column, and changes how
 * right-clicks and outside drops behave. A right press is swallowed in mousePressEvent;
 * contextMenuEvent then records the row under the mouse, rebuilds the meal items from the model's
 * top-level rows and runs the menu until it closes. Slots of the menu's actions can read the
 * recorded row while the menu runs, since it is cleared straight afterwards. Drag and drop stays
 * with QTreeView, apart from the action reported to outside sources.
 */
#include "journal/ui/OVConsumedFoodsTableOutlineView.h"

#include "journal/OVJournalOutlineModel.h"
#include "journal/ui/OVContentWidthCell.h"
#include "journal/ui/OVImageAndTextCell.h"
#include "journal/ui/OVMealIconCell.h"
#include "journal/ui/OVPortionPopUpCell.h"
#include "journal/ui/OVScroller.h"
#include "journal/ui/OVVerticalCenteredTextFieldCell.h"
#include "platform/foundation/StringTable.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>

OVConsumedFoodsTableOutlineView::OVConsumedFoodsTableOutlineView(QWidget* parent)
    : QTreeView(parent)
    , m_contextMenu(new QMenu(this))
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::EditKeyPressed);
    // The view does not take ownership of column delegates; the parent passed here is what deletes
    // them.
    setItemDelegateForColumn(OVJournalOutlineModel::ColorColumn, new OVMealIconCell(this));
    setItemDelegateForColumn(OVJournalOutlineModel::NameColumn, new OVImageAndTextCell(this));
    setItemDelegateForColumn(OVJournalOutlineModel::EnergyColumn, new OVContentWidthCell(this));
    setItemDelegateForColumn(OVJournalOutlineModel::AmountColumn,
                             new OVVerticalCenteredTextFieldCell(OVJournalOutlineModel::amountDecimals, this));
    setItemDelegateForColumn(OVJournalOutlineModel::PortionColumn, new OVPortionPopUpCell(this));
    setVerticalScrollBar(new OVScroller(Qt::Vertical, this));
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::CopyAction);
    setDropIndicatorShown(true);
}

void OVConsumedFoodsTableOutlineView::setModel(QAbstractItemModel* model)
{
    // The header has sections only once the base class holds the model, and the sizes and modes
    // below are set per section.
    QTreeView::setModel(model);
    QHeaderView* columns = header();
    columns->setStretchLastSection(false);
    // Otherwise the style's minimum width would keep a column wider than its short content.
    columns->setMinimumSectionSize(0);
    // The indentation takes its share of the column, so it is added to the cell's 24 pixels: an
    // indentation of 20 gives 44. A later change of indentation does not change this width.
    columns->resizeSection(OVJournalOutlineModel::ColorColumn, indentation() + 24);
    // The name takes the room the numbers and the portion leave.
    columns->setSectionResizeMode(OVJournalOutlineModel::NameColumn, QHeaderView::Stretch);
    for (const int column : {OVJournalOutlineModel::EnergyColumn, OVJournalOutlineModel::AmountColumn,
                             OVJournalOutlineModel::PortionColumn})
        columns->setSectionResizeMode(column, QHeaderView::ResizeToContents);
}

void OVConsumedFoodsTableOutlineView::setRightClickedIndex(std::optional<QPersistentModelIndex> index)
{
    m_rightClickedIndex = std::move(index);
}

void OVConsumedFoodsTableOutlineView::setItemsEnabled(bool enabled)
{
    for (QAction* action : m_contextMenu->actions())
        action->setEnabled(enabled);
}

void OVConsumedFoodsTableOutlineView::mousePressEvent(QMouseEvent* event)
{
    // The base class would change the selection on this press. The context menu arrives as an
    // event of its own, so swallowing the press does not stop it.
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QTreeView::mousePressEvent(event);
}

void OVConsumedFoodsTableOutlineView::contextMenuEvent(QContextMenuEvent* event)
{
    // Empty space gives an invalid index, whose sibling is invalid too, so nothing is recorded
    // there. Meal rows have no parent and are ruled out the same way; a consumed food has its meal
    // as parent.
    const QModelIndex row = indexAt(event->pos()).siblingAtColumn(0);
    const bool isUnselectedConsumedFood =
        row.isValid() && row.parent().isValid() && !selectionModel()->isRowSelected(row.row(), row.parent());
    setRightClickedIndex(isUnselectedConsumedFood ? std::optional(QPersistentModelIndex(row)) : std::nullopt);
    if (!m_contextMenu->isEmpty()) {
        rebuildMealActions();
        // Items are enabled when the menu opens; only the moment after it closes depends on the clicked row.
        setItemsEnabled(true);
        m_contextMenu->exec(event->globalPos());
    }
    // Has to run before the reset below, which clears the value tested here. After a click on an
    // unselected food the items stay disabled until the menu next opens or setItemsEnabled is
    // called.
    setItemsEnabled(!m_rightClickedIndex);
    setRightClickedIndex(std::nullopt);
    event->accept();
}

void OVConsumedFoodsTableOutlineView::rebuildMealActions()
{
    // Finds the first place held by the old meal items before they are deleted. With the items
    // Copy, meal A, meal B, Delete the position is 1; without old meal items it is the end of the
    // menu.
    const QList<QAction*> present = m_contextMenu->actions();
    qsizetype position = present.size();
    for (QAction* action : std::as_const(m_mealActions))
        position = std::min(position, present.indexOf(action));
    // Deleting an action also takes it out of the menu, so the list has to be read again
    // afterwards.
    qDeleteAll(m_mealActions);
    m_mealActions.clear();

    const QList<QAction*> remaining = m_contextMenu->actions();
    // In the example this is Delete, now at index 1. Past the end the value is null, and inserting
    // before null appends. Inserting each new item before the same action keeps the meals in row
    // order.
    QAction* before = remaining.value(position, nullptr);
    const QString prefix = StringTable::localizedString(QStringLiteral("...as "));
    const int mealRows = model() ? model()->rowCount() : 0;
    for (int mealRow = 0; mealRow < mealRows; ++mealRow) {
        const QString name = model()->index(mealRow, OVJournalOutlineModel::NameColumn).data().toString();
        auto* action = new QAction(prefix + name, m_contextMenu);
        action->setData(mealRow);
        // The row is captured by value and is the one the meal had when the menu opened.
        connect(action, &QAction::triggered, this, [this, mealRow] { emit changeConsumedFoodMealRequested(mealRow); });
        m_contextMenu->insertAction(before, action);
        m_mealActions.append(action);
    }
}

void OVConsumedFoodsTableOutlineView::dragMoveEvent(QDragMoveEvent* event)
{
    QTreeView::dragMoveEvent(event);
    // The source is null for a drag from another application, so that counts as outside too. Drags
    // within the view keep the action the base class chose.
    if (event->isAccepted() && event->source() != this)
        event->setDropAction(Qt::CopyAction);
}

void OVConsumedFoodsTableOutlineView::dropEvent(QDropEvent* event)
{
    // The base class carries out the drop first; the action set afterwards is what the source of
    // the drag is told.
    QTreeView::dropEvent(event);
    // The item view accepts the proposed action; a file manager would delete a file it was told had moved.
    if (event->isAccepted() && event->source() != this)
        event->setDropAction(Qt::CopyAction);
}
