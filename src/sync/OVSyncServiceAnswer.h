#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

// One answer of the synchronisation service: a UTF-8 JSON object with a "status" text and, for a failure, an
// "error" text. A body that parses as no JSON object is an answer without status (an unknown status).
class OVSyncServiceAnswer
{
public:
    static inline const QString successStatus = QStringLiteral("0");

    // Nothing when the body is not valid UTF-8.
    static std::optional<OVSyncServiceAnswer> fromBody(const QByteArray& body);

    const QString& text() const { return m_text; }
    const QJsonObject& object() const { return m_object; }
    // A null text when there is none; a number is read as its integer text.
    const QString& status() const { return m_status; }
    bool succeeded() const { return m_status == successStatus; }
    // The "error" text; a null text when there is none.
    QString errorText() const;
    // The value as text (a number as its integer text); a null text when it is missing or of another kind.
    QString textValue(const QString& key) const;
    // The value read as a long integer; nothing when it is missing or no number.
    std::optional<qint64> integerValue(const QString& key) const;
    bool contains(const QString& key) const { return m_object.contains(key); }

private:
    QString m_text;
    QJsonObject m_object;
    QString m_status;
};
