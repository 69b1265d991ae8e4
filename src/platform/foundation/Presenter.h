#pragma once

#include "platform/foundation/Error.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

// What the model and the controllers ask of the user interface: errors, alerts and the progress sheet. The
// application installs the widget implementation at start; tests install a scripted one. `window` is the window
// a sheet belongs to (a QWidget in the application), or null for an application-modal panel.
struct Alert
{
    enum class Style
    {
        Warning,
        Informational,
        Critical
    };

    QString messageText;
    QString informativeText;
    QStringList buttons; // first is the default; an empty list gives one "OK" button
    Style style = Style::Warning;
};

// A panel that asks where to save a file.
struct SavePanel
{
    QString directory;         // where the panel starts; empty for the desktop's choice
    QString suggestedFileName; // without the folder
    QString fileType;          // the extension required of the file, without the dot
};

class Presenter
{
public:
    // Alert completion: the index of the chosen button in Alert::buttons (0 for the default).
    using AlertCompletion = std::function<void(int button)>;

    virtual ~Presenter() = default;

    // The application's standard error presentation. True when it recovered from the error (the user chose a way
    // out that the presentation offered), so that the operation which failed need not go on.
    virtual bool presentError(const Error& error, QObject* window = nullptr) = 0;
    // A window-modal sheet (or a panel when window is null) that reports the chosen button through completion.
    virtual void runAlert(const Alert& alert, QObject* window, AlertCompletion completion) = 0;
    // Modal and synchronous: returns the chosen button index.
    virtual int runModalAlert(const Alert& alert) = 0;

    // Save panel completion: the chosen file's path, empty when the user cancelled.
    using SavePanelCompletion = std::function<void(const QString& path)>;
    // A window-modal save panel (application-modal when window is null); a path given to the completion ends in
    // the required extension.
    virtual void runSavePanel(const SavePanel& panel, QObject* window, SavePanelCompletion completion) = 0;

    virtual void showProgress(const QString& message, QObject* window = nullptr) = 0;
    virtual void hideProgress() = 0;

    // The window that errors and alerts without a window of their own belong to, from now on; what is open
    // without one moves onto it. Until the application has its main window they are panels of their own.
    virtual void setDefaultWindow(QObject* window) { Q_UNUSED(window); }

    static Presenter& shared();
    // The presenter used from now on; the previous one is returned to the caller, which owns both.
    static Presenter* install(Presenter* presenter);
};
