#pragma once

#include "platform/foundation/Presenter.h"

#include <QList>
#include <QPointer>

class QMessageBox;
class QWidget;
class ProgressSheet;

// The application's presenter: errors and alerts as message boxes, window-modal on the given window (opened
// without blocking), else on the default window, or application-modal while there is none; and one progress sheet
// at a time. Main thread only.
class WidgetPresenter : public Presenter
{
public:
    WidgetPresenter() = default;
    ~WidgetPresenter() override;
    WidgetPresenter(const WidgetPresenter&) = delete;
    WidgetPresenter& operator=(const WidgetPresenter&) = delete;

    // Shows the description and, when the error has one, userInfo["recoverySuggestion"]; the box offers no way
    // out but OK and does not wait for it, so it never recovers. An error equal in domain, code and description to
    // one still open is not shown again.
    bool presentError(const Error& error, QObject* window = nullptr) override;
    // The first button is the default one; the second, when there is one, also answers Escape.
    void runAlert(const Alert& alert, QObject* window, AlertCompletion completion) override;
    int runModalAlert(const Alert& alert) override;
    // The desktop's file dialog, opened without blocking.
    void runSavePanel(const SavePanel& panel, QObject* window, SavePanelCompletion completion) override;

    // Showing again while the sheet is open only changes its message.
    void showProgress(const QString& message, QObject* window = nullptr) override;
    void hideProgress() override;
    // Boxes opened before, without a window, become sheets of this one, so that they stay in front of it.
    void setDefaultWindow(QObject* window) override;

    ProgressSheet* progressSheet() const;

private:
    struct OpenError
    {
        Error error;
        QPointer<QMessageBox> box; // null when the box went with its window
    };

    bool isOpen(const Error& error);
    QWidget* sheetWindow(QObject* window) const;
    void open(QMessageBox* box);

    QList<OpenError> m_openErrors;
    QPointer<ProgressSheet> m_progressSheet;
    QPointer<QWidget> m_defaultWindow;
    QList<QPointer<QMessageBox>> m_boxesWithoutWindow;
};
