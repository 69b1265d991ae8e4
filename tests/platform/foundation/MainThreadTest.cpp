/*
 * Checks how work is handed to the main thread: at once when already there, blocking from a
 * worker, or queued behind the current event. The tests themselves run on the main thread and need
 * a QCoreApplication.
 */
#include "platform/foundation/MainThread.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

#include <memory>

namespace {

TEST(MainThreadTest, RunBlockingFromAWorkerRunsOnTheMainThreadAndWaitsForIt)
{
    QThread* ranOn = nullptr;
    bool doneWhenReturned = false;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        bool done = false;
        MainThread::runBlocking([&] {
            ranOn = QThread::currentThread();
            done = true;
        });
        // Copied right after the call returns: it would be false if runBlocking had not waited.
        doneWhenReturned = done;
    }));
    // The main thread keeps handling events until the worker ends.
    QEventLoop loop;
    // The signal comes from the worker's thread, so quit is queued to the loop's thread and
    // handled inside exec().
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    loop.exec();
    worker->wait();

    EXPECT_EQ(ranOn, QCoreApplication::instance()->thread());
    EXPECT_TRUE(doneWhenReturned);
}

TEST(MainThreadTest, RunBlockingOnTheMainThreadRunsAtOnce)
{
    bool ran = false;
    MainThread::runBlocking([&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_TRUE(MainThread::isCurrent());
}

TEST(MainThreadTest, RunAfterCurrentEventWaitsForTheEventLoop)
{
    QStringList order;
    // Must not run before processEvents(), hence "current" comes first.
    MainThread::runAfterCurrentEvent([&] { order << "queued"; });
    order << "current";
    QCoreApplication::processEvents();
    EXPECT_EQ(order, QStringList({"current", "queued"}));
}

} // namespace
