#pragma once

#include "platform/foundation/Error.h"
#include "reports/OVWithingsAnswer.h"
#include "reports/OVWithingsUser.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <chrono>
#include <optional>

// The client of the scale service: checks an account and lists its persons, and downloads one person's
// measurements. Every operation blocks the calling thread (up to 30 s a request) and is meant for worker threads;
// the service's address is the setting "ScaleService" of the service configuration. Every request goes to the
// service: a challenge must never come from a cache.
class OVWithingsConnector
{
public:
    static inline const QString serviceName = QStringLiteral("ScaleService");
    static inline const QString contentType = QStringLiteral("application/x-www-form-urlencoded;charset=utf-8");
    static constexpr std::chrono::seconds timeout{30};
    static inline const QString wrongCredentialsStatus = QStringLiteral("100");

    // A GET of the base address followed by `pathAndQuery`; the body of any answer, or nothing with `*error` set.
    static std::optional<QByteArray> sendRequest(const QString& pathAndQuery, Error* error);

    // Nothing when the account is valid (`users` then holds its persons and the account is stored); the localised
    // "WiThings_Account_invalid" or "WiThings_Account_errorOccured" when it cannot be used; an empty text, with
    // `*error` set, when a request failed. Persons not yet public are made public, so that their public key
    // reads their measurements.
    static std::optional<QString> validateAccount(Error* error, const QString& email, const QString& password,
                                                  QList<OVWithingsUser>& users);

    // The person's measurements since `lastUpdate` (seconds since 1970 as text), or all of them without one.
    // Nothing, with `*error` set, when the request fails or the answer is no JSON object; statuses are the
    // caller's to read.
    static std::optional<OVWithingsAnswer> getUserWeightData(qint64 userId, const QString& publicKey,
                                                             const QString& lastUpdate, Error* error);

    // The hash the service expects for a challenge: MD5 of "e-mail:MD5(password):challenge", lower-case hex.
    static QString challengeHash(const QString& email, const QString& password, const QString& challenge);

private:
    // "&name=value" for each pair, every value percent-encoded.
    static QString query(const QList<QPair<QString, QString>>& parameters);
    // Keeps the account in the main context's store; a refusal of the credential store is logged (never the password).
    static void storeAccount(const QString& email, const QString& password);
    static void makePublic(const OVWithingsUser& person);
};
