/*
 * Connects the activities outline with the records, the split view and the search panel. Adding,
 * pasting and deleting change the context first, then reload the model, expand the group row and
 * emit activitiesChanged(). m_expanded follows the group row, through the view's signals as well
 * as direct calls, and each update is written to the user defaults and moves the divider. The
 * split view and the main window are supplied after construction, so code that a signal can reach
 * early checks for them. The search panel and its popover are made when first needed.
 */
#include "journal/ui/OVActivitiesController.h"

#include "journal/OVActivitiesOutlineModel.h"
#include "journal/OVActivitiesPasteboard.h"
#include "journal/ui/OVActivitiesOutlineView.h"
#include "journal/ui/OVActivitiesSearchPanel.h"
#include "model/OVActivity.h"
#include "model/OVActivityType.h"
#include "model/OVChangesManager.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Presenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/ObjectContext.h"
#include "platform/store/UndoManager.h"
#include "platform/ui/AttachedPopover.h"
#include "platform/ui/ControlTitle.h"
#include "platform/ui/Icons.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSplitter>

#include <algorithm>

namespace {

constexpr int panelDistance = 2;
// Space between the end of the group row's title and the point the popover is attached to.
constexpr int titleGap = 7;
// How far above its collapsed place a drag of the divider must stop.
constexpr int dragMargin = 3;

UserDefaults& defaults()
{
    return UserDefaults::standardUserDefaults();
}

} // namespace

// Members are initialised in the order of their declaration, so m_selectedDay and m_currentUser
// must stay declared before m_model. The model is built from the members because the parameters
// have been moved from by then.
OVActivitiesController::OVActivitiesController(store::ObjectContext* context, std::function<QString()> selectedDay,
                                               std::function<OVUser*()> currentUser, QObject* parent)
    : QObject(parent)
    , m_context(context)
    , m_selectedDay(std::move(selectedDay))
    , m_currentUser(std::move(currentUser))
    , m_model(new OVActivitiesOutlineModel(context, m_selectedDay, m_currentUser, this))
    , m_view(new OVActivitiesOutlineView)
{
    // The model has to be set before the selection is connected: setModel() gives the view a new
    // selection model, and a connection to the previous one would no longer report anything
    // useful.
    m_view->setModel(m_model);
    connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &OVActivitiesController::selectionDidChange);
    connect(m_view, &QTreeView::expanded, this, &OVActivitiesController::expandOutlineView);
    connect(m_view, &QTreeView::collapsed, this, [this] {
        collapseOutlineView();
        closeSearchPanel();
    });
    connect(m_view, &OVActivitiesOutlineView::resized, this, &OVActivitiesController::keepCollapsed);
    connect(m_model, &OVActivitiesOutlineModel::activityEdited, this, &OVActivitiesController::activitiesChanged);
    // Undo and redo change the records behind the cache's back: the outline shows them as after any other change.
    store::UndoManager& undoManager = m_context->undoManager();
    for (const auto done : {&store::UndoManager::didUndo, &store::UndoManager::didRedo})
        connect(&undoManager, done, this, [this] {
            reloadActivitiesWithExpanding();
            emit activitiesChanged();
        });
    // Needs the view and its context menu, and stores the action that the menu's signal later
    // enables or disables.
    makeContextMenu();
    m_model->reloadActivities();
}

// m_view is a QPointer and turns null when the split view has deleted the outline, so it is tested
// before its parent is asked for.
OVActivitiesController::~OVActivitiesController()
{
    // The split view owns the outline once it has been made.
    if (m_view && !m_view->parent())
        delete m_view;
}

void OVActivitiesController::makeContextMenu()
{
    m_contextDeleteAction = m_view->contextMenu()->addAction(Icons::named(QStringLiteral("edit-delete")),
                                                             ControlTitle::localized(QStringLiteral("Delete")));
    connect(m_contextDeleteAction, &QAction::triggered, this, &OVActivitiesController::deleteActivity);
    // What Delete can act on depends on the selection and the right-clicked row, so the action is
    // updated each time the menu is about to open.
    connect(m_view, &OVActivitiesOutlineView::contextMenuAboutToOpen, this,
            [this] { m_contextDeleteAction->setEnabled(activityDeleteEnabled()); });
}

QSplitter* OVActivitiesController::makeSplitView(QWidget* journalView)
{
    // The splitter becomes the parent of both widgets and deletes them with itself. It has no
    // parent of its own until the caller places it.
    m_splitView = new QSplitter(Qt::Vertical);
    m_splitView->setObjectName(QStringLiteral("consumedSplitView"));
    m_splitView->setChildrenCollapsible(false);
    m_splitView->addWidget(journalView);
    m_splitView->addWidget(m_view);
    // A larger window gives its room to the food journal: the activities keep their height.
    m_splitView->setStretchFactor(0, 1);
    m_splitView->setStretchFactor(1, 0);
    connect(m_splitView, &QSplitter::splitterMoved, this, &OVActivitiesController::constrainDivider);
    return m_splitView;
}

void OVActivitiesController::reloadActivities()
{
    m_model->reloadActivities();
    emit editStateChanged();
}

void OVActivitiesController::reloadActivitiesWithExpanding()
{
    // A QTreeView forgets its expanded rows when its model is reset; m_expanded remembers the
    // state outside the view so that it can be restored.
    reloadActivities();
    if (m_expanded)
        m_view->expand(m_model->rootIndex());
}

// Records the state and moves the divider but does not expand the row itself. It runs as the slot
// of the view's expanded signal, and other callers expand the view first.
void OVActivitiesController::expandOutlineView()
{
    m_expanded = true;
    defaults().setValue(activitiesViewExpandedKey, true);
    // The journal gets its minimum share: in a split view 600 high the divider goes to 396.
    if (m_splitView)
        moveDivider(static_cast<int>(journalShare * m_splitView->height()));
}

void OVActivitiesController::collapseOutlineView()
{
    m_expanded = false;
    defaults().setValue(activitiesViewExpandedKey, false);
    if (m_splitView)
        moveDivider(m_splitView->height() - collapsedHeight());
}

void OVActivitiesController::applyExpansionDefault()
{
    // The view emits expanded or collapsed only when the row really changes, so the matching
    // method is also called directly. If both happen, the second call repeats the same settings.
    if (defaults().boolForKey(activitiesViewExpandedKey)) {
        m_view->expand(m_model->rootIndex());
        expandOutlineView();
    } else {
        m_view->collapse(m_model->rootIndex());
        collapseOutlineView();
    }
}

void OVActivitiesController::openActivitiesSearchPanel()
{
    // Comes first because the popover is built around m_panel, and because it refreshes the list
    // of types at every opening.
    loadPanel();
    // Expanding moves the divider and with it the group row whose position anchorPoint() measures,
    // so it is done before the popover is shown.
    if (!m_expanded) {
        m_view->expand(m_model->rootIndex());
        expandOutlineView();
    }
    if (!m_popover) {
        m_popover = new AttachedPopover(
            m_panel, m_mainWindow, [this] { return anchorPoint(); }, AttachedPopover::Side::Right, panelDistance);
        m_popover->setObjectName(QStringLiteral("activitiesSearchPanel"));
    }
    m_popover->show();
    m_popover->raise();
    m_panel->focusField();
    // With the selection empty, the next click on the group row is a change again and can reopen
    // the panel through selectionDidChange(). Clearing does not reopen it now, since an empty
    // selection is not the group row.
    m_view->clearSelection();
}

void OVActivitiesController::closeSearchPanel()
{
    if (m_popover)
        m_popover->hide();
}

bool OVActivitiesController::isActivitiesSearchPanelOpen() const
{
    return m_popover && m_popover->isVisible();
}

// Creates and connects the panel once but fetches the activity types on every call. If the fetch
// fails, the panel gets an empty list.
void OVActivitiesController::loadPanel()
{
    if (!m_panel) {
        m_panel = new OVActivitiesSearchPanel;
        connect(m_panel, &OVActivitiesSearchPanel::okClicked, this, &OVActivitiesController::activitySearchPanelOK);
        connect(m_panel, &OVActivitiesSearchPanel::cancelClicked, this, &OVActivitiesController::closeSearchPanel);
    }
    Error error;
    const std::optional<QList<store::ManagedObject*>> records =
        m_context->execute(store::FetchRequest(OVActivityType::entityName), &error);
    if (!records)
        Log::warning(lcJournal, QStringLiteral("Could not fetch the activity types: %1").arg(error.description()));
    m_panel->setActivityTypes(store::recordsAs<OVActivityType>(records.value_or(QList<store::ManagedObject*>())));
}

void OVActivitiesController::activitySearchPanelOK()
{
    if (m_panel->isUnknownActivity())
        addUnknownActivity();
    else
        addTypedActivity();
}

void OVActivitiesController::addUnknownActivity()
{
    const double deduzovo = m_panel->unknownActivityDeduzovo();
    // Without a positive value nothing is added and the panel stays open.
    if (deduzovo <= 0)
        return;
    // No type and -1 for the minutes: this activity is described by its energy alone.
    // addTypedActivity() does the reverse, giving type and minutes and -1 for the energy.
    OVActivity* activity = OVActivity::insertActivity(nullptr, -1, m_currentUser(), static_cast<float>(deduzovo),
                                                      m_selectedDay(), m_context, nullptr);
    finishAdding(activity);
}

void OVActivitiesController::addTypedActivity()
{
    OVActivityType* type = m_panel->selectedType();
    if (!type)
        return;
    Error error;
    OVActivity* activity =
        OVActivity::insertActivity(type, newActivityMinutes, m_currentUser(), -1, m_selectedDay(), m_context, &error);
    // The panel stays open after an error, because only finishAdding() closes it.
    if (!activity) {
        Presenter::shared().presentError(error);
        return;
    }
    finishAdding(activity);
    // Looked up after finishAdding(), whose reload brings the new activity into the outline. The
    // minutes cell then opens for editing, so the preset 30 can be replaced at once.
    const QModelIndex minutes = m_model->indexOfActivity(activity, OVActivitiesOutlineModel::TimeInMinutesColumn);
    if (minutes.isValid()) {
        m_view->setCurrentIndex(minutes);
        m_view->edit(minutes);
    }
}

void OVActivitiesController::finishAdding(OVActivity* activity)
{
    // There may be no changes manager for the context; the activity is then added without a log
    // entry.
    if (OVChangesManager* changes = OVChangesManager::forContext(m_context))
        changes->logInsertedChange(activity->activityId(), OVActivity::entityName, activity);
    reloadActivities();
    m_view->expand(m_model->rootIndex());
    closeSearchPanel();
    emit activitiesChanged();
}

void OVActivitiesController::copy()
{
    Log::info(lcJournal, QStringLiteral("Activities Copy"));
    // The clipboard takes ownership of the data. If there is none, its previous content stays.
    if (QMimeData* mimeData = OVActivitiesPasteboard::mimeDataForActivities(selectedActivities()))
        QGuiApplication::clipboard()->setMimeData(mimeData);
}

void OVActivitiesController::cut()
{
    Log::info(lcJournal, QStringLiteral("Activities Cut"));
    const QList<OVActivity*> activities = selectedActivities();
    if (activities.isEmpty())
        return;
    // Copying has to come before the deletion, as it works on the selected activities that are
    // about to be removed.
    copy();
    deleteActivities(activities);
}

void OVActivitiesController::paste()
{
    Log::info(lcJournal, QStringLiteral("Activities Paste"));
    const QList<OVActivity*> pasted = OVActivitiesPasteboard::insertActivities(
        QGuiApplication::clipboard()->mimeData(), m_context, m_currentUser(), m_selectedDay());
    // If nothing was inserted, neither a reload nor a signal is needed.
    if (pasted.isEmpty())
        return;
    reloadActivities();
    m_view->expand(m_model->rootIndex());
    emit activitiesChanged();
}

void OVActivitiesController::deleteActivity()
{
    QList<OVActivity*> targets;
    // The right-clicked row counts the group row as 0, so 3 means the activity at position 2. For
    // the group row itself, value(-1) is out of range and returns null, which leaves nothing to
    // delete. A negative index means that no row was right-clicked, and the selection is used.
    if (m_view->rightClickedIndex() >= 0) {
        if (OVActivity* activity = m_model->activities().value(m_view->rightClickedIndex() - 1))
            targets.append(activity);
    } else {
        targets = selectedActivities();
    }
    if (targets.isEmpty())
        return;
    deleteActivities(targets);
}

void OVActivitiesController::deleteActivities(const QList<OVActivity*>& activities)
{
    OVChangesManager* changes = OVChangesManager::forContext(m_context);
    for (OVActivity* activity : activities) {
        activity->setUser(nullptr);
        activity->setActivityType(nullptr);
        // The log entry needs the activity's id, so it is made before the object is deleted.
        if (changes)
            changes->logDeletedChange(activity->activityId(), OVActivity::entityName);
        m_context->deleteObject(activity);
    }
    // One reload and one signal cover the whole list, after the last deletion.
    reloadActivities();
    m_view->expand(m_model->rootIndex());
    emit activitiesChanged();
}

bool OVActivitiesController::cutCopyEnabled() const
{
    return !selectedActivities().isEmpty();
}

bool OVActivitiesController::pasteboardHasActivities() const
{
    return OVActivitiesPasteboard::hasActivities(QGuiApplication::clipboard()->mimeData());
}

bool OVActivitiesController::activityDeleteEnabled() const
{
    // Index 0 is the group row, which cannot be deleted; hence the comparison with > 0.
    return !selectedActivities().isEmpty() || m_view->rightClickedIndex() > 0;
}

QList<OVActivity*> OVActivitiesController::selectedActivities() const
{
    QList<OVActivity*> activities;
    for (const QModelIndex& row : selectedRows()) {
        // The group row has no activity and is skipped, so selecting it alone gives an empty list.
        if (OVActivity* activity = m_model->activityAt(row))
            activities.append(activity);
    }
    return activities;
}

bool OVActivitiesController::isRootSelected() const
{
    // True only when the group row is selected by itself; together with activities it does not
    // count.
    return selectedActivities().isEmpty() && !selectedRows().isEmpty();
}

QModelIndexList OVActivitiesController::selectedRows() const
{
    QModelIndexList rows = m_view->selectionModel()->selectedRows();
    // The group row first, then the activities in row order.
    std::sort(rows.begin(), rows.end(), [this](const QModelIndex& left, const QModelIndex& right) {
        // Activities are numbered from 0 under the group row, so -1 places the group row ahead of
        // the first of them.
        const int leftRow = m_model->isRoot(left) ? -1 : left.row();
        const int rightRow = m_model->isRoot(right) ? -1 : right.row();
        return leftRow < rightRow;
    });
    return rows;
}

void OVActivitiesController::selectionDidChange()
{
    emit editStateChanged();
    // The main window is required because the popover is attached to it and anchorPoint() maps
    // into its coordinates. An open panel is not opened again.
    if (isRootSelected() && !isActivitiesSearchPanelOpen() && m_mainWindow)
        openActivitiesSearchPanel();
}

// Limits a drag of the handle. With a height of 600 and a collapsed height of 24, the divider may
// stand from 396 to 573: a drag to 300 is set back to 396, one to 590 to 573. setSizes() does not
// emit splitterMoved, so the correction does not trigger itself.
void OVActivitiesController::constrainDivider(int position)
{
    const int height = m_splitView->height();
    const int lowest = static_cast<int>(journalShare * height);
    const int highest = height - collapsedHeight() - dragMargin;
    // In a very low split view highest falls below lowest, and std::clamp needs ordered bounds;
    // std::max then makes both equal to lowest.
    const int constrained = std::clamp(position, lowest, std::max(lowest, highest));
    if (constrained != position)
        moveDivider(constrained);
}

// The stored default is tested too because m_expanded is still false before
// applyExpansionDefault() has run; a resize in that time must not collapse a part that is about to
// be expanded.
void OVActivitiesController::keepCollapsed()
{
    // The divider keeps its collapsed place when the window is resized.
    if (!m_expanded && !defaults().boolForKey(activitiesViewExpandedKey) && m_splitView &&
        m_view->height() != collapsedHeight())
        moveDivider(m_splitView->height() - collapsedHeight());
}

// The position is the height of the upper part. The handle's width is taken off first so that both
// sizes add up to the room there is: 600 with a handle of 5 leaves 595, and position 396 gives 396
// and 199. Callers make sure that m_splitView exists.
void OVActivitiesController::moveDivider(int position)
{
    const int height = m_splitView->height() - m_splitView->handleWidth();
    const int top = std::clamp(position, 0, height);
    m_splitView->setSizes({top, height - top});
}

int OVActivitiesController::collapsedHeight() const
{
    // The group row plus the frame above and below it.
    return OVActivitiesOutlineModel::rowHeight + 2 * m_view->frameWidth();
}

QPoint OVActivitiesController::anchorPoint() const
{
    const QModelIndex title = m_model->rootIndex(OVActivitiesOutlineModel::ActivityNameColumn);
    const QRect cell = m_view->visualRect(title);
    const int titleWidth = m_view->fontMetrics().horizontalAdvance(title.data().toString());
    const QPoint inView(cell.left() + titleWidth + titleGap, cell.center().y());
    // visualRect() answers in coordinates of the viewport, so the mapping starts there and not at
    // the view. mapTo() requires the main window to be an ancestor of the viewport, so the split
    // view must already be placed in it.
    return m_view->viewport()->mapTo(m_mainWindow, inView);
}
