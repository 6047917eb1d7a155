#include "platform/system/SingleInstance.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QPointer>
#include <QStandardPaths>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace pd::sys {

namespace {

const QByteArray kActivate = QByteArrayLiteral("activate\n");

// Folder of the lock file and the socket: the user's runtime folder, else the
// temporary folder.
QString lockFolder() {
    static const QString folder = [] {
        QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (dir.isEmpty() || !QDir().mkpath(dir)) dir = QDir::tempPath();
        return dir;
    }();
    return folder;
}

// The lock name as a file name: characters outside [A-Za-z0-9._-] become "_",
// the result is kept short, and a digest of the full name keeps names that
// differ only in such characters apart.
QString fileBaseName(const QString& lockName) {
    QString base;
    for (QChar c : lockName) {
        const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                           (c >= u'0' && c <= u'9') || c == u'.' || c == u'-' || c == u'_';
        base += plain ? c : QChar(u'_');
    }
    base = base.left(48);
    const QByteArray digest =
        QCryptographicHash::hash(lockName.toUtf8(), QCryptographicHash::Sha256).toHex().left(12);
    return base + QLatin1Char('-') + QString::fromLatin1(digest);
}

// Whether a socket at path fits a socket address as the local socket fills
// it: its bytes, the end and one byte more, which the local socket keeps back
// for an abstract name (where the system has them) even for a path, refusing
// to connect to a longer one.
bool fitsASocketAddress(const QString& path) {
    return QFile::encodeName(path).size() + 2 <= qsizetype(sizeof(sockaddr_un{}.sun_path));
}

// A short folder of the user's own for the socket when the lock's folder is
// too deep for a socket address: made private in the system's temporary
// folder, and taken only when it is a folder (not a link) that the user owns
// and nobody else may enter. Empty when there is none.
QString shortPrivateFolder() {
    const QString folder = QStringLiteral("/tmp/pd-%1").arg(::getuid());
    const QByteArray name = QFile::encodeName(folder);
    ::mkdir(name.constData(), 0700);
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid() ||
        (st.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return QString();
    return folder;
}

// The lock file of the name, in the lock folder.
QString lockFileFor(const QString& lockName) {
    return lockFolder() + QLatin1Char('/') + fileBaseName(lockName) + QStringLiteral(".lock");
}

// The path of the local socket: in the same private folder as the lock, under
// the lock's file name or, where that path does not fit a socket address, a
// digest of the lock file's whole path; where neither fits, the digest in a
// short folder of the user's own, which copies whose lock folders differ
// share (the digest keeps their sockets apart, as their locks are); without
// one, the plain name, which the system places in the temporary folder.
QString serverNameFor(const QString& lockName) {
    const QString full = lockFolder() + QLatin1Char('/') + fileBaseName(lockName) + QStringLiteral(".sock");
    if (fitsASocketAddress(full)) return full;
    const QString digest = QString::fromLatin1(
        QCryptographicHash::hash(QFile::encodeName(lockFileFor(lockName)), QCryptographicHash::Sha256).toHex().left(24));
    const QString inLockFolder = lockFolder() + QLatin1Char('/') + digest + QStringLiteral(".sock");
    if (fitsASocketAddress(inLockFolder)) return inLockFolder;
    const QString folder = shortPrivateFolder();
    if (!folder.isEmpty()) return folder + QLatin1Char('/') + digest + QStringLiteral(".sock");
    return fileBaseName(lockName) + QStringLiteral(".sock");
}

}  // namespace

SingleInstance::SingleInstance(const QString& lockName, QObject* parent)
    : QObject(parent), m_name(lockName) {}

SingleInstance::~SingleInstance() { release(); }

QString SingleInstance::lockFilePath() const { return lockFileFor(m_name); }

bool SingleInstance::tryAcquire() {
    if (held()) return true;

    m_lock = std::make_unique<QLockFile>(lockFilePath());
    // A lock is never stale by age (the program runs for hours); a lock whose
    // owner has died is taken over by QLockFile itself.
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0)) {
        const QLockFile::LockError error = m_lock->error();
        m_lock.reset();
        // Held by a live copy: not alone. Any other failure lets the program run.
        return error != QLockFile::LockFailedError;
    }

    // Listen for a second copy asking this one to come forward. A socket left
    // behind by a copy that died is removed first: holding the lock means no
    // live copy owns it.
    const QString serverName = serverNameFor(m_name);
    QLocalServer::removeServer(serverName);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(serverName)) {
        delete m_server;
        m_server = nullptr;
        return true;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (m_server && m_server->hasPendingConnections()) {
            QLocalSocket* socket = m_server->nextPendingConnection();
            auto buffer = std::make_shared<QByteArray>();
            auto done = std::make_shared<bool>(false);
            QPointer<SingleInstance> self(this);
            auto readRequest = [self, socket, buffer, done] {
                if (*done) return;
                buffer->append(socket->readAll());
                if (buffer->size() > 64) {   // not one of ours
                    *done = true;
                    socket->abort();
                    return;
                }
                if (buffer->contains(kActivate)) {
                    *done = true;
                    socket->write("ok\n");
                    socket->flush();
                    if (self && self->m_onActivate) self->m_onActivate();
                }
            };
            connect(socket, &QLocalSocket::readyRead, socket, readRequest);
            connect(socket, &QLocalSocket::disconnected, socket, [socket, readRequest] {
                readRequest();
                socket->deleteLater();
            });
            if (socket->bytesAvailable() > 0) readRequest();
        }
    });
    return true;
}

bool SingleInstance::held() const { return m_lock && m_lock->isLocked(); }

bool SingleInstance::signalRunningCopy(int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(serverNameFor(m_name));
    if (!socket.waitForConnected(timeoutMs)) return false;
    socket.write(kActivate);
    if (!socket.waitForBytesWritten(timeoutMs)) return false;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(timeoutMs);
    return true;
}

void SingleInstance::release() {
    if (m_server) {
        // Released possibly from inside the activation handler, that is from
        // one of the server's own signals: stop listening now, free it later
        // (or with this object).
        m_server->close();
        m_server->disconnect(this);
        m_server->deleteLater();
        m_server = nullptr;
    }
    if (m_lock) {
        m_lock->unlock();
        m_lock.reset();
    }
}

void SingleInstance::setActivationHandler(std::function<void()> handler) {
    m_onActivate = std::move(handler);
}

qint64 processId() {
    if (QCoreApplication::instance()) return QCoreApplication::applicationPid();
    return static_cast<qint64>(::getpid());
}

}  // namespace pd::sys
