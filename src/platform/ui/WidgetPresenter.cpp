/*
 * Turns error, alert, save-panel and progress requests into Qt dialogs. Message boxes take their
 * parent from sheetWindow(), which prefers the caller's window to the default one; those opened
 * through open() without a parent are remembered until setDefaultWindow() adopts them. Apart from
 * runModalAlert(), nothing here waits for the user: answers arrive through the dialogs' finished
 * signal. A dialog can be destroyed together with its parent window, so the members that refer to
 * dialogs are QPointers.
 */
#include "platform/ui/WidgetPresenter.h"

#include "platform/ui/ControlTitle.h"
#include "platform/ui/ProgressSheet.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include <memory>
#include <utility>

namespace {

// The index of an alert's button in Alert::buttons; the box's own button list is ordered by role.
const char* const buttonIndexProperty = "alertButtonIndex";

// Null for a null object and for one that is not a widget; otherwise the top-level window, so a
// caller may pass a widget from anywhere inside it.
QWidget* windowOf(QObject* window)
{
    auto* widget = qobject_cast<QWidget*>(window);
    return widget ? widget->window() : nullptr;
}

QMessageBox::Icon iconFor(Alert::Style style)
{
    switch (style) {
    case Alert::Style::Informational:
        return QMessageBox::Information;
    case Alert::Style::Critical:
        return QMessageBox::Critical;
    case Alert::Style::Warning:
        break;
    }
    return QMessageBox::Warning;
}

// Window-modal on `parent`, or application-modal without one.
QMessageBox* newMessageBox(QMessageBox::Icon icon, const QString& text, const QString& informativeText, QWidget* parent)
{
    auto* box = new QMessageBox(icon, QString(), text, QMessageBox::NoButton, parent);
    box->setInformativeText(informativeText);
    box->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    return box;
}

// With three titles, button 0 accepts and is the default, button 1 rejects and answers Escape, and
// button 2 is a plain action. An alert without titles gets one OK button with index 0. A lone
// button answers Escape too, so the box can be dismissed from the keyboard.
QMessageBox* newAlertBox(const Alert& alert, QWidget* parent)
{
    QMessageBox* box = newMessageBox(iconFor(alert.style), alert.messageText, alert.informativeText, parent);
    const QStringList titles = alert.buttons.isEmpty() ? QStringList{QMessageBox::tr("OK")} : alert.buttons;
    for (qsizetype index = 0; index < titles.size(); ++index) {
        const auto role = index == 0   ? QMessageBox::AcceptRole
                          : index == 1 ? QMessageBox::RejectRole
                                       : QMessageBox::ActionRole;
        QPushButton* button = box->addButton(ControlTitle::fromText(titles[index]), role);
        button->setProperty(buttonIndexProperty, index);
        if (index == 0)
            box->setDefaultButton(button);
        if (index == 1 || titles.size() == 1)
            box->setEscapeButton(button);
    }
    return box;
}

// QDialog::open() always makes the dialog window-modal, so a panel without a window is shown instead.
void openWithoutBlocking(QDialog* dialog)
{
    if (dialog->parentWidget())
        dialog->open();
    else
        dialog->show();
}

// A box that finished with no clicked button yields 0, the same index as the first button.
int chosenButton(QMessageBox* box)
{
    QAbstractButton* clicked = box->clickedButton();
    return clicked ? clicked->property(buttonIndexProperty).toInt() : 0;
}

} // namespace

// The finished handlers of the error boxes use this presenter, so those boxes must not outlive it.
// A box that already went with its window is null here, and deleting null does nothing.
WidgetPresenter::~WidgetPresenter()
{
    for (const OpenError& open : std::as_const(m_openErrors))
        delete open.box;
    delete m_progressSheet;
}

bool WidgetPresenter::presentError(const Error& error, QObject* window)
{
    if (isOpen(error))
        return false;
    QMessageBox* box =
        newMessageBox(QMessageBox::Warning, error.localizedDescription(),
                      error.userInfo().value(QStringLiteral("recoverySuggestion")).toString(), sheetWindow(window));
    box->addButton(QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Recorded before the box opens, so that isOpen() finds the error for as long as the box is
    // up; the handler below takes the entry out again when the user closes it.
    m_openErrors.append({error, box});
    QObject::connect(box, &QMessageBox::finished, box,
                     [this, box] { m_openErrors.removeIf([box](const OpenError& open) { return open.box == box; }); });
    open(box);
    return false;
}

void WidgetPresenter::runAlert(const Alert& alert, QObject* window, AlertCompletion completion)
{
    QMessageBox* box = newAlertBox(alert, sheetWindow(window));
    box->setAttribute(Qt::WA_DeleteOnClose);
    // The box is also the connection's context: when it is destroyed with its window instead of
    // being finished, the completion is not called.
    QObject::connect(box, &QMessageBox::finished, box, [box, completion = std::move(completion)] {
        if (completion)
            completion(chosenButton(box));
    });
    open(box);
}

int WidgetPresenter::runModalAlert(const Alert& alert)
{
    // Without delete-on-close, because chosenButton() still reads the box after exec() has
    // returned; the unique_ptr frees it.
    const std::unique_ptr<QMessageBox> box(newAlertBox(alert, m_defaultWindow));
    // Replaces the window modality that a parent brings, so the other windows are blocked as well
    // while exec() waits.
    box->setWindowModality(Qt::ApplicationModal);
    box->exec();
    return chosenButton(box.get());
}

void WidgetPresenter::runSavePanel(const SavePanel& panel, QObject* window, SavePanelCompletion completion)
{
    // Only the caller's window counts here; the default window is not used as a fallback.
    auto* dialog = new QFileDialog(windowOf(window));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setDefaultSuffix(panel.fileType);
    dialog->setNameFilter(QStringLiteral("*.") + panel.fileType);
    if (!panel.directory.isEmpty())
        dialog->setDirectory(panel.directory);
    dialog->selectFile(panel.suggestedFileName);
    QObject::connect(dialog, &QFileDialog::finished, dialog,
                     [dialog, type = panel.fileType, completion = std::move(completion)](int result) {
                         // An empty path tells the completion that the panel was cancelled. A name
                         // with a different ending keeps it and gains the type's: with type "csv",
                         // "report.txt" becomes "report.txt.csv".
                         QString path = result == QDialog::Accepted && !dialog->selectedFiles().isEmpty()
                                            ? dialog->selectedFiles().first()
                                            : QString();
                         if (!path.isEmpty() && !path.endsWith(QLatin1Char('.') + type))
                             path += QLatin1Char('.') + type;
                         if (completion)
                             completion(path);
                     });
    openWithoutBlocking(dialog);
}

void WidgetPresenter::showProgress(const QString& message, QObject* window)
{
    // The pointer is null before the first use, after hideProgress() and when the sheet went with
    // its window; a new sheet is then made for the window given now. While a sheet exists,
    // `window` has no effect.
    if (!m_progressSheet) {
        QWidget* parent = sheetWindow(window);
        m_progressSheet = new ProgressSheet(parent);
        m_progressSheet->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    }
    m_progressSheet->setMessage(message);
    openWithoutBlocking(m_progressSheet);
}

void WidgetPresenter::hideProgress()
{
    delete m_progressSheet;
}

void WidgetPresenter::setDefaultWindow(QObject* window)
{
    m_defaultWindow = windowOf(window);
    // With no window to adopt them, the remembered boxes stay in the list for a later call.
    if (!m_defaultWindow)
        return;
    for (const QPointer<QMessageBox>& box : std::exchange(m_boxesWithoutWindow, {})) {
        if (!box || !box->isVisible())
            continue;
        // setParent() hides the box, and without its window flags the box would become a child
        // embedded in the window; open() then shows it again.
        box->setParent(m_defaultWindow, box->windowFlags());
        box->setWindowModality(Qt::WindowModal);
        box->open();
    }
}

ProgressSheet* WidgetPresenter::progressSheet() const
{
    return m_progressSheet;
}

QWidget* WidgetPresenter::sheetWindow(QObject* window) const
{
    QWidget* own = windowOf(window);
    return own ? own : m_defaultWindow.data();
}

void WidgetPresenter::open(QMessageBox* box)
{
    if (!box->parentWidget())
        m_boxesWithoutWindow.append(box);
    openWithoutBlocking(box);
}

bool WidgetPresenter::isOpen(const Error& error)
{
    // A box destroyed with its window never ran its finished handler, so its entry is still here.
    // Left in, it would keep the same error from being shown again.
    m_openErrors.removeIf([](const OpenError& open) { return open.box.isNull(); });
    return std::any_of(m_openErrors.cbegin(), m_openErrors.cend(), [&error](const OpenError& open) {
        return open.error.domain() == error.domain() && open.error.code() == error.code() &&
               open.error.localizedDescription() == error.localizedDescription();
    });
}
