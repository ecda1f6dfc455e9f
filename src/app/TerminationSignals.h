#pragma once

#include <QObject>

#include <csignal>

class QSocketNotifier;

// SIGTERM and SIGINT (a session's end, a kill, Ctrl+C in the terminal) delivered on the UI thread
// instead of ending the process on the spot: the handler only writes the signal's number into a
// pipe, whose reading end a QSocketNotifier watches. One object at a time; it puts the previous
// handlers back when it goes.
class CTerminationSignals final : public QObject {
    Q_OBJECT
public:
    explicit CTerminationSignals(QObject* parent = nullptr);
    ~CTerminationSignals() override;
    CTerminationSignals(const CTerminationSignals&) = delete;
    CTerminationSignals& operator=(const CTerminationSignals&) = delete;

    // Whether the handlers are installed (a pipe could be made).
    [[nodiscard]] bool IsWatching() const { return m_notifier != nullptr; }

signals:
    // One signal arrived, on the UI thread.
    void Requested(int signal);

private:
    void Drain();

    int m_pipe[2] = {-1, -1};
    QSocketNotifier* m_notifier = nullptr;
    struct sigaction m_previousTerm {};
    struct sigaction m_previousInt {};
};
