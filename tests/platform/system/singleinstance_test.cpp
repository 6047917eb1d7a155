#include "platform/system/SingleInstance.h"

#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/un.h>
#include <unistd.h>

using pd::sys::SingleInstance;

namespace {

// A lock name no other test run shares.
QString uniqueName(const char* tag) {
    return QStringLiteral("pd test %1 %2 %3")
        .arg(QLatin1String(tag))
        .arg(QCoreApplication::applicationPid())
        .arg(QUuid::createUuid().toString(QUuid::WithoutBraces));
}

// Runs the event loop until done() or a generous limit.
template <class Pred>
bool spinUntil(Pred done, int limitMs = 5000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < limitMs) {
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return done();
}

// Starts this test program again as another copy running one child case.
QProcess* startChild(const QString& mode, const QString& name,
                     const QProcessEnvironment& base = QProcessEnvironment::systemEnvironment()) {
    auto* p = new QProcess;
    QProcessEnvironment env = base;
    env.insert("PD_SI_CHILD_MODE", mode);
    env.insert("PD_SI_CHILD_NAME", name);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p->setProcessEnvironment(env);
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->start(QCoreApplication::applicationFilePath(),
             {"--gtest_filter=SingleInstanceChild.*", "--gtest_also_run_disabled_tests"});
    return p;
}

// The folders right under /tmp that hold a file this process runs (its
// program and the libraries it has loaded).
QStringList foldersOfTmpRunFrom() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    QStringList folders;
    if (!maps.open(QIODevice::ReadOnly)) return folders;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const qsizetype at = line.indexOf(" /tmp/");
        if (at < 0) continue;
        const QString folder = QFile::decodeName(line.mid(at + 6)).section(QLatin1Char('/'), 0, 0);
        if (!folder.isEmpty() && !folders.contains(folder) && QFileInfo(QStringLiteral("/tmp/") + folder).isDir()) folders << folder;
    }
    return folders;
}

}  // namespace

TEST(SingleInstance, SecondHolderOfOneNameIsRefusedAndSignalsTheFirst) {
    const QString name = uniqueName("one");
    SingleInstance first(name);
    int activations = 0;
    first.setActivationHandler([&] { ++activations; });
    ASSERT_TRUE(first.tryAcquire());
    EXPECT_TRUE(first.held());
    EXPECT_TRUE(first.tryAcquire());   // already ours
    EXPECT_TRUE(QFile::exists(first.lockFilePath()));

    SingleInstance second(name);
    EXPECT_FALSE(second.tryAcquire());
    EXPECT_FALSE(second.held());
    EXPECT_TRUE(second.signalRunningCopy());
    EXPECT_TRUE(spinUntil([&] { return activations == 1; }));
    EXPECT_TRUE(second.signalRunningCopy());
    EXPECT_TRUE(spinUntil([&] { return activations == 2; }));

    first.release();
    EXPECT_FALSE(first.held());
    EXPECT_FALSE(QFile::exists(first.lockFilePath()));
    EXPECT_FALSE(second.signalRunningCopy(500));   // nobody listens any more

    SingleInstance third(name);
    EXPECT_TRUE(third.tryAcquire());
    EXPECT_FALSE(second.tryAcquire());
}

TEST(SingleInstance, DifferentNamesCoexist) {
    // Two versions of the program: names differ only after the title.
    const QString base = uniqueName("ver");
    SingleInstance v205(base + "-2.0.5_APPLICATION_MUTEX");
    SingleInstance v206(base + "-2.0.6_APPLICATION_MUTEX");
    EXPECT_TRUE(v205.tryAcquire());
    EXPECT_TRUE(v206.tryAcquire());
    EXPECT_NE(v205.lockFilePath(), v206.lockFilePath());
    // Names that make the same file-name characters stay apart.
    SingleInstance a(base + " a/b"), b(base + " a:b");
    EXPECT_TRUE(a.tryAcquire());
    EXPECT_TRUE(b.tryAcquire());
}

TEST(SingleInstance, AnotherProcessIsRefusedAndBringsThisCopyForward) {
    const QString name = uniqueName("proc");
    SingleInstance holder(name);
    int activations = 0;
    holder.setActivationHandler([&] { ++activations; });
    ASSERT_TRUE(holder.tryAcquire());

    std::unique_ptr<QProcess> child(startChild("second", name));
    ASSERT_TRUE(child->waitForStarted());
    // The child's request arrives through this copy's event loop.
    EXPECT_TRUE(spinUntil([&] { return child->state() == QProcess::NotRunning; }, 30000));
    EXPECT_EQ(child->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child->exitCode(), 0);
    EXPECT_TRUE(spinUntil([&] { return activations == 1; }));
}

TEST(SingleInstance, LockOfACopyThatDiedIsTakenOver) {
    const QString name = uniqueName("dead");
    std::unique_ptr<QProcess> child(startChild("die", name));
    ASSERT_TRUE(child->waitForFinished(30000));
    ASSERT_EQ(child->exitCode(), 0);
    SingleInstance next(name);
    ASSERT_TRUE(QFile::exists(next.lockFilePath()));   // left behind by the dead copy

    int activations = 0;
    next.setActivationHandler([&] { ++activations; });
    ASSERT_TRUE(next.tryAcquire());
    // Its socket replaced the one the dead copy left.
    SingleInstance other(name);
    EXPECT_FALSE(other.tryAcquire());
    EXPECT_TRUE(other.signalRunningCopy());
    EXPECT_TRUE(spinUntil([&] { return activations == 1; }));
}

// A temporary or runtime folder too deep for a socket address: the copy
// holding the lock still listens, and a second copy brings it forward. So do
// copies in runtime folders whose depth puts a socket named as the lock file
// about what a socket address holds (its bytes and the end), the local
// socket keeping one byte more back.
TEST(SingleInstance, ASecondCopyIsHeardWhateverTheDepthOfTheFolders) {
    pd::test::TempDir dir;
    const QString deep = dir.file(QString(130, QLatin1Char('d')));
    ASSERT_TRUE(QDir().mkpath(deep));
    ASSERT_TRUE(QFile(deep).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    struct Case {
        std::string folders;
        QString tmp, runtime;   // the runtime folder unset when empty
    };
    std::vector<Case> cases = {
        {"a deep temporary folder, no runtime folder", deep, QString()},
        {"a deep runtime folder", deep, deep},
    };
    const QString name = uniqueName("deep");
    const qsizetype lockFile = QFileInfo(SingleInstance(name).lockFilePath()).fileName().size();
    const qsizetype limit = sizeof(sockaddr_un{}.sun_path);
    QTemporaryDir shallow(QStringLiteral("/tmp/pd-depth-XXXXXX"));
    ASSERT_TRUE(shallow.isValid());
    for (const qsizetype socketPath : {limit - 2, limit - 1, limit, limit + 1}) {
        const qsizetype padding = socketPath - lockFile - 1 - shallow.path().size() - 1;
        ASSERT_GT(padding, 0);
        const QString folder = shallow.path() + QLatin1Char('/') + QString(padding, QLatin1Char('r'));
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(QFile(folder).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        cases.push_back({"a runtime folder putting the socket's path at " + std::to_string(socketPath) + " bytes", folder, folder});
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folders);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TMPDIR", c.tmp);
        if (c.runtime.isEmpty()) env.remove("XDG_RUNTIME_DIR");
        else env.insert("XDG_RUNTIME_DIR", c.runtime);
        std::unique_ptr<QProcess> child(startChild("both", name, env));
        ASSERT_TRUE(child->waitForFinished(30000));
        EXPECT_EQ(child->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(child->exitCode(), 0) << child->readAllStandardOutput().toStdString();
    }
}

// Two copies whose runtime folders are both too deep for a socket keep
// their sockets in the one short folder, apart: each holds its own lock, and
// a second copy beside each brings that one forward, not the other.
TEST(SingleInstance, CopiesInTwoDeepRuntimeFoldersAreEachBroughtForward) {
    pd::test::TempDir dir;
    const QString name = uniqueName("two deep");
    std::vector<std::unique_ptr<QProcess>> holders;
    QList<QProcessEnvironment> envs;
    for (const QChar c : {QLatin1Char('d'), QLatin1Char('e')}) {
        const QString deep = dir.file(QString(130, c));
        ASSERT_TRUE(QDir().mkpath(deep));
        ASSERT_TRUE(QFile(deep).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TMPDIR", deep);
        env.insert("XDG_RUNTIME_DIR", deep);
        envs << env;
        // Each holds its lock before the next starts.
        holders.emplace_back(startChild("hold", name, env));
        QProcess& holder = *holders.back();
        QByteArray said;
        while (!said.contains("PD_SI_HELD") && holder.waitForReadyRead(30000)) said += holder.readAllStandardOutput();
        ASSERT_TRUE(said.contains("PD_SI_HELD")) << said.toStdString();
    }
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i == 0 ? "the first copy" : "the second copy");
        std::unique_ptr<QProcess> second(startChild("second", name, envs[i]));
        ASSERT_TRUE(second->waitForFinished(30000));
        EXPECT_EQ(second->exitCode(), 0);
        // The copy asked for comes forward and ends; the other stays.
        ASSERT_TRUE(holders[i]->waitForFinished(30000));
        EXPECT_EQ(holders[i]->exitCode(), 0);
        EXPECT_TRUE(holders[i]->readAllStandardOutput().contains("PD_SI_ACTIVATED"));
        if (i == 0) {
            EXPECT_EQ(holders[1]->state(), QProcess::Running) << "the other copy was brought forward";
        }
    }
}

// The short folder for a socket too deep for its own folder is the user's own
// private folder: made so where there is none, and not taken where what the
// path names is open to others, a link, or (where the test runs as the
// superuser) another user's folder. Each copy runs in a temporary folder of
// its own where the short folder's place is, as the system's is, so that no
// other program's short folder is touched; the folders of /tmp the test
// program is run from (its own file and its libraries, as a checkout under
// /tmp has them) are there too, bound in from the real /tmp. Where the system
// gives the test no such folder, the test is skipped (which fails a run in CI
// unless the README lists the case).
TEST(SingleInstance, TheShortFolderIsTakenOnlyWhenItIsTheUsersOwnAndPrivate) {
    const QString self = QCoreApplication::applicationFilePath();
    const QStringList runFrom = foldersOfTmpRunFrom();
    if (runFrom.contains(QStringLiteral("pd-%1").arg(::getuid())))
        GTEST_SKIP() << "the test program is run from the short folder itself";
    if (QStandardPaths::findExecutable(QStringLiteral("unshare")).isEmpty()) GTEST_SKIP() << "no unshare";
    // A private temporary folder: as the superuser, or as a user mapped to it.
    QStringList privateTmp;
    for (const QStringList& how : {QStringList{QStringLiteral("-m")}, QStringList{QStringLiteral("-r"), QStringLiteral("-m")}})
        if (pd::test::runChild(QStringLiteral("unshare"), how + QStringList{QStringLiteral("sh"), QStringLiteral("-c"),
                                                                              QStringLiteral("mount -t tmpfs tmpfs /tmp")},
                               10000)
                .succeeded) {
            privateTmp = how;
            break;
        }
    if (privateTmp.isEmpty()) GTEST_SKIP() << "no private temporary folder (unshare -m) for the copies";
    const bool superuser = privateTmp.size() == 1;
    // The private /tmp is made in a folder of the test's own first, the
    // folders the program is run from bound into it, and then put over /tmp.
    pd::test::TempDir newTmp;
    const struct {
        const char* there;
        const char* setUp;   // shell commands; $u is the short folder's path
        bool taken;
    } cases[] = {
        {"nothing", "", true},
        {"a folder open to others", "mkdir -m 755 \"$u\"", false},
        {"a folder open to its group", "mkdir -m 750 \"$u\"", false},
        {"a folder its group may write in", "mkdir -m 770 \"$u\"", false},
        {"a link to a private folder", "mkdir -m 700 /tmp/elsewhere && ln -s /tmp/elsewhere \"$u\"", false},
        {"another user's private folder", "mkdir -m 700 \"$u\" && chown 65534 \"$u\"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.there);
        if (!superuser && QByteArray(c.setUp).contains("chown")) {
            std::printf("row not run: \"%s\": only the superuser can give the folder to another user\n", c.there);
            std::fflush(stdout);
            continue;
        }
        const QString script = QStringLiteral(
                                   "set -e\n"
                                   "self=$1 new=$2\n"
                                   "shift 2\n"
                                   "mount -t tmpfs tmpfs \"$new\"\n"
                                   "for f in \"$@\"; do mkdir \"$new/$f\"; mount --bind \"/tmp/$f\" \"$new/$f\"; done\n"
                                   "mount --rbind \"$new\" /tmp\n"
                                   "mkdir -m 700 /tmp/%1\n"
                                   "u=/tmp/pd-$(id -u)\n"
                                   "%2\n"
                                   "TMPDIR=/tmp/%1 \"$self\" --gtest_filter=SingleInstanceChild.* --gtest_also_run_disabled_tests "
                                   ">/dev/null\n"
                                   "echo \"mode $(stat -c %a \"$u\")\"\n"
                                   "echo \"sockets $(find -L \"$u\" -type s | wc -l)\"\n")
                                   .arg(QString(130, QLatin1Char('d')), QLatin1String(c.setUp));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("XDG_RUNTIME_DIR");
        env.insert("PD_SI_CHILD_MODE", "die");
        env.insert("PD_SI_CHILD_NAME", uniqueName("short"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        QProcess copy;
        copy.setProcessEnvironment(env);
        copy.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        copy.start(QStringLiteral("unshare"), privateTmp + QStringList{QStringLiteral("sh"), QStringLiteral("-c"), script,
                                                                       QStringLiteral("sh"), self, newTmp.path()} +
                                                                           runFrom);
        ASSERT_TRUE(copy.waitForFinished(30000));
        const QString said = QString::fromLocal8Bit(copy.readAllStandardOutput());
        ASSERT_EQ(copy.exitCode(), 0) << said.toStdString();
        EXPECT_TRUE(said.contains(c.taken ? QLatin1String("sockets 1") : QLatin1String("sockets 0"))) << said.toStdString();
        if (c.taken) {
            EXPECT_TRUE(said.contains(QLatin1String("mode 700"))) << said.toStdString();
        }
    }
}

TEST(SingleInstance, ProcessIdIsOurs) {
    EXPECT_EQ(pd::sys::processId(), static_cast<qint64>(::getpid()));
}

// The other copy in the cross-process cases; skipped unless started by them.
TEST(SingleInstanceChild, DISABLED_Run) {
    const QString mode = qEnvironmentVariable("PD_SI_CHILD_MODE");
    const QString name = qEnvironmentVariable("PD_SI_CHILD_NAME");
    if (mode.isEmpty()) GTEST_SKIP() << "runs only as the second copy of another case";
    SingleInstance self(name);
    if (mode == "second") {
        EXPECT_FALSE(self.tryAcquire());
        EXPECT_TRUE(self.signalRunningCopy());
    } else if (mode == "both") {
        // Both copies in this process, the folders as the case set them.
        int activations = 0;
        self.setActivationHandler([&] { ++activations; });
        ASSERT_TRUE(self.tryAcquire());
        SingleInstance second(name);
        EXPECT_FALSE(second.tryAcquire());
        EXPECT_TRUE(second.signalRunningCopy());
        EXPECT_TRUE(spinUntil([&] { return activations == 1; }));
    } else if (mode == "hold") {
        // Holds the lock until another copy brings this one forward.
        int activations = 0;
        self.setActivationHandler([&] { ++activations; });
        ASSERT_TRUE(self.tryAcquire());
        std::printf("PD_SI_HELD\n");
        std::fflush(stdout);
        ASSERT_TRUE(spinUntil([&] { return activations > 0; }, 60000));
        std::printf("PD_SI_ACTIVATED\n");
        std::fflush(stdout);
    } else if (mode == "die") {
        ASSERT_TRUE(self.tryAcquire());
        std::_Exit(0);   // ends holding the lock and the socket
    }
}
