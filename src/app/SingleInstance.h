#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QLocalSocket;

// Makes the program run once per application folder. The first start takes a lock file in the
// user's runtime folder and listens on a local socket beside it; a later start finds the lock
// held, hands its command-line file (or nothing) to the first over the socket, and ends. A lock left
// by a process that is gone is taken over. Two application folders (QUARLINT_HOME) are two
// programs, each with its own instance. UI thread only.
class CSingleInstance final : public QObject {
    Q_OBJECT
public:
    // The lock and the socket of the current application folder.
    CSingleInstance();
    // The lock and the socket named by key in the runtime folder.
    explicit CSingleInstance(const QString& key);
    ~CSingleInstance() override;

    // True when this is the first instance, which now takes the hand-overs of later starts; false
    // when another instance holds the lock. A lock or socket that cannot be had at all (no runtime
    // folder) is reported to the debug output and counts as the first instance, so that the program
    // still starts.
    bool BecomePrimary();
    // Hands path (empty: none) to the first instance and waits for its acknowledgement; false when
    // it did not answer within timeoutMs.
    bool HandOver(const QString& path, int timeoutMs = 5000);

    [[nodiscard]] QString SocketPath() const { return m_socketPath; }

signals:
    // A later start asked for the window; path is the file it was given, or empty.
    void Activated(const QString& path);

private:
    void TakeConnection();
    void Read(QLocalSocket* socket);

    QString m_socketPath;
    QLockFile m_lock;
    QLocalServer m_server;
};
