#pragma once

#include "platform/services/LocalHttpServer.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <deque>
#include <mutex>
#include <string>
#include <vector>

class UserDefaults;

// A synchronisation service on 127.0.0.1: its account, sync and changes endpoints record every request and answer
// with the scripted bodies in turn ({"status":"0"} once the script is used up). Point the client at it with
// pointAt().
class SyncServiceServer
{
public:
    using Form = QList<QPair<QString, QString>>;

    struct Received
    {
        std::string path; // "/svc/account", "/svc/sync" or "/svc/changes"
        std::string body;
        std::string contentType;
        std::string contentLength;
        Form form;
    };

    SyncServiceServer();

    // Sets the base address and the password key (the test key "0123456789ABCDEF") in the defaults.
    void pointAt(UserDefaults& defaults) const;
    // The next answers, in order, whatever the endpoint.
    void script(const std::vector<QByteArray>& bodies);

    std::vector<Received> received() const;

    // The form exactly as a form decoder reads it: fields split at "&", names at the first "=", "+" read as a space
    // and "%XX" escapes decoded; names and values as UTF-8.
    static Form decodeForm(const std::string& body);

    static inline const QString testKey = QStringLiteral("0123456789ABCDEF");

private:
    QByteArray nextAnswer();

    mutable std::mutex m_mutex;
    std::deque<QByteArray> m_script;
    LocalHttpServer m_server;
};
