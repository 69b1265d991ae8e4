/*
 * Stands in for the user: every call is recorded, and alerts and save panels are answered at once
 * from two separate queues that are used up from the front.
 */
#include "support/ScriptedPresenter.h"

bool ScriptedPresenter::presentError(const Error& error, QObject*)
{
    m_errors.append(error);
    return m_errorsRecovered;
}

void ScriptedPresenter::runAlert(const Alert& alert, QObject* window, AlertCompletion completion)
{
    const int answer = nextAnswer();
    // Recorded before the completion runs, so an alert raised inside the completion is listed
    // after this one and takes the next answer.
    m_alerts.append({alert, window, false, answer});
    if (completion)
        completion(answer);
}

int ScriptedPresenter::runModalAlert(const Alert& alert)
{
    const int answer = nextAnswer();
    m_alerts.append({alert, nullptr, true, answer});
    return answer;
}

void ScriptedPresenter::runSavePanel(const SavePanel& panel, QObject*, SavePanelCompletion completion)
{
    m_savePanels.append(panel);
    // With one path queued, the first panel gets it and the second gets an empty path.
    const QString path = m_savePaths.isEmpty() ? QString() : m_savePaths.takeFirst();
    if (completion)
        completion(path);
}

void ScriptedPresenter::queueSavePaths(const QStringList& paths)
{
    m_savePaths.append(paths);
}

void ScriptedPresenter::showProgress(const QString& message, QObject*)
{
    m_progressSteps.append(QStringLiteral("show: ") + message);
}

void ScriptedPresenter::hideProgress()
{
    m_progressSteps.append(QStringLiteral("hide"));
}

void ScriptedPresenter::queueAnswers(const QList<int>& buttons)
{
    // Added behind answers still waiting, not in their place.
    m_answers.append(buttons);
}

int ScriptedPresenter::nextAnswer()
{
    return m_answers.isEmpty() ? 0 : m_answers.takeFirst();
}
