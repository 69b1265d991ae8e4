#pragma once

#include "platform/foundation/Error.h"

#include <QByteArray>
#include <QString>

#include <optional>

// Digests (Qt's), symmetric encryption (OpenSSL's EVP interface) and Base64 for the service clients.
class Crypto
{
public:
    enum class Padding
    {
        Pkcs7,
        // The data must be a whole number of 16-byte blocks.
        None,
    };

    static constexpr int aesBlockSize = 16;

    // 32 lower-case hexadecimal digits.
    static QString md5Hex(const QByteArray& bytes);

    // AES-128 in CBC mode with a 16-byte key and a 16-byte initialisation vector. Nothing (and `*error` set)
    // when a size is wrong or OpenSSL fails; decryption also fails on bad padding.
    static std::optional<QByteArray> aes128CbcEncrypt(const QByteArray& data, const QByteArray& key,
                                                      const QByteArray& iv, Padding padding = Padding::Pkcs7,
                                                      Error* error = nullptr);
    static std::optional<QByteArray> aes128CbcDecrypt(const QByteArray& data, const QByteArray& key,
                                                      const QByteArray& iv, Padding padding = Padding::Pkcs7,
                                                      Error* error = nullptr);

    // Standard alphabet, "=" padding, no line breaks. Decoding refuses characters outside the alphabet.
    static QString base64Encode(const QByteArray& bytes);
    static std::optional<QByteArray> base64Decode(const QString& text);
};
