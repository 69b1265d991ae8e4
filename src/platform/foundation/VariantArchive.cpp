/*
 * Turns a list of variants into bytes with QDataStream and back. Reading makes two passes over the
 * same bytes: ArchiveCheck first steps through the encoding without building any value, and only
 * if it accepts everything does a second stream create the list. The check descends through list,
 * map and variant, which call one another with a growing depth, and the first refusal ends it.
 */
#include "platform/foundation/VariantArchive.h"

#include <QDataStream>
#include <QIODevice>

namespace {

// The outer list has depth 0 and its elements depth 1; a value at depth 16 is still accepted, one
// at 17 is refused. This bounds the recursion here and in Qt's own reading.
constexpr int deepestNesting = 16;
constexpr quint32 nullLength = 0xffffffff;

// Walks the stream's encoding of values without making them, refusing a count or length the remaining bytes
// cannot hold and any type outside the plain ones.
class ArchiveCheck
{
public:
    // The stream is held by reference, so the caller can see afterwards where the check stopped.
    explicit ArchiveCheck(QDataStream& stream)
        : m_stream(stream)
    {}

    bool list(int depth)
    {
        quint32 count = 0;
        if (!count_(count))
            return false;
        for (quint32 index = 0; index < count; ++index) {
            if (!variant(depth + 1))
                return false;
        }
        return true;
    }

private:
    bool ok() const { return m_stream.status() == QDataStream::Ok; }
    qint64 remaining() const { return m_stream.device()->bytesAvailable(); }

    // An element takes at least one byte, so a count above the bytes left cannot be true: 1000
    // elements with 20 bytes remaining are refused before any loop starts.
    bool count_(quint32& count)
    {
        m_stream >> count;
        return ok() && count <= remaining();
    }

    bool skip(qint64 bytes) { return bytes <= remaining() && m_stream.skipRawData(int(bytes)) == bytes; }

    bool bytes(bool twoByteUnits)
    {
        quint32 length = 0;
        m_stream >> length;
        if (!ok())
            return false;
        // Marks a null text or byte array, which has no content after its length.
        if (length == nullLength)
            return true;
        // The length counts bytes, not characters: a text of three UTF-16 units has length 6, and
        // an odd length cannot be a text.
        return (!twoByteUnits || length % 2 == 0) && skip(length);
    }

    bool map(int depth)
    {
        quint32 count = 0;
        if (!count_(count))
            return false;
        for (quint32 index = 0; index < count; ++index) {
            // A map entry is its key, written as a text, followed by its value.
            if (!bytes(true) || !variant(depth + 1))
                return false;
        }
        return true;
    }

    bool variant(int depth)
    {
        if (depth > deepestNesting)
            return false;
        quint32 type = 0;
        qint8 isNull = 0;
        // The null flag is read only to move past it; the type alone decides how many bytes
        // follow.
        m_stream >> type >> isNull;
        if (!ok())
            return false;
        switch (type) {
        case QMetaType::UnknownType:
            return true;
        case QMetaType::Bool:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
            return skip(1);
        case QMetaType::Short:
        case QMetaType::UShort:
            return skip(2);
        case QMetaType::Int:
        case QMetaType::UInt:
            return skip(4);
        // A float too is written in double precision, the stream's default.
        case QMetaType::Float:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
            return skip(8);
        case QMetaType::QString:
            return bytes(true);
        case QMetaType::QByteArray:
        case QMetaType::QUrl:
            return bytes(false);
        case QMetaType::QVariantList:
            return list(depth);
        case QMetaType::QVariantMap:
            return map(depth);
        default:
            return false;
        }
    }

    QDataStream& m_stream;
};

} // namespace

QByteArray VariantArchive::archive(const QVariantList& values)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << values;
    return bytes;
}

std::optional<QVariantList> VariantArchive::unarchive(const QByteArray& bytes)
{
    QDataStream check(bytes);
    // Bytes left over after the list also make the input invalid.
    if (!ArchiveCheck(check).list(0) || !check.atEnd())
        return std::nullopt;
    QVariantList values;
    // A fresh stream starts again at the first byte, as the check has used up its own.
    QDataStream stream(bytes);
    stream >> values;
    if (stream.status() != QDataStream::Ok)
        return std::nullopt;
    return values;
}
