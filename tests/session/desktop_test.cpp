// The desktop the program's tests run it on: once started, its window
// manager runs and names its check window on the root; a window manager that
// cannot come up fails the start with its own words, whether it said them on
// its output or only into its log.
#include "TestSupport.h"
#include "XvfbDisplay.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>


namespace {

// Sets a variable of this process's environment for the object's lifetime.
class Variable {
public:
    Variable(const char* name, const QByteArray& value) : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_was(qgetenv(name)) {
        qputenv(name, value);
    }
    ~Variable() {
        if (m_had) qputenv(m_name, m_was);
        else qunsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_had;
    QByteArray m_was;
};

}  // namespace

TEST(Desktop, RunsItsWindowManagerOrFailsWithTheWindowManagersOwnWords) {
    for (const char* tool : {"Xvfb", "openbox", "xprop"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) PD_SKIP_UNLESS_CI(std::string("no ") + tool);
    {
        pd::test::Desktop desktop;
        ASSERT_EQ(desktop.start(QStringLiteral("800x600")), QString());
        EXPECT_TRUE(desktop.running());
        QProcess probe;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), desktop.display());
        probe.setProcessEnvironment(env);
        probe.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
        ASSERT_TRUE(probe.waitForFinished(10000));
        EXPECT_TRUE(probe.readAllStandardOutput().contains("window id"));
    }
    // Window managers that end at once, each saying why in its own place; the
    // user's cache folder (where a window manager keeps its log by default)
    // is a folder of this test's.
    pd::test::TempDir dir;
    const Variable cache("XDG_CACHE_HOME", QFile::encodeName(dir.file(QStringLiteral("user cache"))));
    const Variable path("PATH", QFile::encodeName(dir.path()) + ':' + qgetenv("PATH"));
    const struct {
        const char* said;
        const char* script;
    } failing[] = {
        {"on its output", "echo 'Openbox-Message: Failed to open the display from the DISPLAY environment variable.'\nexit 1\n"},
        {"on its errors", "echo 'Openbox-Message: Unable to find a valid config file' >&2\nexit 1\n"},
        {"into its log alone",
         "mkdir -p \"$XDG_CACHE_HOME/openbox\"\n"
         "echo 'Openbox-Message: Failed to open the display from the DISPLAY environment variable.' "
         ">\"$XDG_CACHE_HOME/openbox/openbox.log\"\nexit 1\n"},
    };
    for (const auto& f : failing) {
        SCOPED_TRACE(f.said);
        QFile script(dir.file(QStringLiteral("openbox")));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
        script.write(QByteArray("#!/bin/sh\n") + f.script);
        script.close();
        ASSERT_TRUE(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        pd::test::Desktop desktop;
        const QString why = desktop.start(QStringLiteral("800x600"));
        const QString words = QString::fromLatin1(f.script).section(QLatin1Char('\''), 1, 1);
        EXPECT_TRUE(why.contains(words)) << why.toStdString();
        EXPECT_TRUE(why.contains(QLatin1String("exit code 1"))) << why.toStdString();
        EXPECT_FALSE(desktop.running());
    }
}
