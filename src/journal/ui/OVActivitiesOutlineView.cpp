/*
 * A right-click leaves the selection as it is, and the row it hit is kept only for the menu it
 * opens. mousePressEvent() swallows the right press before the base class can select anything;
 * contextMenuEvent() then works out the row, announces the menu, runs it and forgets the row.
 */
#include "journal/ui/OVActivitiesOutlineView.h"

#include "journal/OVActivitiesOutlineModel.h"
#include "journal/ui/OVActivityIconCell.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>

OVActivitiesOutlineView::OVActivitiesOutlineView(QWidget* parent)
    : QTreeView(parent)
    , m_contextMenu(new QMenu(this))
{
    setObjectName(QStringLiteral("activitiesOutlineView"));
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::EditKeyPressed);
    // The group row shows the column titles.
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setItemDelegateForColumn(OVActivitiesOutlineModel::IconColumn, new OVActivityIconCell(this));
}

void OVActivitiesOutlineView::setModel(QAbstractItemModel* model)
{
    QTreeView::setModel(model);
    // The sections exist only once the base class has taken the model, so the widths are set after
    // it.
    QHeaderView* columns = header();
    columns->setStretchLastSection(false);
    // Read once from the indentation in force: an indentation of 20 gives a section 44 pixels
    // wide.
    columns->resizeSection(OVActivitiesOutlineModel::IconColumn, indentation() + 24);
    columns->setSectionResizeMode(OVActivitiesOutlineModel::ActivityNameColumn, QHeaderView::Stretch);
    for (const int column :
         {OVActivitiesOutlineModel::TimeInMinutesColumn, OVActivitiesOutlineModel::DeduzovoBurnedColumn})
        columns->setSectionResizeMode(column, QHeaderView::ResizeToContents);
}

void OVActivitiesOutlineView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QTreeView::mousePressEvent(event);
}

void OVActivitiesOutlineView::contextMenuEvent(QContextMenuEvent* event)
{
    const QModelIndex row = indexAt(event->pos()).siblingAtColumn(0);
    const bool isUnselectedActivity =
        row.isValid() && row.parent().isValid() && !selectionModel()->isRowSelected(row.row(), row.parent());
    // One is added for the group row: the third activity, row 2 under its parent, is outline row
    // 3.
    m_rightClickedIndex = isUnselectedActivity ? row.row() + 1 : -1;
    // Emitted before the emptiness test, so a directly connected slot can still fill the menu.
    emit contextMenuAboutToOpen();
    if (!m_contextMenu->isEmpty())
        m_contextMenu->exec(event->globalPos());
    // exec() returns after the menu has closed, so a triggered action still saw the index.
    m_rightClickedIndex = -1;
    event->accept();
}

void OVActivitiesOutlineView::resizeEvent(QResizeEvent* event)
{
    QTreeView::resizeEvent(event);
    emit resized();
}
