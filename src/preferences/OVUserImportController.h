#pragma once

#include "platform/foundation/Error.h"

#include <QByteArray>
#include <QString>

class OVUser;

namespace store {
class ObjectContext;
}

// One person's data file, so that a journal can move to another installation: the user's record, all daily
// goals, and the user's consumed foods, activities and body data, as UTF-8 JSON in the serializers' forms.
class OVUserImportController
{
public:
    static inline const QString errorDomain = QStringLiteral("Orvella");
    static constexpr int fileFormatNotValidCode = 1;
    static constexpr int referenceMissingCode = 2;
    static constexpr int userLimitReachedCode = 3;
    static constexpr int maximumNumberOfUsers = 5;

    // The file's JSON text.
    static QByteArray userData(OVUser* user);
    // Writes the file in one step: an earlier file of that name stays whole when writing fails.
    static bool exportUserData(OVUser* user, const QString& filePath, Error* error);
    // Reads a file made by exportUserData into a new user of `context` (a new id, never an administrator), with
    // new ids for the journal records; the caller saves. Nothing is changed when the file is damaged, is no such
    // file, names a food, meal or activity type the store lacks, or the store has its maximum of users.
    static OVUser* importUserData(const QByteArray& text, store::ObjectContext* context, Error* error);
};
