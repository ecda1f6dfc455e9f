#include "app/SingleInstance.h"

#include "platform/AppPaths.h"
#include "platform/DebugOutput.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>

namespace {

// A path handed over is one line; a longer one is no path of ours.
constexpr qint64 kMaxMessageBytes = 64 * 1024;
constexpr char kAcknowledgement[] = "ok\n";

const QString& RuntimeFolder() {
    static const QString folder = [] {
        const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        return runtime.isEmpty() ? QDir::tempPath() : runtime;
    }();
    return folder;
}

// Short enough for a socket path, and the same for every start with the same application folder.
QString KeyOfAppFolder() {
    const QByteArray folder = QByteArray::fromStdString(AppFolderPath());
    return "quarlint-" + QCryptographicHash::hash(folder, QCryptographicHash::Sha256).toHex().left(16);
}

} // namespace

CSingleInstance::CSingleInstance() : CSingleInstance(KeyOfAppFolder()) {}

CSingleInstance::CSingleInstance(const QString& key)
    : m_socketPath(RuntimeFolder() + "/" + key + ".socket"), m_lock(RuntimeFolder() + "/" + key + ".lock") {
    // The lock is held for as long as the program runs: only a dead owner makes it stale.
    m_lock.setStaleLockTime(0);
    connect(&m_server, &QLocalServer::newConnection, this, &CSingleInstance::TakeConnection);
}

CSingleInstance::~CSingleInstance() {
    m_server.close();
}

bool CSingleInstance::BecomePrimary() {
    if (!m_lock.tryLock(0)) {
        if (m_lock.error() == QLockFile::PermissionError || m_lock.error() == QLockFile::UnknownError) {
            DebugPrintf("Can't take the instance lock %s: another start will not find this one.\n",
                        m_lock.fileName().toLocal8Bit().constData());
            return true;
        }
        return false;
    }
    // The lock is ours, so a socket file left there belongs to a start that is gone.
    QLocalServer::removeServer(m_socketPath);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server.listen(m_socketPath)) {
        DebugPrintf("Can't listen on %s: %s\n", m_socketPath.toLocal8Bit().constData(),
                    m_server.errorString().toLocal8Bit().constData());
    }
    return true;
}

bool CSingleInstance::HandOver(const QString& path, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    // The first start may hold the lock a moment before it listens.
    for (;;) {
        socket.connectToServer(m_socketPath);
        if (socket.waitForConnected(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())))) {
            break;
        }
        if (deadline.hasExpired()) {
            return false;
        }
        QThread::msleep(50);
    }
    socket.write(path.toUtf8() + '\n');
    if (!socket.waitForBytesWritten(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())))) {
        return false;
    }
    QByteArray answer;
    while (!answer.contains('\n')) {
        if (!socket.waitForReadyRead(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())))) {
            return false;
        }
        answer += socket.readAll();
    }
    return answer == kAcknowledgement;
}

void CSingleInstance::TakeConnection() {
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Read(socket); });
        Read(socket);
    }
}

void CSingleInstance::Read(QLocalSocket* socket) {
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > kMaxMessageBytes) {
            socket->abort();
        }
        return;
    }
    QByteArray line = socket->readLine(kMaxMessageBytes + 1);
    if (line.size() > kMaxMessageBytes || !line.endsWith('\n')) {
        socket->abort();
        return;
    }
    line.chop(1);
    socket->write(kAcknowledgement);
    socket->disconnectFromServer();
    // Raised and opened from the event loop, not inside the socket's own signal: the open may ask a
    // question.
    QMetaObject::invokeMethod(
        this, [this, path = QString::fromUtf8(line)] { emit Activated(path); }, Qt::QueuedConnection);
}
