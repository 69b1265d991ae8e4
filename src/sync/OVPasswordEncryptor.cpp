/*
 * Turns a password into text that can stand as a value in a form body. encrypt() runs the UTF-8
 * bytes through the cipher, then Base64, then urlencode(), and a failing cipher ends the chain
 * with no result.
 */
#include "sync/OVPasswordEncryptor.h"

#include "platform/services/Crypto.h"

#include <array>
#include <utility>

std::optional<QString> OVPasswordEncryptor::encrypt(const QString& password, const QByteArray& key, Error* error)
{
    const QByteArray bytes = password.toUtf8();
    const QByteArray zeroIv(Crypto::aesBlockSize, '\0');
    // The length in bytes decides, not in characters. Ten bytes are padded to one block of 16,
    // while 16 bytes stay one block, where PKCS#7 would add a second. An empty password also takes
    // the branch without padding.
    const Crypto::Padding padding =
        bytes.size() % Crypto::aesBlockSize == 0 ? Crypto::Padding::None : Crypto::Padding::Pkcs7;
    const std::optional<QByteArray> cipher = Crypto::aes128CbcEncrypt(bytes, key, zeroIv, padding, error);
    if (!cipher)
        return std::nullopt;
    // Base64 can contain "+", "/" and "=", which have a meaning of their own in a form body: a
    // closing "==" becomes "%3D%3D".
    return urlencode(Crypto::base64Encode(*cipher));
}

QString OVPasswordEncryptor::urlencode(const QString& text)
{
    // No entry may match "%", a digit or a letter, or a later pass would escape the output of an
    // earlier one.
    static const std::array<std::pair<QLatin1Char, QLatin1String>, 18> escapes{{
        {QLatin1Char(';'), QLatin1String("%3B")},
        {QLatin1Char('/'), QLatin1String("%2F")},
        {QLatin1Char('?'), QLatin1String("%3F")},
        {QLatin1Char(':'), QLatin1String("%3A")},
        {QLatin1Char('@'), QLatin1String("%40")},
        {QLatin1Char('&'), QLatin1String("%26")},
        {QLatin1Char('='), QLatin1String("%3D")},
        {QLatin1Char('+'), QLatin1String("%2B")},
        {QLatin1Char('$'), QLatin1String("%24")},
        {QLatin1Char(','), QLatin1String("%2C")},
        {QLatin1Char('['), QLatin1String("%5B")},
        {QLatin1Char(']'), QLatin1String("%5D")},
        {QLatin1Char('#'), QLatin1String("%23")},
        {QLatin1Char('!'), QLatin1String("%21")},
        {QLatin1Char('\''), QLatin1String("%27")},
        {QLatin1Char('('), QLatin1String("%28")},
        {QLatin1Char(')'), QLatin1String("%29")},
        {QLatin1Char('*'), QLatin1String("%2A")},
    }};
    QString escaped = text;
    for (const auto& [character, escape] : escapes)
        escaped.replace(character, escape);
    return escaped;
}
