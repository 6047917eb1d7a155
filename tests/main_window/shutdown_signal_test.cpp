// SIGTERM and SIGHUP end the program as File > Exit does.
#include "../session/StartupFixture.h"
#include "TestSupport.h"

#include "foundation/Utilities.h"
#include "main_window/frmMain.h"
#include "platform/ui/MsgBox.h"
#include "session/ShutdownSignals.h"
#include "session/modMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTimer>

#include <csignal>
#include <functional>

using namespace pd;

namespace {

// The main window with the program's ending recorded instead of done.
class EndingMain : public frmMain {
public:
    std::vector<int> exitCodes;

protected:
    void endProgram(int exitCode) override { exitCodes.push_back(exitCode); }
};

class ShutdownSignalTest : public test::StartupTest {
protected:
    void SetUp() override {
        test::StartupTest::SetUp();
        gVersionText = versionText();
        test::openProgramSession(dir.path(), false);
        installShutdownSignals();
    }
    void TearDown() override {
        clearShutdown();
        test::StartupTest::TearDown();
    }
    // The session of a district's user, as the main window opens on it.
    static void logOnAsDistrict() {
        clsGlobalParam& p = gParam();
        p.UserGroup = p.LogonUserGroup = 3;
        p.CountyID = 10;
        p.DistrictID = 200;
        p.ReportYear = 2002;
        if (p.ReportPeriod == 0) p.ReportPeriod = 1;
    }
    // Runs events until done holds or five seconds have passed, waiting for
    // each next event (a timer's).
    static void runEventsUntil(const std::function<bool()>& done) {
        QTimer limit;
        limit.setSingleShot(true);
        limit.start(5000);
        while (!done() && limit.isActive()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    test::TempDir dir;
};

}  // namespace

// The signal is noted, the program goes on, and the event loop closes the
// main window through its own close path: the working database is closed and
// its write-ahead log folded into the database file, so a copy of
// Data/OVMLEA.db alone holds the last saves.
TEST_F(ShutdownSignalTest, TermAndHangUpCloseTheMainWindowAsExitDoesAndFoldTheLog) {
    const QString wal = dir.path() + "/Data/OVMLEA.db-wal";
    for (const int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGHUP");
        if (!hasGlobalAdoUtil()) {
            createGlobalAdoUtil();
            gAdoUtil().OpenConn();
        }
        logOnAsDistrict();
        EndingMain w;
        w.show();
        // A save that stands only in the log as yet.
        gAdoUtil().Conn().execute(QStringLiteral("INSERT INTO QTV_TRUV_FORMS (FORM_NO, FORM_NAME, SELECTED) VALUES "
                                                 "(900 + ?, 'SAVED', 'No')"),
                                  {Variant(signal)});
        ASSERT_GT(QFileInfo(wal).size(), 0);

        ASSERT_EQ(::raise(signal), 0);   // the process is not ended by it
        EXPECT_TRUE(shutdownRequested());
        for (int turn = 0; turn < 100 && w.isVisible(); ++turn) QCoreApplication::processEvents();

        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(w.exitCodes, std::vector<int>{0});
        EXPECT_FALSE(hasGlobalAdoUtil());   // the shared connection is closed and dropped
        EXPECT_FALSE(QFileInfo::exists(wal) && QFileInfo(wal).size() > 0) << "the log was not folded in";
        // The database file alone holds the save.
        db::Connection alone;
        alone.open(test::connectionStringFor(dir.path() + "/Data/OVMLEA.db"));
        EXPECT_EQ(alone.scalar(QStringLiteral("SELECT COUNT(*) FROM QTV_TRUV_FORMS WHERE FORM_NO = 900 + ?"),
                               {Variant(signal)})
                      .toLong(),
                  1);
        alone.close();
    }
}

// A signal that comes while an operation lets events run (its progress
// reports) waits for the operation's end: the operation goes on with its
// window and the shared connection, its write is committed, and then the
// main window closes as File > Exit closes it.
TEST_F(ShutdownSignalTest, ASignalDuringAnOperationWaitsForTheOperationsEnd) {
    logOnAsDistrict();
    EndingMain w;
    w.show();
    bool windowAndConnectionKept = false;
    bool ended = false;
    QTimer::singleShot(0, &w, [&] {
        ASSERT_EQ(::raise(SIGTERM), 0);
        for (int report = 0; report < 20; ++report) doEvents();   // the operation's progress
        windowAndConnectionKept = w.isVisible() && hasGlobalAdoUtil();
        if (hasGlobalAdoUtil())
            gAdoUtil().Conn().execute(QStringLiteral("INSERT INTO QTV_TRUV_FORMS (FORM_NO, FORM_NAME, SELECTED) "
                                                     "VALUES (990, 'OPERATION', 'No')"));
        EXPECT_TRUE(shutdownPending());
        ended = true;
    });
    runEventsUntil([&] { return ended && !w.isVisible(); });
    EXPECT_TRUE(windowAndConnectionKept) << "the shutdown ran under the operation";
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.exitCodes, std::vector<int>{0});
    EXPECT_FALSE(hasGlobalAdoUtil());
    db::Connection alone;
    alone.open(test::connectionStringFor(dir.path() + "/Data/OVMLEA.db"));
    EXPECT_EQ(alone.scalar(QStringLiteral("SELECT COUNT(*) FROM QTV_TRUV_FORMS WHERE FORM_NO = 990")).toLong(), 1);
    alone.close();
}

// From the signal on nobody answers: a box that is up takes the answer that
// starts nothing further, and a box asked later shows no window and answers
// the same at once.
TEST_F(ShutdownSignalTest, BoxesTakeTheAnswerThatStartsNothingFurther) {
    struct Case {
        int style;
        ui::Answer answer;
    };
    const Case cases[] = {
        {ui::mb::YesNoCancel | ui::mb::DefaultButton1, ui::Answer::No},
        {ui::mb::YesNo, ui::Answer::No},
        {ui::mb::OKCancel, ui::Answer::Cancel},
        {ui::mb::RetryCancel, ui::Answer::Cancel},
        {ui::mb::AbortRetryIgnore, ui::Answer::Ignore},
        {ui::mb::OKOnly, ui::Answer::OK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        std::unique_ptr<QMessageBox> box(ui::createMessageBox(QStringLiteral("Question?"), c.style, QString()));
        box->show();
        ASSERT_TRUE(ui::answerUnattended(box.get()));
        ASSERT_NE(box->clickedButton(), nullptr);
        EXPECT_EQ(box->clickedButton(), ui::buttonFor(*box, c.answer));
        EXPECT_EQ(ui::unattendedAnswer(c.style), c.answer);
    }
    ui::MsgBoxScript::clear();
    ui::MsgBoxScript::setOnScreen(true);   // a box would open as a window and wait
    ASSERT_EQ(::raise(SIGHUP), 0);
    runEventsUntil([] { return ui::unattended(); });
    EXPECT_EQ(ui::msgBox(QStringLiteral("Do you want to save the data?"), ui::mb::Question | ui::mb::YesNoCancel),
              ui::Answer::No);
    ui::MsgBoxScript::setOnScreen(false);
    ASSERT_EQ(ui::MsgBoxScript::shown().size(), 1u);
    EXPECT_EQ(ui::MsgBoxScript::shown().front().answer, ui::Answer::No);
}

// Events run in the middle of work only through doEvents, which is what lets
// a shutdown see the work under way: no other source file runs them itself.
TEST(ShutdownSignalSources, EveryPlaceThatRunsEventsInItsWorkGoesThroughDoEvents) {
    static const QRegularExpression call(QStringLiteral("(::|->)\\s*processEvents\\s*\\("));
    QStringList found;
    QDirIterator it(test::sourceDir() + QStringLiteral("/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    int read = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(QLatin1String("/src/foundation/Utilities.cpp"))) continue;
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        ++read;
        const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (call.match(lines[i]).hasMatch()) found << QStringLiteral("%1:%2: %3").arg(path).arg(i + 1).arg(lines[i].trimmed());
    }
    EXPECT_GT(read, 100) << "the sources were not found";
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}
