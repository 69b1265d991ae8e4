/*
 * Sends real requests through HttpClient to a LocalHttpServer that each test starts for itself,
 * apart from the refused connection, which needs a port without a listener. A handler records the
 * request and answers; the client call returns with the result, and the test then compares both
 * the response and what the server received. An HTTP error status counts as a response, while a
 * timeout or a refused connection gives no response and fills the error.
 */
#include "platform/services/HttpClient.h"
#include "LocalHttpServer.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QNetworkReply>
#include <QTcpServer>

#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

const QString formContentType = QStringLiteral("application/x-www-form-urlencoded;charset=utf-8");

// Gives an empty text for a missing header, so a comparison fails with a readable message. httplib
// compares header names without regard to case.
std::string header(const LocalHttpServer::Request& request, const std::string& name)
{
    const auto found = request.headers.find(name);
    return found == request.headers.end() ? std::string() : found->second;
}

// Routes shared by the tests that expect an answer. The handlers run later, on the server's
// threads, and keep a reference to `self`, which owns the server and so outlives them. "/broken"
// records nothing, so lastRequest() has nothing to show for it.
void serveEcho(LocalHttpServer& self, httplib::Server& server)
{
    server.Get("/once", [&self](const httplib::Request& request, httplib::Response& response) {
        self.record(request);
        response.set_content("{\"once\":\"" + request.get_param_value("action") + "\"}", "application/json");
    });
    server.Post("/account", [&self](const httplib::Request& request, httplib::Response& response) {
        self.record(request);
        response.set_content("{\"status\":\"0\"}", "application/json");
    });
    server.Post("/broken", [](const httplib::Request&, httplib::Response& response) {
        response.status = 500;
        response.set_content("service down", "text/plain");
    });
}

TEST(HttpClientTest, GetReturnsStatusAndBody)
{
    LocalHttpServer server(serveEcho);
    Error error;
    const std::optional<HttpResponse> response =
        HttpClient::get(server.url("/once?action=get"), 5s, formContentType, &error);
    ASSERT_TRUE(response) << error.description().toStdString();
    EXPECT_EQ(response->statusCode, 200);
    EXPECT_EQ(response->body, "{\"once\":\"get\"}");
    // The handler records before it answers, so the request is in the list once get() has
    // returned.
    const LocalHttpServer::Request request = server.lastRequest();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.target, "/once?action=get");
    EXPECT_EQ(header(request, "Content-Type"), formContentType.toStdString());
}

// The service reads the form as UTF-8 bytes: the length must count bytes, not characters.
TEST(HttpClientTest, PostSendsTheExactUtf8BodyWithItsByteCount)
{
    LocalHttpServer server(serveEcho);
    const QString body = QStringLiteral("operation=pushChanges&changes=[{\"name\":\"Müsli mit Äpfeln\"}]");
    const QByteArray bytes = body.toUtf8();
    // Guards the test itself: "ü" and "Ä" take two bytes each, so there are two more bytes than
    // characters. With plain ASCII the two counts would agree and a wrong Content-Length would go
    // unnoticed.
    ASSERT_GT(bytes.size(), body.size());

    const std::optional<HttpResponse> response = HttpClient::post(server.url("/account"), body, formContentType, 5s);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->statusCode, 200);
    EXPECT_EQ(response->body, "{\"status\":\"0\"}");
    const LocalHttpServer::Request request = server.lastRequest();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.body, bytes.toStdString());
    EXPECT_EQ(header(request, "Content-Length"), std::to_string(bytes.size()));
    EXPECT_EQ(header(request, "Content-Type"), formContentType.toStdString());
}

TEST(HttpClientTest, AnErrorStatusIsAnAnswerNotAFailure)
{
    LocalHttpServer server(serveEcho);
    Error error;
    const std::optional<HttpResponse> response =
        HttpClient::post(server.url("/broken"), "operation=x", formContentType, 5s, &error);
    ASSERT_TRUE(response) << error.description().toStdString();
    EXPECT_EQ(response->statusCode, 500);
    EXPECT_EQ(response->body, "service down");
    // The 500 is found in the status code alone; callers must look there, since the error stays
    // null.
    EXPECT_TRUE(error.isNull());
}

// Each request makes its network access manager in the calling thread: a worker without a Qt event loop of
// its own works as well as the main thread.
TEST(HttpClientTest, WorksFromAWorkerThread)
{
    LocalHttpServer server(serveEcho);
    std::optional<HttpResponse> response;
    std::thread worker([&] { response = HttpClient::get(server.url("/once?action=worker"), 5s); });
    // join() must come before `response` is read, as the worker writes it without a lock.
    worker.join();
    ASSERT_TRUE(response);
    EXPECT_EQ(response->body, "{\"once\":\"worker\"}");
}

TEST(HttpClientTest, AServerThatNeverAnswersTimesOut)
{
    LocalHttpServer server([](LocalHttpServer& self, httplib::Server& routes) {
        // Holds the request open until the server's destructor releases it; the handler then
        // returns and the server thread can end.
        routes.Post("/account", [&self](const httplib::Request&, httplib::Response&) { self.waitForShutdown(); });
    });
    Error error;
    // The one second is what the test waits for; in the other tests the 5 seconds are only an
    // upper limit. The number also appears in the expected message.
    const std::optional<HttpResponse> response =
        HttpClient::post(server.url("/account"), "operation=generateNewPassword", formContentType, 1s, &error);
    EXPECT_FALSE(response);
    EXPECT_EQ(error.domain(), HttpClient::errorDomain);
    EXPECT_EQ(error.code(), int(QNetworkReply::TimeoutError));
    EXPECT_EQ(error.localizedDescription(), "The server 127.0.0.1 did not answer within 1 seconds.");
}

TEST(HttpClientTest, ARefusedConnectionIsAnError)
{
    // The probe lets the system pick a free port. Leaving the block closes it, so the number is
    // known but nothing listens there when the request is made.
    quint16 closedPort = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        closedPort = probe.serverPort();
    }
    Error error;
    const QUrl url(QStringLiteral("http://127.0.0.1:%1/once?action=get").arg(closedPort));
    EXPECT_FALSE(HttpClient::get(url, 5s, {}, &error));
    EXPECT_EQ(error.domain(), HttpClient::errorDomain);
    EXPECT_EQ(error.code(), int(QNetworkReply::ConnectionRefusedError));
    // Only the fixed beginning is compared; the reason after the colon is left open.
    EXPECT_TRUE(error.localizedDescription().startsWith("The server 127.0.0.1 could not be reached: "))
        << error.localizedDescription().toStdString();
}

} // namespace
