/*
 * Checks that a text turned into a control's title shows in Qt as written and gives no letter a
 * keyboard mnemonic. Each sample goes through fromText and is read back as Qt reads it, while a
 * plain test covers the lookup in the string table, where the result must come out prepared in the
 * same way.
 */
#include "platform/ui/ControlTitle.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QKeySequence>

#include <ostream>

namespace {

struct TitleCase
{
    const char* name;
    const char* text;

    friend void PrintTo(const TitleCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class ControlTitleTest : public testing::TestWithParam<TitleCase>
{};

// Qt's own reading of a title: the text an action shows without the mnemonic marks, and the mnemonic it takes.
TEST_P(ControlTitleTest, ShowsTheTextAsWrittenWithoutAMnemonic)
{
    const QString text = QString::fromUtf8(GetParam().text);
    // Qt takes a lone & as the mark of a mnemonic and && as one literal &, so "Salt &Pepper" shows
    // unchanged only from a title like "Salt &&Pepper".
    const QString title = ControlTitle::fromText(text);

    QAction action(title);
    EXPECT_EQ(action.iconText(), text);
    EXPECT_TRUE(QKeySequence::mnemonic(title).isEmpty());
}

// The names become part of the test names, so each must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Texts, ControlTitleTest,
                         testing::Values(TitleCase{"AmpersandBetweenWords", "Duplicate & Edit"},
                                         TitleCase{"AmpersandBeforeALetter", "Salt &Pepper"},
                                         TitleCase{"TwoAmpersands", "A && B"}, TitleCase{"AmpersandAtTheEnd", "Fish &"},
                                         TitleCase{"NoAmpersand", "Quit Orvella"}),
                         [](const testing::TestParamInfo<TitleCase>& info) { return info.param.name; });

TEST(ControlTitleTableTest, PreparesTheStringTablesText)
{
    EXPECT_EQ(ControlTitle::localized("Duplicate & Edit"), "Duplicate && Edit");
    EXPECT_EQ(ControlTitle::localized("No such key & more"), "No such key && more") << "the key stands for itself";
}

} // namespace
