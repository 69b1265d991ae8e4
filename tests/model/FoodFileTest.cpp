/*
 * Writes foods to files, reads them back as new foods of the store and checks what is refused.
 * Reading has three outcomes: a new food, null with an error, or null without one when the path is
 * not taken for a food file. The new food gets a food code from this store, whatever the file
 * says, and is logged as a single insertion with its portions included. A refused file must leave
 * the store untouched, so the tests compare record counts before and after. File names are derived
 * separately from the food's name.
 */
#include "FoodFixture.h"

#include "model/OVFood.h"
#include "model/OVFoodDatabase.h"
#include "model/OVFoodFile.h"
#include "model/OVFoodFormChecker.h"
#include "model/OVFoodPortion.h"
#include "model/OVNutrientValues.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/StringTable.h"
#include "platform/store/ObjectContext.h"
#include "support/QtPrinters.h"
#include "support/TestData.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <ostream>
#include <utility>

namespace {

class FoodFileTest : public FoodFixture
{
protected:
    void SetUp() override
    {
        FoodFixture::SetUp();
        // Foods read from a file are attached to the database with identifier 0, so it must exist
        // before any test reads one.
        m_ownFoods = insert("FoodDatabase", {{"identifier", 0}});
    }

    // The records a food file adds, by kind.
    QList<qint64> foodRecordCounts()
    {
        QList<qint64> counts;
        for (const char* entityName :
             {"Food", "MainFoodDescription", "NutrientValues", "FoodPortion", "FoodPortionDescription"})
            counts.append(countOf(entityName));
        return counts;
    }

    // Each portion as "name/weight/amount/code", in sequence order.
    static QStringList portionSummary(const OVFood* food)
    {
        // A bowl of 250.5 with default amount 1 and code 7 gives "bowl/250.5/1/7". The description
        // is filled in first, so test names must not contain markers such as %2, which the later
        // arg() calls would replace.
        QStringList lines;
        for (const OVFoodPortion* portion : food->orderedFoodPortions())
            lines.append(QStringLiteral("%1/%2/%3/%4")
                             .arg(portion->portionDescription())
                             .arg(portion->portionWeight())
                             .arg(portion->defaultAmount())
                             .arg(portion->portionCode()));
        return lines;
    }

    QString writeFile(const QString& name, const QByteArray& contents)
    {
        const QString path = m_root.filePath(name);
        QFile file(path);
        // EXPECT is used because ASSERT works only in functions that return void. Truncate lets a
        // test write the same name repeatedly, and the file is flushed and closed when it goes out
        // of scope, before the caller reads it.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(contents) == contents.size());
        return path;
    }

    store::ManagedObject* m_ownFoods = nullptr;
};

TEST_F(FoodFileTest, FoodComesBackAsANewOwnFoodWithTheNextCode)
{
    makeFood(3);
    // This higher code must not count when the next own code is chosen: 5 is the highest own one,
    // so the food read below gets 6 and not 200002.
    makeFood(200001);
    OVFood* soup = makeFood(5, 1, "Pea/Mint Soup");
    // Logging is off while the source food is filled and on again before the read, whose insertion
    // has to be recorded.
    m_changes->disableLogging();
    soup->nutrientValues()->setNutrientValue("energy", 0.251f);
    soup->nutrientValues()->setNutrientValue("protein", 8.5f);
    soup->addFoodPortionWithPortionDescription("bowl", 250.5f, 7);
    soup->addFoodPortionWithPortionDescription("slice/thin", 0.251f, 9)->setDefaultAmount(1.5f);
    m_changes->enableLogging();
    saveQuietly();
    const QString folder = m_root.filePath("support");
    ASSERT_TRUE(QDir().mkpath(folder));

    Error error;
    const QString path = OVFoodFile::write(soup, folder, &error);
    // The slash cannot stay in a file name and becomes a hyphen; the name inside the file keeps
    // it.
    ASSERT_EQ(path, QDir(folder).filePath("Pea-Mint Soup.OrvelFood")) << error.description().toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject written = QJsonDocument::fromJson(file.readAll()).object();
    // Nothing in a food file is URL-encoded.
    EXPECT_EQ(written.value("mainDescription").toString(), "Pea/Mint Soup");
    EXPECT_EQ(written.value("foodPortions").toArray().at(1).toObject().value("foodPortionDescription").toString(),
              "slice/thin");

    OVFood* read = OVFoodFile::read(path, m_context, &error);
    ASSERT_NE(read, nullptr) << error.description().toStdString();
    EXPECT_TRUE(error.isNull());
    EXPECT_NE(read, soup);
    EXPECT_EQ(read->foodCode(), 6);
    EXPECT_EQ(read->mainDescription(), "Pea/Mint Soup");
    EXPECT_EQ(read->foodDatabase(), m_ownFoods);
    // An exact comparison on purpose: the trip through the file has to give back the very same
    // float.
    EXPECT_EQ(read->nutrientValues()->nutrientValue("energy"), 0.251f);
    EXPECT_EQ(read->nutrientValues()->nutrientValue("protein"), 8.5f);
    EXPECT_EQ(portionSummary(read), (QStringList{"bowl/250.5/1/7", "slice/thin/0.251/1.5/9"}));
    // The source food is still in the store with codes 7 and 9, and the new food keeps them too. A
    // portion code therefore has to be unique within its food, not across the store.
    EXPECT_EQ(portionSummary(read), portionSummary(soup));
    // One entry for the whole food; the two portions and the nutrient values add none.
    EXPECT_EQ(pendingChanges(), QStringList{"0/8/6"});
    ASSERT_TRUE(m_context->save());
}

TEST_F(FoodFileTest, CodesInTheFileGiveWayToThisStoresCodes)
{
    makeFood(12);
    saveQuietly();

    Error error;
    OVFood* read = OVFoodFile::read(TestData::path("model/RepeatedPortionCodes.OrvelFood"), m_context, &error);
    ASSERT_NE(read, nullptr) << error.description().toStdString();
    // The file's code 99999 does not count: the food is the newest own food of this store.
    EXPECT_EQ(read->foodCode(), 13);
    // All three codes differ after reading, and the portions stay in sequence order.
    EXPECT_EQ(portionSummary(read), (QStringList{"cup/198/1/4", "bowl/300/1/5", "spoon/15/2/2"}));
    // The first portion in sequence order becomes the default.
    EXPECT_EQ(read->object("defaultFoodPortion"), read->orderedFoodPortions().first());
    EXPECT_EQ(pendingChanges(), QStringList{"0/8/13"});
}

struct BrokenFileCase
{
    const char* name;
    const char* file;
    // The string-table key of the error's description; none when the path is simply no food file.
    const char* errorKey;

    friend void PrintTo(const BrokenFileCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class BrokenFoodFileTest : public FoodFileTest, public testing::WithParamInterface<BrokenFileCase>
{};

TEST_P(BrokenFoodFileTest, IsRefusedWithNothingInserted)
{
    // Saving first leaves no pending changes, so anything found by the checks at the end must come
    // from the read.
    saveQuietly();
    const QList<qint64> counts = foodRecordCounts();

    Error error;
    EXPECT_EQ(OVFoodFile::read(TestData::path(QStringLiteral("model/broken/") + GetParam().file), m_context, &error),
              nullptr);
    // A null key expects null with an empty error, so a caller has to look at the error to tell a
    // broken file from a path that is no food file.
    if (GetParam().errorKey) {
        EXPECT_EQ(error.domain(), "Orvella");
        EXPECT_EQ(error.code(), OVFoodFile::FileFormatNotValidError);
        EXPECT_EQ(error.localizedDescription(), StringTable::localizedString(GetParam().errorKey));
    } else {
        EXPECT_TRUE(error.isNull()) << error.description().toStdString();
    }
    // Equal counts rule out a half-read food, for instance one inserted before a later portion
    // proved invalid.
    EXPECT_EQ(foodRecordCounts(), counts);
    EXPECT_FALSE(m_context->hasChanges());
    EXPECT_TRUE(pendingChanges().isEmpty());
}

// The extension is compared with case, so "Soup.orvelfood" is passed over without an error, just
// like a missing file. The other cases have the right extension and all end in the same format
// error.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenFoodFileTest,
    testing::Values(
        BrokenFileCase{"ExtensionInAnotherCase", "Soup.orvelfood", nullptr},
        BrokenFileCase{"NoSuchFile", "Missing.OrvelFood", nullptr},
        BrokenFileCase{"NotJson", "NotJson.OrvelFood", "FileFormatNotValid"},
        BrokenFileCase{"NotUtf8", "NotUtf8.OrvelFood", "FileFormatNotValid"},
        BrokenFileCase{"ArrayInsteadOfAnObject", "Array.OrvelFood", "FileFormatNotValid"},
        BrokenFileCase{"JsonNull", "Null.OrvelFood", "FileFormatNotValid"},
        BrokenFileCase{"NameIsANumber", "NameIsANumber.OrvelFood", "FileFormatNotValid"},
        BrokenFileCase{"NameMissing", "NameMissing.OrvelFood", "FileFormatNotValid"},
        BrokenFileCase{"FoodCodeIsText", "FoodCodeIsText.OrvelFood", "FileFormatNotValid"},
        BrokenFileCase{"NutrientValuesNotAnObject", "NutrientValuesNotAnObject.OrvelFood", "FileFormatNotValid"},
        BrokenFileCase{"NutrientBeyond32Bits", "NutrientBeyond32Bits.OrvelFood", "FileFormatNotValid"},
        BrokenFileCase{"PortionsNotAnArray", "PortionsNotAnArray.OrvelFood", "FileFormatNotValid"},
        BrokenFileCase{"PortionNotAnObject", "PortionNotAnObject.OrvelFood", "FileFormatNotValid"},
        BrokenFileCase{"PortionWeightIsText", "PortionWeightIsText.OrvelFood", "FileFormatNotValid"},
        BrokenFileCase{"PortionWeightMissing", "PortionWeightMissing.OrvelFood", "FileFormatNotValid"},
        BrokenFileCase{"NegativePortionWeight", "NegativePortionWeight.OrvelFood", "FileFormatNotValid"},
        BrokenFileCase{"FractionalPortionCode", "FractionalPortionCode.OrvelFood", "FileFormatNotValid"},
        BrokenFileCase{"SecondPortionNameIsANumber", "SecondPortionNameIsANumber.OrvelFood", "FileFormatNotValid"},
        BrokenFileCase{"NameWithNul", "NameWithNul.OrvelFood", "FileFormatNotValid"},
        BrokenFileCase{"PortionNameWithLoneSurrogate", "PortionNameWithLoneSurrogate.OrvelFood", "FileFormatNotValid"}),
    [](const testing::TestParamInfo<BrokenFileCase>& info) { return std::string(info.param.name); });

// Names up to the limit come through whole; one character more and the file is refused, saying why.
TEST_F(FoodFileTest, NameLongerThanTheLimitIsRefused)
{
    saveQuietly();
    const QString longest(OVFoodFormChecker::maximumNameLength, QChar(u'a'));
    // Each call overwrites the same file. The weight of 1000 is in thousandths and means 1; it is
    // there to keep the portion valid, so that only the names decide the outcome.
    const auto read = [&](const QString& foodName, const QString& portionName, Error* error) {
        const QJsonObject form{{"mainDescription", foodName},
                               {"foodPortions", QJsonArray{QJsonObject{{"foodPortionDescription", portionName},
                                                                       {"portionWeight", 1000}}}}};
        const QString path = writeFile("Long.OrvelFood", QJsonDocument(form).toJson());
        return OVFoodFile::read(path, m_context, error);
    };

    Error error;
    OVFood* food = read(longest, longest, &error);
    ASSERT_NE(food, nullptr) << error.description().toStdString();
    EXPECT_EQ(food->mainDescription(), longest);
    EXPECT_EQ(food->orderedFoodPortions().first()->portionDescription(), longest);
    // Discards the food just accepted, so that the counts taken next describe a store without it.
    // The food pointer must not be used after this.
    m_context->rollback();
    const QList<qint64> counts = foodRecordCounts();

    // The limit is tested on the food name and on the portion name separately, each with a valid
    // partner.
    for (const auto& [foodName, portionName] : {std::pair{longest + 'a', QString("bowl")}, {"Soup", longest + 'a'}}) {
        // Without the reset, an error left by the first round could make the second one pass.
        error = Error();
        EXPECT_EQ(read(foodName, portionName, &error), nullptr);
        EXPECT_EQ(error.code(), OVFoodFile::NameTooLongError);
        // The text spells out the limit, so it has to stay in step with maximumNameLength.
        EXPECT_EQ(error.localizedDescription(),
                  "The food file holds a name longer than 4000 characters, more than a food or portion name may "
                  "have.");
        EXPECT_EQ(foodRecordCounts(), counts);
    }
}

// Many portions, some without a code and some repeating one: every portion comes through, those without a code
// get codes of their own above the store's highest, and a repeated code is given a new one.
TEST_F(FoodFileTest, FoodWithManyPortionsKeepsEveryPortion)
{
    OVFood* existing = makeFood(3);
    m_changes->disableLogging();
    // Code 2000 becomes the highest in the store. It lies above every code given in the file, so a
    // code over 2000 can only be a newly assigned one.
    existing->addFoodPortionWithPortionDescription("cup", 200, 2000);
    m_changes->enableLogging();
    saveQuietly();

    constexpr int portionCount = 3000;
    QJsonArray portions;
    // Every third portion has a code: index 0 has 7, index 3 has 11 and index 2997 has 1009. The
    // last index, 2999, is not divisible by 3 and repeats the 7 of the first. The rest have none.
    for (int index = 0; index < portionCount; ++index) {
        QJsonObject portion{{"foodPortionDescription", QStringLiteral("portion %1").arg(index)},
                            {"portionWeight", (index + 1) * 1000},
                            {"sequenceNumber", index}};
        if (index % 3 == 0)
            portion.insert("portionCode", index == 0 ? 7 : index / 3 + 10);
        else if (index == portionCount - 1)
            portion.insert("portionCode", 7);
        portions.append(portion);
    }
    const QJsonObject form{{"mainDescription", "Buffet"}, {"foodPortions", portions}};
    Error error;
    OVFood* food = OVFoodFile::read(writeFile("Buffet.OrvelFood", QJsonDocument(form).toJson()), m_context, &error);
    ASSERT_NE(food, nullptr) << error.description().toStdString();

    const QList<OVFoodPortion*> ordered = food->orderedFoodPortions();
    ASSERT_EQ(ordered.size(), portionCount);
    QSet<qint64> codes;
    for (int index = 0; index < portionCount; ++index) {
        const OVFoodPortion* portion = ordered.at(index);
        EXPECT_EQ(portion->portionDescription(), QStringLiteral("portion %1").arg(index));
        EXPECT_EQ(portion->portionWeight(), float(index + 1));
        // The first holder of 7 keeps it and the last portion gives way, so index 2999 falls under
        // the second branch together with the portions that had no code.
        if (index % 3 == 0)
            EXPECT_EQ(portion->portionCode(), index == 0 ? 7 : index / 3 + 10);
        else
            EXPECT_GT(portion->portionCode(), 2000) << "portion " << index;
        codes.insert(portion->portionCode());
    }
    // A set drops duplicates, so this size proves that all 3000 codes differ.
    EXPECT_EQ(codes.size(), portionCount);
    // The existing food has code 3, so the new one gets 4; even 3000 portions add no entries of
    // their own.
    EXPECT_EQ(pendingChanges(), QStringList{"0/8/4"});
    ASSERT_TRUE(m_context->save());
}

TEST_F(FoodFileTest, FileThatCannotBeReadOrWrittenIsAnError)
{
    // A folder with the right extension gets past the name check and then fails to open, which is
    // reported as an error, unlike a file that does not exist.
    const QString folder = m_root.filePath("Soup.OrvelFood");
    ASSERT_TRUE(QDir().mkpath(folder));
    Error error;
    EXPECT_EQ(OVFoodFile::read(folder, m_context, &error), nullptr);
    EXPECT_EQ(error.code(), OVFoodFile::FileNotReadError);
    EXPECT_EQ(error.localizedDescription(), StringTable::localizedString("AnErrorOccured"));

    error = Error();
    // The target folder is not created on demand: the write fails and returns an empty path.
    EXPECT_TRUE(OVFoodFile::write(makeFood(3), m_root.filePath("missing"), &error).isEmpty());
    EXPECT_EQ(error.code(), OVFoodFile::FileNotWrittenError);
    EXPECT_EQ(error.localizedDescription(), StringTable::localizedString("AnErrorOccured"));
}

struct FileNameCase
{
    const char* name;
    QString foodName;
    QString expected;

    friend void PrintTo(const FileNameCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class FoodFileNameTest : public testing::TestWithParam<FileNameCase>
{};

TEST_P(FoodFileNameTest, IsAPlainNameOfAtMost255Bytes)
{
    const QString fileName = OVFoodFile::fileNameForFoodName(GetParam().foodName);
    EXPECT_EQ(fileName, GetParam().expected);
    // The limit is in UTF-8 bytes, the unit in which common file systems count a name, so the
    // number of characters would not be enough.
    EXPECT_LE(fileName.toUtf8().size(), 255);
}

// Separators and control characters become hyphens, and leading dots are removed:
// "../../etc/passwd" turns into "..-..-etc-passwd" and then "-..-etc-passwd". A name with nothing
// left falls back to "New Food". The extension takes 10 bytes and leaves 245: 122 two-byte
// characters use 244, and so do 61 four-byte ones. The cut falls between whole characters, never
// inside a surrogate pair.
INSTANTIATE_TEST_SUITE_P(
    Names, FoodFileNameTest,
    testing::Values(
        FileNameCase{"Plain", "Pea Soup", "Pea Soup.OrvelFood"},
        FileNameCase{"PathSeparators", "1/2 cup\\mug", "1-2 cup-mug.OrvelFood"},
        FileNameCase{"ParentFolders", "../../etc/passwd", "-..-etc-passwd.OrvelFood"},
        FileNameCase{"ControlCharacters", QString::fromUtf8("Tab\tNew\nLine\x7f"), "Tab-New-Line-.OrvelFood"},
        FileNameCase{"Empty", "", "New Food.OrvelFood"},
        FileNameCase{"OnlyDotsAndBlanks", " . . ", "New Food.OrvelFood"},
        FileNameCase{"HiddenFile", ".profile", "profile.OrvelFood"},
        FileNameCase{"LongTwoByteCharacters", QString(300, QChar(0xe9)), QString(122, QChar(0xe9)) + ".OrvelFood"},
        FileNameCase{"LongFourByteCharacters", QString::fromUtf8("\xf0\x9f\x8d\xb2").repeated(100),
                     QString::fromUtf8("\xf0\x9f\x8d\xb2").repeated(61) + ".OrvelFood"}),
    [](const testing::TestParamInfo<FileNameCase>& info) { return std::string(info.param.name); });

} // namespace
