#pragma once

#include "platform/foundation/Error.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <optional>

class UserDefaults;

// What the user's own card tells about them; each part only when the card has it.
struct OwnCardDetails
{
    std::optional<QString> firstName;
    std::optional<QString> lastName;
    std::optional<QDate> birthday;
};

// The user's own card: a vCard (3.0 or 4.0) file the user points to in the defaults under pathKey. Names come
// from N (last;first), else from FN split at its last blank; the birthday from BDAY as yyyy-mm-dd or yyyymmdd,
// with or without a time. The file must be UTF-8; folded lines are joined.
class OwnCard
{
public:
    static inline const QString pathKey = QStringLiteral("OVOwnVCardPath");

    // Nothing when no path is set or the file does not exist; nothing with `*error` set when it cannot be
    // read or holds no card.
    static std::optional<OwnCardDetails> read(UserDefaults& defaults, Error* error = nullptr);
    static std::optional<OwnCardDetails> readFile(const QString& path, Error* error = nullptr);
    // The first card in `bytes`.
    static std::optional<OwnCardDetails> parse(const QByteArray& bytes, Error* error = nullptr);
};
