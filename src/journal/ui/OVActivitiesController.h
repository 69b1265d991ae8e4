#pragma once

#include <QList>
#include <QModelIndex>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSplitter>

#include "journal/ui/OVActivitiesOutlineView.h"
#include <QString>

#include <functional>

class AttachedPopover;
class OVActivitiesOutlineModel;
class OVActivitiesSearchPanel;
class OVActivity;
class OVUser;
class QAction;
class QWidget;

namespace store {
class ObjectContext;
}

// The day's activities journal below the food journal: the outline with its group row, the split view between
// the two journals (the activities part expanded or collapsed to its group row, kept in the user defaults), the
// bubble that adds an activity of a type or of energy alone, in-place editing, and Cut, Copy, Paste and Delete
// (which the Edit menu sends here while the outline has the keyboard focus).
class OVActivitiesController : public QObject
{
    Q_OBJECT

public:
    static inline const QString activitiesViewExpandedKey = QStringLiteral("OVActivitiesViewExpanded");
    // The food journal keeps at least this share of the split view.
    static constexpr double journalShare = 0.66;
    // Minutes of a new activity of a type.
    static constexpr int newActivityMinutes = 30;

    OVActivitiesController(store::ObjectContext* context, std::function<QString()> selectedDay,
                           std::function<OVUser*()> currentUser, QObject* parent = nullptr);
    ~OVActivitiesController() override;

    // The split view with the journal on top and the activities below; the main window places it.
    QSplitter* makeSplitView(QWidget* journalView);
    // The window the bubble and alerts sit on.
    void setMainWindow(QWidget* mainWindow) { m_mainWindow = mainWindow; }

    OVActivitiesOutlineView* activitiesOutlineView() const { return m_view; }
    OVActivitiesOutlineModel* outlineModel() const { return m_model; }
    QSplitter* consumedSplitView() const { return m_splitView; }
    // Null until the bubble first opened.
    OVActivitiesSearchPanel* activitiesSearchView() const { return m_panel; }
    // The context menu's Delete, which acts on the right-clicked activity when there is one.
    QAction* contextDeleteAction() const { return m_contextDeleteAction; }

    void reloadActivities();
    // Also expands the group row when the part is expanded; follows every rebuild of the food journal.
    void reloadActivitiesWithExpanding();

    void expandOutlineView();
    void collapseOutlineView();
    bool outlineViewExpanded() const { return m_expanded; }
    // At start the user default decides.
    void applyExpansionDefault();

    void openActivitiesSearchPanel();
    void closeSearchPanel();
    bool isActivitiesSearchPanelOpen() const;
    // The bubble's OK: adds an activity of the selected type, or with the switch on, of the typed energy.
    void activitySearchPanelOK();

    void cut();
    void copy();
    void paste();
    void deleteActivity();
    bool cutCopyEnabled() const;
    bool pasteboardHasActivities() const;
    bool activityDeleteEnabled() const;

    QList<OVActivity*> selectedActivities() const;
    bool isRootSelected() const;

signals:
    // Activities were added, edited, deleted or pasted: the day's burned energy must be shown anew.
    void activitiesChanged();
    // What Cut, Copy, Paste and Delete would act on may have changed (a reload, the selection).
    void editStateChanged();

private:
    void makeContextMenu();
    void loadPanel();
    void addTypedActivity();
    void addUnknownActivity();
    void finishAdding(OVActivity* activity);
    void deleteActivities(const QList<OVActivity*>& activities);
    void selectionDidChange();
    void constrainDivider(int position);
    void keepCollapsed();
    void moveDivider(int position);
    int collapsedHeight() const;
    QPoint anchorPoint() const;
    QModelIndexList selectedRows() const;

    store::ObjectContext* m_context;
    std::function<QString()> m_selectedDay;
    std::function<OVUser*()> m_currentUser;
    OVActivitiesOutlineModel* m_model;
    QPointer<OVActivitiesOutlineView> m_view;
    QPointer<QSplitter> m_splitView;
    QPointer<QWidget> m_mainWindow;
    OVActivitiesSearchPanel* m_panel = nullptr;
    QPointer<AttachedPopover> m_popover;
    QAction* m_contextDeleteAction = nullptr;
    bool m_expanded = false;
};
