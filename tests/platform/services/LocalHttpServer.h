#pragma once

#include <httplib.h>

#include <QUrl>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A real HTTP server on 127.0.0.1 with an ephemeral port, serving on its own thread for one test.
class LocalHttpServer
{
public:
    struct Request
    {
        std::string method;
        std::string target; // path and query
        std::string body;
        httplib::Headers headers;
    };

    // `routes` registers the handlers before the server starts.
    explicit LocalHttpServer(const std::function<void(LocalHttpServer&, httplib::Server&)>& routes);
    ~LocalHttpServer();

    QUrl url(const QString& target) const;
    // Handlers call record() with their request (the body is read only once a handler is chosen);
    // lastRequest() gives the latest one recorded, requests() all of them in order.
    void record(const httplib::Request& request);
    Request lastRequest() const;
    std::vector<Request> requests() const;
    // For a handler that must never answer: returns only when the server shuts down.
    void waitForShutdown();

private:
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::condition_variable m_shutdown;
    bool m_shuttingDown = false;
    std::vector<Request> m_requests;
};
