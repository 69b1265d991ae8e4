#include "platform/foundation/Log.h"
#include "platform/foundation/AssertionFailure.h"
#include "platform/foundation/LogCapture.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QThread>

namespace {

TEST(LogCaptureTest, CollectsTheExactLinesFromEveryThreadWhileItLives)
{
    Log::write(QStringLiteral("before"));
    LogCapture outer;
    Log::write(QStringLiteral("first"));
    {
        LogCapture inner;
        QThread* worker = QThread::create([] { Log::write(QStringLiteral("from a worker")); });
        worker->start();
        worker->wait();
        delete worker;
        EXPECT_EQ(inner.lines(), QStringList{QStringLiteral("from a worker")});
    }
    Log::write(QStringLiteral("last"));
    EXPECT_EQ(outer.lines(), QStringList({"first", "from a worker", "last"}));
}

TEST(AssertionTest, FailureNamesFileAndLineLogsAndThrows)
{
    LogCapture log;
    int line = 0;
    try {
        line = __LINE__ + 1;
        OV_ASSERT(log.lines().size() > 5, QStringLiteral("key != nil"));
        FAIL() << "no exception";
    } catch (const AssertionFailure& failure) {
        const QString expected = QStringLiteral("Assertion failure in LogTest.cpp:%1: key != nil").arg(line);
        EXPECT_EQ(QString::fromStdString(failure.what()), expected);
        EXPECT_EQ(log.lines(), QStringList{expected});
    }
}

TEST(AssertionTest, HoldingConditionDoesNotBuildTheMessage)
{
    LogCapture log;
    bool messageBuilt = false;
    const auto message = [&messageBuilt] {
        messageBuilt = true;
        return QStringLiteral("unused");
    };
    EXPECT_NO_THROW(OV_ASSERT(log.lines().isEmpty(), message()));
    EXPECT_FALSE(messageBuilt);
    EXPECT_TRUE(log.lines().isEmpty());
}

} // namespace
