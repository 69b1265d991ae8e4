#pragma once

#include <functional>

// Hand-off from worker threads to the main thread, which owns the main store context and every widget.
class MainThread
{
public:
    static bool isCurrent();

    // Runs `work` on the main thread and returns once it has been handled; runs it at once when called on the
    // main thread. The main thread must be running its event loop, not waiting for the caller.
    static void runBlocking(const std::function<void()>& work);

    // Queues `work` to run on the main thread after the event being handled now (from any thread).
    static void runAfterCurrentEvent(const std::function<void()>& work);
};
