/*
 * Types text into a number field under a German or an English default locale and checks the value
 * read from it.
 */
#include "journal/ui/OVNumberField.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QTest>

#include <ostream>

namespace {

struct TypedCase
{
    const char* name;
    const char* locale;
    const char* typed;
    double value;
    friend void PrintTo(const TypedCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class NumberFieldTest : public testing::TestWithParam<TypedCase>
{
protected:
    // Set before the test body makes the field, which takes its locale from the default.
    void SetUp() override { QLocale::setDefault(QLocale(QString::fromLatin1(GetParam().locale))); }
    void TearDown() override { QLocale::setDefault(m_previous); }

private:
    // A default-constructed QLocale copies the current default; as a member it is made before
    // SetUp() changes that.
    QLocale m_previous;
};

TEST_P(NumberFieldTest, ReadsWhatTheUserTypesWithEitherDecimalPointAndNeverAsGrouping)
{
    OVNumberField field;
    field.setDecimals(2);
    field.setRange(0, 100000);
    field.showValue(0);
    // Selecting the shown 0 lets the typed text replace it.
    field.selectAll();
    QTest::keyClicks(&field, QString::fromLatin1(GetParam().typed));
    field.interpretText();
    EXPECT_DOUBLE_EQ(field.value(), GetParam().value);
    EXPECT_TRUE(field.isModified());
}

// A German "2.5" must not become 25, and an English comma is dropped, so "1,5" reads as 15.
INSTANTIATE_TEST_SUITE_P(Typed, NumberFieldTest,
                         testing::Values(TypedCase{"GermanComma", "de_DE", "2,5", 2.5},
                                         TypedCase{"GermanPoint", "de_DE", "2.5", 2.5},
                                         TypedCase{"GermanWhole", "de_DE", "1000", 1000},
                                         TypedCase{"EnglishPoint", "en_US", "2.5", 2.5},
                                         TypedCase{"EnglishNoGrouping", "en_US", "1,5", 15}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
