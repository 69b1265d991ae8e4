/*
 * Sends one GET or POST, blocks until the reply has finished and sorts the outcome into a response
 * or an error. Both public methods go through send(), where only the manager call differs between
 * them. The status code and the error's class are looked at after the wait, and the body is then
 * read whole into memory.
 */
#include "platform/services/HttpClient.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <memory>

namespace {

enum class Method
{
    Get,
    Post,
};

QNetworkRequest makeRequest(const QUrl& url, std::chrono::milliseconds timeout, const QString& contentType)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // Qt counts this time anew whenever bytes move, so a slow but steady download may last longer
    // than the limit.
    request.setTransferTimeout(int(timeout.count()));
    if (!contentType.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    return request;
}

// Connection, time-out and proxy failures; a status the server sent (404, 500) is no failure here.
bool isTransportFailure(QNetworkReply::NetworkError error)
{
    // Qt numbers its errors in bands: connection and proxy errors lie below ContentAccessDenied,
    // errors made from an HTTP status mostly above. A 404 becomes ContentNotFoundError and so
    // passes as an answer.
    return error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied;
}

Error transportError(const QNetworkReply& reply, std::chrono::milliseconds timeout)
{
    const QString host = reply.url().host();
    // The transfer time-out aborts the reply; this client never aborts one otherwise.
    const bool timedOut =
        reply.error() == QNetworkReply::OperationCanceledError || reply.error() == QNetworkReply::TimeoutError;
    // The limit is shown in seconds with its fraction: 2500 ms reads "2.5 seconds".
    const QString description =
        timedOut ? QStringLiteral("The server %1 did not answer within %2 seconds.")
                       .arg(host, QString::number(double(timeout.count()) / 1000.0))
                 : QStringLiteral("The server %1 could not be reached: %2").arg(host, reply.errorString());
    return Error(HttpClient::errorDomain, timedOut ? int(QNetworkReply::TimeoutError) : int(reply.error()), description,
                 {{QStringLiteral("url"), reply.url().toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo)}});
}

std::optional<HttpResponse> send(Method method, const QUrl& url, const QByteArray& body, const QString& contentType,
                                 std::chrono::milliseconds timeout, Error* error)
{
    QNetworkAccessManager manager;
    const QNetworkRequest request = makeRequest(url, timeout, contentType);
    // Declared after the manager so that it is destroyed first: the manager is the reply's parent
    // and would otherwise delete it before the unique_ptr does.
    const std::unique_ptr<QNetworkReply> reply(method == Method::Get ? manager.get(request)
                                                                     : manager.post(request, body));
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A reply that has already finished sends no second signal, and the loop would never end.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Without an HTTP answer there is no status at all. The second test catches a connection that
    // broke after the status had come, so a cut-off body is not taken for a whole one.
    if (!status.isValid() || isTransportFailure(reply->error())) {
        if (error)
            *error = transportError(*reply, timeout);
        return std::nullopt;
    }
    return HttpResponse{status.toInt(), reply->readAll()};
}

} // namespace

std::optional<HttpResponse> HttpClient::get(const QUrl& url, std::chrono::milliseconds timeout,
                                            const QString& contentType, Error* error)
{
    return send(Method::Get, url, {}, contentType, timeout, error);
}

std::optional<HttpResponse> HttpClient::post(const QUrl& url, const QString& body, const QString& contentType,
                                             std::chrono::milliseconds timeout, Error* error)
{
    return send(Method::Post, url, body.toUtf8(), contentType, timeout, error);
}
