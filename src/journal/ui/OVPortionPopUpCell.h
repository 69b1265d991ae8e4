#pragma once

#include "journal/ui/OVContentWidthCell.h"

// The Portion cell of a consumed food, as wide as its title: a pop-up of the food's portions, filled anew for every
// row it edits, that writes the chosen portion's position back as soon as one is chosen.
class OVPortionPopUpCell : public OVContentWidthCell
{
    Q_OBJECT

public:
    explicit OVPortionPopUpCell(QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};
