/*
 * Plays several starts of the program inside one process, each a SingleInstance on the same or
 * another folder. The first claim on a folder becomes its owner; a later claim hands its list of
 * files to that owner, which announces it as openRequested. Owner and later starts share the
 * test's thread, so the tests expect the signal while QSignalSpy::wait() runs the event loop,
 * after the later claim has returned.
 */
#include "platform/services/SingleInstance.h"
#include "support/LogCapture.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

class SingleInstanceTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_root.isValid()); }

    QString folder(const QString& name = "Orvella 2.0") const { return m_root.filePath(name); }

    QTemporaryDir m_root;
};

TEST_F(SingleInstanceTest, ASecondStartHandsItsFilesToTheRunningOne)
{
    SingleInstance running(folder());
    ASSERT_EQ(running.claim({}), SingleInstance::Claim::Owner);
    QSignalSpy requests(&running, &SingleInstance::openRequested);

    SingleInstance second(folder());
    // An owner running in another current directory would resolve this path to a different file.
    const QString relative = QDir::current().relativeFilePath(m_root.filePath("Breakfast.orvellafood"));
    EXPECT_EQ(second.claim({m_root.filePath("Müsli.orvellafood"), relative}), SingleInstance::Claim::HandedOver);

    ASSERT_TRUE(requests.wait());
    EXPECT_EQ(requests.first().first().toStringList(),
              QStringList({m_root.filePath("Müsli.orvellafood"), m_root.filePath("Breakfast.orvellafood")}))
        << "relative paths are made absolute by the start that was given them";

    SingleInstance third(folder());
    EXPECT_EQ(third.claim({}), SingleInstance::Claim::HandedOver);
    ASSERT_TRUE(requests.wait());
    EXPECT_EQ(requests.last().first().toStringList(), QStringList()) << "a start without files still asks";
}

TEST_F(SingleInstanceTest, TheFolderIsFreeAgainOnceItsOwnerHasGone)
{
    {
        // The inner block ends the first owner's life before the next claim, so its destructor
        // alone has to release the folder.
        SingleInstance first(folder());
        ASSERT_EQ(first.claim({}), SingleInstance::Claim::Owner);
    }
    SingleInstance next(folder());
    ASSERT_EQ(next.claim({}), SingleInstance::Claim::Owner);
    QSignalSpy requests(&next, &SingleInstance::openRequested);

    SingleInstance later(folder());
    EXPECT_EQ(later.claim({"a.orvellafood"}), SingleInstance::Claim::HandedOver);
    EXPECT_TRUE(requests.wait()) << "the new owner listens on the name the old one used";
}

TEST_F(SingleInstanceTest, EachFolderHasItsOwnOwner)
{
    EXPECT_NE(SingleInstance::serverNameForFolder(folder("one")), SingleInstance::serverNameForFolder(folder("two")));
    // Both spellings lead to the same folder, so the name has to depend on the normalised path and
    // not on the text given.
    EXPECT_EQ(SingleInstance::serverNameForFolder(folder("one")),
              SingleInstance::serverNameForFolder(folder("one") + "/../one"));

    SingleInstance one(folder("one"));
    SingleInstance two(folder("two"));
    EXPECT_EQ(one.claim({}), SingleInstance::Claim::Owner);
    EXPECT_EQ(two.claim({}), SingleInstance::Claim::Owner);
}

TEST_F(SingleInstanceTest, AnUnreadableRequestIsIgnored)
{
    SingleInstance running(folder());
    ASSERT_EQ(running.claim({}), SingleInstance::Claim::Owner);
    QSignalSpy requests(&running, &SingleInstance::openRequested);
    LogCapture log;

    // A bare socket stands in for a later start, to send the owner bytes that are not JSON.
    QLocalSocket socket;
    socket.connectToServer(SingleInstance::serverNameForFolder(folder()));
    ASSERT_TRUE(socket.waitForConnected(1000));
    socket.write("{not json");
    socket.disconnectFromServer();
    // The valid request sent after the broken one gives wait() a signal to end on; a count of one
    // then shows that the broken one raised none.
    SingleInstance later(folder());
    ASSERT_EQ(later.claim({m_root.filePath("a.orvellafood")}), SingleInstance::Claim::HandedOver);

    ASSERT_TRUE(requests.wait());
    EXPECT_EQ(requests.count(), 1);
    EXPECT_EQ(requests.first().first().toStringList(), QStringList({m_root.filePath("a.orvellafood")}));
    EXPECT_TRUE(log.lines().contains("An unreadable request of a later start was ignored."));
}

} // namespace
