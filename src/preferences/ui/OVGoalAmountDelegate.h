#pragma once

#include <QStyledItemDelegate>

// The goal amounts of the users module: shown and typed as the windows show numbers, in the nutrient's
// decimals, never negative. The item's edit role holds the amount as a number, Qt::UserRole the nutrient key.
class OVGoalAmountDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QString displayText(const QVariant& value, const QLocale& locale) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};
