// The programs the tests start end with what they started: a program started
// through runChild or Child, or by QProcess in a group of its own, leaves no
// process of its own children behind, and the stacks of a stuck program name
// each of its children.
#include "TestSupport.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

#include <csignal>
#include <poll.h>
#include <unistd.h>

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

// A program that moves itself into another group of the session (here this
// test's own) and runs past its time is killed at its time all the same: the
// kill of its group no longer reaches it.
TEST(ChildProcesses, AProgramThatLeftItsGroupIsKilledAtItsTime) {
    QElapsedTimer ran;
    ran.start();
    const pd::test::ChildRun run = pd::test::runChild(
        QStringLiteral("perl"),
        {QStringLiteral("-e"), QStringLiteral("setpgrp(0, $ARGV[0]) or die \"setpgrp: $!\"; sleep 30"), QString::number(::getpgrp())},
        2000, true);
    EXPECT_FALSE(run.succeeded) << run.output.toStdString();
    EXPECT_LT(ran.elapsed(), 20000) << "the program ran on past its time of 2 s";
}

// The stacks of a stuck program name each process it started: one that left
// the program's group (a session of its own) and one of the group whose
// parent has ended.
TEST(ChildProcesses, TheStacksOfAStuckProgramNameEachProcessItStarted) {
    QProcess parent;
    pd::test::inItsOwnGroup(parent);
    parent.start(QStringLiteral("sh"),
                 {QStringLiteral("-c"), QStringLiteral("sh -c 'sleep 600 & echo $!'; setsid sleep 600 & echo $!; wait")});
    QByteArray said;
    while (said.count('\n') < 2 && parent.waitForReadyRead(10000)) said += parent.readAll();
    const QList<QByteArray> ids = said.trimmed().split('\n');
    ASSERT_EQ(ids.size(), 2) << said.toStdString();
    const qint64 orphan = ids[0].trimmed().toLongLong(), away = ids[1].trimmed().toLongLong();
    ASSERT_GT(orphan, 0);
    ASSERT_GT(away, 0);
    const qint64 pid = parent.processId();
    const auto cleanUp = [&] {
        parent.kill();
        parent.waitForFinished(10000);
        pd::test::endItsGroup(pid);
        ::kill(static_cast<pid_t>(away), SIGKILL);
    };
    if (!sleeps(orphan) || !sleeps(away)) {
        cleanUp();
        FAIL() << "the sleepers did not start";
    }
    const QString stacks = pd::test::threadStacks(pid).join(QLatin1Char('\n'));
    cleanUp();
    for (const qint64 child : {orphan, away})
        EXPECT_TRUE(stacks.contains(QStringLiteral("process %1 (started by the program): sleep 600").arg(child)))
            << child << " is not named:\n" << stacks.toStdString();
    EXPECT_TRUE(endsSoon(orphan)) << "the group of a program started by QProcess kept " << orphan;
}

// A program the tests start has no session bus in every build: the bus
// address it gets names none, so the bus library neither connects to the
// user's bus nor forks a launcher to start one.
TEST(ChildProcesses, AProgramTheTestsStartHasNoSessionBus) {
    const pd::test::ChildRun run = pd::test::runChild(
        QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("printf '%s' \"${DBUS_SESSION_BUS_ADDRESS-(unset)}\"")}, 10000);
    ASSERT_TRUE(run.succeeded);
    EXPECT_EQ(QString::fromLocal8Bit(run.output), QStringLiteral("disabled:"));
}
