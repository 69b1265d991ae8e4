/*
 * Hands work to the thread that owns the QCoreApplication, which must therefore exist before these
 * functions are called.
 */
#include "platform/foundation/MainThread.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

bool MainThread::isCurrent()
{
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

void MainThread::runBlocking(const std::function<void()>& work)
{
    // A blocking queued call to the caller's own thread would deadlock.
    if (isCurrent()) {
        work();
        return;
    }
    QMetaObject::invokeMethod(QCoreApplication::instance(), work, Qt::BlockingQueuedConnection);
}

void MainThread::runAfterCurrentEvent(const std::function<void()>& work)
{
    QTimer::singleShot(0, QCoreApplication::instance(), work);
}
