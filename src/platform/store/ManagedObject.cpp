/*
 * Stores one record's values in slots numbered by its EntityLayout and turns each access by name
 * into an access by slot. Attributes hold their values directly, a to-one holds an object or a key
 * that is resolved on first read, and a to-many lists the records whose to-one points here.
 * Ordinary writes pass through the change functions, which deal with undo, and end in writeValue
 * or relate; the latter also updates the other end of a relationship. The first tracked change of
 * a stored record takes a snapshot, against which the state queries compare. A context has to
 * attach the record before its slots exist.
 */
#include "platform/store/ManagedObject.h"

#include "platform/foundation/Log.h"
#include "platform/store/EntityLayout.h"
#include "platform/store/KeyValueCoding.h"
#include "platform/store/ObjectContext.h"
#include "platform/store/PendingValueIndex.h"
#include "platform/store/StoreValue.h"
#include "platform/store/ValueCoercion.h"

namespace store {

namespace {

// The type has to match exactly, so a variant holding a pointer to a derived class is refused too.
// A refused value comes back as nullptr just like a real null, which means that setting it empties
// the to-one.
ManagedObject* recordIn(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<ManagedObject*>())
        return value.value<ManagedObject*>();
    if (!ValueCoercion::isNull(value))
        Log::warning(lcStore, QStringLiteral("a to-one takes a ManagedObject* or null, not a %1")
                                  .arg(QString::fromLatin1(value.typeName())));
    return nullptr;
}

} // namespace

ManagedObject::ManagedObject() = default;

ManagedObject::~ManagedObject() = default;

// Sizes the three slot arrays from the layout, so that the layout's slot numbers can index them
// from here on without further checks. Before this has run, only the accesses by name that test
// m_layout can be used.
void ManagedObject::attach(ObjectContext* context, const EntityLayout* layout, const ObjectID& id, State state)
{
    m_context = context;
    m_layout = layout;
    m_objectID = id;
    m_state = state;
    if (state == State::Committed) {
        // A stored record's values come from its row; only transient ones start at their defaults.
        m_values = QVariantList(layout->attributeCount());
        for (int slot = 0; slot < layout->attributeCount(); ++slot) {
            if (layout->attribute(slot).transient)
                m_values[slot] = layout->defaults().at(slot);
        }
    } else {
        m_values = layout->defaults();
    }
    m_toOnes.assign(layout->toOnes().size(), {});
    m_toManys.assign(layout->toManys().size(), {});
}

const EntityDescription& ManagedObject::entity() const
{
    Q_ASSERT_X(m_layout, "ManagedObject::entity", "the record was not made by a context");
    return m_layout->entity();
}

// Only the answer to callers changes for a gone record: m_context itself is kept, and relate still
// uses it to report changes that involve such a record.
ObjectContext* ManagedObject::context() const
{
    return m_state == State::Gone ? nullptr : m_context;
}

// Reading and writing by name

QVariant ManagedObject::value(const QString& key) const
{
    return propertyValue(key, false);
}

QVariant ManagedObject::primitiveValue(const QString& key) const
{
    return propertyValue(key, true);
}

QVariant ManagedObject::propertyValue(const QString& key, bool primitive) const
{
    // A record without a layout treats every name as unknown. An ordinary read then goes to
    // valueForUndefinedKey, while a primitive read quietly gives an invalid variant.
    const EntityLayout::Property* property = m_layout ? m_layout->property(key) : nullptr;
    if (!property)
        return primitive ? QVariant() : valueForUndefinedKey(key);
    switch (property->kind) {
    case EntityLayout::Kind::Attribute:
        return m_values.at(property->slot);
    case EntityLayout::Kind::ToOne:
        return QVariant::fromValue(toOne(property->slot));
    case EntityLayout::Kind::ToMany:
        return toManyValue(property->slot);
    }
    return {};
}

void ManagedObject::setValue(const QString& key, const QVariant& value)
{
    setPropertyValue(key, value, false);
}

void ManagedObject::setPrimitiveValue(const QString& key, const QVariant& value)
{
    setPropertyValue(key, value, true);
}

void ManagedObject::setPropertyValue(const QString& key, const QVariant& value, bool primitive)
{
    const EntityLayout::Property* property = m_layout ? m_layout->property(key) : nullptr;
    if (!property) {
        if (!primitive)
            setValueForUndefinedKey(key, value);
        return;
    }
    switch (property->kind) {
    case EntityLayout::Kind::Attribute:
        // Coercion comes first so that changeAttribute compares and stores a value already fitted
        // to the attribute.
        changeAttribute(property->slot, ValueCoercion::coerce(value, m_layout->attribute(property->slot)), !primitive);
        break;
    case EntityLayout::Kind::ToOne: {
        ManagedObject* destination = recordIn(value);
        // A null destination passes this test and clears the relationship.
        if (!canRelate(destination, *m_layout->toOnes().at(property->slot).destination))
            break;
        if (primitive)
            relate(property->slot, destination);
        else
            changeToOne(property->slot, destination, true);
        break;
    }
    case EntityLayout::Kind::ToMany: {
        const QList<ManagedObject*> wanted = value.value<QList<ManagedObject*>>();
        // This has to be a copy, because changeToMany edits the member list while the loops run.
        // With members A and B and a wanted list of B and C, A is removed, C is added and B is not
        // touched. The order of the wanted list is not applied to members that stay.
        const QList<ManagedObject*> current = toManyMembers(property->slot);
        for (ManagedObject* member : current) {
            if (!wanted.contains(member))
                changeToMany(property->slot, member, false);
        }
        for (ManagedObject* member : wanted) {
            if (member && !current.contains(member))
                changeToMany(property->slot, member, true);
        }
        break;
    }
    }
}

QVariant ManagedObject::valueForKeyPath(const QString& path) const
{
    return KeyValueCoding::valueForKeyPath(this, path);
}

void ManagedObject::setValueForKeyPath(const QString& path, const QVariant& value)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) {
        setValue(path, value);
        return;
    }
    // For "a.b.c" the record at "a.b" is read and "c" is set on it. When the way there ends in
    // null, nothing is set.
    if (ManagedObject* target = recordIn(valueForKeyPath(path.left(dot))))
        target->setValue(path.mid(dot + 1), value);
}

QVariant ManagedObject::valueForUndefinedKey(const QString& key) const
{
    Log::warning(lcStore,
                 QStringLiteral("no property %1 in %2").arg(key, m_layout ? m_layout->name() : QStringLiteral("?")));
    return {};
}

void ManagedObject::setValueForUndefinedKey(const QString& key, const QVariant& value)
{
    Q_UNUSED(value);
    Log::warning(
        lcStore,
        QStringLiteral("no property %1 to set in %2").arg(key, m_layout ? m_layout->name() : QStringLiteral("?")));
}

// Relationships by name

ManagedObject* ManagedObject::object(const QString& key) const
{
    const EntityLayout::Property* property = m_layout ? m_layout->property(key) : nullptr;
    // A to-one is returned directly, without a trip through QVariant. Other names go through
    // value(), so an unknown one still reaches valueForUndefinedKey.
    if (property && property->kind == EntityLayout::Kind::ToOne)
        return toOne(property->slot);
    return recordIn(value(key));
}

void ManagedObject::setObject(const QString& key, ManagedObject* object)
{
    setValue(key, QVariant::fromValue(object));
}

QList<ManagedObject*> ManagedObject::objects(const QString& key) const
{
    const EntityLayout::Property* property = m_layout ? m_layout->property(key) : nullptr;
    // The list is returned by value, so a caller may change the relationship while going through
    // it.
    if (property && property->kind == EntityLayout::Kind::ToMany)
        return toManyMembers(property->slot);
    return value(key).value<QList<ManagedObject*>>();
}

void ManagedObject::addObject(const QString& key, ManagedObject* object)
{
    const EntityLayout::Property* property = m_layout ? m_layout->property(key) : nullptr;
    Q_ASSERT_X(property && property->kind == EntityLayout::Kind::ToMany, "ManagedObject::addObject",
               "not a to-many relationship");
    // The test is repeated because the assertion vanishes in release builds, where a wrong name or
    // a null object then does nothing.
    if (property && property->kind == EntityLayout::Kind::ToMany && object)
        changeToMany(property->slot, object, true);
}

void ManagedObject::removeObject(const QString& key, ManagedObject* object)
{
    const EntityLayout::Property* property = m_layout ? m_layout->property(key) : nullptr;
    Q_ASSERT_X(property && property->kind == EntityLayout::Kind::ToMany, "ManagedObject::removeObject",
               "not a to-many relationship");
    if (property && property->kind == EntityLayout::Kind::ToMany && object)
        changeToMany(property->slot, object, false);
}

// Typed reads

const QVariant* ManagedObject::attributeValue(const QString& key) const
{
    const EntityLayout::Property* property = m_layout ? m_layout->property(key) : nullptr;
    // The pointer leads into m_values and is good only until the record's values next change.
    return property && property->kind == EntityLayout::Kind::Attribute ? &m_values.at(property->slot) : nullptr;
}

// An attribute holds its value as its type already, so the value is taken as it is, without a copy of the variant
// or a conversion; anything else goes through convert.
template <typename T, typename Convert> T ManagedObject::typedValue(const QString& key, Convert convert) const
{
    if (const QVariant* attribute = attributeValue(key)) {
        if (attribute->metaType() == QMetaType::fromType<T>())
            return *static_cast<const T*>(attribute->constData());
        // An attribute without a value has no type to match and ends up here, where the conversion
        // gives 0, false or an empty value.
        return convert(*attribute);
    }
    return convert(value(key));
}

qint64 ManagedObject::intValue(const QString& key) const
{
    return typedValue<qint64>(key, [](const QVariant& held) { return held.toLongLong(); });
}

double ManagedObject::doubleValue(const QString& key) const
{
    return typedValue<double>(key, [](const QVariant& held) { return held.toDouble(); });
}

float ManagedObject::floatValue(const QString& key) const
{
    return typedValue<float>(key, [](const QVariant& held) { return held.toFloat(); });
}

bool ManagedObject::boolValue(const QString& key) const
{
    return typedValue<bool>(key, [](const QVariant& held) { return held.toBool(); });
}

QString ManagedObject::stringValue(const QString& key) const
{
    return typedValue<QString>(key, [](const QVariant& held) { return held.toString(); });
}

QDateTime ManagedObject::dateValue(const QString& key) const
{
    return typedValue<QDateTime>(key, [](const QVariant& held) { return held.toDateTime(); });
}

QByteArray ManagedObject::dataValue(const QString& key) const
{
    return typedValue<QByteArray>(key, [](const QVariant& held) { return held.toByteArray(); });
}

// State

bool ManagedObject::isInserted() const
{
    return m_state == State::Inserted;
}

bool ManagedObject::isUpdated() const
{
    // m_dirty alone is not enough, since it stays set when a value is changed and then put back: 5
    // to 6 to 5 leaves the record dirty but not updated.
    return m_state == State::Committed && m_dirty && differsFromCommitted();
}

bool ManagedObject::differsFromCommitted() const
{
    if (!m_committed)
        return false;
    // Transient attributes are not in this list, so a change to one never makes the record count
    // as updated.
    for (int slot : m_layout->storedAttributes()) {
        if (m_values.at(slot) != m_committed->attributes.at(slot))
            return true;
    }
    for (int slot = 0; slot < int(m_toOnes.size()); ++slot) {
        if (toOneChanged(slot))
            return true;
    }
    return false;
}

bool ManagedObject::isDeleted() const
{
    return m_state == State::Deleted || m_state == State::Gone;
}

QVariantMap ManagedObject::changedValues() const
{
    QVariantMap changes;
    const bool inserted = m_state == State::Inserted;
    if (!inserted && !m_committed)
        return changes;
    for (int slot : m_layout->storedAttributes()) {
        const QVariant& current = m_values.at(slot);
        // A new record has no snapshot, so each stored attribute that is not null counts as a
        // change, defaults included.
        if (inserted ? !current.isNull() : current != m_committed->attributes.at(slot))
            changes.insert(m_layout->attribute(slot).name, current);
    }
    for (int slot = 0; slot < int(m_toOnes.size()); ++slot) {
        if (toOneChanged(slot))
            changes.insert(m_layout->toOnes().at(slot).relationship->name, QVariant::fromValue(toOne(slot)));
    }
    return changes;
}

bool ManagedObject::toOneChanged(int slot) const
{
    // Key 0 stands for no destination. A record without a snapshot is compared with 0, so on a new
    // record any destination counts as a change.
    const qint64 committedKey = m_committed ? m_committed->toOneKeys.at(slot) : 0;
    const ToOneSlot& current = m_toOnes.at(slot);
    // An unresolved to-one is compared by key alone, which spares loading the destination just to
    // answer the question.
    if (current.fault)
        return current.key != committedKey;
    if (!current.object)
        return committedKey != 0;
    // A destination with a temporary ID has no stored key yet, so it cannot be the committed one
    // and counts as a change.
    return current.object->objectID().isTemporary() || current.object->objectID().primaryKey() != committedKey;
}

QVariantMap ManagedObject::committedValues() const
{
    QVariantMap values;
    if (!m_layout || m_state == State::Inserted || m_state == State::Detached)
        return values;
    for (int slot : m_layout->storedAttributes())
        values.insert(m_layout->attribute(slot).name,
                      m_committed ? m_committed->attributes.at(slot) : m_values.at(slot));
    for (int slot = 0; slot < int(m_toOnes.size()); ++slot) {
        const EntityLayout::ToOne& toOneLayout = m_layout->toOnes().at(slot);
        ManagedObject* destination = nullptr;
        if (!m_committed)
            destination = toOne(slot);
        else if (m_context && m_committed->toOneKeys.at(slot) != 0)
            destination = m_context->objectForKey(*toOneLayout.destination, m_committed->toOneKeys.at(slot));
        values.insert(toOneLayout.relationship->name, QVariant::fromValue(destination));
    }
    return values;
}

// Hooks

void ManagedObject::willChangeValueForKey(const QString&)
{}

void ManagedObject::didChangeValueForKey(const QString&)
{}

void ManagedObject::awakeFromInsert()
{}

void ManagedObject::awakeFromFetch()
{}

// The default validations accept the record and leave the error untouched.
bool ManagedObject::validateForInsert(Error*)
{
    return true;
}

bool ManagedObject::validateForUpdate(Error*)
{
    return true;
}

bool ManagedObject::validateForDelete(Error*)
{
    return true;
}

void ManagedObject::didUndoInsert()
{}

void ManagedObject::didUndoDelete()
{}

void ManagedObject::didRedoInsert()
{}

void ManagedObject::didRedoDelete()
{}

// Changes

bool ManagedObject::insertedInOpenUndoGroup() const
{
    // Undoing the group that inserted the record takes back the whole record, so changes made in
    // that group need no entries of their own. While an undo or redo runs the answer is false, so
    // that replayed changes register their counterparts. Group 0 means that no group is known for
    // the insert.
    return m_insertGroup != 0 && m_context && m_insertGroup == m_context->m_undoManager.openGroup() &&
           !m_context->m_undoManager.isUndoing() && !m_context->m_undoManager.isRedoing();
}

void ManagedObject::changeAttribute(int slot, QVariant value, bool notify)
{
    const AttributeDescription& attribute = m_layout->attribute(slot);
    if (notify)
        willChangeValueForKey(attribute.name);
    // A record inserted in an earlier undo group does not take this branch for an ordinary write:
    // its changes can be undone one by one and go through the comparison below.
    if (m_state == State::Inserted && (!notify || insertedInOpenUndoGroup())) {
        // Nothing to compare with: no undo of its own, no saved value.
        writeValue(slot, std::move(value));
        if (!attribute.transient)
            m_context->noteStoredChange(*m_layout);
    } else if (m_values.at(slot) != value) {
        const bool stored = !attribute.transient && tracksChanges();
        if (stored && notify && !insertedInOpenUndoGroup()) {
            UndoManager& undo = m_context->m_undoManager;
            if (undo.isUndoRegistrationEnabled())
                undo.registerUndo([this, slot, old = m_values.at(slot)] { changeAttribute(slot, old, true); });
        }
        if (stored) {
            // This has to come before writeValue, because the snapshot copies m_values as they are
            // at that moment. After the write it would record the new value as the committed one.
            noteChanged();
            m_context->noteStoredChange(*m_layout);
        }
        writeValue(slot, std::move(value));
    }
    if (notify)
        didChangeValueForKey(attribute.name);
}

void ManagedObject::writeValue(int slot, QVariant value)
{
    // The index covers inserted records only. It is given just the record and not the old value,
    // so the record has to leave it before the slot is overwritten and can return only afterwards.
    PendingValueIndex* index = m_state == State::Inserted ? m_context->m_inserted.indexHolding(*this, slot) : nullptr;
    if (index)
        index->remove(this);
    m_values[slot] = std::move(value);
    if (index)
        index->insert(this);
}

void ManagedObject::changeToOne(int slot, ManagedObject* destination, bool notify)
{
    const QString& key = m_layout->toOnes().at(slot).relationship->name;
    if (notify)
        willChangeValueForKey(key);
    ManagedObject* old = toOne(slot);
    // Setting the same destination again registers nothing and writes nothing, although both hooks
    // still run.
    if (old != destination) {
        const bool registering = tracksChanges() && m_context->m_undoManager.isUndoRegistrationEnabled();
        if (registering)
            m_context->m_undoManager.registerUndo([this, slot, old] { changeToOne(slot, old, true); });
        ManagedObject* formerPartner = relate(slot, destination);
        // In a one-to-one the new destination may have been taken from another record, which needs
        // an entry of its own. If A held X and B now takes X, one entry gives B its old
        // destination back and this one gives X back to A. The slot number fits A as well, because
        // A and B are at the same end of the relationship.
        if (registering && formerPartner)
            m_context->m_undoManager.registerUndo(
                [formerPartner, slot, destination] { formerPartner->changeToOne(slot, destination, true); });
    }
    if (notify)
        didChangeValueForKey(key);
}

bool ManagedObject::canRelate(const ManagedObject* destination, const EntityLayout& entity) const
{
    // Layouts are compared by address, so there has to be a single layout object per entity within
    // a context.
    if (!destination || (destination->m_context == m_context && destination->m_layout == &entity))
        return true;
    Log::warning(lcStore,
                 QStringLiteral("refused to relate a record of %1 to %2: it takes a record of %3 of the same context")
                     .arg(destination->entity().name(), m_layout->name(), entity.name()));
    return false;
}

// Membership is held by the member's to-one, so adding or removing comes down to writing that
// to-one, and relate then brings the member lists of both owners up to date. The member must not
// be null: canRelate lets null pass, and the next step reads through the pointer.
void ManagedObject::changeToMany(int slot, ManagedObject* member, bool add)
{
    const EntityLayout::ToMany& toMany = m_layout->toManys().at(slot);
    if (!canRelate(member, *toMany.destination))
        return;
    ManagedObject* owner = member->toOne(toMany.inverseToOne);
    // Adding a record that is already a member, or removing one that belongs elsewhere, changes
    // nothing and registers no undo.
    if (add ? owner == this : owner != this)
        return;
    if (tracksChanges() && m_context->m_undoManager.isUndoRegistrationEnabled()) {
        // The former owner is captured because adding may move the member. If it came from P, undo
        // adds it back to P, which also takes it out of this list; if it had no owner, undo simply
        // removes it.
        m_context->m_undoManager.registerUndo([this, slot, member, owner, add] {
            if (!add)
                changeToMany(slot, member, true);
            else if (owner)
                owner->changeToMany(slot, member, true);
            else
                changeToMany(slot, member, false);
        });
    }
    member->relate(toMany.inverseToOne, add ? this : nullptr);
}

// The common last step of relationship writes, without hooks or undo, which are left to the
// callers. It returns the record that lost its one-to-one partner to this one, so that changeToOne
// can register its return, and nullptr in all other cases.
ManagedObject* ManagedObject::relate(int slot, ManagedObject* destination)
{
    ManagedObject* old = toOne(slot);
    if (old == destination)
        return nullptr;
    // Called while the slot still holds the old destination, so the snapshot gets the old key.
    noteChanged();
    if (m_context) {
        // A gone record at either end leaves a reference for the next save to drop.
        if (m_state == State::Gone || (destination && destination->m_state == State::Gone))
            m_context->noteGoneRecord();
        m_context->noteStoredChange(*m_layout);
        // The records at the other end change too: their to-many or their one-to-one partner.
        for (const ManagedObject* end : {old, destination}) {
            if (end)
                m_context->noteStoredChange(*end->m_layout);
        }
    }
    // The slot now holds a resolved pointer, for which the key is not used; toOneKey asks the
    // object instead.
    m_toOnes[slot] = {destination, 0, false};
    const EntityLayout::Property& inverse = m_layout->toOnes().at(slot).inverse;
    // Without an inverse there is no other end to update.
    if (inverse.slot < 0)
        return nullptr;
    if (inverse.kind == EntityLayout::Kind::ToMany) {
        // The record leaves the old list before it joins the new one, so it is not listed under
        // two owners.
        if (old)
            old->removeMember(inverse.slot, this);
        if (destination)
            destination->addMember(inverse.slot, this);
        return nullptr;
    }
    // One-to-one: both sides hold a column, and each record has at most one partner.
    if (old && old->toOne(inverse.slot) == this) {
        old->m_toOnes[inverse.slot] = {};
        old->noteChanged();
    }
    ManagedObject* formerPartner = nullptr;
    if (destination) {
        formerPartner = destination->toOne(inverse.slot);
        if (formerPartner == this) {
            // The destination already pointed here, so no other record loses a partner and there
            // is nothing to report.
            formerPartner = nullptr;
        } else if (formerPartner) {
            formerPartner->m_toOnes[slot] = {};
            formerPartner->noteChanged();
        }
        destination->m_toOnes[inverse.slot] = {this, 0, false};
        destination->noteChanged();
    }
    return formerPartner;
}

ManagedObject* ManagedObject::toOne(int slot) const
{
    ToOneSlot& toOneSlot = m_toOnes[slot];
    if (toOneSlot.fault) {
        // The key is looked up once, even if no record is found for it: from then on the slot
        // reads as null here and as 0 in toOneKey.
        toOneSlot.fault = false;
        toOneSlot.object =
            m_context ? m_context->objectForKey(*m_layout->toOnes().at(slot).destination, toOneSlot.key) : nullptr;
    }
    return toOneSlot.object;
}

// Gives the key without loading the destination. The result is 0 both for no destination and for
// one that has not been saved and so has no key yet.
qint64 ManagedObject::toOneKey(int slot) const
{
    const ToOneSlot& toOneSlot = m_toOnes.at(slot);
    if (toOneSlot.fault)
        return toOneSlot.key;
    if (!toOneSlot.object || toOneSlot.object->objectID().isTemporary())
        return 0;
    return toOneSlot.object->objectID().primaryKey();
}

bool ManagedObject::toOnePointsTo(int slot, const ManagedObject* destination) const
{
    const ToOneSlot& toOneSlot = m_toOnes.at(slot);
    // Compares keys so that the question does not load the record. A temporary ID cannot match,
    // since an unresolved slot refers to a stored row.
    if (toOneSlot.fault)
        return !destination->objectID().isTemporary() && toOneSlot.key == destination->objectID().primaryKey();
    return toOneSlot.object == destination;
}

const QList<ManagedObject*>& ManagedObject::toManyMembers(int slot) const
{
    // Members are loaded on the first read, through the context.
    if (!m_toManys[slot].loaded && m_context)
        m_context->loadToMany(*this, slot);
    ToManySlot& toManySlot = m_toManys[slot];
    // Records that are no longer alive are dropped at each read. The result refers to the live
    // list, which relate may change, so a caller that changes the relationship while looping needs
    // a copy.
    toManySlot.members.removeIf([](const ManagedObject* member) { return !member->isAlive(); });
    return toManySlot.members;
}

QVariant ManagedObject::toManyValue(int slot) const
{
    return QVariant::fromValue(toManyMembers(slot));
}

void ManagedObject::addMember(int slot, ManagedObject* member)
{
    ToManySlot& toManySlot = m_toManys[slot];
    // Keeps a record from being listed twice. The list is edited as it stands, without loading it
    // first.
    if (!toManySlot.members.contains(member))
        toManySlot.members.append(member);
}

void ManagedObject::removeMember(int slot, ManagedObject* member)
{
    m_toManys[slot].members.removeOne(member);
}

void ManagedObject::noteChanged()
{
    // Only a record with a stored row has committed values to keep; for an inserted one this does
    // nothing.
    if (m_state != State::Committed && m_state != State::Deleted)
        return;
    // The snapshot is taken once and later changes leave it alone, so going from 5 to 6 to 7 still
    // compares with 5.
    if (!m_committed) {
        auto committed = std::make_unique<Committed>();
        committed->attributes = m_values;
        committed->toOneKeys.reserve(m_toOnes.size());
        // toOneKey does not resolve anything, so taking the snapshot loads no related records.
        for (int slot = 0; slot < int(m_toOnes.size()); ++slot)
            committed->toOneKeys.push_back(toOneKey(slot));
        m_committed = std::move(committed);
    }
    if (!m_dirty) {
        m_dirty = true;
        // A deleted record gets its snapshot and the dirty mark but is not entered among the
        // updated ones.
        if (m_state == State::Committed)
            m_context->m_updated.insert(this);
    }
}

} // namespace store
