/*
 * Plays the scale service for the import and account tests. Each handler first records the request
 * and then answers with a challenge or the next scripted body. The script, the challenge and the
 * recorded requests are shared between the test and the threads that run the handlers, so m_mutex
 * guards every access to them.
 */
#include "ScaleServiceServer.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/services/ServiceConfiguration.h"
#include "reports/OVWithingsConnector.h"

#include <QCryptographicHash>
#include <QUuid>

namespace {

QString md5Hex(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

// Header names compare without regard to case; a missing header gives an empty string.
std::string headerOf(const httplib::Headers& headers, const std::string& name)
{
    const auto found = headers.find(name);
    return found == headers.end() ? std::string() : found->second;
}

} // namespace

// The handlers capture this and use the other members. m_server is declared last, so it is created
// after them and destroyed before them.
ScaleServiceServer::ScaleServiceServer(QString email, QString password)
    : m_email(std::move(email))
    , m_password(std::move(password))
    , m_server([this](LocalHttpServer&, httplib::Server& server) {
        server.Get("/once", [this](const httplib::Request& request, httplib::Response& response) {
            record(request);
            response.set_content(issueChallenge().toStdString(), "application/json");
        });
        server.Get("/account", [this](const httplib::Request& request, httplib::Response& response) {
            record(request);
            // A wrong hash does not use up a scripted answer.
            const QByteArray answer = hashMatches(request) ? nextAnswer() : QByteArrayLiteral("{\"status\":100}");
            response.set_content(answer.toStdString(), "application/json");
        });
        for (const char* path : {"/user", "/measure"}) {
            server.Get(path, [this](const httplib::Request& request, httplib::Response& response) {
                record(request);
                response.set_content(nextAnswer().toStdString(), "application/json");
            });
        }
    })
{}

void ScaleServiceServer::pointAt(UserDefaults& defaults) const
{
    defaults.setValue(ServiceConfiguration::overrideKey(OVWithingsConnector::serviceName),
                      m_server.url(QStringLiteral("/")).toString());
}

// Replaces whatever is left of an earlier script.
void ScaleServiceServer::script(const std::vector<QByteArray>& bodies)
{
    const std::lock_guard lock(m_mutex);
    m_script.assign(bodies.begin(), bodies.end());
}

std::vector<ScaleServiceServer::Received> ScaleServiceServer::received() const
{
    const std::lock_guard lock(m_mutex);
    return m_received;
}

void ScaleServiceServer::record(const httplib::Request& request)
{
    const std::lock_guard lock(m_mutex);
    m_received.push_back(
        {request.path, {request.params.begin(), request.params.end()}, headerOf(request.headers, "Content-Type")});
}

// Takes no lock itself: received() locks and returns a copy, and locking the same std::mutex twice
// would hang.
std::vector<ScaleServiceServer::Received> ScaleServiceServer::received(const std::string& path) const
{
    std::vector<Received> matching;
    for (const Received& request : received()) {
        if (request.path == path)
            matching.push_back(request);
    }
    return matching;
}

QByteArray ScaleServiceServer::nextAnswer()
{
    const std::lock_guard lock(m_mutex);
    if (m_script.empty())
        return QByteArrayLiteral("{\"status\":0,\"body\":{}}");
    QByteArray answer = m_script.front();
    m_script.pop_front();
    return answer;
}

// Replaces the previous challenge, so a hash made from an older one no longer matches.
QByteArray ScaleServiceServer::issueChallenge()
{
    const std::lock_guard lock(m_mutex);
    m_challenge =
        QStringLiteral("%1-%2").arg(++m_challengeCount).arg(QUuid::createUuid().toString(QUuid::WithoutBraces));
    return QStringLiteral("{\"status\":0,\"body\":{\"once\":\"%1\"}}").arg(m_challenge).toUtf8();
}

// The expected hash is the MD5 of "email:md5(password):challenge" in lowercase hex. Before the
// first challenge nothing matches.
bool ScaleServiceServer::hashMatches(const httplib::Request& request) const
{
    const std::lock_guard lock(m_mutex);
    const QString email = QString::fromStdString(request.get_param_value("email"));
    const QString hash = QString::fromStdString(request.get_param_value("hash"));
    // Passing all three texts to one arg() call keeps a percent sign in the e-mail from being
    // taken as a placeholder.
    const QString expected =
        md5Hex(QStringLiteral("%1:%2:%3").arg(m_email, md5Hex(m_password.toUtf8()), m_challenge).toUtf8());
    return !m_challenge.isEmpty() && email == m_email && hash == expected;
}
