// Every journey runs under a watch of the folders the program writes in: its
// program folder, the settings folder and the export and PDF files it is
// given (all made under a temporary folder of the run's own). A file the
// program writes by another road than the checked writer fails the run,
// named with the journey that wrote it.

#include "WriteWatch.h"

#include "platform/system/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

class WriteWatchEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        m_tempWas = qgetenv("TMPDIR");
        m_hadTemp = qEnvironmentVariableIsSet("TMPDIR");
        m_root = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(m_root->isValid());
        // Every temporary folder of the run (the journeys' program folders,
        // export and PDF paths) is made under the watched one.
        qputenv("TMPDIR", QFile::encodeName(m_root->path()));
        // Where a test program this one starts keeps its own files: its own
        // watch is its own business.
        qputenv("PD_UNWATCHED_TMPDIR", m_hadTemp && !m_tempWas.isEmpty() ? m_tempWas : QByteArray("/tmp"));
        m_watch = std::make_unique<pd::test::WriteWatch>(
            QStringList{m_root->path(), QFileInfo(pd::sys::Settings::storeFile()).absolutePath()});
    }
    void TearDown() override {
        m_found << m_watch->takePlainWrites();
        m_watch.reset();
        qunsetenv("PD_UNWATCHED_TMPDIR");
        if (m_hadTemp) qputenv("TMPDIR", m_tempWas);
        else qunsetenv("TMPDIR");
        m_root.reset();
        EXPECT_TRUE(m_found.isEmpty()) << "files written by another road than the checked writer:\n"
                                       << m_found.join(QLatin1Char('\n')).toStdString();
    }
    // The plain writes of the journey that just ended.
    void testEnded(const ::testing::TestInfo& test) {
        if (!m_watch) return;
        const QString name = QString::fromLatin1(test.test_suite_name()) + QLatin1Char('.') + QString::fromLatin1(test.name());
        for (const QString& path : m_watch->takePlainWrites()) m_found << name + QStringLiteral(": ") + path;
    }

private:
    std::unique_ptr<QTemporaryDir> m_root;
    std::unique_ptr<pd::test::WriteWatch> m_watch;
    QStringList m_found;
    QByteArray m_tempWas;
    bool m_hadTemp = false;
};

class TestEnd : public ::testing::EmptyTestEventListener {
public:
    explicit TestEnd(WriteWatchEnvironment* env) : m_env(env) {}
    void OnTestEnd(const ::testing::TestInfo& test) override { m_env->testEnded(test); }

private:
    WriteWatchEnvironment* m_env;
};

WriteWatchEnvironment* const kWatch = [] {
    auto* env = new WriteWatchEnvironment;
    ::testing::AddGlobalTestEnvironment(env);   // owned by the test framework
    ::testing::UnitTest::GetInstance()->listeners().Append(new TestEnd(env));
    return env;
}();

}  // namespace
