/*
 * Turns a signal into one byte in a non-blocking pipe and back: SIGTERM, 15, is written as 15 and
 * Drain emits Requested(15). A global descriptor links the two and keeps a second object from
 * watching. A null m_notifier makes the destructor leave handlers and pipe alone.
 */
#include "app/TerminationSignals.h"

#include "platform/DebugOutput.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The pipe's writing end, for the handler; -1 while no object watches.
volatile std::sig_atomic_t g_signalPipe = -1;

extern "C" void OnTerminationSignal(int signal) {
    // The interrupted code may be about to read errno, which write can change.
    const int savedErrno = errno;
    const int fd = g_signalPipe;
    if (fd >= 0) {
        const unsigned char number = static_cast<unsigned char>(signal);
        // A full pipe already holds a request, which is all that matters.
        [[maybe_unused]] const ssize_t written = write(fd, &number, 1);
    }
    errno = savedErrno;
}

} // namespace

CTerminationSignals::CTerminationSignals(QObject* parent) : QObject(parent) {
    if (g_signalPipe >= 0) {
        DebugOutput("The termination signals are watched already.\n");
        return;
    }
    if (pipe2(m_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        DebugPrintf("Can't watch the termination signals: %s\n", std::strerror(errno));
        m_pipe[0] = m_pipe[1] = -1;
        return;
    }
    // Set before the handlers go in, so the first signal already finds the pipe.
    g_signalPipe = m_pipe[1];
    m_notifier = new QSocketNotifier(m_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &CTerminationSignals::Drain);

    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, &m_previousTerm);
    sigaction(SIGINT, &action, &m_previousInt);
}

CTerminationSignals::~CTerminationSignals() {
    if (m_notifier == nullptr) {
        return;
    }
    // Handlers go back first, so that no later signal reaches ours while the pipe closes.
    sigaction(SIGTERM, &m_previousTerm, nullptr);
    sigaction(SIGINT, &m_previousInt, nullptr);
    g_signalPipe = -1;
    close(m_pipe[0]);
    close(m_pipe[1]);
}

void CTerminationSignals::Drain() {
    unsigned char number = 0;
    // An empty pipe makes read fail instead of wait, which ends the loop.
    while (read(m_pipe[0], &number, 1) == 1) {
        emit Requested(number);
    }
}
