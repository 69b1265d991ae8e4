/*
 * Edits a cell with a combo box that the view opens, fills through setEditorData and reads through
 * setModelData. Choosing an item commits and closes at once, without waiting for the editor to
 * lose the focus.
 */
#include "journal/ui/OVPortionPopUpCell.h"

#include "journal/OVJournalOutlineModel.h"

#include <QComboBox>

OVPortionPopUpCell::OVPortionPopUpCell(QObject* parent)
    : OVContentWidthCell(parent)
{}

QWidget* OVPortionPopUpCell::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* popUp = new QComboBox(parent);
    // The delegate's signals are not const; emitting them changes nothing of the delegate.
    auto* self = const_cast<OVPortionPopUpCell*>(this);
    // activated comes only from the user's choice, not from filling the box. The commit must come
    // first, since closing ends the editor it reads from.
    connect(popUp, &QComboBox::activated, self, [self, popUp] {
        emit self->commitData(popUp);
        emit self->closeEditor(popUp);
    });
    return popUp;
}

void OVPortionPopUpCell::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* popUp = static_cast<QComboBox*>(editor);
    const QSignalBlocker quiet(popUp);
    popUp->clear();
    popUp->addItems(index.data(OVJournalOutlineModel::PortionTitlesRole).toStringList());
    popUp->setCurrentIndex(index.data(OVJournalOutlineModel::SelectedPortionTitleRole).toInt());
}

void OVPortionPopUpCell::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    const int chosen = static_cast<QComboBox*>(editor)->currentIndex();
    // The index is -1 when the food offers no portions; nothing is written then.
    if (chosen >= 0)
        model->setData(index, chosen, Qt::EditRole);
}
