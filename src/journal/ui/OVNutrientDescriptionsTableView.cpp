#include "journal/ui/OVNutrientDescriptionsTableView.h"

#include "journal/OVNutrientInspectorModel.h"

#include <QHeaderView>

OVNutrientDescriptionsTableView::OVNutrientDescriptionsTableView(QWidget* parent)
    : QTableView(parent)
{
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(false);
    setAlternatingRowColors(true);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void OVNutrientDescriptionsTableView::setModel(QAbstractItemModel* model)
{
    QTableView::setModel(model);
    // The names take the width the numbers leave.
    horizontalHeader()->setSectionResizeMode(OVNutrientInspectorModel::NameColumn, QHeaderView::Stretch);
}
