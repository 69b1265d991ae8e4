#include "platform/store/ObjectID.h"

#include <QHashFunctions>
#include <QStringList>

namespace store {

ObjectID::ObjectID(const QString& entityName, qint64 number, bool temporary, const QUuid& storeUUID)
    : m_entityName(entityName)
    , m_number(number)
    , m_storeUUID(storeUUID)
    , m_temporary(temporary)
{}

ObjectID ObjectID::permanent(const QString& entityName, qint64 primaryKey, const QUuid& storeUUID)
{
    return ObjectID(entityName, primaryKey, false, storeUUID);
}

ObjectID ObjectID::temporary(const QString& entityName, qint64 number, const QUuid& storeUUID)
{
    return ObjectID(entityName, number, true, storeUUID);
}

std::optional<ObjectID> ObjectID::fromURI(const QUrl& uri)
{
    if (!uri.isValid() || uri.scheme() != uriScheme || uri.hasQuery() || uri.hasFragment())
        return std::nullopt;
    const QUuid storeUUID = QUuid::fromString(uri.host());
    if (storeUUID.isNull())
        return std::nullopt;
    const QStringList segments = uri.path().split(QLatin1Char('/'));
    // The path is "/<Entity>/<p or t><number>", which splits into an empty first segment and two more.
    if (segments.size() != 3 || !segments.at(0).isEmpty() || segments.at(1).isEmpty() || segments.at(2).size() < 2)
        return std::nullopt;
    const QString& key = segments.at(2);
    const QChar kind = key.front();
    if (kind != QLatin1Char('p') && kind != QLatin1Char('t'))
        return std::nullopt;
    const QStringView digits = QStringView(key).mid(1);
    if (!std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit() && c.unicode() < 128; }))
        return std::nullopt;
    bool ok = false;
    const qint64 number = digits.toLongLong(&ok);
    if (!ok || number <= 0)
        return std::nullopt;
    return ObjectID(segments.at(1), number, kind == QLatin1Char('t'), storeUUID);
}

QUrl ObjectID::uriRepresentation() const
{
    QUrl uri;
    uri.setScheme(uriScheme);
    uri.setHost(m_storeUUID.toString(QUuid::WithoutBraces));
    uri.setPath(QStringLiteral("/%1/%2%3")
                    .arg(m_entityName, m_temporary ? QStringLiteral("t") : QStringLiteral("p"))
                    .arg(m_number));
    return uri;
}

// The number alone spreads ids well (temporary numbers are unique in the process, keys in their table); hashing
// the entity's name and the store's UUID as well cost more than the rest of a look-up. Equality still checks them.
size_t qHash(const ObjectID& id, size_t seed)
{
    return qHashMulti(seed, id.isTemporary() ? id.temporaryNumber() : id.primaryKey(), id.isTemporary());
}

} // namespace store
