#pragma once

#include "platform/foundation/Error.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <chrono>
#include <optional>

struct HttpResponse
{
    int statusCode = 0;
    QByteArray body;
};

// Synchronous HTTP requests for the service clients, meant for worker threads (a request on the main thread
// blocks the interface until it ends). Every request makes its own QNetworkAccessManager in the calling
// thread and waits for the answer in a local event loop; nothing is cached. Any answer the server gives, an
// error status too, is a response; a failed connection or a time-out is an Error in the domain "Network"
// whose code is the QNetworkReply::NetworkError.
class HttpClient
{
public:
    static inline const QString errorDomain = QStringLiteral("Network");

    // `timeout`: how long the request may wait without any data moving.
    // `contentType` is sent as the "Content-Type" header when it is not empty.
    static std::optional<HttpResponse> get(const QUrl& url, std::chrono::milliseconds timeout,
                                           const QString& contentType = {}, Error* error = nullptr);
    // The body is sent as its UTF-8 bytes, with their count as "Content-Length".
    static std::optional<HttpResponse> post(const QUrl& url, const QString& body, const QString& contentType,
                                            std::chrono::milliseconds timeout, Error* error = nullptr);
};
