/*
 * Checks that VariantArchive gives back the list it was given and answers std::nullopt for bytes
 * it must refuse. One test sends values through archive() and unarchive(); the other feeds
 * unarchive() raw bytes, partly written by hand with QDataStream and partly made by damaging the
 * output of archive().
 */
#include "platform/foundation/VariantArchive.h"

#include <gtest/gtest.h>

#include <QDataStream>
#include <QIODevice>
#include <QSize>
#include <QUrl>

#include <functional>

namespace {

TEST(VariantArchiveTest, PlainValuesComeBackAsTheyWere)
{
    const QVariantList values = {
        QVariantMap{{"consumedAmount", 1.5},
                    {"sequenceNumber", 3},
                    {"minutes", 30.0f},
                    {"consumedOnDay", QStringLiteral("2024-03-13")},
                    {"food", QUrl(QStringLiteral("orvella://store/Food/p12"))},
                    {"gone", QVariant()}},
        QVariantList{true, qint64(1) << 40, QByteArray("\x00\x01", 2), QString()},
    };
    EXPECT_EQ(VariantArchive::unarchive(VariantArchive::archive(values)), values);
    EXPECT_EQ(VariantArchive::unarchive(VariantArchive::archive({})), QVariantList());
}

QByteArray streamed(const std::function<void(QDataStream&)>& write)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    write(stream);
    return bytes;
}

// Counts and lengths the bytes cannot hold would make Qt reserve room for them before reading: gigabytes.
TEST(VariantArchiveTest, RefusesWhatIsNoSuchListWithoutReservingForIt)
{
    static const char garbage[] = "\xff\x00\x12 not an archive";
    // One outer element, not null, that announces an inner list of 0x7fffffff elements and then
    // ends.
    const QByteArray nestedHugeList = streamed([](QDataStream& stream) {
        stream << quint32(1) << quint32(QMetaType::QVariantList) << qint8(0) << quint32(0x7fffffff);
    });
    // The length counts bytes, two for each UTF-16 unit. 0x7ffffffe is even, so an odd length
    // cannot be the reason for the refusal.
    const QByteArray hugeText = streamed([](QDataStream& stream) {
        stream << quint32(1) << quint32(QMetaType::QString) << qint8(0) << quint32(0x7ffffffe);
    });
    // The stream is well formed; the QSize inside is what must be refused.
    const QByteArray otherType = streamed([](QDataStream& stream) { stream << QVariantList{QVariant(QSize(1, 2))}; });
    QByteArray cutShort = VariantArchive::archive({QVariantMap{{"name", QStringLiteral("Soup")}}});
    cutShort.chop(3);
    // A complete archive followed by one more byte: reading the list is not enough, the input must
    // also end there.
    QByteArray trailing = VariantArchive::archive({1});
    trailing.append('x');
    // The garbage holds a zero byte, so its length is passed explicitly, less the terminating zero
    // of the literal.
    for (const QByteArray& bytes : {QByteArray(garbage, sizeof garbage - 1), nestedHugeList, hugeText, otherType,
                                    cutShort, trailing, QByteArray()})
        EXPECT_EQ(VariantArchive::unarchive(bytes), std::nullopt) << bytes.toHex().toStdString();
}

} // namespace
