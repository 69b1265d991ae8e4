/*
 * Probes real loopback sockets: a listening port counts as reachable from the test's thread and
 * from a plain worker thread, while a released port, a name that cannot resolve and an empty host
 * do not.
 */
#include "platform/services/Reachability.h"

#include <gtest/gtest.h>

#include <QTcpServer>

#include <thread>

namespace {

using namespace std::chrono_literals;

// The kernel completes the connection for a listening socket, so the server needs no event loop.
TEST(ReachabilityTest, AListeningLocalServerIsReachable)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    EXPECT_TRUE(Reachability::isHostReachable("127.0.0.1", server.serverPort(), 2s));
    bool reachableFromWorker = false;
    std::thread worker(
        [&] { reachableFromWorker = Reachability::isHostReachable("localhost", server.serverPort(), 2s); });
    worker.join();
    EXPECT_TRUE(reachableFromWorker);
}

TEST(ReachabilityTest, AClosedPortOrAnUnknownHostIsNotReachable)
{
    quint16 closedPort = 0;
    {
        // Listening without a port number lets the system pick a free one; leaving the block
        // closes the server, so the number then names a port on which it no longer listens.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        closedPort = probe.serverPort();
    }
    EXPECT_FALSE(Reachability::isHostReachable("127.0.0.1", closedPort, 2s));
    // ".invalid" never resolves (RFC 6761).
    EXPECT_FALSE(Reachability::isHostReachable("sync.orvella.invalid", 443, 2s));
    EXPECT_FALSE(Reachability::isHostReachable("", 443, 2s));
}

} // namespace
