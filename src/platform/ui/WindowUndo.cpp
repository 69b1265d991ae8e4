/*
 * Routes undo and redo either to the focused line edit or to the window's own stack. undo() notes
 * in m_undone where each step was taken back, and nextRedo() reads that list from its newest end
 * to decide where a redo belongs. canRedo() and redo() both rely on nextRedo(), so an enabled Redo
 * action and its effect agree. The event filter keeps line edits from claiming the keys of the
 * registered actions.
 */
#include "platform/ui/WindowUndo.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

WindowUndo::WindowUndo(QWidget& window, Stack stack)
    : QObject(&window)
    , m_window(window)
    , m_stack(std::move(stack))
{
    // Installed on the application, so it sees the key events of every widget before the widget
    // does; eventFilter() narrows them to this window.
    qApp->installEventFilter(this);
}

// The pointers are kept as given, so the actions must live as long as this filter does.
void WindowUndo::takeKeysOf(const QList<QAction*>& actions)
{
    m_actions.append(actions);
}

bool WindowUndo::canUndo() const
{
    const QLineEdit* field = focusedTextField();
    return (field && field->isUndoAvailable()) || m_stack.canUndo();
}

bool WindowUndo::canRedo() const
{
    return nextRedo().has_value();
}

void WindowUndo::undo()
{
    QLineEdit* field = focusedTextField();
    if (field && field->isUndoAvailable()) {
        field->undo();
        m_undone.append(field);
    } else if (m_stack.canUndo()) {
        m_stack.undo();
        m_undone.append(nullptr);
    }
}

void WindowUndo::redo()
{
    const std::optional<NextRedo> next = nextRedo();
    if (!next)
        return;
    // Drops the chosen entry and the newer ones that could not be redone. With {stack, field} and
    // the focus no longer in the field, index 1 is passed over, index 0 is chosen and the list
    // ends up empty; with the field still focused, index 1 is chosen and {stack} remains.
    m_undone.resize(next->kept);
    if (next->target.isNull())
        m_stack.redo();
    else
        next->target->redo();
}

std::optional<WindowUndo::NextRedo> WindowUndo::nextRedo() const
{
    for (qsizetype index = m_undone.size() - 1; index >= 0; --index) {
        if (canRedo(m_undone.at(index)))
            return NextRedo{m_undone.at(index), index};
    }
    if (QLineEdit* field = focusedTextField(); field && canRedo(field))
        return NextRedo{field, 0};
    if (m_stack.canRedo())
        return NextRedo{Target(), 0};
    return std::nullopt;
}

// The stack, or a field that still has the focus.
bool WindowUndo::canRedo(const Target& target) const
{
    if (target.isNull())
        return m_stack.canRedo();
    return target == focusedTextField() && target->isRedoAvailable();
}

// The focused line edit, or the one a focused spin box or combo box holds and takes the focus for.
QLineEdit* WindowUndo::focusedTextField()
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return nullptr;
    if (auto* field = qobject_cast<QLineEdit*>(focus))
        return field->isReadOnly() ? nullptr : field;
    for (QLineEdit* inner : focus->findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly)) {
        // The focus proxy tells the control's own editor from a line edit that merely is its
        // child.
        if (inner->focusProxy() == focus && !inner->isReadOnly())
            return inner;
    }
    return nullptr;
}

bool WindowUndo::eventFilter(QObject* watched, QEvent* event)
{
    // Qt sends ShortcutOverride ahead of the key press to ask whether the focused widget wants the
    // key for itself; a line edit would accept it here. Keys of disabled actions are let through
    // to the field.
    if (event->type() != QEvent::ShortcutOverride || !watched->isWidgetType() ||
        static_cast<QWidget*>(watched)->window() != &m_window)
        return false;
    const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
    for (const QAction* action : std::as_const(m_actions)) {
        if (action->isEnabled() && action->shortcuts().contains(pressed)) {
            // Not taken by the field: the window's shortcut runs.
            event->ignore();
            return true;
        }
    }
    return false;
}
