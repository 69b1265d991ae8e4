#pragma once

#include <QTableView>

// The nutrient inspector's table: it only shows. No row can be selected, and it never takes the keyboard focus.
// Its rows and columns take the size of their contents from the first time it is shown on.
class OVNutrientDescriptionsTableView : public QTableView
{
    Q_OBJECT

public:
    explicit OVNutrientDescriptionsTableView(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void sizeToContents();

    bool m_sizedToContents = false;
};
