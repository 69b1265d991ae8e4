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
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void OVNutrientDescriptionsTableView::setModel(QAbstractItemModel* model)
{
    QTableView::setModel(model);
    if (m_sizedToContents)
        sizeToContents();
}

void OVNutrientDescriptionsTableView::showEvent(QShowEvent* event)
{
    // Measuring every row's text costs as much as painting it, and a hidden table measures too: most starts of the
    // application never open the panel, so the table is measured once it is first shown.
    if (!m_sizedToContents) {
        m_sizedToContents = true;
        sizeToContents();
    }
    QTableView::showEvent(event);
}

void OVNutrientDescriptionsTableView::sizeToContents()
{
    verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The names take the width the numbers leave.
    if (model())
        horizontalHeader()->setSectionResizeMode(OVNutrientInspectorModel::NameColumn, QHeaderView::Stretch);
}
