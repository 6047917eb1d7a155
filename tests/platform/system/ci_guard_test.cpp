// The guard of the tests that need a tool or service CI installs: outside CI
// such a test skips, in CI it fails, saying why; .ci/run runs the tests as CI,
// and scripts/start-cups.sh, which brings up the print queue for them, says
// when it could not.
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <optional>

namespace {

// Sets (or, with nullopt, unsets) CI for the lifetime of the object.
class CiVariable {
public:
    explicit CiVariable(const std::optional<const char*>& value)
        : m_had(qEnvironmentVariableIsSet("CI")), m_was(qgetenv("CI")) {
        if (value) qputenv("CI", *value);
        else qunsetenv("CI");
    }
    ~CiVariable() {
        if (m_had) qputenv("CI", m_was);
        else qunsetenv("CI");
    }

private:
    bool m_had;
    QByteArray m_was;
};

// A test body behind the guard: nothing after the guard may run.
void guardedBody() {
    PD_SKIP_UNLESS_CI("the tool is not installed");
    ADD_FAILURE() << "the test went on past the guard";
}

struct GuardOutcome {
    int skips = 0, fatal = 0, other = 0;
    std::string message;
};

GuardOutcome runGuarded() {
    ::testing::TestPartResultArray results;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        guardedBody();
    }
    GuardOutcome out;
    for (int i = 0; i < results.size(); ++i) {
        const ::testing::TestPartResult& r = results.GetTestPartResult(i);
        if (r.skipped()) ++out.skips;
        else if (r.fatally_failed()) ++out.fatal;
        else ++out.other;
        out.message += r.message();
    }
    return out;
}

TEST(CiGuard, SkipsOutsideCiAndFailsInCiSayingWhy) {
    const struct {
        std::optional<const char*> ci;
        bool inCI;
    } cases[] = {
        {std::nullopt, false}, {"", false},    {"0", false},    {"false", false}, {"FALSE", false},
        {" false ", false},    {"true", true}, {"TRUE", true},  {"1", true},      {"yes", true},
    };
    for (const auto& c : cases) {
        const std::string name = c.ci ? std::string("CI=\"") + *c.ci + "\"" : std::string("CI unset");
        SCOPED_TRACE(name);
        CiVariable ci(c.ci);
        EXPECT_EQ(pd::test::inCI(), c.inCI);
        const GuardOutcome o = runGuarded();
        EXPECT_EQ(o.skips, c.inCI ? 0 : 1);
        EXPECT_EQ(o.fatal, c.inCI ? 1 : 0);
        EXPECT_EQ(o.other, 0) << o.message;
        EXPECT_NE(o.message.find("the tool is not installed"), std::string::npos) << o.message;
        if (c.inCI) { EXPECT_NE(o.message.find("in CI nothing may be skipped"), std::string::npos) << o.message; }
    }
}

// The cases the next test runs in a copy of this program.
TEST(CiGuardChild, DISABLED_Skips) { GTEST_SKIP() << "asked to skip"; }
TEST(CiGuardChild, DISABLED_Fails) { ADD_FAILURE() << "asked to fail"; }
class CiGuardChildOfASuite : public ::testing::TestWithParam<int> {};
TEST_P(CiGuardChildOfASuite, DISABLED_Skips) { GTEST_SKIP() << "asked to skip row " << GetParam(); }
INSTANTIATE_TEST_SUITE_P(Rows, CiGuardChildOfASuite, ::testing::Values(1));

// A case skipped is said at the end of the program's run with its reason, and
// the run ends with the skip's own exit code (which CTest counts as skipped)
// when nothing failed; in CI the skip fails the run unless the README's list
// names the case itself (another case of its suite is not enough). A run
// that runs no case fails.
TEST(CiGuard, ACaseSkippedInCiFailsTheRunUnlessTheReadmeListsIt) {
    pd::test::TempDir dir;
    const QString listing = QStringLiteral(
        "# Tests\n"
        "- With CI set a case skipped fails, unless it is one of the\n"
        "  Cases that may skip in CI, each for its reason:\n"
        "  - `Other.Case`: a reason\n"
        "    on two lines.\n"
        "  - `%1`: the reason.\n"
        "- The next item.\n");
    const QString afterTheList = QStringLiteral(
        "  Cases that may skip in CI:\n"
        "  - `Other.Case`: a reason.\n"
        "\n"
        "  - `%1`: out of the list.\n");
    const char* const marker = "case(s) skipped, none failed";
    const int skipped = pd::test::kSkippedExitCode;
    ASSERT_NE(skipped, 0);
    ASSERT_NE(skipped, 1);
    const struct {
        const char* name;
        const char* run;   // the cases of this program's copy
        std::optional<const char*> ci;
        QString readme;    // empty: the checkout's own
        int exitCode;
        bool countedSkipped;   // the closing line of a skip
    } cases[] = {
        {"outside CI", "CiGuardChild.DISABLED_Skips", std::nullopt, QString(), skipped, true},
        {"CI=false", "CiGuardChild.DISABLED_Skips", "false", QString(), skipped, true},
        {"in CI, not listed", "CiGuardChild.DISABLED_Skips", "true", QString(), 1, false},
        {"in CI, listed", "CiGuardChild.DISABLED_Skips", "true", listing.arg("CiGuardChild.DISABLED_Skips"), skipped, true},
        {"in CI, another case of its suite listed", "CiGuardChild.DISABLED_Skips", "true",
         listing.arg("CiGuardChild.DISABLED_Fails"), 1, false},
        {"in CI, named after the list's end", "CiGuardChild.DISABLED_Skips", "true",
         afterTheList.arg("CiGuardChild.DISABLED_Skips"), 1, false},
        {"in CI, a row of a suite listed by its case", "Rows/CiGuardChildOfASuite.DISABLED_Skips/0", "true",
         listing.arg("CiGuardChildOfASuite.DISABLED_Skips"), skipped, true},
        {"a skip beside a failure", "CiGuardChild.DISABLED_Skips:CiGuardChild.DISABLED_Fails", std::nullopt, QString(), 1,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (c.ci) env.insert("CI", *c.ci);
        else env.remove("CI");
        if (!c.readme.isEmpty()) {
            const QString source = dir.file(QString(c.name).replace(' ', '-'));
            QDir().mkpath(source);
            QFile readme(source + "/README.md");
            ASSERT_TRUE(readme.open(QIODevice::WriteOnly));
            readme.write(c.readme.toUtf8());
            readme.close();
            env.insert("PD_SOURCE_DIR", source);
        }
        QProcess p;
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=") + c.run, QStringLiteral("--gtest_also_run_disabled_tests")});
        ASSERT_TRUE(p.waitForFinished(60000));
        const QString said = QString::fromUtf8(p.readAll());
        EXPECT_EQ(p.exitCode(), c.exitCode) << said.toStdString();
        EXPECT_EQ(said.contains(marker), c.countedSkipped) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("skipped: ") + QString(c.run).section(':', 0, 0) + ": asked to skip"))
            << said.toStdString();
        if (c.ci && c.exitCode == 1) {
            EXPECT_TRUE(said.contains("was skipped in CI, and the README's list of the cases that may skip there does not name it"))
                << said.toStdString();
        }
    }
}

// A run whose filter matches no case fails, saying so, in CI and outside it.
TEST(CiGuard, ARunThatRunsNoCaseFails) {
    for (const std::optional<const char*>& ci : {std::optional<const char*>(), std::optional<const char*>("true")}) {
        SCOPED_TRACE(ci ? "in CI" : "outside CI");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (ci) env.insert("CI", *ci);
        else env.remove("CI");
        QProcess p;
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=CiGuardChild.NoSuchCase")});
        ASSERT_TRUE(p.waitForFinished(60000));
        const QString said = QString::fromUtf8(p.readAll());
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 1) << said.toStdString();
        EXPECT_TRUE(said.contains("the run ran no case")) << said.toStdString();
    }
}

// Runs a script of the source tree from a copy of it under root (so that it
// finds its neighbours there), with PATH starting at bin; its exit code and
// what it wrote.
struct ScriptRun {
    int exitCode = -1;
    QString output;
};

ScriptRun runScript(const QString& root, const QString& script, const QString& bin,
                    const QProcessEnvironment& base = QProcessEnvironment::systemEnvironment()) {
    QProcessEnvironment env = base;
    env.insert("PATH", bin + ":/usr/bin:/bin");
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setWorkingDirectory(root);
    p.start("bash", {QDir(root).filePath(script)});
    if (!p.waitForFinished(60000)) return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
}

void writeExecutable(const QString& path, const QString& text) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
    f.close();
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
}

void copySourceFile(const QString& relative, const QString& root) {
    const QString target = QDir(root).filePath(relative);
    QDir().mkpath(QFileInfo(target).path());
    ASSERT_TRUE(QFile::copy(pd::test::sourceDir() + "/" + relative, target)) << relative.toStdString();
}

TEST(CiGuard, CiRunRunsTheTestsWithCiSet) {
    pd::test::TempDir dir;
    copySourceFile(".ci/run", dir.path());
    // The test command as CI reaches it: it says what CI it sees.
    writeExecutable(dir.file("scripts/test.sh"), "#!/usr/bin/env bash\necho \"CI=[$CI]\"\n");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("CI");
    const ScriptRun run = runScript(dir.path(), ".ci/run", dir.file("bin"), env);
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains("CI=[true]")) << run.output.toStdString();
}

TEST(CiGuard, StartCupsExitsNonZeroSayingWhyWithoutTheSpoolerOrItsQueue) {
    pd::test::TempDir dir;
    copySourceFile("scripts/start-cups.sh", dir.path());
    // The CUPS commands as a machine answers them: as a user other than root,
    // so that nothing is started or added; lpstat says what runs and what
    // queues there are.
    const struct {
        const char* name;
        bool installed;
        const char* scheduler;   // lpstat -r
        bool queue;              // lpstat -p PDF succeeds
        int exitCode;
        const char* says;
    } cases[] = {
        {"not installed", false, "", false, 1, "CUPS is not installed"},
        {"spooler down", true, "scheduler is not running", false, 1, "the spooler is not running"},
        {"no queue", true, "scheduler is running", false, 1, "has no queue \"PDF\""},
        {"ready", true, "scheduler is running", true, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString bin = dir.file(QString("bin-%1").arg(QString(c.name).replace(' ', '-')));
        QDir().mkpath(bin);
        writeExecutable(bin + "/id", "#!/bin/sh\necho 1000\n");
        // Without CUPS: none of its commands on the path (the machine's own
        // cupsd and lpadmin are under /usr/sbin).
        if (c.installed) {
            for (const char* tool : {"cupsd", "lpadmin"}) writeExecutable(bin + "/" + tool, "#!/bin/sh\nexit 0\n");
            writeExecutable(bin + "/lpstat", QString("#!/bin/sh\ncase \"$1\" in\n  -r) echo \"%1\" ;;\n  -p) exit %2 ;;\nesac\n")
                                                 .arg(c.scheduler)
                                                 .arg(c.queue ? 0 : 1));
        }
        const ScriptRun run = runScript(dir.path(), "scripts/start-cups.sh", bin);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output.toStdString();
        if (*c.says) { EXPECT_TRUE(run.output.contains(c.says)) << run.output.toStdString(); }
    }
}

}  // namespace
