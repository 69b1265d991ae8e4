/*
 * Tests a host in two steps that share one deadline: the name is looked up, then its addresses are
 * tried in turn until one accepts a TCP connection. With 3000 ms and a look-up of 1000 ms, 2000 ms
 * remain for all addresses together.
 */
#include "platform/services/Reachability.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QHostInfo>
#include <QTcpSocket>
#include <QTimer>

#include <optional>

namespace {

// QHostInfo::fromName() would wait as long as the resolver likes; this look-up gives up at the deadline.
std::optional<QHostInfo> lookUp(const QString& host, const QDeadlineTimer& deadline)
{
    QEventLoop loop;
    std::optional<QHostInfo> result;
    // With `loop` as context object the callback runs in this thread and cannot come after `loop`
    // is gone; it writes to locals.
    const int lookupId = QHostInfo::lookupHost(host, &loop, [&](const QHostInfo& info) {
        result = info;
        loop.quit();
    });
    QTimer::singleShot(deadline.remainingTime(), &loop, &QEventLoop::quit);
    // A quit() before exec() has no effect, so the loop must not start once a result is there.
    if (!result)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!result)
        QHostInfo::abortHostLookup(lookupId);
    return result;
}

} // namespace

bool Reachability::isHostReachable(const QString& host, quint16 port, std::chrono::milliseconds timeout)
{
    if (host.isEmpty())
        return false;
    const QDeadlineTimer deadline(timeout);
    const std::optional<QHostInfo> lookup = lookUp(host, deadline);
    if (!lookup || lookup->error() != QHostInfo::NoError)
        return false;
    for (const QHostAddress& address : lookup->addresses()) {
        if (deadline.hasExpired())
            return false;
        QTcpSocket socket;
        socket.connectToHost(address, port);
        if (socket.waitForConnected(int(deadline.remainingTime()))) {
            socket.disconnectFromHost();
            return true;
        }
    }
    return false;
}
