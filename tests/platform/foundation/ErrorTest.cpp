/*
 * Checks the lines an Error offers to the log: its own description first, then the user info of
 * each detailed error.
 */
#include "platform/foundation/Error.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(ErrorTest, TheLogGetsTheDescriptionThenTheUserInfoOfEachDetailedError)
{
    const Error first("Store", 14, "A record of Food could not be changed.",
                      {{"reason", "negative"}, {"key", "amount"}});
    const Error second("Store", 14, "A record of Meal could not be inserted.");
    // The detailed errors travel inside the user info, as a list of variants under a key of its
    // own.
    const Error error(
        "Store", 14, "2 records could not be saved.",
        {{Error::detailedErrorsKey, QVariantList{QVariant::fromValue(first), QVariant::fromValue(second)}},
         {"path", "/tmp/Orvella.orvelladata"}});

    ASSERT_EQ(error.detailedErrors().size(), 2);
    EXPECT_EQ(error.detailedErrors().at(0).localizedDescription(), first.localizedDescription());
    // The keys come out sorted, "key" before "reason", though given the other way round. An error
    // without user info still gets its line, with empty braces, and the outer error's path is not
    // logged.
    EXPECT_EQ(error.logLines(),
              QStringList({"Error Domain=Store Code=14 \"2 records could not be saved.\"",
                           "Detailed error: {key = amount; reason = negative}", "Detailed error: {}"}));
}

TEST(ErrorTest, AnErrorWithoutDetailsIsLoggedByItsDescription)
{
    const Error error("Store", 11, "Disk full.", {{"reason", "disk full"}});
    EXPECT_TRUE(error.detailedErrors().isEmpty());
    // User info alone adds no line.
    EXPECT_EQ(error.logLines(), QStringList{error.description()});
}

} // namespace
