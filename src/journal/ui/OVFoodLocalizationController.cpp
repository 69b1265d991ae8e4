/*
 * Asks for a language in a sheet, translates the food names on a worker thread and merges the
 * saved result into the main context. Both ways of opening share one panel, built on first use;
 * m_preferencesStart tells them apart and decides whether the user may cancel. startLocalization()
 * turns off change logging and stops saving before the worker starts, and done() turns both on
 * again on the main thread, after a failed run too. The panel is hidden rather than destroyed, so
 * done() also resets its controls for the next use.
 */
#include "journal/ui/OVFoodLocalizationController.h"

#include "fooddatabases/FoodDescriptionLocalizationManager.h"
#include "model/OVChangesManager.h"
#include "model/OVSettings.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/StringTable.h"
#include "platform/store/ObjectContext.h"
#include "platform/store/UndoManager.h"
#include "platform/ui/ControlTitle.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

#include <exception>

namespace {

// Does nothing when no changes manager is installed.
void setChangeLogging(bool enabled)
{
    if (OVChangesManager* changes = OVChangesManager::installedChangesManager())
        changes->setLoggingEnabled(enabled);
}

} // namespace

// The localizer takes its folder from m_host, since the parameter has been moved from; m_host must
// therefore be declared before m_foodLocalizer.
OVFoodLocalizationController::OVFoodLocalizationController(Host host, QWidget* mainWindow, QObject* parent)
    : QObject(parent)
    , m_host(std::move(host))
    , m_mainWindow(mainWindow)
    , m_foodLocalizer(m_host.translationFolder)
{}

OVFoodLocalizationController::~OVFoodLocalizationController()
{
    if (m_worker)
        m_worker->wait();
    delete m_window;
}

void OVFoodLocalizationController::openLocalizationPanel()
{
    openOn(m_mainWindow, false);
}

void OVFoodLocalizationController::openLocalizationPanelAppModal(QWidget* window)
{
    openOn(window, true);
}

void OVFoodLocalizationController::openOn(QWidget* window, bool preferencesStart)
{
    m_preferencesStart = preferencesStart;
    loadNib(window);
    // The panel may have been built for another window. Passing the window flags keeps it a
    // dialog; setParent() without them would embed it as a plain child widget.
    m_window->setParent(window, m_window->windowFlags());
    m_cancelButton->setEnabled(preferencesStart);
    m_cancelButton->setVisible(preferencesStart);
    m_window->open();
}

void OVFoodLocalizationController::loadNib(QWidget* parent)
{
    if (m_window)
        return;
    m_window = new QDialog(parent);
    m_window->setObjectName(QStringLiteral("foodLocalizationPanel"));
    m_window->setWindowModality(Qt::WindowModal);
    m_window->setWindowTitle(StringTable::localizedString(QStringLiteral("OV_FoodLocalization_Title")));
    auto* layout = new QVBoxLayout(m_window);
    auto* message = new QLabel(StringTable::localizedString(QStringLiteral("OV_FoodLocalization_Message")), m_window);
    message->setWordWrap(true);
    layout->addWidget(message);
    m_localizationsList = new QListWidget(m_window);
    for (const QString& locale : m_foodLocalizer.getAvailableFoodLocalizations()) {
        auto* item = new QListWidgetItem(StringTable::localizedString(locale, QStringLiteral("LocalizationNames")),
                                         m_localizationsList);
        // The item shows the language's name, while the locale code that startLocalization() needs
        // travels in the user role.
        item->setData(Qt::UserRole, locale);
    }
    // A run needs a language: the first is chosen until the user picks another.
    m_localizationsList->setCurrentRow(0);
    layout->addWidget(m_localizationsList);
    m_progressLabel = new QLabel(m_window);
    m_progressLabel->hide();
    layout->addWidget(m_progressLabel);
    m_progressIndicator = new QProgressBar(m_window);
    // An empty range makes the bar show activity without a percentage.
    m_progressIndicator->setRange(0, 0);
    m_progressIndicator->hide();
    layout->addWidget(m_progressIndicator);
    auto* buttons = new QDialogButtonBox(m_window);
    m_okButton = buttons->addButton(ControlTitle::localized(QStringLiteral("OK")), QDialogButtonBox::AcceptRole);
    m_okButton->setDefault(true);
    // With no localization available there is no current row either, so no run can be started.
    m_okButton->setEnabled(m_localizationsList->count() > 0);
    m_cancelButton =
        buttons->addButton(ControlTitle::localized(QStringLiteral("Cancel")), QDialogButtonBox::RejectRole);
    connect(m_okButton, &QPushButton::clicked, this, &OVFoodLocalizationController::okPressed);
    connect(m_cancelButton, &QPushButton::clicked, this, &OVFoodLocalizationController::cancel);
    // Escape would end the first-launch question without an answer; only the buttons end the sheet.
    connect(m_window, &QDialog::rejected, this, [this] {
        // Opens the sheet again after Escape at first launch or during a run. When it was opened
        // from the preferences and no worker exists, it stays closed.
        if (!m_preferencesStart || m_worker)
            m_window->open();
    });
    layout->addWidget(buttons);
    m_window->setMinimumWidth(360);
}

void OVFoodLocalizationController::okPressed()
{
    startLocalization();
    m_cancelButton->setEnabled(false);
}

// hide() does not emit rejected, so the handler that reopens the sheet is not involved.
void OVFoodLocalizationController::cancel()
{
    m_window->hide();
}

void OVFoodLocalizationController::changeProgressStatus(const QString& text)
{
    // With the label as context, a call from the worker thread is queued to the label's thread,
    // where widgets may be changed. The text is captured by value and so outlives the call.
    QMetaObject::invokeMethod(m_progressLabel, [label = QPointer<QLabel>(m_progressLabel), text] {
        if (label)
            label->setText(text);
    });
}

void OVFoodLocalizationController::startLocalization()
{
    QListWidgetItem* chosen = m_localizationsList->currentItem();
    if (!chosen)
        return;
    m_okButton->setEnabled(false);
    m_progressLabel->show();
    m_progressIndicator->show();
    m_foodLocalizer.setProgressNotifier(this);
    m_foodLocalizer.setSkipEnglish(!m_preferencesStart);
    // Logging and saving stop before the worker starts, so neither runs alongside its writes to
    // the store; done() resumes both.
    setChangeLogging(false);
    if (m_host.stopSaving)
        m_host.stopSaving();
    // Read here because widgets belong to the main thread; the worker gets its own copy.
    const QString locale = chosen->data(Qt::UserRole).toString();
    m_worker.reset(QThread::create([this, locale] {
        FoodDescriptionLocalizer::Result result;
        // An exception leaving the thread function would end the program. Caught here, it leaves
        // the default result, and done() still runs to restore the controls, logging and saving.
        try {
            result = m_foodLocalizer.localizeFoodNames(locale, *m_host.coordinator);
        } catch (const std::exception& exception) {
            Log::warning(lcFoodDatabases, QString::fromUtf8(exception.what()));
        }
        MainThread::runBlocking([this, result] { done(result); });
    }));
    // finished comes from the worker thread and is queued to this object. wait() then makes sure
    // the thread has really ended, as destroying a running QThread aborts the program.
    connect(m_worker.get(), &QThread::finished, this, [this] {
        m_worker->wait();
        m_worker.reset();
    });
    m_worker->start();
}

void OVFoodLocalizationController::done(const FoodDescriptionLocalizer::Result& result)
{
    // Logging first, so that the merged names reach the change log.
    setChangeLogging(true);
    if (result.saved) {
        // The new names and the answer to the language question are not edits to take back with Undo.
        store::UndoManager& undo = m_host.mainContext->undoManager();
        // Registration has to be enabled again after the merge and the setting, or later edits by
        // the user could not be undone.
        undo.disableUndoRegistration();
        FoodDescriptionLocalizer::contextDidSave(result.notification, m_host.mainContext);
        // Written only after a saved run; a failed one leaves the setting as it was.
        OVSettings::putInt(foodsLocalizedKey, 1, m_host.mainContext);
        undo.enableUndoRegistration();
        FoodDescriptionLocalizationManager::reloadSharedInstance();
    }
    m_progressIndicator->hide();
    m_progressLabel->hide();
    m_okButton->setEnabled(true);
    m_cancelButton->setEnabled(m_preferencesStart);
    // m_worker is still set at this point, so reject() would make the rejected handler open the
    // sheet again.
    m_window->hide();
    // Saving resumes after the merge, when the main context holds the new names and the setting.
    if (m_host.startSaving)
        m_host.startSaving();
    // Sent after failed runs as well, so receivers cannot take it as proof that names have
    // changed.
    emit translationFinished();
}
