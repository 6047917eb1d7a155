// The programs the tests start end with what they started: a program started
// through runChild or Child, or by QProcess in a group of its own, leaves no
// process of its own children behind, and the stacks of a stuck program name
// each of its children.
#include "TestSupport.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

#include <csignal>
#include <poll.h>

namespace {

// Whether the process runs (it is there and no zombie).
bool running(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return false;
    const QByteArray line = stat.readAll();
    return line.mid(line.lastIndexOf(')') + 2, 1) != "Z";
}

// Waits until the process no longer runs, at most 10 s.
bool endsSoon(qint64 pid) {
    const QDeadlineTimer deadline(10000);
    while (running(pid) && !deadline.hasExpired()) {
        pollfd none{-1, 0, 0};
        ::poll(&none, 0, 20);
    }
    return !running(pid);
}

// Waits until the process runs the sleeper (it has left the shell it was
// forked from), at most 10 s.
bool sleeps(qint64 pid) {
    const QDeadlineTimer deadline(10000);
    for (;;) {
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().startsWith(QByteArray("sleep\0", 6))) return true;
        if (deadline.hasExpired()) return false;
        pollfd none{-1, 0, 0};
        ::poll(&none, 0, 20);
    }
}

// A shell that starts a sleeper, says its process id, and waits for it.
const QStringList kParent = {QStringLiteral("-c"), QStringLiteral("sleep 600 & echo $!; wait")};

}  // namespace

TEST(ChildProcesses, WhatAProgramStartedEndsWithIt) {
    {
        pd::test::Child parent(QStringLiteral("sh"), kParent);
        const qint64 sleeper = parent.readLine(10000).toLongLong();
        ASSERT_GT(sleeper, 0);
        ASSERT_TRUE(running(sleeper));
        parent.end(SIGTERM, 10000);
        EXPECT_TRUE(endsSoon(sleeper)) << "Child left its child " << sleeper;
    }
    {
        // runChild's program runs past its time, its child with it.
        const pd::test::ChildRun run = pd::test::runChild(
            QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("sleep 600 & echo $!; sleep 600")}, 2000);
        EXPECT_FALSE(run.succeeded);
        const qint64 sleeper = run.output.trimmed().toLongLong();
        ASSERT_GT(sleeper, 0);
        EXPECT_TRUE(endsSoon(sleeper)) << "runChild left its child " << sleeper;
    }
    {
        QProcess parent;
        pd::test::inItsOwnGroup(parent);
        parent.start(QStringLiteral("sh"), kParent);
        ASSERT_TRUE(parent.waitForReadyRead(10000));
        const qint64 sleeper = parent.readLine().trimmed().toLongLong();
        ASSERT_GT(sleeper, 0);
        ASSERT_TRUE(sleeps(sleeper));
        const QString stacks = pd::test::threadStacks(parent.processId()).join(QLatin1Char('\n'));
        EXPECT_TRUE(stacks.contains(QStringLiteral("process %1 (started by the program): sleep 600").arg(sleeper))) << stacks.toStdString();
        const qint64 pid = parent.processId();
        parent.kill();
        parent.waitForFinished(10000);
        pd::test::endItsGroup(pid);
        EXPECT_TRUE(endsSoon(sleeper)) << "the group of a program started by QProcess kept " << sleeper;
    }
}
