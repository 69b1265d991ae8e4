#pragma once

#include <QObject>

#include <csignal>
#include <iterator>

class QSocketNotifier;

// Turns the signals that ask a process to end (SIGTERM, SIGINT, SIGHUP) into a Qt signal on the main thread, so
// the application can end the way it does on Quit instead of being cut off. While an instance lives it replaces
// the handlers of those signals; the previous ones come back when it goes. One instance at a time.
class TerminationSignals : public QObject
{
    Q_OBJECT

public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

signals:
    void terminationRequested(int signalNumber);

private:
    static void handle(int signalNumber);
    void readSignal();

    static constexpr int caughtSignals[] = {SIGTERM, SIGINT, SIGHUP};

    int m_pipe[2] = {-1, -1}; // read end, write end
    QSocketNotifier* m_notifier = nullptr;
    struct sigaction m_previous[std::size(caughtSignals)] = {};
};
