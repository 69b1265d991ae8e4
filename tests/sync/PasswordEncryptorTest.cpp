/*
 * Checks OVPasswordEncryptor from both ends. Each table row compares the encrypted field with a
 * fixed text, then undoes the percent escapes and the base64 and decrypts the bytes back to the
 * password. Plain tests cover keys of a wrong length and the escaping function by itself.
 */
#include "platform/services/Crypto.h"
#include "support/QtPrinters.h"
#include "sync/OVPasswordEncryptor.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

const QByteArray testKey = QByteArrayLiteral("0123456789ABCDEF");

struct PasswordCase
{
    const char* name;
    QString password;
    QString publicKey;
    // The ciphertext's length, decoded from the field.
    qsizetype cipherBytes;
};

// GoogleTest finds this by the namespace of PasswordCase and prints the row's name in place of its
// raw bytes.
void PrintTo(const PasswordCase& row, std::ostream* out)
{
    *out << row.name;
}

class PasswordEncryptorTest : public testing::TestWithParam<PasswordCase>
{};

TEST_P(PasswordEncryptorTest, PreparesThePasswordForThePublicKeyField)
{
    const PasswordCase& row = GetParam();
    Error error;
    const std::optional<QString> publicKey = OVPasswordEncryptor::encrypt(row.password, testKey, &error);
    ASSERT_TRUE(publicKey) << error.localizedDescription().toStdString();
    EXPECT_EQ(*publicKey, row.publicKey);
    const QString base64 = QString(*publicKey).replace("%2B", "+").replace("%2F", "/").replace("%3D", "=");
    const std::optional<QByteArray> cipher = Crypto::base64Decode(base64);
    ASSERT_TRUE(cipher);
    EXPECT_EQ(cipher->size(), row.cipherBytes);
    // The UTF-8 byte count decides, not the letter count: Grüße has five letters but seven bytes
    // and is padded, while sixteen bytes fill the block and are not. An empty password also has
    // remainder 0.
    const Crypto::Padding padding =
        row.password.toUtf8().size() % 16 == 0 ? Crypto::Padding::None : Crypto::Padding::Pkcs7;
    EXPECT_EQ(Crypto::aes128CbcDecrypt(*cipher, testKey, QByteArray(16, '\0'), padding), row.password.toUtf8());
}

INSTANTIATE_TEST_SUITE_P(
    Vectors, PasswordEncryptorTest,
    testing::Values(PasswordCase{"FiveLettersArePaddedToOneBlock", "abcde", "JgW3g5uJ%2BQcVZou43fF1qw%3D%3D", 16},
                    PasswordCase{"Secret", "secret", "lgAhBM0BVffvYBQMg%2BbSCA%3D%3D", 16},
                    PasswordCase{"SixteenBytesAreNotPadded", "0123456789abcdef", "KuEGhkEBRyS40MurfZ4FTg%3D%3D", 16},
                    PasswordCase{"UmlautsCountAsTheirUtf8Bytes", QStringLiteral("Grüße"),
                                 "SHkHJj2z46lAUU7jaS1mgw%3D%3D", 16},
                    PasswordCase{"EmptyGivesEmpty", "", "", 0}),
    [](const testing::TestParamInfo<PasswordCase>& info) { return std::string(info.param.name); });

TEST(PasswordEncryptorTest, AKeyThatIsNotSixteenBytesIsRefused)
{
    // The first two keys have 15 and 17 bytes. The third has 16 letters, but ü takes two bytes,
    // which makes 17.
    for (const QByteArray& key : {testKey.left(15), testKey + "x", QStringLiteral("0123456789ABCDEü").toUtf8()}) {
        Error error;
        EXPECT_FALSE(OVPasswordEncryptor::encrypt("secret", key, &error)) << key.toStdString();
        EXPECT_FALSE(error.isNull());
    }
}

TEST(PasswordEncryptorTest, UrlencodeEscapesReservedCharactersAndLeavesPercentAlone)
{
    EXPECT_EQ(OVPasswordEncryptor::urlencode(";/?:@&=+$,[]#!'()*"),
              "%3B%2F%3F%3A%40%26%3D%2B%24%2C%5B%5D%23%21%27%28%29%2A");
    // Neither the percent sign nor the space is escaped, so an escape already in the text is not
    // escaped twice.
    EXPECT_EQ(OVPasswordEncryptor::urlencode("a%2Bb c"), "a%2Bb c");
}

} // namespace
