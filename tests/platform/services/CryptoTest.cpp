/*
 * Pins Crypto to known results for MD5, AES-128-CBC and base64, and checks how it refuses bad
 * input. Fixed vectors catch a change that encryption and decryption would make alike, which a
 * round trip alone would miss. The padding and error tests are table-driven: each row goes through
 * one test body and gives the test its name.
 */
#include "platform/services/Crypto.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

const QByteArray nistKey = QByteArray::fromHex("2b7e151628aed2a6abf7158809cf4f3c");
const QByteArray nistIv = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f");
const QByteArray zeroIv(Crypto::aesBlockSize, '\0');
// Sixteen ASCII characters are sixteen bytes, so the text serves as an AES-128 key without any
// derivation.
const QByteArray textKey("0123456789abcdef");

TEST(CryptoTest, Md5OfKnownTexts)
{
    EXPECT_EQ(Crypto::md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Crypto::md5Hex("The quick brown fox jumps over the lazy dog"), "9e107d9d372bb6826bd81d3542a419d6");
    // Multi-byte UTF-8 is digested as its bytes.
    EXPECT_EQ(Crypto::md5Hex(QStringLiteral("Müsli").toUtf8()), Crypto::md5Hex("M\xc3\xbcsli"));
}

// The first two blocks of the CBC-AES128 example in NIST SP 800-38A: the second block shows the chaining.
TEST(CryptoTest, AesCbcMatchesTheNistExampleWithoutPadding)
{
    // 32 bytes, a whole number of blocks, as Padding::None requires; the cipher text has the same
    // length.
    const QByteArray plain = QByteArray::fromHex("6bc1bee22e409f96e93d7e117393172a"
                                                 "ae2d8a571e03ac9c9eb76fac45af8e51");
    const QByteArray cipher = QByteArray::fromHex("7649abac8119b246cee98e9b12e9197d"
                                                  "5086cb9b507219ee95db113a917678b2");
    Error error;
    EXPECT_EQ(Crypto::aes128CbcEncrypt(plain, nistKey, nistIv, Crypto::Padding::None, &error), cipher);
    EXPECT_TRUE(error.isNull());
    EXPECT_EQ(Crypto::aes128CbcDecrypt(cipher, nistKey, nistIv, Crypto::Padding::None), plain);
}

TEST(CryptoTest, PaddedEncryptionOfAKnownText)
{
    // Without a padding argument the call pads: the 7 bytes of "orvella" gain 9 to fill one block,
    // and base64 turns those 16 bytes into 24 characters.
    const std::optional<QByteArray> cipher = Crypto::aes128CbcEncrypt("orvella", textKey, zeroIv);
    ASSERT_TRUE(cipher);
    EXPECT_EQ(Crypto::base64Encode(*cipher), "0Wp4vYOc3FVuBir3pvzqlg==");
}

// The cipher length is the next multiple of 16 above the plain length, never the plain length
// itself: 15 gives 16, 16 gives 32.
struct PaddingCase
{
    const char* name;
    int plainLength;
    int cipherLength;
};

// Names the row in test listings instead of dumping its bytes.
void PrintTo(const PaddingCase& row, std::ostream* out)
{
    *out << row.name;
}

class CryptoPaddingTest : public testing::TestWithParam<PaddingCase>
{};

// PKCS#7 always adds 1 to 16 bytes, so a whole block gains a full block of padding.
TEST_P(CryptoPaddingTest, PaddedRoundTrip)
{
    const PaddingCase& row = GetParam();
    const QByteArray plain = QByteArray("Gr\xc3\xbcner Apfel, 100 g; Haferflocken mit Milch").left(row.plainLength);
    // left() returns the whole text when asked for more than it has, so a row longer than the text
    // would otherwise test a shorter length than it states.
    ASSERT_EQ(plain.size(), row.plainLength);
    const std::optional<QByteArray> cipher = Crypto::aes128CbcEncrypt(plain, textKey, zeroIv);
    ASSERT_TRUE(cipher);
    EXPECT_EQ(cipher->size(), row.cipherLength);
    EXPECT_EQ(Crypto::aes128CbcDecrypt(*cipher, textKey, zeroIv), plain);
}

INSTANTIATE_TEST_SUITE_P(Lengths, CryptoPaddingTest,
                         testing::Values(PaddingCase{"Empty", 0, 16}, PaddingCase{"Short", 5, 16},
                                         PaddingCase{"OneShortOfABlock", 15, 16}, PaddingCase{"WholeBlock", 16, 32},
                                         PaddingCase{"OneOverABlock", 17, 32}),
                         [](const testing::TestParamInfo<PaddingCase>& info) { return std::string(info.param.name); });

// One call that must fail. `encrypt` chooses the direction, which also decides whether `data` is
// plain or cipher text; `descriptionPart` must occur in the error's localized description.
struct CipherErrorCase
{
    const char* name;
    bool encrypt;
    QByteArray data;
    QByteArray key;
    QByteArray iv;
    Crypto::Padding padding;
    const char* descriptionPart;
};

// Names the row in test listings instead of dumping its bytes.
void PrintTo(const CipherErrorCase& row, std::ostream* out)
{
    *out << row.name;
}

class CryptoErrorTest : public testing::TestWithParam<CipherErrorCase>
{};

TEST_P(CryptoErrorTest, RefusesWithAClearError)
{
    const CipherErrorCase& row = GetParam();
    Error error;
    // Both directions fill the same `error`, so the checks below hold for encryption and
    // decryption alike.
    const std::optional<QByteArray> result =
        row.encrypt ? Crypto::aes128CbcEncrypt(row.data, row.key, row.iv, row.padding, &error)
                    : Crypto::aes128CbcDecrypt(row.data, row.key, row.iv, row.padding, &error);
    EXPECT_FALSE(result);
    EXPECT_EQ(error.domain(), "Crypto");
    EXPECT_TRUE(error.localizedDescription().contains(row.descriptionPart)) << error.description().toStdString();
}

const QByteArray oneBlock(16, 'x');

// Each row spoils one thing and keeps the rest valid, so the expected text can be tied to its
// cause. Cipher text of 15 bytes is refused even with PKCS#7, since padding is added before
// encryption and cipher text always comes in whole blocks. A wrong key shows only through the
// padding it leaves: 0x2b is 43, above the largest valid value of 16. Another key could by chance
// leave valid padding, so a replacement pair has to be checked first.
INSTANTIATE_TEST_SUITE_P(
    Cases, CryptoErrorTest,
    testing::Values(
        CipherErrorCase{"ShortKey", true, oneBlock, textKey.left(15), zeroIv, Crypto::Padding::Pkcs7,
                        "16 bytes, not 15"},
        CipherErrorCase{"LongKey", false, oneBlock, textKey + "x", zeroIv, Crypto::Padding::Pkcs7, "16 bytes, not 17"},
        CipherErrorCase{"ShortIv", true, oneBlock, textKey, zeroIv.left(8), Crypto::Padding::Pkcs7, "16 bytes, not 8"},
        CipherErrorCase{"PartialBlockWithoutPadding", true, "12345", textKey, zeroIv, Crypto::Padding::None,
                        "not a whole number"},
        CipherErrorCase{"CipherTextOfPartialBlock", false, oneBlock.left(15), textKey, zeroIv, Crypto::Padding::Pkcs7,
                        "not a whole number"},
        // "orvella" under textKey decrypted with another key ends in 0x2b, which is no valid padding.
        CipherErrorCase{"WrongKey", false, QByteArray::fromBase64("0Wp4vYOc3FVuBir3pvzqlg=="), "fedcba9876543210",
                        zeroIv, Crypto::Padding::Pkcs7, "wrong key"}),
    [](const testing::TestParamInfo<CipherErrorCase>& info) { return std::string(info.param.name); });

TEST(CryptoTest, Base64RoundTripAndRefusal)
{
    // The length is explicit because the first byte is zero: 3 bytes and the 7 of " binary". The
    // first three encode to "AP/+", which covers both special characters of the standard alphabet.
    const QByteArray bytes("\x00\xff\xfe binary", 10);
    EXPECT_EQ(Crypto::base64Encode(bytes), "AP/+IGJpbmFyeQ==");
    EXPECT_EQ(Crypto::base64Decode("AP/+IGJpbmFyeQ=="), bytes);
    // Eight characters, so the length is in order and the '*' is the reason. The whole text is
    // refused; the character is not skipped.
    EXPECT_FALSE(Crypto::base64Decode("AP/+*GJp"));
}

} // namespace
