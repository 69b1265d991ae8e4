#pragma once

#include "platform/foundation/Error.h"
#include "reports/OVWithingsUser.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

// One answer of the scale service: a UTF-8 JSON object with a numeric "status" (0 for success) and a "body"
// object. The readers below take what they can from the body and skip entries that lack what they need.
class OVWithingsAnswer
{
public:
    static inline const QString errorDomain = QStringLiteral("OVWithingsConnector");
    static constexpr int unreadableAnswerCode = 1;

    static inline const QString successStatus = QStringLiteral("0");
    // The keys of MeasureGroup::values.
    static inline const QString weightKey = QStringLiteral("weight");
    static inline const QString leanMassKey = QStringLiteral("leanMass");
    static inline const QString fatKey = QStringLiteral("fat");

    struct Person
    {
        OVWithingsUser user;
        bool isPublic = false;
    };

    // The measures of one weighing, in kilograms by kind (weightKey, leanMassKey, fatKey).
    struct MeasureGroup
    {
        QDateTime date;
        QMap<QString, float> values;
    };

    // Nothing, with `*error` saying why, when the body is no JSON object.
    static std::optional<OVWithingsAnswer> fromBody(const QByteArray& body, Error* error = nullptr);

    const QJsonObject& object() const { return m_object; }
    // The status as decimal text ("0", "247"); a null text when there is none.
    QString status() const;
    bool succeeded() const { return status() == successStatus; }
    // The challenge of "once?action=get"; a null text when there is none.
    QString challenge() const;
    // The persons of "account?action=getuserslist" in the service's order; a person without an id or a public key
    // is left out.
    QList<Person> persons() const;
    // "updatetime" of a measurement answer, seconds since 1970.
    std::optional<qint64> updateTime() const;
    // The groups of a measurement answer in the service's order (a group without a usable date is left out). A measure
    // without a value or a unit, or of a kind other than weight (1), lean mass (5) and fat mass (8), is skipped; a
    // later measure of a kind replaces an earlier one of the same group.
    QList<MeasureGroup> measureGroups() const;

    // A JSON number that holds a whole number, or a text of one, as an integer.
    static std::optional<qint64> integerOf(const QJsonValue& value);

private:
    explicit OVWithingsAnswer(QJsonObject object);

    QJsonObject body() const;

    QJsonObject m_object;
};
