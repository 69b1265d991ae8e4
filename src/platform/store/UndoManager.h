#pragma once

#include <QObject>

#include <functional>
#include <vector>

namespace store {

// The undo stack of one context. The context registers, for every change, an action that reverts it; undoing a
// group runs its actions newest first, and the changes those actions make are registered in turn as the group
// that redo runs. Changes made outside an explicit group form one group per turn of the event loop: the group
// opens with the first change and closes when control returns to the event loop (or at the next undo).
class UndoManager : public QObject
{
    Q_OBJECT

public:
    using Action = std::function<void()>;

    explicit UndoManager(QObject* parent = nullptr);
    ~UndoManager() override;

    // Groups nest; the changes of nested groups belong to the outermost one.
    void beginUndoGrouping();
    void endUndoGrouping();
    int groupingLevel() const { return m_level; }

    bool canUndo() const;
    bool canRedo() const { return !m_redoStack.empty(); }
    // Closes any open group first, then reverts the newest group.
    void undo();
    void redo();
    bool isUndoing() const { return m_undoing; }
    bool isRedoing() const { return m_redoing; }

    // Calls nest: registration resumes when every disable has been matched by an enable.
    void disableUndoRegistration() { ++m_disabled; }
    void enableUndoRegistration();
    bool isUndoRegistrationEnabled() const { return m_disabled == 0; }

    void removeAllActions();

    // For the context: registers the action that reverts a change just made.
    void registerUndo(Action action);
    // The group registrations go to now, 0 when none is open; a group's number is never used again.
    quint64 openGroup() const { return m_open.id; }

signals:
    void didUndo();
    void didRedo();

private:
    struct Group
    {
        quint64 id = 0;
        std::vector<Action> actions;
    };

    void open();
    void close();
    void closeAutomaticGroup();
    bool replay(std::vector<Group>& from, std::vector<Group>& to, bool& flag);

    std::vector<Group> m_undoStack;
    std::vector<Group> m_redoStack;
    Group m_open;
    Group* m_collecting = nullptr;
    quint64 m_lastGroup = 0;
    int m_level = 0;
    int m_disabled = 0;
    bool m_automatic = false;
    bool m_undoing = false;
    bool m_redoing = false;
};

} // namespace store
