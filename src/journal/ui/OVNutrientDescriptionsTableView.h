#pragma once

#include <QTableView>

// The nutrient inspector's table: it only shows. No row can be selected, and it never takes the keyboard focus.
class OVNutrientDescriptionsTableView : public QTableView
{
    Q_OBJECT

public:
    explicit OVNutrientDescriptionsTableView(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;
};
