#pragma once

#include <QMetaType>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <optional>

namespace store {

// Names one record of one store: its entity and either the primary key of its row or, before the record is
// first saved, a temporary number given by its context. The URI form is
// "x-orvella://<store UUID>/<Entity>/p<primary key>" ("t<number>" for a temporary id).
class ObjectID
{
public:
    static inline const QString uriScheme = QStringLiteral("x-orvella");

    ObjectID() = default;
    static ObjectID permanent(const QString& entityName, qint64 primaryKey, const QUuid& storeUUID);
    static ObjectID temporary(const QString& entityName, qint64 number, const QUuid& storeUUID);
    // The id a URI names; nullopt for a URI of another form. Does not check that the entity or row exists.
    static std::optional<ObjectID> fromURI(const QUrl& uri);

    bool isNull() const { return m_entityName.isEmpty(); }
    bool isTemporary() const { return m_temporary; }
    // The row's primary key; 0 for a temporary id.
    qint64 primaryKey() const { return m_temporary ? 0 : m_number; }
    qint64 temporaryNumber() const { return m_temporary ? m_number : 0; }
    const QString& entityName() const { return m_entityName; }
    const QUuid& storeUUID() const { return m_storeUUID; }

    QUrl uriRepresentation() const;

    friend bool operator==(const ObjectID& left, const ObjectID& right)
    {
        return left.m_number == right.m_number && left.m_temporary == right.m_temporary &&
               left.m_storeUUID == right.m_storeUUID && left.m_entityName == right.m_entityName;
    }
    friend bool operator!=(const ObjectID& left, const ObjectID& right) { return !(left == right); }

private:
    ObjectID(const QString& entityName, qint64 number, bool temporary, const QUuid& storeUUID);

    QString m_entityName;
    qint64 m_number = 0;
    QUuid m_storeUUID;
    bool m_temporary = false;
};

size_t qHash(const ObjectID& id, size_t seed = 0);

} // namespace store

Q_DECLARE_METATYPE(store::ObjectID)
