/*
 * Answers the sync client's posts on the local machine and lets a test look at what was sent. A
 * handler records the request, then takes the next scripted body; received() later turns the
 * recorded requests into decoded forms. Handlers and test share the script queue, which the mutex
 * guards. A test calls pointAt() before the client runs and script() before the requests those
 * answers are meant for.
 */
#include "SyncServiceServer.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/services/ServiceConfiguration.h"
#include "sync/OVSyncServiceConfiguration.h"

namespace {

// A header that is absent gives an empty string, the same as one sent without a value.
std::string headerOf(const LocalHttpServer::Request& request, const std::string& name)
{
    const auto found = request.headers.find(name);
    return found == request.headers.end() ? std::string() : found->second;
}

QString decodeComponent(QByteArray bytes)
{
    // Plus signs are replaced before the escapes are decoded, so an escaped plus survives:
    // "a+b%2Bc" becomes "a b+c".
    bytes.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(bytes));
}

} // namespace

// The handlers use the mutex and the script through `this`. Both are declared before m_server, so
// they exist before it starts and outlive it.
SyncServiceServer::SyncServiceServer()
    : m_server([this](LocalHttpServer& self, httplib::Server& server) {
        for (const char* endpoint : {"/svc/account", "/svc/sync", "/svc/changes"}) {
            server.Post(endpoint, [this, &self](const httplib::Request& request, httplib::Response& response) {
                // Recording comes before answering, so a client that has its answer can rely on
                // received() listing the request.
                self.record(request);
                const QByteArray answer = nextAnswer();
                response.set_content(answer.toStdString(), "application/json");
            });
        }
    })
{}

void SyncServiceServer::pointAt(UserDefaults& defaults) const
{
    const QString service = OVSyncServiceConfiguration::serviceName;
    // Only the base is set here; the client's own endpoint names are added to it and must match
    // the routes registered in the constructor.
    defaults.setValue(ServiceConfiguration::overrideKey(service), m_server.url(QStringLiteral("/svc")).toString());
    defaults.setValue(ServiceConfiguration::overrideKey(service, OVSyncServiceConfiguration::passwordKeyKey), testKey);
}

void SyncServiceServer::script(const std::vector<QByteArray>& bodies)
{
    const std::lock_guard lock(m_mutex);
    // This replaces answers still waiting from an earlier call instead of adding to them.
    m_script.assign(bodies.begin(), bodies.end());
}

std::vector<SyncServiceServer::Received> SyncServiceServer::received() const
{
    std::vector<Received> all;
    for (const LocalHttpServer::Request& request : m_server.requests()) {
        all.push_back({request.target, request.body, headerOf(request, "Content-Type"),
                       headerOf(request, "Content-Length"), decodeForm(request.body)});
    }
    return all;
}

SyncServiceServer::Form SyncServiceServer::decodeForm(const std::string& body)
{
    Form form;
    // Splitting comes before decoding, so an escaped "&" stays inside its value: "a=1&b=x%26y"
    // gives a = "1" and b = "x&y".
    for (const QByteArray& field : QByteArray::fromStdString(body).split('&')) {
        const qsizetype equals = field.indexOf('=');
        form.append(
            {decodeComponent(field.left(equals)), equals < 0 ? QString() : decodeComponent(field.mid(equals + 1))});
    }
    return form;
}

QByteArray SyncServiceServer::nextAnswer()
{
    // The lock covers the test for empty and the removal together, so two requests at once cannot
    // take the same answer.
    const std::lock_guard lock(m_mutex);
    if (m_script.empty())
        return QByteArrayLiteral("{\"status\":\"0\"}");
    QByteArray answer = m_script.front();
    m_script.pop_front();
    return answer;
}
