/*
 * Checks how changes are grouped, undone and redone, and how undo works together with saving and
 * rollback. SetUp() saves one parent with two children and a second parent, then empties the undo
 * stack, so that a test starts without pending changes and undoes just its own steps. The records
 * log their hooks in events, which the group test clears before each undo or redo to see what that
 * step alone has caused.
 */
#include "StoreFixture.h"
#include "platform/store/ManagedObject.h"

#include <QCoreApplication>
#include <QSignalSpy>

using store::ManagedObject;
using store::UndoManager;

class UndoTest : public StoreFixture
{
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        openStore();
        m_doomed = insertParent(QStringLiteral("Doomed"), 1);
        for (const char* name : {"d1", "d2"})
            insert(QStringLiteral("Child"), {{QStringLiteral("name"), QString::fromLatin1(name)}})
                ->setObject(QStringLiteral("parent"), m_doomed);
        m_renamed = insertParent(QStringLiteral("Before"), 2);
        saveOrFail();
        // The inserts above are on the stack even though they are saved; left there, they would
        // keep canUndo() true in the tests that expect an empty stack.
        undo().removeAllActions();
        // Taken before any deletion, so that both the records and their order can be compared
        // after an undo.
        m_doomedChildren = m_doomed->objects(QStringLiteral("children"));
    }

    UndoManager& undo() { return m_context->undoManager(); }

    void clearEvents()
    {
        for (ManagedObject* record : QList<ManagedObject*>{m_doomed, m_renamed} + m_doomedChildren)
            recording(record)->events.clear();
    }

    RecordingRecord* m_doomed = nullptr;
    RecordingRecord* m_renamed = nullptr;
    QList<ManagedObject*> m_doomedChildren;
};

TEST_F(UndoTest, AGroupRevertsInsertsDeletionsWithCascadeAndChangesAndRedoDoesThemAgain)
{
    QSignalSpy undone(&undo(), &UndoManager::didUndo);
    QSignalSpy redone(&undo(), &UndoManager::didRedo);
    // The explicit group makes two linked inserts, a deletion and a change one step for undo() and
    // redo().
    undo().beginUndoGrouping();
    RecordingRecord* added = insertParent(QStringLiteral("Added"), 3);
    RecordingRecord* addedChild = insert(QStringLiteral("Child"), {{QStringLiteral("name"), QStringLiteral("a1")}});
    addedChild->setObject(QStringLiteral("parent"), added);
    // The deletion cascades to d1 and d2, which the undo has to bring back as well.
    m_context->deleteObject(m_doomed);
    m_renamed->setValue(QStringLiteral("name"), QStringLiteral("After"));
    undo().endUndoGrouping();
    clearEvents();
    added->events.clear();

    ASSERT_TRUE(undo().canUndo());
    undo().undo();

    EXPECT_EQ(undone.size(), 1);
    // The group started from a saved state, so undoing it leaves nothing to save.
    EXPECT_FALSE(m_context->hasChanges());
    EXPECT_EQ(added->context(), nullptr);
    EXPECT_EQ(addedChild->context(), nullptr);
    // An undone insert runs its own hook and no will or did hooks, unlike the undone change of a
    // value below.
    EXPECT_EQ(added->events, QStringList{"undoInsert"});
    EXPECT_FALSE(m_doomed->isDeleted());
    EXPECT_EQ(m_doomed->events, QStringList{"undoDelete"});
    EXPECT_EQ(m_doomed->objects(QStringLiteral("children")), m_doomedChildren);
    for (ManagedObject* child : m_doomedChildren) {
        EXPECT_FALSE(child->isDeleted());
        EXPECT_EQ(recording(child)->events, QStringList{"undoDelete"});
        EXPECT_EQ(child->object(QStringLiteral("parent")), m_doomed);
    }
    EXPECT_EQ(m_renamed->stringValue(QStringLiteral("name")), QStringLiteral("Before"));
    EXPECT_EQ(m_renamed->events, (QStringList{"will:name", "did:name"}));
    EXPECT_EQ(fetch(QStringLiteral("Parent")).size(), 2);
    clearEvents();
    added->events.clear();

    ASSERT_TRUE(undo().canRedo());
    undo().redo();

    EXPECT_EQ(redone.size(), 1);
    // The redo revives the same record objects, so pointers held across undo and redo stay usable.
    EXPECT_TRUE(added->isInserted());
    EXPECT_TRUE(addedChild->isInserted());
    EXPECT_EQ(added->events, QStringList{"redoInsert"});
    EXPECT_EQ(addedChild->object(QStringLiteral("parent")), added);
    EXPECT_EQ(added->objects(QStringLiteral("children")), QList<ManagedObject*>{addedChild});
    EXPECT_EQ(added->intValue(QStringLiteral("rank")), 3);
    EXPECT_TRUE(m_doomed->isDeleted());
    EXPECT_EQ(m_doomed->events, QStringList{"redoDelete"});
    for (ManagedObject* child : m_doomedChildren)
        EXPECT_TRUE(child->isDeleted());
    EXPECT_EQ(m_renamed->stringValue(QStringLiteral("name")), QStringLiteral("After"));
    EXPECT_EQ(m_renamed->events, (QStringList{"will:name", "did:name"}));

    saveOrFail();
    // Doomed is gone and its children with it, so the cascade reaches the file after a redo too.
    EXPECT_EQ(queryColumn(QStringLiteral("SELECT name FROM Parent ORDER BY name")), (QStringList{"Added", "After"}));
    EXPECT_EQ(queryColumn(QStringLiteral("SELECT name FROM Child")), QStringList{"a1"});
}

TEST_F(UndoTest, ChangesOutsideAGroupFormOneGroupPerTurnOfTheEventLoop)
{
    m_renamed->setValue(QStringLiteral("rank"), 10);
    m_renamed->setValue(QStringLiteral("rank"), 11);
    // Turning the event loop closes the open group. The rank went 2, 10, 11 in the first group and
    // 12 falls into a second, so the undos lead to 11 and then straight to 2.
    QCoreApplication::processEvents();
    m_renamed->setValue(QStringLiteral("rank"), 12);

    undo().undo();
    EXPECT_EQ(m_renamed->intValue(QStringLiteral("rank")), 11);
    undo().undo();
    EXPECT_EQ(m_renamed->intValue(QStringLiteral("rank")), 2);
    EXPECT_FALSE(undo().canUndo());
}

TEST_F(UndoTest, RegistrationStaysOffUntilEveryDisableIsMatched)
{
    undo().disableUndoRegistration();
    undo().disableUndoRegistration();
    m_renamed->setValue(QStringLiteral("rank"), 10);
    // One of two disables is still open, so the change to 11 is not registered either.
    undo().enableUndoRegistration();
    m_renamed->setValue(QStringLiteral("rank"), 11);
    EXPECT_FALSE(undo().canUndo());

    undo().enableUndoRegistration();
    m_renamed->setValue(QStringLiteral("rank"), 12);
    // Just the step from 11 to 12 was registered; the undo returns to 11, not to the saved 2.
    undo().undo();

    EXPECT_EQ(m_renamed->intValue(QStringLiteral("rank")), 11);
    EXPECT_FALSE(undo().canUndo());
}

TEST_F(UndoTest, UndoingAnInsertThatWasSavedDeletesItsRow)
{
    RecordingRecord* added = insertParent(QStringLiteral("Added"));
    saveOrFail();

    // The save has kept the undo stack. As the row exists by now, the record becomes a pending
    // deletion instead of simply leaving the context.
    undo().undo();

    EXPECT_TRUE(added->isDeleted());
    EXPECT_EQ(added->events.last(), QStringLiteral("undoInsert"));
    saveOrFail();
    EXPECT_EQ(queryValue(QStringLiteral("SELECT COUNT(*) FROM Parent WHERE name = 'Added'")).toInt(), 0);

    // The row was deleted by the last save, so the record counts as inserted again and the next
    // save writes a new row.
    undo().redo();
    EXPECT_TRUE(added->isInserted());
    saveOrFail();
    EXPECT_EQ(queryValue(QStringLiteral("SELECT COUNT(*) FROM Parent WHERE name = 'Added'")).toInt(), 1);
}

TEST_F(UndoTest, RollbackDiscardsEveryPendingChangeAndTheUndoStack)
{
    RecordingRecord* added = insertParent(QStringLiteral("Added"));
    m_renamed->setValue(QStringLiteral("name"), QStringLiteral("After"));
    m_context->deleteObject(m_doomed);

    // Unlike an undo this cannot be redone step by step: an insert, a change and a cascading
    // deletion are dropped together, and the stack is emptied with them.
    m_context->rollback();

    EXPECT_FALSE(m_context->hasChanges());
    EXPECT_FALSE(undo().canUndo());
    EXPECT_EQ(added->context(), nullptr);
    EXPECT_EQ(m_renamed->stringValue(QStringLiteral("name")), QStringLiteral("Before"));
    EXPECT_FALSE(m_doomed->isDeleted());
    // The two children that the cascade had marked are back as well.
    EXPECT_EQ(m_doomed->objects(QStringLiteral("children")).size(), 2);
    EXPECT_EQ(fetch(QStringLiteral("Parent")).size(), 2);
}
