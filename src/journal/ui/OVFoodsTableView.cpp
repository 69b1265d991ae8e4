/*
 * A row table whose selection can be moved from outside and outlives a reset of its model.
 * selectedRow() reduces an extended selection to one row, and the moves, the Return key and the
 * reset handling build on it. Programmatic selections go through selectOnlyRow(). Changes reach
 * listeners through the selection model's signal, which is connected anew with each model.
 */
#include "journal/ui/OVFoodsTableView.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

OVFoodsTableView::OVFoodsTableView(QWidget* parent)
    : QTableView(parent)
{
    setSelectionBehavior(SelectRows);
    setSelectionMode(ExtendedSelection);
    setEditTriggers(NoEditTriggers);
    setShowGrid(false);
    setAlternatingRowColors(true);
    setWordWrap(false);
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
}

void OVFoodsTableView::setModel(QAbstractItemModel* model)
{
    if (this->model())
        disconnect(this->model(), nullptr, this, nullptr);
    QTableView::setModel(model);
    if (!model)
        return;
    // Column 0 has a header section only once a model with columns is set, so this cannot be done
    // in the constructor.
    horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    // The base setModel() installs a new selection model, so the connection has to be made after
    // it.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &OVFoodsTableView::selectionDidChange);
    // Connected after the view's own handling of the reset, which clears the selection.
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [this] { m_rowBeforeReset = selectedRow(); });
    // The index is kept, not the food: with row 3 selected before, five new rows give row 3 again,
    // while two new rows leave nothing selected.
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        selectOnlyRow(m_rowBeforeReset);
        // Selecting the row again announces itself; a selection the reset dropped for good does not.
        if (selectedRow() < 0)
            emit selectionDidChange();
    });
}

int OVFoodsTableView::selectedRow() const
{
    const QItemSelectionModel* selection = selectionModel();
    if (!selection)
        return -1;
    const QModelIndex current = selection->currentIndex();
    // The current row can be unselected, for instance after a Ctrl-click on it; then the lowest
    // selected row in the table counts, so of 2, 5 and 3 it is 5.
    if (current.isValid() && selection->isRowSelected(current.row(), current.parent()))
        return current.row();
    const QModelIndexList rows = selection->selectedRows();
    if (rows.isEmpty())
        return -1;
    return std::max_element(rows.cbegin(), rows.cend(),
                            [](const QModelIndex& left, const QModelIndex& right) { return left.row() < right.row(); })
        ->row();
}

void OVFoodsTableView::selectOnlyRow(int row)
{
    if (!selectionModel())
        return;
    const QModelIndex index = model()->index(row, 0);
    if (!index.isValid()) {
        // Also forgets the current index, not just the selection.
        selectionModel()->clear();
        return;
    }
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
}

void OVFoodsTableView::moveUp()
{
    const int row = selectedRow();
    if (row > 0)
        selectOnlyRow(row - 1);
}

void OVFoodsTableView::moveDown()
{
    const int row = selectedRow();
    // Without a selection the row is -1, so this selects row 0 if there is one. On the last of
    // three rows, 3 < 3 fails and the selection stays.
    if (model() && row + 1 < model()->rowCount())
        selectOnlyRow(row + 1);
}

void OVFoodsTableView::keyPressEvent(QKeyEvent* event)
{
    const bool chooses = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!chooses) {
        QTableView::keyPressEvent(event);
        return;
    }
    // Return is consumed even when no row is selected, so it does not travel on to the parent.
    event->accept();
    const int row = selectedRow();
    if (row >= 0)
        emit rowChosen(row);
}

void OVFoodsTableView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || !index.isValid()) {
        QTableView::mouseDoubleClickEvent(event);
        return;
    }
    event->accept();
    // Selected before the signal, so a listener that asks selectedRow() gets the row it is told
    // about.
    selectOnlyRow(index.row());
    emit rowChosen(index.row());
}
