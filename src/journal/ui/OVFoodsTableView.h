#pragma once

#include <QTableView>

// The table of the food list. The arrow keys of the search field move its selection (moveUp, moveDown); a reset
// of its model keeps the selected row's index. Return or a double-click on a row chooses it.
class OVFoodsTableView : public QTableView
{
    Q_OBJECT

public:
    explicit OVFoodsTableView(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;

    // The row selected last (the current row when it is selected), or -1.
    int selectedRow() const;
    // Selects that row alone and scrolls it into view; an index outside the rows selects nothing.
    void selectOnlyRow(int row);
    // Select the row above or below the selected one, when there is one.
    void moveUp();
    void moveDown();

signals:
    // The selection changed, also when a reset of the model dropped it.
    void selectionDidChange();
    // Return with a selected row, or a double-click on a row, which becomes the one selected.
    void rowChosen(int row);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    int m_rowBeforeReset = -1;
};
