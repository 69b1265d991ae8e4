/*
 * Remembers the last message and window and hands them to the shared presenter, so that a changed
 * text can be shown again on the same window.
 */
#include "journal/OVProgressController.h"

#include "platform/foundation/Presenter.h"

void OVProgressController::showProgress(const QString& message, QObject* window)
{
    m_message = message;
    m_window = window;
    m_shown = true;
    Presenter::shared().showProgress(m_message, m_window);
}

void OVProgressController::showProgress(const QString& message)
{
    showProgress(message, nullptr);
}

void OVProgressController::hideProgress()
{
    m_shown = false;
    Presenter::shared().hideProgress();
}

void OVProgressController::hideProgressWindow()
{
    hideProgress();
}

void OVProgressController::setMessage(const QString& message)
{
    m_message = message;
    // A hidden sheet must stay hidden: the text is only stored then.
    if (m_shown)
        Presenter::shared().showProgress(m_message, m_window);
}
