/*
 * Runs blocking GET requests whose parameters travel in the query string, and turns the answers
 * into persons and measurements. validateAccount needs its steps in order: a challenge, the hash
 * made from it, the person list, and then storing the account and publishing persons.
 * getUserWeightData is one request on its own, made with an id and public key like those
 * validateAccount collects. Both go through sendRequest, and no state is kept between calls.
 */
#include "reports/OVWithingsConnector.h"

#include "model/OVStoreStack.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/StringTable.h"
#include "platform/services/Crypto.h"
#include "platform/services/HttpClient.h"
#include "platform/services/ServiceConfiguration.h"
#include "reports/OVWithingsAccount.h"

#include <QUrl>

namespace {

QString localized(const char* key)
{
    return StringTable::localizedString(QString::fromLatin1(key));
}

} // namespace

std::optional<QByteArray> OVWithingsConnector::sendRequest(const QString& pathAndQuery, Error* error)
{
    const QUrl base = ServiceConfiguration().baseUrl(serviceName);
    if (base.isEmpty()) {
        if (error)
            *error = Error(HttpClient::errorDomain, 0, localized("OV_Withings_ServiceNotConfigured"));
        return std::nullopt;
    }
    // Nothing is put between the two parts: a base ending in "api/" gives "api/once?action=get",
    // one ending in "api" would give "apionce?action=get". StrictMode makes QUrl refuse malformed
    // text instead of repairing it.
    const QUrl url(base.toString() + pathAndQuery, QUrl::StrictMode);
    const std::optional<HttpResponse> response = HttpClient::get(url, timeout, contentType, error);
    if (!response)
        return std::nullopt;
    return response->body;
}

QString OVWithingsConnector::challengeHash(const QString& email, const QString& password, const QString& challenge)
{
    const QString passwordHash = Crypto::md5Hex(password.toUtf8());
    // The inner hash enters the outer one as hex text, not as raw bytes. The three-argument arg()
    // fills the markers in one pass, so a "%3" inside the e-mail stays as typed.
    return Crypto::md5Hex(QStringLiteral("%1:%2:%3").arg(email, passwordHash, challenge).toUtf8());
}

QString OVWithingsConnector::query(const QList<QPair<QString, QString>>& parameters)
{
    // The leading '&' means the result has to follow a first parameter such as "?action=...". A
    // value "a b&c" becomes "a%20b%26c"; names go in unencoded.
    QString text;
    for (const auto& [name, value] : parameters)
        text += QLatin1Char('&') + name + QLatin1Char('=') + QString::fromLatin1(QUrl::toPercentEncoding(value));
    return text;
}

std::optional<QString> OVWithingsConnector::validateAccount(Error* error, const QString& email, const QString& password,
                                                            QList<OVWithingsUser>& users)
{
    if (email.isEmpty() || password.isEmpty())
        return localized("WiThings_Account_invalid");
    const std::optional<QByteArray> onceBody = sendRequest(QStringLiteral("once?action=get"), error);
    // The empty text sends the caller to `*error`; a null optional here would read as a valid
    // account.
    if (!onceBody)
        return QStringLiteral("");
    Log::debug(lcReports, QString::fromUtf8(*onceBody));
    const std::optional<OVWithingsAnswer> once = OVWithingsAnswer::fromBody(*onceBody);
    if (!once || once->challenge().isNull())
        return localized("WiThings_Account_errorOccured");

    const QString hash = challengeHash(email, password, once->challenge());
    const std::optional<QByteArray> usersBody =
        sendRequest(QStringLiteral("account?action=getuserslist") +
                        query({{QStringLiteral("email"), email}, {QStringLiteral("hash"), hash}}),
                    error);
    if (!usersBody)
        return QStringLiteral("");
    Log::debug(lcReports, QString::fromUtf8(*usersBody));
    const std::optional<OVWithingsAnswer> answer = OVWithingsAnswer::fromBody(*usersBody);
    if (!answer)
        return localized("WiThings_Account_errorOccured");
    // Tested before the general check, which would otherwise report wrong credentials as an
    // unspecific error.
    if (answer->status() == wrongCredentialsStatus)
        return localized("WiThings_Account_invalid");
    if (!answer->succeeded())
        return localized("WiThings_Account_errorOccured");

    // Reached only once the service has accepted the credentials, so a refused password is not
    // stored. `users` is appended to, not cleared, and a person whose publishing fails is still
    // listed.
    storeAccount(email, password);
    for (const OVWithingsAnswer::Person& person : answer->persons()) {
        if (!person.isPublic)
            makePublic(person.user);
        users.append(person.user);
    }
    return std::nullopt;
}

void OVWithingsConnector::storeAccount(const QString& email, const QString& password)
{
    // The work runs on the main thread because it uses the main context. The captured references
    // stay valid because this call waits for the lambda to finish.
    MainThread::runBlocking([&email, &password] {
        Error error;
        if (!OVWithingsAccount::store(email, password, OVStoreStack::shared().managedObjectContext(), &error))
            Log::warning(lcReports,
                         QStringLiteral("the scale account password could not be kept: %1").arg(error.description()));
    });
}

void OVWithingsConnector::makePublic(const OVWithingsUser& person)
{
    // A local error keeps a failure here out of validateAccount's result.
    Error error;
    const QString request = QStringLiteral("user?action=update") +
                            query({{QStringLiteral("userid"), QString::number(person.userId)},
                                   {QStringLiteral("publickey"), person.publicKey}}) +
                            QStringLiteral("&ispublic=1");
    if (!sendRequest(request, &error))
        Log::warning(
            lcReports,
            QStringLiteral("a person of the scale account could not be made public: %1").arg(error.description()));
}

std::optional<OVWithingsAnswer> OVWithingsConnector::getUserWeightData(qint64 userId, const QString& publicKey,
                                                                       const QString& lastUpdate, Error* error)
{
    Log::debug(lcReports,
               QStringLiteral("last update: %1").arg(lastUpdate.isNull() ? QStringLiteral("(null)") : lastUpdate));
    QList<QPair<QString, QString>> parameters = {{QStringLiteral("userid"), QString::number(userId)},
                                                 {QStringLiteral("publickey"), publicKey}};
    // Null and empty texts both leave out the start date, which asks for all measurements.
    if (!lastUpdate.isEmpty())
        parameters.append({QStringLiteral("startdate"), lastUpdate});
    const std::optional<QByteArray> body =
        sendRequest(QStringLiteral("measure?action=getmeas") + query(parameters), error);
    if (!body)
        return std::nullopt;
    Log::debug(lcReports, QString::fromUtf8(*body));
    return OVWithingsAnswer::fromBody(*body, error);
}
