#pragma once
// One running copy per lock name: a lock file in the user's runtime folder plus a
// local socket on which the running copy listens for "come to the front".

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QLockFile;
class QLocalServer;

namespace pd::sys {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString& lockName, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Takes the lock. Returns false when another copy holds it (this copy then
    // does not hold it). A lock that cannot be created for another reason
    // counts as taken.
    bool tryAcquire();
    bool held() const;
    // Asks the copy that holds the lock to bring its window forward; returns true
    // when that copy answered.
    bool signalRunningCopy(int timeoutMs = 2000);
    // Releases the lock and stops listening.
    void release();
    QString lockFilePath() const;
    QString name() const { return m_name; }

    // Called in the holding copy when a second copy asks it to come forward.
    void setActivationHandler(std::function<void()> handler);

private:
    QString m_name;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
    std::function<void()> m_onActivate;
};

// The program's own process id.
qint64 processId();

}  // namespace pd::sys
