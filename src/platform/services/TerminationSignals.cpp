#include "platform/services/TerminationSignals.h"

#include "platform/foundation/Log.h"

#include <QSocketNotifier>

#include <atomic>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The write end of the pipe of the living instance; the handler may touch nothing but this.
std::atomic<int> writeEnd{-1};

} // namespace

TerminationSignals::TerminationSignals(QObject* parent)
    : QObject(parent)
{
    if (::pipe2(m_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        Log::warning(lcApp, QStringLiteral("Termination signals cannot be caught: no pipe."));
        return;
    }
    writeEnd = m_pipe[1];
    m_notifier = new QSocketNotifier(m_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readSignal);

    struct sigaction action = {};
    action.sa_handler = &TerminationSignals::handle;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t index = 0; index < std::size(caughtSignals); ++index)
        ::sigaction(caughtSignals[index], &action, &m_previous[index]);
}

TerminationSignals::~TerminationSignals()
{
    if (m_pipe[0] < 0)
        return;
    for (std::size_t index = 0; index < std::size(caughtSignals); ++index)
        ::sigaction(caughtSignals[index], &m_previous[index], nullptr);
    writeEnd = -1;
    ::close(m_pipe[0]);
    ::close(m_pipe[1]);
}

void TerminationSignals::handle(int signalNumber)
{
    const int descriptor = writeEnd;
    if (descriptor < 0)
        return;
    const unsigned char number = static_cast<unsigned char>(signalNumber);
    // Nothing can be done in a handler when the pipe is full: the signals waiting in it say the same.
    [[maybe_unused]] const ssize_t written = ::write(descriptor, &number, 1);
}

void TerminationSignals::readSignal()
{
    unsigned char number = 0;
    while (::read(m_pipe[0], &number, 1) == 1)
        emit terminationRequested(number);
}
