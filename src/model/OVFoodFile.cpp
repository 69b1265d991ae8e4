/*
 * Foods are turned into single JSON files and back. Writing serializes the food, derives a file
 * name from its description and replaces the target in one step. Reading runs through stages that
 * each may stop it: the path test, the raw bytes, the UTF-8 check, the JSON parse and the form
 * check. Only a form that passes them all reaches the context, where the food is built under a
 * fresh own-food code and logged once. Failures go through one helper that logs the reason and
 * fills the caller's error.
 */
#include "model/OVFoodFile.h"

#include "model/OVChangesManager.h"
#include "model/OVFood.h"
#include "model/OVFoodFormChecker.h"
#include "model/OVFoodSerializer.h"
#include "model/OVSerializationManager.h"
#include "model/Utils.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/StringTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>
#include <QStringDecoder>

namespace {

constexpr qsizetype maximumFileNameBytes = 255;

bool isUnsafe(char32_t character)
{
    return character == U'/' || character == U'\\' || character < 0x20 || character == 0x7f;
}

// The bytes a code point takes in UTF-8: 1 for "a", 2 for U+00E9, 3 for U+20AC, 4 from U+10000 up.
qsizetype utf8Length(char32_t character)
{
    return character < 0x80 ? 1 : character < 0x800 ? 2 : character < 0x10000 ? 3 : 4;
}

} // namespace

QString OVFoodFile::fileNameForFoodName(const QString& name)
{
    QString plain;
    // Works on whole code points, so a character outside the 16-bit range is not split into its
    // surrogates. Replacing comes before trimming: a leading tab turns into "-" and stays, while a
    // leading space is trimmed.
    for (const char32_t character : name.toUcs4())
        plain += isUnsafe(character) ? QStringLiteral("-") : QString::fromUcs4(&character, 1);
    plain = plain.trimmed();
    // Trimming inside the loop uncovers dots that stand behind blanks: ". .x" becomes ".x" and
    // then "x".
    while (plain.startsWith(QLatin1Char('.')))
        plain = plain.mid(1).trimmed();
    if (plain.isEmpty())
        plain = StringTable::localizedString(QStringLiteral("New Food"));

    const QString suffix = QLatin1Char('.') + extension;
    // The suffix is counted first, so cutting a long name never costs the extension. Its 10 bytes
    // leave 245 for the name: 81 characters of 3 bytes reach 253, and the next would make 256, so
    // the loop stops before it.
    qsizetype bytes = suffix.toUtf8().size();
    QString fileName;
    for (const char32_t character : plain.toUcs4()) {
        bytes += utf8Length(character);
        if (bytes > maximumFileNameBytes)
            break;
        fileName += QString::fromUcs4(&character, 1);
    }
    return fileName + suffix;
}

QString OVFoodFile::write(OVFood* food, const QString& folder, Error* error)
{
    const std::optional<QVariantMap> form =
        OVSerializationManager::sharedSerializationManager().serializeEntity(static_cast<store::ManagedObject*>(food));
    if (!form) {
        fail(error, FileNotWrittenError, QStringLiteral("the food has no form"));
        return {};
    }
    // The form is complete before the target is opened, so a food that cannot be serialized leaves
    // the folder untouched.
    const QByteArray text = QJsonDocument(QJsonObject::fromVariantMap(*form)).toJson();
    const QString path = QDir(folder).filePath(fileNameForFoodName(food->mainDescription()));
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and puts it in place only in commit(). If opening,
    // writing or committing fails, a file already at the path keeps its content.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        fail(error, FileNotWrittenError, file.errorString());
        return {};
    }
    return path;
}

bool OVFoodFile::isFoodFile(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && info.suffix() == extension;
}

OVFood* OVFoodFile::read(const QString& path, store::ObjectContext* context, Error* error)
{
    // A path that is no food file gives null and leaves the error alone, so callers can tell "not
    // ours" from "could not be read".
    if (!isFoodFile(path))
        return nullptr;
    const std::optional<QJsonObject> form = readForm(path, error);
    return form ? insertFood(*form, context) : nullptr;
}

std::optional<QJsonObject> OVFoodFile::readForm(const QString& path, Error* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(error, FileNotReadError, file.errorString());
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    // readAll() has no way to report a failure and may return only part of the data, so the file's
    // error state has to be checked before the bytes are used.
    if (file.error() != QFileDevice::NoError) {
        fail(error, FileNotReadError, file.errorString());
        return std::nullopt;
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(bytes);
    // Checked apart from the JSON parse, because the decoder replaces invalid bytes and the
    // re-encoded text would then look valid to the parser.
    if (decoder.hasError()) {
        fail(error, FileFormatNotValidError, QStringLiteral("the text is not UTF-8"));
        return std::nullopt;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &parseError);
    // Valid JSON may still be an array: "[1]" parses without an error and is refused here.
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        fail(error, FileFormatNotValidError,
             parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                          : QStringLiteral("the text holds no object"));
        return std::nullopt;
    }
    const QJsonObject form = document.object();
    // The form is checked before anything is inserted, so a refused file leaves no half-built food
    // in the context. An overlong name keeps its own code because the user gets a different
    // message for it.
    if (const std::optional<OVFoodFormChecker::Problem> problem = OVFoodFormChecker::problemIn(form)) {
        fail(error,
             problem->kind == OVFoodFormChecker::Problem::Kind::NameTooLong ? NameTooLongError
                                                                            : FileFormatNotValidError,
             problem->reason);
        return std::nullopt;
    }
    return form;
}

OVFood* OVFoodFile::insertFood(const QJsonObject& form, store::ObjectContext* context)
{
    // Taken before the food is built, so that the code in the file cannot take part in it.
    const qint64 foodCode = OVFood::nextCustomFoodCode(context);
    OVChangesManager* changes = OVChangesManager::forContext(context);
    // A context may have no changes manager; the food is then inserted without any logging.
    if (changes)
        changes->disableLogging();
    OVFood* food = OVFoodSerializer().insertFood(form.toVariantMap(), context);
    // Replaces whatever code the serializer set, and must come before the insert is logged, since
    // the log entry is identified by this code.
    food->setFoodCode(foodCode);
    if (changes) {
        // Logging is switched on again before the single insert is recorded; it must not stay off,
        // or later changes would go unlogged.
        changes->enableLogging();
        changes->logInsertedChange(Utils::getEntityIdString(foodCode), OVFood::entityName, food);
    }
    return food;
}

QString OVFoodFile::description(ErrorCode code)
{
    switch (code) {
    case FileFormatNotValidError:
        return StringTable::localizedString(QStringLiteral("FileFormatNotValid"));
    case NameTooLongError:
        return Format::string(StringTable::localizedString(QStringLiteral("OV_FoodFile_NameTooLong")),
                              {qint64(OVFoodFormChecker::maximumNameLength)});
    case FileNotReadError:
    case FileNotWrittenError:
        break;
    }
    return StringTable::localizedString(QStringLiteral("AnErrorOccured"));
}

void OVFoodFile::fail(Error* error, ErrorCode code, const QString& reason)
{
    // The reason is logged even when the caller passes no error to fill. It is substituted last,
    // so a "%1" inside it is left as it is.
    Log::warning(lcModel, QStringLiteral("Food file error %1: %2").arg(code).arg(reason));
    if (!error)
        return;
    *error = Error(errorDomain, code, description(code), {{errorReasonKey, reason}});
}
