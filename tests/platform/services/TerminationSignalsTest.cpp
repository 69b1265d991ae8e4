/*
 * Raises real signals in the test process and checks that a living TerminationSignals turns them
 * into Qt signals in order, keeps the earlier SIGTERM handler from running, and puts that handler
 * back when destroyed.
 */
#include "platform/services/TerminationSignals.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <csignal>

namespace {

volatile std::sig_atomic_t previousHandlerCalls = 0;

void previousHandler(int)
{
    previousHandlerCalls = previousHandlerCalls + 1;
}

TEST(TerminationSignalsTest, ARequestToEndArrivesAsASignalAndThePreviousHandlerComesBack)
{
    struct sigaction previous = {};
    previous.sa_handler = &previousHandler;
    sigemptyset(&previous.sa_mask);
    struct sigaction original = {};
    ASSERT_EQ(::sigaction(SIGTERM, &previous, &original), 0);
    {
        TerminationSignals watcher;
        QSignalSpy requests(&watcher, &TerminationSignals::terminationRequested);
        ASSERT_EQ(::raise(SIGTERM), 0);
        ASSERT_EQ(::raise(SIGINT), 0);
        ASSERT_TRUE(requests.wait());
        // Both requests may arrive during one wait or during two, so a second wait is needed only
        // if one is still due.
        if (requests.count() < 2) {
            ASSERT_TRUE(requests.wait());
        }
        ASSERT_EQ(requests.count(), 2);
        EXPECT_EQ(requests.at(0).at(0).toInt(), SIGTERM);
        EXPECT_EQ(requests.at(1).at(0).toInt(), SIGINT);
        EXPECT_EQ(previousHandlerCalls, 0);
    }
    ASSERT_EQ(::raise(SIGTERM), 0);
    EXPECT_EQ(previousHandlerCalls, 1);
    ::sigaction(SIGTERM, &original, nullptr);
}

} // namespace
