#pragma once

#include <QString>

#include <chrono>

// Whether a service's host can be used now: its name resolves and a TCP connection to the port opens within
// the time-out. Blocks the calling thread (a local event loop runs while it waits).
class Reachability
{
public:
    static bool isHostReachable(const QString& host, quint16 port, std::chrono::milliseconds timeout);
};
