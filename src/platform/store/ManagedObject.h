#pragma once

#include "platform/foundation/Error.h"
#include "platform/store/ObjectID.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>
#include <vector>

namespace store {

class EntityDescription;
class EntityLayout;
class ManagedObject;
class ObjectContext;

// Records of one entity as the class its records have, which the caller knows.
template <typename Record> QList<Record*> recordsAs(const QList<ManagedObject*>& records)
{
    QList<Record*> typed;
    typed.reserve(records.size());
    for (ManagedObject* record : records)
        typed.append(static_cast<Record*>(record));
    return typed;
}

// The base of every record class. A record belongs to one context, which made it (from the entity's record
// factory) and keeps it allocated until the context itself is reset or destroyed, so a raw pointer to a record
// never dangles while its context lives; isDeleted() and a null context() tell that the record is gone.
//
// Values travel as QVariant: integers of every width as qint64, Double as double, Float as float, Boolean as
// bool, String as QString, Date as QDateTime in UTC, Binary as QByteArray, null as an invalid QVariant. A to-one
// relationship reads as QVariant::fromValue<ManagedObject*>(pointer, null when unset) and a to-many as
// QVariant::fromValue<QList<ManagedObject*>>.
//
// setValue() and setObject() call willChangeValueForKey() and didChangeValueForKey() around the change, register
// it with the context's undo manager and mark the record updated; the primitive setters do none of that but
// still mark the record changed so the value is saved. Both keep the inverse of a relationship in step. Adding
// to or removing from a to-many changes the member's to-one inverse; it calls no change hooks. Transient
// attributes live in memory only: changing one marks nothing as changed and registers no undo.
class ManagedObject
{
public:
    ManagedObject();
    virtual ~ManagedObject();

    ManagedObject(const ManagedObject&) = delete;
    ManagedObject& operator=(const ManagedObject&) = delete;

    const EntityDescription& entity() const;
    // The owning context; null once the record is gone (its deletion saved, its insert undone or rolled back).
    ObjectContext* context() const;
    const ObjectID& objectID() const { return m_objectID; }

    // An attribute, to-one or to-many by name; a name that is none of them goes to valueForUndefinedKey().
    QVariant value(const QString& key) const;
    // Sets an attribute (coerced to its type) or a to-one (a ManagedObject* or null); a QList<ManagedObject*>
    // given for a to-many replaces its members.
    void setValue(const QString& key, const QVariant& value);
    // "a.b.c" follows to-ones (null on the way gives an invalid QVariant); a to-many on the way gives a
    // QVariantList of the rest of the path for each member. Aggregates @count, @sum.k, @avg.k, @min.k, @max.k
    // apply to a to-many or list on their left.
    QVariant valueForKeyPath(const QString& path) const;
    // Sets the last key of the path on the record the rest of the path leads to, if there is one.
    void setValueForKeyPath(const QString& path, const QVariant& value);
    QVariant primitiveValue(const QString& key) const;
    void setPrimitiveValue(const QString& key, const QVariant& value);

    ManagedObject* object(const QString& key) const;
    void setObject(const QString& key, ManagedObject* object);
    template <typename T> T* object(const QString& key) const { return static_cast<T*>(object(key)); }
    // The members of a to-many, without the deleted ones, in the order they were added (stored members first,
    // by primary key).
    QList<ManagedObject*> objects(const QString& key) const;
    template <typename T> QList<T*> objects(const QString& key) const { return recordsAs<T>(objects(key)); }
    void addObject(const QString& key, ManagedObject* object);
    void removeObject(const QString& key, ManagedObject* object);

    // Typed reads; null reads as 0, false, an empty text, an invalid date or empty data.
    qint64 intValue(const QString& key) const;
    double doubleValue(const QString& key) const;
    float floatValue(const QString& key) const;
    bool boolValue(const QString& key) const;
    QString stringValue(const QString& key) const;
    QDateTime dateValue(const QString& key) const;
    QByteArray dataValue(const QString& key) const;

    bool isInserted() const;
    bool isUpdated() const;
    // True for a pending deletion and for a record that is gone.
    bool isDeleted() const;
    bool hasChanges() const { return isInserted() || isUpdated() || isDeleted(); }
    // The stored attributes and to-ones whose values differ from the saved ones (every set one of an inserted
    // record). A to-many is held by its members' to-ones: adding a member changes the member, not the owner.
    QVariantMap changedValues() const;
    // The saved values of the stored attributes and to-ones (to-ones as ManagedObject*); empty for an inserted
    // record.
    QVariantMap committedValues() const;

    virtual void willChangeValueForKey(const QString& key);
    virtual void didChangeValueForKey(const QString& key);
    virtual void awakeFromInsert();
    virtual void awakeFromFetch();
    // Called by save() before anything is written; returning false makes the save fail with the error. The base
    // accepts everything: validation coerces rather than refuses.
    virtual bool validateForInsert(Error* error);
    virtual bool validateForUpdate(Error* error);
    virtual bool validateForDelete(Error* error);
    // Called when undo or redo takes the record out of its context or brings it back: undoing an insert and
    // redoing a delete take it out, undoing a delete and redoing an insert bring it back.
    virtual void didUndoInsert();
    virtual void didUndoDelete();
    virtual void didRedoInsert();
    virtual void didRedoDelete();

protected:
    // For keys that are not properties of the entity, such as values a subclass derives; the base gives an
    // invalid QVariant and ignores a set.
    virtual QVariant valueForUndefinedKey(const QString& key) const;
    virtual void setValueForUndefinedKey(const QString& key, const QVariant& value);

private:
    friend class ObjectContext;
    friend class ContextSaver;
    friend class ContextFetcher;
    friend class ContextMerger;
    friend class DeletionPlan;
    friend class RelationshipPrefetcher;
    friend class PendingRecords;
    friend class PendingValueIndex;

    enum class State : quint8
    {
        Detached,
        Inserted,
        Committed,
        Deleted,
        Gone
    };

    struct ToOneSlot
    {
        ManagedObject* object = nullptr;
        qint64 key = 0;     // the destination's primary key while it is not looked up yet
        bool fault = false; // true while only the key is known
    };
    struct ToManySlot
    {
        // Once loaded, the members; before, the records added in memory since the record was loaded.
        QList<ManagedObject*> members;
        bool loaded = false;
    };
    // The values as saved, kept from the first change after a load or save.
    struct Committed
    {
        QVariantList attributes;
        std::vector<qint64> toOneKeys;
    };

    void attach(ObjectContext* context, const EntityLayout* layout, const ObjectID& id, State state);
    bool isAlive() const { return m_state == State::Inserted || m_state == State::Committed; }
    bool tracksChanges() const { return m_state != State::Detached && m_state != State::Gone; }

    // Whether the record may be the destination of a relationship to the entity: it must be of that entity and of
    // this record's context. A refusal is logged.
    bool canRelate(const ManagedObject* destination, const EntityLayout& entity) const;
    // `value` by value: the coerced values callers pass are moved in, not copied.
    void changeAttribute(int slot, QVariant value, bool notify);
    // Keeps the context's index of pending inserts by the attribute's value in step.
    void writeValue(int slot, QVariant value);
    void changeToOne(int slot, ManagedObject* destination, bool notify);
    void changeToMany(int slot, ManagedObject* member, bool add);
    ManagedObject* toOne(int slot) const;
    // The primary key this record's to-one holds; 0 for none. A destination not saved yet gives 0 as well.
    qint64 toOneKey(int slot) const;
    bool toOnePointsTo(int slot, const ManagedObject* destination) const;
    // Whether the to-one differs from its saved value (from null, for a record without saved values).
    bool toOneChanged(int slot) const;
    // Sets the to-one and keeps its inverse in step; gives the record that lost destination as its partner
    // (one-to-one only). No hooks, no undo.
    ManagedObject* relate(int slot, ManagedObject* destination);
    const QList<ManagedObject*>& toManyMembers(int slot) const;
    void addMember(int slot, ManagedObject* member);
    void removeMember(int slot, ManagedObject* member);
    void noteChanged();
    bool differsFromCommitted() const;
    // Whether an attribute change needs no undo of its own: the record was inserted in the undo group still open,
    // so undoing that group takes the record away with all its values.
    bool insertedInOpenUndoGroup() const;
    QVariant toManyValue(int slot) const;
    // The value in the record of the attribute of that name; null for any other key.
    const QVariant* attributeValue(const QString& key) const;
    template <typename T, typename Convert> T typedValue(const QString& key, Convert convert) const;
    QVariant propertyValue(const QString& key, bool primitive) const;
    void setPropertyValue(const QString& key, const QVariant& value, bool primitive);

    ObjectContext* m_context = nullptr;
    const EntityLayout* m_layout = nullptr;
    // Beside each other: a save reads both of every record its new records point at.
    State m_state = State::Detached;
    bool m_dirty = false;
    qint64 m_savingKey = 0; // while a save writes the inserted record: the key its row gets
    ObjectID m_objectID;
    QVariantList m_values;
    mutable std::vector<ToOneSlot> m_toOnes;
    mutable std::vector<ToManySlot> m_toManys;
    std::unique_ptr<Committed> m_committed;
    quint64 m_insertGroup = 0;
    quint64 m_sequence = 0;
};

} // namespace store

Q_DECLARE_METATYPE(store::ManagedObject*)
Q_DECLARE_METATYPE(QList<store::ManagedObject*>)
