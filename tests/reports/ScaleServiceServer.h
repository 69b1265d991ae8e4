#pragma once

#include "platform/services/LocalHttpServer.h"

#include <QByteArray>
#include <QString>

#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

class UserDefaults;

// A scale service on 127.0.0.1 for one account. "/once" issues a fresh challenge per call; "/account" checks the
// hash of the e-mail, the password and the last challenge (status 100 when it does not match) before it plays its
// answer; "/account", "/user" and "/measure" answer with the scripted bodies in turn ({"status":0,"body":{}} once
// the script is used up). Every request is recorded.
class ScaleServiceServer
{
public:
    struct Received
    {
        std::string path;
        // Decoded query parameters.
        std::map<std::string, std::string> parameters;
        std::string contentType;
    };

    ScaleServiceServer(QString email, QString password);

    // Points the scale service setting of the defaults at this server.
    void pointAt(UserDefaults& defaults) const;
    void script(const std::vector<QByteArray>& bodies);

    std::vector<Received> received() const;
    // The received requests of one path ("/once", "/account", "/user", "/measure").
    std::vector<Received> received(const std::string& path) const;

private:
    void record(const httplib::Request& request);
    QByteArray nextAnswer();
    QByteArray issueChallenge();
    bool hashMatches(const httplib::Request& request) const;

    QString m_email;
    QString m_password;
    mutable std::mutex m_mutex;
    std::deque<QByteArray> m_script;
    QString m_challenge;
    int m_challengeCount = 0;
    std::vector<Received> m_received;
    LocalHttpServer m_server;
};
