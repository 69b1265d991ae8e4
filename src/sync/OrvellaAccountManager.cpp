/*
 * Carries out the account operations of the synchronisation service: creating an account,
 * validating its credentials and requesting a new password. Each one sends a single blocking
 * request to the account endpoint and turns the answer's status into a result or an error. The two
 * that take a password first let the client prepare it, and they return -1 on failure. The device
 * id helpers work on the shared store's context.
 */
#include "sync/OrvellaAccountManager.h"

#include "model/OVSettings.h"
#include "model/OVStoreStack.h"
#include "model/Utils.h"
#include "platform/foundation/Log.h"
#include "sync/OVSyncAccountSettings.h"
#include "sync/OVSyncServiceError.h"

using namespace std::chrono_literals;

namespace {

using Endpoint = OVSyncServiceClient::Endpoint;

const QString accountIdKey = QStringLiteral("accountId");

// Tests for null, not for empty: an empty text goes out as it is, and only a null one becomes
// "(null)".
QString orNullText(const QString& text)
{
    return text.isNull() ? OVSyncServiceClient::nullText : text;
}

void logUnknownError()
{
    Log::warning(lcSync, QStringLiteral("an unknown error occured"));
}

} // namespace

OrvellaAccountManager::OrvellaAccountManager()
    : m_client()
{}

OrvellaAccountManager::OrvellaAccountManager(OVSyncServiceClient client)
    : m_client(std::move(client))
{}

qint64 OrvellaAccountManager::createAccount(const QString& email, const QString& password, const QString& name,
                                            const QString& licenseKey, Error* error) const
{
    // The password is prepared before anything is sent. With an unusable key the client has
    // already filled `*error`, and no request goes out.
    const std::optional<QString> publicKey = m_client.publicKey(password, error);
    if (!publicKey)
        return -1;
    const std::optional<QString> language = OVSettings::getString(languageSettingKey);
    // E-mail, name and language are escaped here because the client inserts values unchanged: a
    // "+" in an e-mail would be read as a space, and a "&" in a name would start a new field. A
    // language that is not set is sent as "(null)".
    const std::optional<OVSyncServiceAnswer> answer = m_client.send(
        Endpoint::Account, QStringLiteral("createAccount"),
        {{QStringLiteral("email"), Utils::urlencode(email)},
         {QStringLiteral("publicKey"), *publicKey},
         {QStringLiteral("deviceId"), deviceId()},
         {QStringLiteral("name"), Utils::urlencode(name)},
         {QStringLiteral("licenseKey"), licenseKey},
         {QStringLiteral("language"), language ? Utils::urlencode(*language) : OVSyncServiceClient::nullText}},
        30s, true, error);
    if (!answer)
        return -1;
    const std::optional<qint64> accountId = answer->integerValue(accountIdKey);
    // A success status alone is not enough: without an accountId that reads as an integer the call
    // counts as failed.
    if (answer->succeeded() && accountId)
        return *accountId;
    // Status "5" gets a localised message of its own. Any other status keeps the service's error
    // text and becomes the code, so "7" gives code 7.
    if (error) {
        *error =
            answer->status() == QLatin1String("5")
                ? OVSyncServiceError::withMessageKey(answer->status(), QStringLiteral("OrvellaSyncService_EmailExists"))
                : OVSyncServiceError::fromStatus(answer->status(), answer->errorText());
    }
    return -1;
}

qint64 OrvellaAccountManager::validateAccount(const QString& email, const QString& password, const QString& licenseKey,
                                              Error* error) const
{
    const std::optional<QString> publicKey = m_client.publicKey(password, error);
    if (!publicKey)
        return -1;
    // The device id sent here is what Utils::getMACAddr returns, not the one from deviceId() that
    // createAccount sends.
    const std::optional<OVSyncServiceAnswer> answer =
        m_client.send(Endpoint::Account, QStringLiteral("validateAccount"),
                      {{QStringLiteral("email"), Utils::urlencode(email)},
                       {QStringLiteral("publicKey"), *publicKey},
                       {QStringLiteral("deviceId"), orNullText(Utils::getMACAddr())},
                       {QStringLiteral("clientType"), QStringLiteral("1")},
                       {QStringLiteral("licenseKey"), licenseKey},
                       {QStringLiteral("multiUser"), QStringLiteral("1")}},
                      30s, true, error);
    if (!answer)
        return -1;
    const std::optional<qint64> accountId = answer->integerValue(accountIdKey);
    if (answer->succeeded() && accountId)
        return *accountId;
    // These two refusals have their own localised messages, and the status stays readable as the
    // error's code, 22 or 23.
    if (answer->status() == QLatin1String("22") || answer->status() == QLatin1String("23")) {
        if (error) {
            const QString messageKey = answer->status() == QLatin1String("22")
                                           ? QStringLiteral("TooManyDevices")
                                           : QStringLiteral("ValidateAccount_InstallationRefused");
            *error = OVSyncServiceError::withMessageKey(answer->status(), messageKey);
        }
        return -1;
    }
    // This path writes a log line and does not set `*error`, so callers must recognise the failure
    // by the -1.
    logUnknownError();
    return -1;
}

void OrvellaAccountManager::resetAccountPassword(const QString& email, Error* error) const
{
    const std::optional<OVSyncServiceAnswer> answer =
        m_client.send(Endpoint::Account, QStringLiteral("generateNewPassword"),
                      {{QStringLiteral("email"), Utils::urlencode(email)}}, 20s, true, error);
    // After a transport failure send has already set `*error`, so only a refusing status is left
    // to translate below.
    if (!answer || answer->succeeded())
        return;
    if (answer->status() == QLatin1String("11")) {
        if (error)
            *error =
                OVSyncServiceError::withMessageKey(answer->status(), QStringLiteral("CreateAccount_Email_NotValid"));
        return;
    }
    // Unlike in validateAccount, an unexpected status also reaches the caller, as the error's code
    // with the service's text. The method returns no value, so `*error` is what carries the
    // refusal.
    logUnknownError();
    if (error)
        *error = OVSyncServiceError::fromStatus(answer->status(), answer->errorText());
}

QString OrvellaAccountManager::deviceId()
{
    return OVSyncAccountSettings::deviceId(OVStoreStack::shared().managedObjectContext());
}

void OrvellaAccountManager::retainDeviceId(const QString& deviceId)
{
    // A null id leaves the stored setting as it is; an empty text that is not null is written.
    if (!deviceId.isNull())
        OVSettings::putString(OVSyncAccountSettings::deviceIdKey, deviceId,
                              OVStoreStack::shared().managedObjectContext());
}
