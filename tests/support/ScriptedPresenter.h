#pragma once

#include "platform/foundation/Presenter.h"

#include <QList>
#include <QStringList>

// A presenter for tests: records every call and answers alerts from a queue of button indexes (0, the default
// button, once the queue is empty). runAlert calls its completion before it returns. An error presentation
// recovers only when told to. Install it with PresenterScope.
class ScriptedPresenter : public Presenter
{
public:
    struct AlertCall
    {
        Alert alert;
        QObject* window = nullptr;
        bool modal = false; // runModalAlert rather than runAlert
        int answer = 0;
    };

    bool presentError(const Error& error, QObject* window = nullptr) override;
    void runAlert(const Alert& alert, QObject* window, AlertCompletion completion) override;
    int runModalAlert(const Alert& alert) override;
    // Answers with the next queued path (empty, a cancel, once the queue is empty).
    void runSavePanel(const SavePanel& panel, QObject* window, SavePanelCompletion completion) override;
    void showProgress(const QString& message, QObject* window = nullptr) override;
    void hideProgress() override;
    void setDefaultWindow(QObject* window) override { m_defaultWindow = window; }

    // The buttons the next alerts choose, in order.
    void queueAnswers(const QList<int>& buttons);
    void queueSavePaths(const QStringList& paths);
    const QList<SavePanel>& savePanels() const { return m_savePanels; }
    // What presentError answers from now on.
    void setErrorsRecovered(bool recovered) { m_errorsRecovered = recovered; }

    const QList<Error>& errors() const { return m_errors; }
    const QList<AlertCall>& alerts() const { return m_alerts; }
    // "show: <message>" and "hide", in call order.
    const QStringList& progressSteps() const { return m_progressSteps; }
    QObject* defaultWindow() const { return m_defaultWindow; }

private:
    int nextAnswer();

    QList<Error> m_errors;
    QList<AlertCall> m_alerts;
    QStringList m_progressSteps;
    QList<int> m_answers;
    QList<SavePanel> m_savePanels;
    QStringList m_savePaths;
    bool m_errorsRecovered = false;
    QObject* m_defaultWindow = nullptr;
};
