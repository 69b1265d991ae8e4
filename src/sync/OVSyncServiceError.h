#pragma once

#include "platform/foundation/Error.h"

#include <QString>

// The errors of the synchronisation service, domain "OrvellaSyncService". A service status becomes the code of
// its error; the client's own failures have negative codes, which no status can produce.
class OVSyncServiceError
{
public:
    static inline const QString domain = QStringLiteral("OrvellaSyncService");

    enum ClientCode
    {
        // The installation holds data of its own, so an account's data cannot be downloaded into it.
        NotCleanCode = -2,
        // The configured key that prepares passwords is not 16 UTF-8 bytes.
        BadPasswordKeyCode = -3,
        // No account id, e-mail or password is kept, or the credential store cannot give the password.
        NoAccountCode = -4,
        // The service gave no changes to a pull: a refusing status or an answer that is not UTF-8 text.
        PullNotAnsweredCode = -5,
        // An answer of the first synchronisation is not UTF-8 text.
        UnreadableAnswerCode = -6,
    };

    // The status read as an integer; a status that is no number, or is negative, gives 0.
    static int codeForStatus(const QString& status);

    // The status as code and the answer's "error" text (none when the answer has none) as description.
    static Error fromStatus(const QString& status, const QString& serviceText);
    // The status as code and the localised text of the message key.
    static Error withMessageKey(const QString& status, const QString& messageKey);

    // "SyncAppNotCleanWarn".
    static Error notClean();
    static Error badPasswordKey(qsizetype byteCount);
    static Error noAccount(const Error& cause = {});
    static Error pullNotAnswered();
    static Error unreadableAnswer();
};
