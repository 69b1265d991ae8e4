/*
 * Parses a response body once and then answers questions about its fields. Values pass through
 * textOf(), so the text "7" and the number 7 read the same, for the status as well as for
 * integerValue().
 */
#include "sync/OVSyncServiceAnswer.h"

#include "platform/foundation/TextDecoding.h"

#include <QJsonDocument>
#include <QJsonValue>

#include <cmath>

namespace {

// Beyond this size a double can no longer hold every integer exactly.
constexpr double largestExactInteger = 9007199254740992.0; // 2^53

QString textOf(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble()) {
        const double number = value.toDouble();
        // The fraction is cut off: 12.7 gives "12" and -3.9 gives "-3". The range check also keeps
        // the cast to qint64 defined.
        if (std::isfinite(number) && std::abs(number) <= largestExactInteger)
            return QString::number(qint64(std::trunc(number)));
    }
    return {};
}

} // namespace

std::optional<OVSyncServiceAnswer> OVSyncServiceAnswer::fromBody(const QByteArray& body)
{
    std::optional<QString> text = TextDecoding::decodeUtf8(body);
    if (!text)
        return std::nullopt;
    OVSyncServiceAnswer answer;
    answer.m_text = std::move(*text);
    const QJsonDocument document = QJsonDocument::fromJson(answer.m_text.toUtf8());
    // Otherwise object and status stay empty, and succeeded() is false.
    if (document.isObject()) {
        answer.m_object = document.object();
        answer.m_status = answer.textValue(QStringLiteral("status"));
    }
    return answer;
}

QString OVSyncServiceAnswer::errorText() const
{
    const QJsonValue error = m_object.value(QStringLiteral("error"));
    return error.isString() ? error.toString() : QString();
}

QString OVSyncServiceAnswer::textValue(const QString& key) const
{
    return textOf(m_object.value(key));
}

std::optional<qint64> OVSyncServiceAnswer::integerValue(const QString& key) const
{
    bool ok = false;
    // The whole text must be a number: "12a" gives nothing, as does a missing key.
    const qint64 number = textValue(key).toLongLong(&ok);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}
