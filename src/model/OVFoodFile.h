#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace store {
class ObjectContext;
}

class Error;
class OVFood;

// A food in a file of its own, "<name>.OrvelFood": the food's JSON form (no text URL-encoded) as UTF-8 text. The
// journal writes one when a food is dragged out of it, and reads them when they are opened or dropped onto it.
class OVFoodFile
{
public:
    static inline const QString extension = QStringLiteral("OrvelFood");
    static inline const QString errorDomain = QStringLiteral("Orvella");
    static inline const QString errorReasonKey = QStringLiteral("reason");
    enum ErrorCode
    {
        FileFormatNotValidError = 1, // described by "FileFormatNotValid"
        FileNotReadError = 2,        // described by "AnErrorOccured"
        FileNotWrittenError = 3,     // described by "AnErrorOccured"
        NameTooLongError = 4         // described by "OV_FoodFile_NameTooLong"
    };

    // The food's name made a plain file name, with the extension: path separators and control characters become
    // "-", leading dots and blanks go, an empty name becomes the localised "New Food", and the whole name takes at
    // most 255 bytes in UTF-8.
    static QString fileNameForFoodName(const QString& name);

    // Something exists at the path and its name ends in exactly ".OrvelFood".
    static bool isFoodFile(const QString& path);

    // Writes the food atomically into `folder` under fileNameForFoodName(), replacing a file of that name; the
    // file's path, or an empty text and the error.
    static QString write(OVFood* food, const QString& folder, Error* error);

    // The file's food as a new own food of `context` with the next own-food code (the code in the file does not
    // count), its portions' codes kept unless one repeats. The food is built with change logging off and then
    // recorded as one insert under its final code. Null without an error when nothing that ends in exactly
    // ".OrvelFood" exists at the path; null and the error (nothing inserted) when the file cannot be read, is not
    // UTF-8 JSON text holding an object, or has a field of a wrong type, out of range or missing, or a name that is
    // broken (a NUL character, a lone surrogate) or too long.
    static OVFood* read(const QString& path, store::ObjectContext* context, Error* error);

private:
    static std::optional<QJsonObject> readForm(const QString& path, Error* error);
    static OVFood* insertFood(const QJsonObject& form, store::ObjectContext* context);
    static QString description(ErrorCode code);
    static void fail(Error* error, ErrorCode code, const QString& reason);
};
