/*
 * Sends form posts to the synchronisation service and turns its answers into results. Each
 * operation puts the account's fields first, adds its own and goes through send(), which handles
 * transport and decoding but does not judge the status. Operations of the sync endpoint share
 * sendSyncOperation(), which lets only successful answers through. The two for changes call send()
 * themselves, because they treat the status in their own way. The client keeps nothing but its
 * configuration between calls.
 */
#include "sync/OVSyncServiceClient.h"

#include "platform/foundation/Log.h"
#include "platform/services/HttpClient.h"
#include "sync/OVPasswordEncryptor.h"
#include "sync/OVSyncServiceError.h"

using namespace std::chrono_literals;

namespace {

const QString lastUpdateKey = QStringLiteral("lastUpdate");
const QString clientTypeField = QStringLiteral("clientType");
const QString clientTypeValue = QStringLiteral("1");
const QString accountDataNotValidStatus = QStringLiteral("2000");
const QString acceptedPushStatus = QStringLiteral("10000");

} // namespace

OVSyncServiceClient::OVSyncServiceClient()
    : m_configuration()
{}

OVSyncServiceClient::OVSyncServiceClient(OVSyncServiceConfiguration configuration)
    : m_configuration(std::move(configuration))
{}

// Gives text such as "operation=pullChanges&accountId=7". Names and values are joined as they are,
// so a value must arrive already escaped, as the one from publicKey() does.
QString OVSyncServiceClient::formBody(const QString& operation, const QList<Field>& fields)
{
    QString body = QStringLiteral("operation=") + operation;
    for (const Field& field : fields)
        body += QLatin1Char('&') + field.name + QLatin1Char('=') + field.value;
    return body;
}

// Fails either because the configuration yields no key or because the encryption fails; both steps
// report through the same error.
std::optional<QString> OVSyncServiceClient::publicKey(const QString& password, Error* error) const
{
    const std::optional<QByteArray> key = m_configuration.passwordKey(error);
    if (!key)
        return std::nullopt;
    return OVPasswordEncryptor::encrypt(password, *key, error);
}

// A returned answer only means that a readable body came back. It may still carry a failure
// status, which the caller has to check.
std::optional<OVSyncServiceAnswer> OVSyncServiceClient::send(Endpoint endpoint, const QString& operation,
                                                             const QList<Field>& fields, std::chrono::seconds timeout,
                                                             bool logAnswer, Error* error) const
{
    Error transportError;
    const std::optional<HttpResponse> response =
        HttpClient::post(urlOf(endpoint), formBody(operation, fields), contentType, timeout, &transportError);
    if (!response) {
        // Transport failures of the account endpoint are not logged here; they reach the caller
        // through the error alone.
        if (endpoint != Endpoint::Account) {
            for (const QString& line : transportError.logLines())
                Log::warning(lcSync, line);
        }
        if (error)
            *error = transportError;
        return std::nullopt;
    }
    std::optional<OVSyncServiceAnswer> answer = OVSyncServiceAnswer::fromBody(response->body);
    if (!answer) {
        Log::warning(lcSync, QStringLiteral("the answer to %1 is not UTF-8 text").arg(operation));
        return std::nullopt;
    }
    // The caller decides whether the body may be logged; both push operations pass false.
    if (logAnswer)
        Log::debug(lcSync, answer->text());
    return answer;
}

std::optional<bool> OVSyncServiceClient::accountHasData(const OVSyncAccount& account, Error* error) const
{
    const std::optional<OVSyncServiceAnswer> answer =
        sendSyncOperation(QStringLiteral("accountHasData"), account, {}, 60s, true, error);
    if (!answer)
        return std::nullopt;
    // Nothing means that the question could not be answered, false that the answer was something
    // other than 1. The number 1 and the text "1" both count, as textValue() gives the same text
    // for them.
    return answer->textValue(QStringLiteral("accountHasData")) == QLatin1String("1");
}

std::optional<QJsonObject> OVSyncServiceClient::pullCustomEntities(const OVSyncAccount& account, Error* error) const
{
    const std::optional<OVSyncServiceAnswer> answer = sendSyncOperation(
        QStringLiteral("pullCustomEntities"), account, {{clientTypeField, clientTypeValue}}, 80s, true, error);
    if (!answer)
        return std::nullopt;
    // The whole object is returned, with the status field still among the record arrays.
    return answer->object();
}

std::optional<QString> OVSyncServiceClient::pushCustomEntities(const OVSyncAccount& account,
                                                               const OVCustomEntitiesUpload& upload, Error* error) const
{
    const QList<Field> fields = {
        {QStringLiteral("users"), upload.users},
        {QStringLiteral("preferences"), upload.preferences},
        {QStringLiteral("activityTypes"), upload.activityTypes},
        {QStringLiteral("meals"), upload.meals},
        {QStringLiteral("foods"), upload.foods},
        {QStringLiteral("defaultFoods"), upload.defaultFoods},
    };
    // The upload gets 80 seconds, as the pulls do, and its answer stays out of the log.
    const std::optional<OVSyncServiceAnswer> answer =
        sendSyncOperation(QStringLiteral("pushCustomEntities"), account, fields, 80s, false, error);
    if (!answer)
        return std::nullopt;
    // A successful answer without a mark gives a null text inside the optional, so a caller must
    // test for both.
    return answer->textValue(lastUpdateKey);
}

std::optional<OVPulledChanges> OVSyncServiceClient::pullChanges(const OVSyncAccount& account,
                                                                const std::optional<QString>& lastUpdate,
                                                                Error* error) const
{
    std::optional<QList<Field>> fields = accountFields(account, error);
    if (!fields)
        return std::nullopt;
    fields->append({clientTypeField, clientTypeValue});
    // Without an earlier mark the field is still sent, with the marker text in place of a time.
    fields->append({lastUpdateKey, lastUpdate.value_or(nullMarkerText)});
    const std::optional<OVSyncServiceAnswer> answer =
        send(Endpoint::Changes, QStringLiteral("pullChanges"), *fields, 80s, true, error);
    // Success is the only status accepted here; the second one that pushChanges() accepts does not
    // count for a pull.
    if (!answer || !answer->succeeded())
        return std::nullopt;
    return OVPulledChanges{answer->textValue(lastUpdateKey), answer->object()};
}

OVPushChangesResult OVSyncServiceClient::pushChanges(const OVSyncAccount& account, const QString& changes,
                                                     Error* error) const
{
    std::optional<QList<Field>> fields = accountFields(account, error);
    // Without the account fields no request is sent, and the default result goes back.
    if (!fields)
        return {};
    fields->append({clientTypeField, clientTypeValue});
    fields->append({QStringLiteral("changes"), changes});
    const std::optional<OVSyncServiceAnswer> answer =
        send(Endpoint::Changes, QStringLiteral("pushChanges"), *fields, 30s, false, error);
    if (!answer)
        return {};
    OVPushChangesResult result;
    // The mark is taken over before the status is looked at, so a refused push can carry one too.
    // Testing for the key keeps a missing mark apart from one that is present.
    if (answer->contains(lastUpdateKey))
        result.lastUpdate = answer->textValue(lastUpdateKey);
    // Two statuses count as accepted: plain success and 10000. For any other one the error is
    // built from the status and the service's own text.
    result.accepted = answer->succeeded() || answer->status() == acceptedPushStatus;
    if (!result.accepted && error)
        *error = OVSyncServiceError::fromStatus(answer->status(), answer->errorText());
    return result;
}

QUrl OVSyncServiceClient::urlOf(Endpoint endpoint) const
{
    switch (endpoint) {
    case Endpoint::Account:
        return m_configuration.getAccountServiceURL();
    case Endpoint::Sync:
        return m_configuration.getSyncServiceURL();
    case Endpoint::Changes:
        // Leaves the switch for the return below, so that the function ends with a return on every
        // path.
        break;
    }
    return m_configuration.getChangesServiceURL();
}

std::optional<QList<OVSyncServiceClient::Field>> OVSyncServiceClient::accountFields(const OVSyncAccount& account,
                                                                                    Error* error) const
{
    // The password is encrypted anew for each request, and a failure here stops the operation
    // before anything is sent.
    const std::optional<QString> key = publicKey(account.password, error);
    if (!key)
        return std::nullopt;
    return QList<Field>{{QStringLiteral("accountId"), QString::number(account.accountId)},
                        {QStringLiteral("publicKey"), *key},
                        {QStringLiteral("deviceId"), account.deviceId}};
}

std::optional<OVSyncServiceAnswer> OVSyncServiceClient::sendSyncOperation(const QString& operation,
                                                                          const OVSyncAccount& account,
                                                                          const QList<Field>& moreFields,
                                                                          std::chrono::seconds timeout, bool logAnswer,
                                                                          Error* error) const
{
    std::optional<QList<Field>> fields = accountFields(account, error);
    if (!fields)
        return std::nullopt;
    *fields += moreFields;
    // The account fields come first and the operation's own follow, in the order given.
    std::optional<OVSyncServiceAnswer> answer = send(Endpoint::Sync, operation, *fields, timeout, logAnswer, error);
    if (!answer)
        return std::nullopt;
    if (answer->succeeded())
        return answer;
    // Status 2000 gets a message key of its own; other failures carry the status and error text of
    // the service. An answer without a status ends here as well, since it does not count as
    // success.
    if (error) {
        *error = answer->status() == accountDataNotValidStatus
                     ? OVSyncServiceError::withMessageKey(answer->status(), QStringLiteral("AccountDataNotValid"))
                     : OVSyncServiceError::fromStatus(answer->status(), answer->errorText());
    }
    return std::nullopt;
}
