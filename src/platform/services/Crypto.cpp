/*
 * Provides MD5, Base64 and AES-128-CBC helpers on top of Qt and OpenSSL. Encryption and decryption
 * share one routine that checks the sizes, sets up a cipher context, runs it and trims the output.
 * A failure gives an empty optional, and for AES a description in the caller's error as well.
 * Nothing is kept between calls.
 */
#include "platform/services/Crypto.h"

#include <openssl/evp.h>

#include <QCryptographicHash>

#include <memory>

namespace {

const QString cryptoDomain = QStringLiteral("Crypto");

enum class Direction
{
    Encrypt,
    Decrypt,
};

// Callers may pass a null error when they need only the result.
void report(Error* error, const QString& description)
{
    if (error)
        *error = Error(cryptoDomain, 1, description);
}

// Lets unique_ptr free the context on each return path, failures included.
struct CipherContextDeleter
{
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

const unsigned char* bytesOf(const QByteArray& bytes)
{
    return reinterpret_cast<const unsigned char*>(bytes.constData());
}

std::optional<QByteArray> aes128Cbc(Direction direction, const QByteArray& data, const QByteArray& key,
                                    const QByteArray& iv, Crypto::Padding padding, Error* error)
{
    // For AES-128 the key is as long as a block, so one constant serves both checks. OpenSSL gets
    // bare pointers without lengths and would read past a shorter array.
    if (key.size() != Crypto::aesBlockSize) {
        report(error, QStringLiteral("An AES-128 key has 16 bytes, not %1.").arg(key.size()));
        return std::nullopt;
    }
    if (iv.size() != Crypto::aesBlockSize) {
        report(error, QStringLiteral("An AES-128 initialisation vector has 16 bytes, not %1.").arg(iv.size()));
        return std::nullopt;
    }
    // Only padded encryption takes a partial block. Ciphertext is whole blocks in either mode, so
    // 20 bytes can be encrypted with Pkcs7 but neither decrypted nor encrypted with None.
    const bool blocksOnly = padding == Crypto::Padding::None || direction == Direction::Decrypt;
    if (blocksOnly && data.size() % Crypto::aesBlockSize != 0) {
        report(error, QStringLiteral("%1 bytes are not a whole number of 16-byte blocks.").arg(data.size()));
        return std::nullopt;
    }

    const std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter> context(EVP_CIPHER_CTX_new());
    const int encrypting = direction == Direction::Encrypt ? 1 : 0;
    if (!context ||
        EVP_CipherInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, bytesOf(key), bytesOf(iv), encrypting) != 1) {
        report(error, QStringLiteral("The AES cipher could not be set up."));
        return std::nullopt;
    }
    // Set after the initialisation and before any data. OpenSSL pads by default, so None has to
    // switch it off.
    EVP_CIPHER_CTX_set_padding(context.get(), padding == Crypto::Padding::Pkcs7 ? 1 : 0);

    // Padding adds at most one block: 16 bytes of input become 32, which just fits the 32
    // reserved.
    QByteArray output(data.size() + Crypto::aesBlockSize, Qt::Uninitialized);
    auto* out = reinterpret_cast<unsigned char*>(output.data());
    int updateLength = 0;
    int finalLength = 0;
    // The final step appends after what the update wrote. When decrypting with Pkcs7 it also
    // checks the padding, which is how a wrong key usually shows; with None there is no such
    // check, and a wrong key yields meaningless bytes.
    if (EVP_CipherUpdate(context.get(), out, &updateLength, bytesOf(data), int(data.size())) != 1 ||
        EVP_CipherFinal_ex(context.get(), out + updateLength, &finalLength) != 1) {
        report(error, direction == Direction::Encrypt ? QStringLiteral("The data could not be encrypted.")
                                                      : QStringLiteral("The data could not be decrypted: wrong key "
                                                                       "or damaged data."));
        return std::nullopt;
    }
    // Drops the unused reserve: 32 encrypted bytes holding 20 bytes of data leave 20 of the 48
    // reserved.
    output.truncate(updateLength + finalLength);
    return output;
}

} // namespace

QString Crypto::md5Hex(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

std::optional<QByteArray> Crypto::aes128CbcEncrypt(const QByteArray& data, const QByteArray& key, const QByteArray& iv,
                                                   Padding padding, Error* error)
{
    return aes128Cbc(Direction::Encrypt, data, key, iv, padding, error);
}

std::optional<QByteArray> Crypto::aes128CbcDecrypt(const QByteArray& data, const QByteArray& key, const QByteArray& iv,
                                                   Padding padding, Error* error)
{
    return aes128Cbc(Direction::Decrypt, data, key, iv, padding, error);
}

QString Crypto::base64Encode(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toBase64());
}

std::optional<QByteArray> Crypto::base64Decode(const QString& text)
{
    // Without the abort option Qt skips invalid characters and decodes the rest; here they make
    // the whole text fail.
    const QByteArray::FromBase64Result result =
        QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return std::nullopt;
    return result.decoded;
}
