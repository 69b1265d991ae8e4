#pragma once

#include "platform/foundation/Error.h"
#include "platform/foundation/Log.h"

#include <QString>

#include <optional>

namespace store {
class ObjectContext;
}

// The password of an account, kept in the credential store. One that an earlier version left in the store's
// settings (under `settingsKey`) moves into the credential store at its first read, and stays in the settings only
// while the credential store refuses it.
class OVKeptPassword
{
public:
    struct Place
    {
        QString service;
        QString account;
        QString settingsKey;
        // How the log names it, as "the scale account password".
        QString description;
    };

    // Nothing when there is none; *readError (when given) is set when the credential store could not be read.
    static std::optional<QString> read(const Place& place, store::ObjectContext* context, Log::Category category,
                                       Error* readError);
};
