#pragma once

#include <QTreeView>

class QMenu;

// The activities outline: the group row and the day's activities below it. A right-click does not change the
// selection: on an activity outside the selection the context menu's actions apply to that activity alone
// (rightClickedIndex, the outline row, the group row being row 0), elsewhere to the selection. The right-clicked
// row counts only while the menu it opened is open.
class OVActivitiesOutlineView : public QTreeView
{
    Q_OBJECT

public:
    explicit OVActivitiesOutlineView(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;

    QMenu* contextMenu() const { return m_contextMenu; }
    // The outline row of the activity the open context menu was opened on, or -1.
    int rightClickedIndex() const { return m_rightClickedIndex; }

signals:
    // The context menu is about to open; rightClickedIndex() is set.
    void contextMenuAboutToOpen();
    void resized();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QMenu* m_contextMenu;
    int m_rightClickedIndex = -1;
};
