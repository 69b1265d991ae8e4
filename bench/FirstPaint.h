#pragma once

#include <QAbstractScrollArea>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

// Waits for a widget's first paint (a scroll area's content paints on its viewport), for at most a timeout.
class FirstPaint : public QObject
{
public:
    FirstPaint(QWidget* widget, int timeoutMilliseconds)
        : m_timeoutMilliseconds(timeoutMilliseconds)
    {
        auto* scrollArea = qobject_cast<QAbstractScrollArea*>(widget);
        (scrollArea ? scrollArea->viewport() : widget)->installEventFilter(this);
    }

    // False when the widget did not paint within the timeout.
    bool wait()
    {
        QTimer::singleShot(m_timeoutMilliseconds, &m_loop, &QEventLoop::quit);
        if (!m_painted)
            m_loop.exec();
        return m_painted;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_painted) {
            m_painted = true;
            m_loop.quit(); // the loop returns once this paint is done
        }
        return QObject::eventFilter(watched, event);
    }

private:
    int m_timeoutMilliseconds;
    QEventLoop m_loop;
    bool m_painted = false;
};
