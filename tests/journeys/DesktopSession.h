#pragma once
// A desktop of a test's own: an X server (Xvfb) with a window manager
// (openbox), and the run of this test program again on it, the program's
// windows on the X11 platform. A test that must see what a window manager
// does (activation, stacking, the owner of a window) runs its journeys, kept
// DISABLED_ so that no other run starts them, there.

#include "JourneyDriver.h"
#include "TestSupport.h"
#include "XvfbDisplay.h"

#include "foundation/HelpAccess.h"
#include "platform/ui/MsgBox.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <memory>
#include <string>

namespace pd::journey {

// Output of a short X tool run on the display; empty when it fails.
inline QString runTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(10000) || p.exitCode() != 0) return QString();
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

// The desktop journeys see the program's message boxes and modal windows as
// windows, and the form as the modal window it is.
class DesktopRun {
public:
    DesktopRun() : m_wasHeadless(ui::MsgBoxScript::headless()) { ui::MsgBoxScript::setHeadless(false); }
    ~DesktopRun() { ui::MsgBoxScript::setHeadless(m_wasHeadless); }

private:
    bool m_wasHeadless;
};

using test::Desktop;

// The desktop journeys run again on the desktop, the screen of the size; only
// those of the filter, over the forms named (all when none is), the walk as
// named (PD_DESKTOP_WALK; the whole walk when empty).
inline void runOnADesktop(const QString& screen, const QString& filter, const QString& forms, int tests,
                   const QString& walk = QString()) {
    SCOPED_TRACE(screen.toStdString());
    Desktop desktop;
    const QString problem = desktop.start(screen);
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();

    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), desktop.display());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // The window manager's process, which a journey holds still to find the
    // program's windows while it is busy.
    env.insert(QStringLiteral("PD_DESKTOP_WM"), QString::number(desktop.windowManager()));
    if (!forms.isEmpty()) env.insert(QStringLiteral("PD_DESKTOP_FORMS"), forms);
    if (!walk.isEmpty()) env.insert(QStringLiteral("PD_DESKTOP_WALK"), walk);
    // The journeys below keep their files outside this program's watched
    // folder: they run under a watch of their own.
    if (const QString unwatched = qEnvironmentVariable("PD_UNWATCHED_TMPDIR"); !unwatched.isEmpty())
        env.insert(QStringLiteral("TMPDIR"), unwatched);
    for (const char* name : {"XAUTHORITY", "GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_OUTPUT"})
        env.remove(QString::fromLatin1(name));
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::MergedChannels);
    test::inItsOwnGroup(run);
    run.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=") + filter});
    ASSERT_TRUE(run.waitForStarted(10000));
    const qint64 pid = run.processId();
    const bool ended = run.waitForFinished(1800000);
    if (!ended) {
        run.kill();
        run.waitForFinished(5000);
    }
    test::endItsGroup(pid);   // what it started ends with it
    const QString out = QString::fromLocal8Bit(run.readAll());
    ASSERT_TRUE(ended) << "the desktop journeys did not end:\n" << out.toStdString();
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit) << out.toStdString();
    EXPECT_EQ(run.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("[  PASSED  ] %1 test").arg(tests))) << out.toStdString();
}

// Whether the tools of the desktop are installed; the reason when not (in CI
// a failure).
inline bool desktopTools() {
    QStringList missing;
    for (const char* tool : {"Xvfb", "openbox", "xprop"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) missing << QString::fromLatin1(tool);
    if (missing.isEmpty()) return true;
    const std::string why = "the desktop journeys need " + missing.join(", ").toStdString();
    if (test::inCI()) ADD_FAILURE() << why;
    else std::cout << "skipped: " << why << "\n";
    return false;
}

// The modal window the journey opens over the form (Edit Check Report's
// preview, the copy's window), used from that window's own loop (the window
// player answers from its own turn, which is the caller's): framed, then
// acted on once.
class WhenModalUp {
public:
    WhenModalUp(ProgramRun& run, const QString& what, std::function<bool(QWidget*)> match, std::function<void(QWidget&)> act)
        : m_run(run) {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this, match, act] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || !w->isVisible() || !match(w)) return;
            m_timer.stop();
            seen = true;
            waitFor([&] { return windowFrame(*w) != w->geometry(); }, 5000);
            act(*w);
        });
        m_timer.start();
        // Expected by the player (which would refuse it), used by the timer.
        run.player.expect(what, match, [](QWidget&) {}, false);
    }
    ~WhenModalUp() {
        m_timer.stop();
        m_run.player.clear();
    }
    bool seen = false;

private:
    ProgramRun& m_run;
    QTimer m_timer;
};

// The county office logged on to a fresh program folder, its message boxes
// and modal windows shown as windows on the desktop.
class DesktopJourney : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName().toStdString(), "xcb");
        layOutProgram(dir.path());
        // The program's help pages, so that a page shows which window asked.
        const QDir pages(test::sourceDir() + QStringLiteral("/help"));
        for (const QString& f : pages.entryList(QDir::Files))
            QFile::copy(pages.filePath(f), dir.file(QStringLiteral("Help/") + f));
        program = std::make_unique<ProgramRun>(dir.path(), ProgramRun::Boxes::OnScreen);
        ASSERT_TRUE(program->logOn(kCountyOffice));
    }
    void TearDown() override { program.reset(); }

    DesktopRun desktop;
    test::TempDir dir;
    std::unique_ptr<ProgramRun> program;
};

}  // namespace pd::journey
