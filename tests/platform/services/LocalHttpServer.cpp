/*
 * Runs an httplib server on its own thread and keeps the requests its handlers record. One mutex
 * guards the request list and the shutdown flag, which handler threads share with the test.
 */
#include "LocalHttpServer.h"

LocalHttpServer::LocalHttpServer(const std::function<void(LocalHttpServer&, httplib::Server&)>& routes)
{
    // The port is not known yet, so `routes` cannot use url().
    routes(*this, m_server);
    // The socket listens once bound, so requests made before the thread accepts wait in the backlog.
    m_port = m_server.bind_to_any_port("127.0.0.1");
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
}

LocalHttpServer::~LocalHttpServer()
{
    {
        const std::lock_guard lock(m_mutex);
        // Set under the lock, so a handler about to wait cannot miss the wake-up. It must precede
        // join(), which would otherwise wait forever for a handler in waitForShutdown().
        m_shuttingDown = true;
    }
    m_shutdown.notify_all();
    m_server.stop();
    m_thread.join();
}

QUrl LocalHttpServer::url(const QString& target) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(target));
}

void LocalHttpServer::record(const httplib::Request& request)
{
    const std::lock_guard lock(m_mutex);
    m_requests.push_back({request.method, request.target, request.body, request.headers});
}

LocalHttpServer::Request LocalHttpServer::lastRequest() const
{
    const std::lock_guard lock(m_mutex);
    return m_requests.empty() ? Request() : m_requests.back();
}

std::vector<LocalHttpServer::Request> LocalHttpServer::requests() const
{
    const std::lock_guard lock(m_mutex);
    return m_requests;
}

void LocalHttpServer::waitForShutdown()
{
    std::unique_lock lock(m_mutex);
    m_shutdown.wait(lock, [this] { return m_shuttingDown; });
}
