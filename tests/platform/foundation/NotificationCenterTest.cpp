/*
 * Checks that observers are chosen by notification name, that they are called directly inside
 * postNotification, and that an observation lasts until its context object is destroyed or
 * removed. The callbacks write to local variables, which the tests read as soon as the post
 * returns.
 */
#include "platform/foundation/NotificationCenter.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QThread>

#include <memory>

namespace {

TEST(NotificationCenterTest, ObserversOfTheNameGetSenderAndUserInfoBeforePostReturns)
{
    NotificationCenter center;
    QObject observer;
    QObject sender;
    QList<Notification> received;
    center.addObserver("OVWeightChanged", &observer, [&](const Notification& n) { received.append(n); });

    // Nobody observes this name, so it must not add to the list.
    center.postNotification("OVMealsChanged", &sender);
    center.postNotification("OVWeightChanged", &sender, {{"weight", 72.5}});

    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received[0].name, "OVWeightChanged");
    EXPECT_EQ(received[0].sender, &sender);
    EXPECT_EQ(received[0].userInfo.value("weight").toDouble(), 72.5);
}

TEST(NotificationCenterTest, ObservationEndsWithTheContext)
{
    NotificationCenter center;
    int calls = 0;
    auto observer = std::make_unique<QObject>();
    center.addObserver("OVUserChanged", observer.get(), [&](const Notification&) { ++calls; });
    center.postNotification("OVUserChanged");
    // Destroying the context is enough: the second post finds no observer and the count stays at
    // 1.
    observer.reset();
    center.postNotification("OVUserChanged");
    EXPECT_EQ(calls, 1);
}

TEST(NotificationCenterTest, RemoveObserverEndsOnlyThatContextsObservations)
{
    NotificationCenter center;
    QObject removed;
    QObject kept;
    QStringList calls;
    center.addObserver("A", &removed, [&](const Notification&) { calls << "removed A"; });
    center.addObserver("B", &removed, [&](const Notification&) { calls << "removed B"; });
    center.addObserver("A", &kept, [&](const Notification&) { calls << "kept A"; });

    // One call ends both observations of this context, for "A" and "B", while the other context
    // still gets "A".
    center.removeObserver(&removed);
    center.postNotification("A");
    center.postNotification("B");
    EXPECT_EQ(calls, QStringList{"kept A"});
}

TEST(NotificationCenterTest, DeliveryRunsOnThePostingThread)
{
    // This center is shared by the whole process; the observation ends with the local observer.
    NotificationCenter& center = NotificationCenter::defaultCenter();
    QObject observer;
    QThread* deliveredOn = nullptr;
    center.addObserver("OVTranslationProgress", &observer,
                       [&](const Notification&) { deliveredOn = QThread::currentThread(); });
    // The observer belongs to the main thread, yet the callback runs on the worker, not queued to
    // the observer's thread.
    std::unique_ptr<QThread> worker(QThread::create([&center] { center.postNotification("OVTranslationProgress"); }));
    worker->start();
    // After the wait the worker no longer writes deliveredOn, so it can be read without a lock.
    worker->wait();
    EXPECT_EQ(deliveredOn, worker.get());
}

} // namespace
