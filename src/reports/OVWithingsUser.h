#pragma once

#include <QString>

// One person of a scale account: the name ("first last"), the person's id at the scale service and the key that
// grants read access to the person's measurements.
struct OVWithingsUser
{
    QString name;
    qint64 userId = 0;
    QString publicKey;

    bool operator==(const OVWithingsUser&) const = default;
};
