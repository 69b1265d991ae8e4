#pragma once

#include "platform/foundation/Error.h"
#include "sync/OVSyncServiceClient.h"

#include <QString>

// The account operations of the synchronisation service: create an account, validate one, ask for a new
// password. Each blocks until the answer has come; failures are Errors (see OVSyncServiceClient). The e-mail and
// the name are escaped as the JSON texts are, so that no value can add or cut a form field.
class OrvellaAccountManager
{
public:
    // The language of food database 1, sent with a new account.
    static inline const QString languageSettingKey = QStringLiteral("OVAdditionalFoodDBLanguageSettingKey1");

    OrvellaAccountManager();
    explicit OrvellaAccountManager(OVSyncServiceClient client);

    // The new account's id; -1, with `*error` set or not, when there is none. Reads the main context: main thread.
    qint64 createAccount(const QString& email, const QString& password, const QString& name, const QString& licenseKey,
                         Error* error) const;
    // The account's id; -1, with `*error` set or not, when the service does not confirm it.
    qint64 validateAccount(const QString& email, const QString& password, const QString& licenseKey,
                           Error* error) const;
    // Asks the service to send a new password; `*error` is set when it refuses.
    void resetAccountPassword(const QString& email, Error* error) const;

    // The device id the main context's settings keep, else "NULL_DEVICE_ID".
    static QString deviceId();
    // Keeps a device id in the main context's settings; a null text changes nothing.
    static void retainDeviceId(const QString& deviceId);

private:
    OVSyncServiceClient m_client;
};
