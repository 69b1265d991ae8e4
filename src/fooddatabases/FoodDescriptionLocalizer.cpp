/*
 * Renames stored foods and portion descriptions from tab files of one language, in a private
 * context on the calling thread. localizeFoodNames() first records the language for the databases,
 * then applies the two translation files, and commits everything with a single save. The
 * notification captured from that save travels back in the Result, and contextDidSave() uses it to
 * bring the main context up to date. Failures of a fetch or of the save are presented to the user,
 * while unusable lines and unknown codes are only logged.
 */
#include "fooddatabases/FoodDescriptionLocalizer.h"

#include "fooddatabases/OVProgressNotifier.h"
#include "fooddatabases/OVTranslationFile.h"
#include "model/OVFood.h"
#include "model/OVFoodDatabase.h"
#include "model/OVFoodPortionDescription.h"
#include "model/OVSettings.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/Presenter.h"
#include "platform/foundation/Resources.h"
#include "platform/foundation/StringTable.h"
#include "platform/store/EntityDescription.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/ManagedObject.h"
#include "platform/store/ObjectContext.h"
#include "platform/store/Predicate.h"

#include <QDir>
#include <QFile>

namespace {

// The database identifier is appended, giving one setting per food database, such as
// "...SettingKey1" for identifier 1.
const QString languageSettingPrefix = QStringLiteral("OVAdditionalFoodDBLanguageSettingKey");
const QString emptyPartsLine = QStringLiteral("WARN: nil or empty arguments [%@][%@]");

void presentOnMainThread(const Error& error)
{
    // Blocks the calling thread until the main thread has run the call, so a failing worker pauses
    // at each error it presents.
    MainThread::runBlocking([error] { Presenter::shared().presentError(error); });
}

// Returns nullopt when the fetch itself failed, which has then already been presented, and an
// empty list when no record carries the code. Callers must tell the two apart.
std::optional<QList<store::ManagedObject*>> fetchWithCode(store::ObjectContext* context, const QString& entityName,
                                                          const QString& key, const QString& code)
{
    store::FetchRequest request(entityName);
    // The code is compared as a number, so "01001" finds the record with code 1001, and text that
    // is no number is looked up as 0.
    request.predicate = store::Predicate::format(QStringLiteral("%K = %@"), {key, code.toLongLong()});
    Error error;
    auto records = context->execute(request, &error);
    if (!records)
        presentOnMainThread(error);
    return records;
}

// False (logged) for a line that is no translation.
bool isUsable(const OVTranslationFile::Line& line, const QString& wrongPartsLine, const QString& text)
{
    // The count is checked first: a line with too many or too few parts gets the caller's message,
    // which shows the whole line, and only a proper pair goes on to the check for unusable parts.
    if (line.parts.size() != 2) {
        Log::debug(lcFoodDatabases, Format::string(wrongPartsLine, {text}));
        return false;
    }
    if (!line.usable()) {
        Log::debug(lcFoodDatabases, Format::string(emptyPartsLine, {line.code(), line.text()}));
        return false;
    }
    return true;
}

} // namespace

FoodDescriptionLocalizer::FoodDescriptionLocalizer(QString translationFolder)
    : m_translationFolder(std::move(translationFolder))
{}

QStringList FoodDescriptionLocalizer::getAvailableFoodLocalizations() const
{
    const QString path = m_translationFolder.isEmpty()
                             ? Resources::pathForResource(QStringLiteral("FoodLocalizations"), QStringLiteral("txt"))
                             : QDir(m_translationFolder).filePath(QStringLiteral("FoodLocalizations.txt"));
    QFile file(path);
    // A missing or unreadable list counts as no languages rather than as an error.
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    QStringList localizations;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        // Blank lines, such as the one after a final line feed, are dropped; trimming also removes
        // the carriage return of a CRLF line.
        if (!line.trimmed().isEmpty())
            localizations.append(line.trimmed());
    }
    return localizations;
}

void FoodDescriptionLocalizer::reportProgress(const QString& key) const
{
    // The notifier is optional; without one the work runs silently.
    if (m_progressNotifier)
        m_progressNotifier->changeProgressStatus(StringTable::localizedString(key));
}

FoodDescriptionLocalizer::Result FoodDescriptionLocalizer::localizeFoodNames(const QString& localization,
                                                                             store::StoreCoordinator& coordinator)
{
    store::ObjectContext context(coordinator);
    // Nobody can undo in this short-lived context, so registering each rename would only cost time
    // and memory.
    context.undoManager().disableUndoRegistration();
    Result result;
    // Connected without a receiver object, so the lambda runs directly in the emitting thread and
    // may write to the local result. It must be connected before save(), or the notification would
    // stay empty.
    QObject::connect(&context, &store::ObjectContext::didSave,
                     [&result](const store::SaveNotification& notification) { result.notification = notification; });

    store::FetchRequest databases(OVFoodDatabase::entityName);
    // Databases with identifier 0 get no language setting.
    databases.predicate = store::Predicate::format(QStringLiteral("identifier != 0"));
    for (const store::ManagedObject* database : context.execute(databases).value_or(QList<store::ManagedObject*>()))
        OVSettings::putString(languageSettingPrefix + QString::number(database->intValue(QStringLiteral("identifier"))),
                              localization, &context);

    reportProgress(QStringLiteral("UpdatingFoodNames"));
    // When English is skipped, the language settings above are still written and saved; only the
    // renaming is left out.
    if (!(m_skipEnglish && localization == QLatin1String("English"))) {
        localizeFoods(localization, &context);
        reportProgress(QStringLiteral("UpdatingPortionNames"));
        localizePortions(localization, &context);
    }

    Error error;
    // Settings and names share this save, so the recorded language and the texts in the store
    // change together.
    result.saved = context.save(&error);
    if (!result.saved) {
        Log::warning(lcFoodDatabases, error.description());
        presentOnMainThread(error);
    }
    return result;
}

void FoodDescriptionLocalizer::localizeFoods(const QString& localization, store::ObjectContext* context) const
{
    const auto lines = OVTranslationFile::read(
        OVTranslationFile::path(QStringLiteral("FoodNames"), localization, m_translationFolder));
    // A missing file ends this step only: the caller still goes on to the portions and the save.
    if (!lines) {
        Log::warning(lcFoodDatabases, QStringLiteral("Problem loading the FoodNames.txt file!"));
        return;
    }
    for (const OVTranslationFile::Line& line : *lines) {
        if (!isUsable(line, QStringLiteral("WARN: The number of line components from the file is different than 2: %@"),
                      line.parts.join(QStringLiteral("##"))))
            continue;
        const auto foods = fetchWithCode(context, OVFood::entityName, QStringLiteral("foodCode"), line.code());
        if (!foods)
            continue;
        // A food is renamed only when its code is unique. With two or more matches nothing is
        // changed or logged, as the line does not tell which food it means.
        if (foods->isEmpty())
            Log::debug(lcFoodDatabases,
                       Format::string(QStringLiteral("WARN: No food found with code: %@"), {line.code()}));
        else if (foods->size() == 1)
            static_cast<OVFood*>(foods->first())->setMainDescription(line.text());
    }
}

void FoodDescriptionLocalizer::localizePortions(const QString& localization, store::ObjectContext* context) const
{
    const auto lines = OVTranslationFile::read(
        OVTranslationFile::path(QStringLiteral("FoodPortionNames"), localization, m_translationFolder));
    if (!lines) {
        Log::warning(lcFoodDatabases, QStringLiteral("Problem loading the FoodPortionNames.txt file!"));
        return;
    }
    for (const OVTranslationFile::Line& line : *lines) {
        if (!isUsable(line,
                      QStringLiteral("WARN: The number of line components from the portion names file is different "
                                     "than 2: %@"),
                      line.parts.join(QStringLiteral("##"))))
            continue;
        const auto descriptions =
            fetchWithCode(context, OVFoodPortionDescription::entityName, QStringLiteral("portionCode"), line.code());
        if (!descriptions)
            continue;
        if (descriptions->isEmpty())
            Log::debug(
                lcFoodDatabases,
                Format::string(QStringLiteral("WARN: No portion description found with code: %@"), {line.code()}));
        // Unlike foods, every description with this code is rewritten, however many there are.
        for (store::ManagedObject* description : *descriptions)
            description->setValue(QStringLiteral("foodPortionDescription"), line.text());
    }
}

void FoodDescriptionLocalizer::contextDidSave(const store::SaveNotification& notification,
                                              store::ObjectContext* mainContext)
{
    mainContext->mergeChangesFromContextDidSave(notification);
    // The merge refreshes the records without their change hooks: each renamed food and portion is announced
    // here, so that the change log records it.
    for (const store::ObjectID& id : notification.updatedObjects) {
        // A record that the main context cannot supply is passed over, and the others are still
        // announced.
        store::ManagedObject* record = mainContext->existingObject(id);
        if (!record)
            continue;
        const QString entityName = record->entity().name();
        if (entityName == QLatin1String("MainFoodDescription")) {
            // The saved record is the description, but the change is announced on the food that
            // owns it, under the food's own key. The will/did pair assigns nothing; it only
            // triggers the change hooks.
            if (store::ManagedObject* food = record->object(QStringLiteral("food"))) {
                food->willChangeValueForKey(QStringLiteral("mainDescription"));
                food->didChangeValueForKey(QStringLiteral("mainDescription"));
            }
        } else if (entityName == QLatin1String("FoodPortionDescription")) {
            // Several portions can share one description, so a single updated record may announce
            // many portions.
            for (store::ManagedObject* portion : record->objects(QStringLiteral("foodPortion"))) {
                portion->willChangeValueForKey(QStringLiteral("portionDescription"));
                portion->didChangeValueForKey(QStringLiteral("portionDescription"));
            }
        }
    }
}
