/*
 * Collects actions that revert changes into groups and replays them for undo and redo.
 * registerUndo() adds to the open group, close() moves that group to the undo stack, and replay()
 * takes a group from one stack, runs it and puts the collected inverse on the other.
 */
#include "platform/store/UndoManager.h"

#include <QTimer>

namespace store {

UndoManager::UndoManager(QObject* parent)
    : QObject(parent)
{}

UndoManager::~UndoManager() = default;

void UndoManager::open()
{
    // Incrementing first keeps 0 free to mean that no group is open.
    m_open = {++m_lastGroup, {}};
}

void UndoManager::close()
{
    // Empty groups are dropped, so that no undo step is spent on nothing.
    if (m_open.id != 0 && !m_open.actions.empty())
        m_undoStack.push_back(std::move(m_open));
    m_open = {};
    m_level = 0;
    m_automatic = false;
}

void UndoManager::beginUndoGrouping()
{
    if (m_open.id == 0)
        open();
    ++m_level;
}

void UndoManager::endUndoGrouping()
{
    Q_ASSERT_X(m_level > 0, "UndoManager::endUndoGrouping", "no group is open");
    if (m_level == 0)
        return;
    --m_level;
    // A group that an automatic one encloses ends with it, when the event loop turns.
    if (m_level == 0 && !m_automatic)
        close();
}

void UndoManager::closeAutomaticGroup()
{
    if (m_automatic && m_level == 0)
        close();
}

bool UndoManager::canUndo() const
{
    return !m_undoStack.empty() || !m_open.actions.empty();
}

void UndoManager::enableUndoRegistration()
{
    Q_ASSERT_X(m_disabled > 0, "UndoManager::enableUndoRegistration", "registration is not disabled");
    if (m_disabled > 0)
        --m_disabled;
}

void UndoManager::registerUndo(Action action)
{
    if (m_disabled > 0)
        return;
    // Changes made during a replay skip the clearing below; otherwise redoing one of two undone
    // groups would discard the other.
    if (m_collecting) {
        m_collecting->actions.push_back(std::move(action));
        return;
    }
    if (m_open.id == 0) {
        open();
        m_automatic = true;
        QTimer::singleShot(0, this, &UndoManager::closeAutomaticGroup);
    }
    m_open.actions.push_back(std::move(action));
    m_redoStack.clear();
}

void UndoManager::undo()
{
    if (m_undoing || m_redoing)
        return;
    close();
    if (replay(m_undoStack, m_redoStack, m_undoing))
        emit didUndo();
}

void UndoManager::redo()
{
    if (m_undoing || m_redoing)
        return;
    // If the open group holds changes, registering them has emptied the redo stack, and nothing is
    // redone.
    close();
    if (replay(m_redoStack, m_undoStack, m_redoing))
        emit didRedo();
}

bool UndoManager::replay(std::vector<Group>& from, std::vector<Group>& to, bool& flag)
{
    if (from.empty())
        return false;
    // The group leaves the stack before its actions run, so an action that alters the stacks
    // cannot invalidate the loop.
    Group group = std::move(from.back());
    from.pop_back();
    Group inverse{++m_lastGroup, {}};
    flag = true;
    m_collecting = &inverse;
    for (auto action = group.actions.rbegin(); action != group.actions.rend(); ++action)
        (*action)();
    m_collecting = nullptr;
    flag = false;
    if (!inverse.actions.empty())
        to.push_back(std::move(inverse));
    return true;
}

void UndoManager::removeAllActions()
{
    m_undoStack.clear();
    m_redoStack.clear();
    // An open group stays open, only empty, and under a new number: records inserted in it before no longer
    // count as inserted in it, since undoing it would not take them away any more.
    m_open.actions.clear();
    if (m_open.id != 0)
        m_open.id = ++m_lastGroup;
}

} // namespace store
