/*
 * Reads the user's own card through OwnCard and turns it into a map under this class's keys.
 */
#include "preferences/OVAddressBookConnector.h"

#include "platform/services/OwnCard.h"

OVAddressBookConnector::OVAddressBookConnector(UserDefaults& defaults)
    : m_defaults(defaults)
{}

std::optional<QVariantMap> OVAddressBookConnector::getCurrentOSUserDetails(Error* error) const
{
    const std::optional<OwnCardDetails> card = OwnCard::read(m_defaults, error);
    if (!card)
        return std::nullopt;
    return detailsOf(*card);
}

// A field the card lacks gets no entry, so callers can tell it from an empty value by the missing
// key.
QVariantMap OVAddressBookConnector::detailsOf(const OwnCardDetails& card)
{
    QVariantMap details;
    if (card.lastName)
        details.insert(lastNameKey, *card.lastName);
    if (card.firstName)
        details.insert(firstNameKey, *card.firstName);
    if (card.birthday)
        details.insert(birthdayKey, *card.birthday);
    return details;
}
