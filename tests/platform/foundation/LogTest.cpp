/*
 * Exercises the logging functions and the assertion macro against Qt's logging machinery. Two
 * helpers change process-wide state for one scope: FilterRules sets the category rules, and
 * MessageOutput swaps the message handler for one that records into a static vector. Tests of the
 * default levels are skipped when the environment sets rules. The later tests read LogCapture
 * instead, which sees lines whatever the rules are, and compare the exact text, level and category
 * of what was written during its lifetime.
 */
#include "platform/foundation/Log.h"
#include "platform/foundation/AssertionFailure.h"
#include "support/LogCapture.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QThread>

#include <tuple>
#include <vector>

namespace {

// The entries are functions: calling one, as in category(), gives its QLoggingCategory. The test
// of the default levels checks just what is listed here, so a new category has to be added by
// hand.
const std::vector<Log::Category> categories{lcFoundation,    lcStore,   lcServices, lcApp,         lcModel,
                                            lcFoodDatabases, lcJournal, lcReports,  lcPreferences, lcSync};

// Sets logging rules as the application's code would, and takes them away again.
class FilterRules
{
public:
    explicit FilterRules(const QString& rules) { QLoggingCategory::setFilterRules(rules); }
    // Clears the rules set in code instead of restoring earlier ones, so two of these must not be
    // nested.
    ~FilterRules() { QLoggingCategory::setFilterRules(QString()); }
    FilterRules(const FilterRules&) = delete;
    FilterRules& operator=(const FilterRules&) = delete;
};

// Collects what reaches Qt's message output, as the terminal or the journal would get it.
class MessageOutput
{
public:
    using Message = std::tuple<QString, QtMsgType, QString>; // category, level, text

    MessageOutput()
    {
        // The vector is static and outlives the instance, so lines of an earlier test would still
        // be in it.
        s_messages.clear();
        // Qt takes a plain function pointer here, so the lambda can't capture this; that is why
        // the messages are static.
        m_previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            s_messages.push_back({QString::fromLatin1(context.category), type, text});
        });
    }
    // Puts back the handler found at construction, so nested instances must end in reverse order.
    ~MessageOutput() { qInstallMessageHandler(m_previous); }
    MessageOutput(const MessageOutput&) = delete;
    MessageOutput& operator=(const MessageOutput&) = delete;

    // Refers to the shared vector, which the next MessageOutput empties.
    const std::vector<Message>& messages() const { return s_messages; }

private:
    QtMessageHandler m_previous;
    static inline std::vector<Message> s_messages; // written on the test's own thread only
};

// Rules from the environment win over those set in code, so with them neither half of this test
// could be relied on.
TEST(LogTest, EveryCategoryShowsOnlyWarningsAndErrorsByDefaultAndEverythingWithTheDocumentedRule)
{
    if (LogCapture::loggingRulesConfigured())
        GTEST_SKIP() << "the environment sets logging rules: the default levels are not in force";
    for (Log::Category category : categories) {
        const QLoggingCategory& target = category();
        EXPECT_TRUE(QByteArray(target.categoryName()).startsWith("orvella.")) << target.categoryName();
        EXPECT_FALSE(target.isDebugEnabled()) << target.categoryName();
        EXPECT_FALSE(target.isInfoEnabled()) << target.categoryName();
        EXPECT_TRUE(target.isWarningEnabled()) << target.categoryName();
        EXPECT_TRUE(target.isCriticalEnabled()) << target.categoryName();
    }
    // The README's setting; the same rule given in code instead of the environment.
    const FilterRules everything(QStringLiteral("orvella.*=true"));
    for (Log::Category category : categories) {
        EXPECT_TRUE(category().isDebugEnabled()) << category().categoryName();
        EXPECT_TRUE(category().isInfoEnabled()) << category().categoryName();
    }
}

// The debug and info lines are dropped by the default levels. The two others keep their quotes,
// trailing blank and line break, and no prefix is added to the text.
TEST(LogTest, OnlyLinesOfAnEnabledLevelReachTheOutputEachAsItIs)
{
    if (LogCapture::loggingRulesConfigured())
        GTEST_SKIP() << "the environment sets logging rules: the default levels are not in force";
    const MessageOutput output;
    Log::debug(lcJournal, QStringLiteral("a debug line"));
    Log::info(lcModel, QStringLiteral("Default meals inserted."));
    Log::warning(lcModel, QStringLiteral("Changes.chg could not be written: \"disk full\" "));
    Log::critical(lcApp, QStringLiteral("Orvella is already running\non this journal."));
    EXPECT_EQ(output.messages(),
              (std::vector<MessageOutput::Message>{
                  {"orvella.model", QtWarningMsg, "Changes.chg could not be written: \"disk full\" "},
                  {"orvella.app", QtCriticalMsg, "Orvella is already running\non this journal."}}));
}

TEST(LogCaptureTest, CollectsTheExactLinesOfEveryLevelFromEveryThreadWhileItLives)
{
    // Whatever the rules, even with every orvella line switched off, a capture gets them all.
    const FilterRules nothing(QStringLiteral("orvella.*=false"));
    // Written before either capture exists, so it must turn up in neither list.
    Log::warning(lcFoundation, QStringLiteral("before"));
    LogCapture outer;
    Log::debug(lcJournal, QStringLiteral("words: (apple, pie)"));
    {
        LogCapture inner;
        // Runs on another thread to show that a capture isn't tied to the thread that created it.
        QThread* worker = QThread::create([] { Log::info(lcSync, QStringLiteral("from a worker ")); });
        worker->start();
        // The worker must have ended before the lines are compared, or its line might not be there
        // yet.
        worker->wait();
        delete worker;
        // The journal line came before this capture began, so only the worker's line is in it.
        EXPECT_EQ(inner.lines(), QStringList{QStringLiteral("from a worker ")});
    }
    Log::critical(lcStore, QStringLiteral("last"));
    // The inner capture took nothing away from the outer one, which goes on collecting after the
    // inner has ended.
    EXPECT_EQ(outer.lines(), QStringList({"words: (apple, pie)", "from a worker ", "last"}));
    const QList<LogCapture::Entry> entries = outer.entries();
    ASSERT_EQ(entries.size(), 3);
    EXPECT_STREQ(entries[0].category->categoryName(), "orvella.journal");
    EXPECT_EQ(entries[0].level, QtDebugMsg);
    EXPECT_STREQ(entries[1].category->categoryName(), "orvella.sync");
    EXPECT_EQ(entries[1].level, QtInfoMsg);
    EXPECT_STREQ(entries[2].category->categoryName(), "orvella.store");
    EXPECT_EQ(entries[2].level, QtCriticalMsg);
}

TEST(AssertionTest, FailureNamesFileAndLineLogsAndThrows)
{
    LogCapture log;
    // Declared outside the try block because the handler needs it for the expected text.
    int line = 0;
    try {
        // Gives the line of the OV_ASSERT below, so the two statements must stay directly one
        // after the other.
        line = __LINE__ + 1;
        // Nothing has been logged yet, so 0 > 5 is false and the assertion fails.
        OV_ASSERT(log.lines().size() > 5, QStringLiteral("key != nil"));
        FAIL() << "no exception";
    } catch (const AssertionFailure& failure) {
        const QString expected = QStringLiteral("Assertion failure in LogTest.cpp:%1: key != nil").arg(line);
        EXPECT_EQ(QString::fromStdString(failure.what()), expected);
        // The logged line and the exception carry the same text, and it is logged once.
        EXPECT_EQ(log.lines(), QStringList{expected});
        EXPECT_EQ(log.entries().value(0).level, QtCriticalMsg);
    }
}

// The message argument may be costly to build, so the macro must evaluate it only on failure. A
// plain function would evaluate it before the call.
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
