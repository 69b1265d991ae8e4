#pragma once

#include "platform/foundation/Error.h"

#include <QByteArray>
#include <QString>

#include <optional>

// Prepares the account password for the "publicKey" field: AES-128-CBC with the service's shared 16-byte key and
// a zero initialisation vector (PKCS#7 padding, but none when the password fills whole blocks), Base64, then
// urlencode(). Neither the password nor the result may go to the log.
class OVPasswordEncryptor
{
public:
    // Nothing (and `*error`) when the key is not 16 bytes or the cipher fails.
    static std::optional<QString> encrypt(const QString& password, const QByteArray& key, Error* error = nullptr);
    // Replaces each of ; / ? : @ & = + $ , [ ] # ! ' ( ) * by its "%XX" escape, in that order; a "%" already in the
    // text stays.
    static QString urlencode(const QString& text);
};
