#pragma once

#include "platform/foundation/Error.h"

#include <QString>
#include <QVariantMap>

#include <optional>

class UserDefaults;
struct OwnCardDetails;

// The user's own card, read so that the first user of a new installation can take its names and birthday.
class OVAddressBookConnector
{
public:
    static inline const QString firstNameKey = QStringLiteral("ABPersonFirstName"); // text
    static inline const QString lastNameKey = QStringLiteral("ABPersonLastName");   // text
    static inline const QString birthdayKey = QStringLiteral("ABPersonBirthday");   // date

    explicit OVAddressBookConnector(UserDefaults& defaults);

    // The card's first name, last name and birthday, each only when the card has it; nullopt when there is no
    // own card, and with `error` set when the card cannot be read.
    std::optional<QVariantMap> getCurrentOSUserDetails(Error* error = nullptr) const;
    static QVariantMap detailsOf(const OwnCardDetails& card);

private:
    UserDefaults& m_defaults;
};
