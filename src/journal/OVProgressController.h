#pragma once

#include <QPointer>
#include <QString>

class QObject;

// The application's modal progress sheet: a message and an indeterminate indicator, shown on a window or, without
// one, as a panel of its own, while a long job runs. It is the presenter's progress sheet, so it looks the same
// as the one the store opening shows.
class OVProgressController
{
public:
    // `window` is the window the sheet belongs to; null for a panel.
    void showProgress(const QString& message, QObject* window);
    void showProgress(const QString& message);
    void hideProgress();
    // Hides the sheet for good; a later showProgress makes a new one.
    void hideProgressWindow();

    QString message() const { return m_message; }
    // Changes the text of a sheet on screen at once.
    void setMessage(const QString& message);

private:
    QString m_message;
    QPointer<QObject> m_window;
    bool m_shown = false;
};
