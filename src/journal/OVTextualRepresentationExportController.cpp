/*
 * Saves the consumed foods of the current user as a text file. exportJournal() only prepares and
 * opens the save panel; the rest runs in its callback, savePanelDidEnd(), which fetches the
 * records, has OVConsumedFood turn them into text and passes that text to writeText(). The user
 * and the window are asked for anew through m_sources at each step, so only the path travels from
 * the panel to the writing. A failed fetch is logged and yields an empty list, whereas a failed
 * write comes back as an Error and is presented.
 */
#include "journal/OVTextualRepresentationExportController.h"

#include "model/OVConsumedFood.h"
#include "model/OVUser.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Presenter.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/ObjectContext.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

const QString errorDomain = QStringLiteral("Orvella");
constexpr int exportNotWrittenError = 1;

UserDefaults& defaults()
{
    return UserDefaults::standardUserDefaults();
}

} // namespace

OVTextualRepresentationExportController::OVTextualRepresentationExportController(Sources sources, QObject* parent)
    : QObject(parent)
    , m_sources(std::move(sources))
{}

void OVTextualRepresentationExportController::exportJournal()
{
    const OVUser* user = m_sources.currentUser();
    SavePanel panel;
    panel.directory = defaults().stringForKey(lastExportFolderKey);
    // The first export starts among the user's documents rather than wherever the program was started from.
    if (panel.directory.isEmpty())
        panel.directory = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Without a current user the name put into the localised file name is an empty string.
    panel.suggestedFileName = Format::string(StringTable::localizedString(QStringLiteral("CSVExport_Filename")),
                                             {user ? user->completeName() : QString()});
    panel.fileType = fileType;
    // The callback captures this, so the controller must still exist when the panel answers.
    Presenter::shared().runSavePanel(panel, m_sources.window(), [this](const QString& path) { savePanelDidEnd(path); });
}

void OVTextualRepresentationExportController::savePanelDidEnd(const QString& path)
{
    if (path.isEmpty())
        return;
    // Stored before anything is written, so the next panel opens in this folder even if the write
    // fails. Only the folder is kept: /home/a/x.csv is stored as /home/a.
    defaults().setValue(lastExportFolderKey, QFileInfo(path).absolutePath());
    const QString text = OVConsumedFood::textualRepresentationForConsumedFoods(
        consumedFoodsOfUser(m_sources.currentUser()), OVConsumedFood::CellFormat::Comma,
        m_sources.nutrientDescriptions());
    Error error;
    if (!writeText(text, path, &error))
        Presenter::shared().presentError(error, m_sources.window());
}

QList<OVConsumedFood*> OVTextualRepresentationExportController::consumedFoodsOfUser(OVUser* user) const
{
    store::FetchRequest request(OVConsumedFood::entityName);
    request.predicate =
        store::Predicate::format(QStringLiteral("user = %@"), {QVariant::fromValue<store::ManagedObject*>(user)});
    request.sortDescriptors = {store::SortDescriptor{QStringLiteral("consumedOnDay"), true},
                               store::SortDescriptor{QStringLiteral("sequenceNumber"), true}};
    Error error;
    const std::optional<QList<store::ManagedObject*>> records = m_sources.context->execute(request, &error);
    if (!records) {
        Log::warning(lcJournal, QStringLiteral("Could not fetch the consumed foods: %1").arg(error.description()));
        return {};
    }
    return store::recordsAs<OVConsumedFood>(*records);
}

bool OVTextualRepresentationExportController::writeText(const QString& text, const QString& path, Error* error)
{
    const QByteArray bytes = text.toUtf8();
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so an earlier
    // export under the same name survives a failed write.
    QSaveFile file(path);
    // The chain stops at the first step that fails. The written count is compared with the size of
    // the encoded bytes, not of the QString, because the two differ: "é" is one QChar but two
    // bytes in UTF-8.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    // The path may carry the user's name.
    Log::warning(lcJournal, QStringLiteral("The journal could not be exported."));
    Log::debug(lcJournal, QStringLiteral("%1: %2").arg(path, file.errorString()));
    // A caller that passes null learns of the failure from the return value alone.
    if (error)
        *error = Error(errorDomain, exportNotWrittenError,
                       StringTable::localizedString(QStringLiteral("CSVExport_WriteFailed")),
                       {{QStringLiteral("recoverySuggestion"), file.errorString()}});
    return false;
}
