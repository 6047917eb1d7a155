// SIGTERM and SIGHUP end the program as File > Exit does.
#include "../session/StartupFixture.h"
#include "TestSupport.h"
#include "ending_main.h"
#include "question_catalog.h"

#include "foundation/DatabaseBusy.h"
#include "foundation/Utilities.h"
#include "main_window/frmMain.h"
#include "platform/ui/InputBlock.h"
#include "platform/ui/MsgBox.h"
#include "session/ShutdownSignals.h"
#include "session/modMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QApplication>
#include <QAbstractButton>
#include <QMessageBox>
#include <QStatusBar>
#include <QRegularExpression>
#include <QTimer>
#include <QElapsedTimer>

#include <csignal>
#include <functional>

using namespace pd;

namespace {

using test::EndingMain;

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
    // A session again after the last one ended: the shared connection open.
    static void logOnAgain() {
        if (!hasGlobalAdoUtil()) {
            createGlobalAdoUtil();
            gAdoUtil().OpenConn();
        }
        logOnAsDistrict();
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
        logOnAgain();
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

// From the signal on nobody answers: a box that is up takes the answer its
// question declares abandons its work, a box asked later shows no window and
// answers the same at once; a question that declares none, or whose every
// answer starts work, abandons the work that asked.
TEST_F(ShutdownSignalTest, BoxesTakeTheAnswerTheirQuestionSaysAbandonsItsWork) {
    struct Case {
        int style;
        bool answers;   // false: the work is abandoned
        ui::Answer answer;
    };
    const Case cases[] = {
        {ui::mb::YesNoCancel | ui::mb::DefaultButton1 | ui::mb::AbandonCancel, true, ui::Answer::Cancel},
        {ui::mb::YesNoCancel | ui::mb::AbandonNo, true, ui::Answer::No},
        {ui::mb::YesNo | ui::mb::AbandonNo, true, ui::Answer::No},
        {ui::mb::YesNo | ui::mb::AbandonYes, true, ui::Answer::Yes},
        {ui::mb::OKCancel | ui::mb::AbandonCancel, true, ui::Answer::Cancel},
        {ui::mb::RetryCancel | ui::mb::AbandonCancel, true, ui::Answer::Cancel},
        {ui::mb::AbortRetryIgnore | ui::mb::AbandonIgnore, true, ui::Answer::Ignore},
        {ui::mb::OKOnly, true, ui::Answer::OK},
        {ui::mb::YesNo | ui::mb::AbandonWork, false, ui::Answer::OK},
        {ui::mb::YesNoCancel | ui::mb::DefaultButton3, false, ui::Answer::OK},   // declares nothing
        {ui::mb::YesNo | ui::mb::AbandonCancel, false, ui::Answer::OK},          // an answer it does not have
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        ui::Answer answer = ui::Answer::Retry;
        EXPECT_EQ(ui::unattendedAnswer(c.style, &answer), c.answers);
        if (c.answers) {
            EXPECT_EQ(answer, c.answer);
        }
        // Asked with nobody there: at once, without a window.
        ui::setUnattended(true);
        ui::MsgBoxScript::clear();
        if (c.answers)
            EXPECT_EQ(ui::msgBox(QStringLiteral("Question?"), c.style), c.answer);
        else
            EXPECT_THROW(ui::msgBox(QStringLiteral("Question?"), c.style), ui::Abandoned);
        ASSERT_EQ(ui::MsgBoxScript::shown().size(), 1u);
        EXPECT_EQ(ui::MsgBoxScript::shown().front().abandoned, !c.answers);
        ui::setUnattended(false);
        // Up on the screen when the signal comes: the door lets it go.
        ui::MsgBoxScript::clear();
        ui::MsgBoxScript::setOnScreen(true);
        bool threw = false;
        ui::Answer got = ui::Answer::Retry;
        QTimer::singleShot(0, [] { ASSERT_EQ(::raise(SIGTERM), 0); });
        try {
            got = ui::msgBox(QStringLiteral("Question?"), c.style);
        } catch (const ui::Abandoned&) {
            threw = true;
        }
        ui::MsgBoxScript::setOnScreen(false);
        EXPECT_EQ(threw, !c.answers);
        if (c.answers) {
            EXPECT_EQ(got, c.answer);
        }
        clearShutdown();
    }
}

// A signal that comes while an end is being carried out is not dropped: a
// question the end asks meanwhile with the person gone (File > Exit's unload
// meeting a busy database) takes its declared answer at once, and the end
// goes on to its close.
TEST_F(ShutdownSignalTest, ASignalWhileTheEndIsCarriedOutLetsGoTheQuestionItAsks) {
    QWidget owner;
    owner.show();
    ui::Answer asked = ui::Answer::OK;
    bool ended = false;
    int ends = 0;
    setSessionEnder(&owner, [&](SessionEnd) {
        ui::MsgBoxScript::setOnScreen(true);
        // The signal comes during the first end; it is kept, and carried out
        // as an end of its own once that end has finished.
        if (ends++ == 0) QTimer::singleShot(0, &owner, [] { ASSERT_EQ(::raise(SIGTERM), 0); });
        // Nobody comes: the person's answer only after three seconds (never
        // past this test: the timer goes with the owner).
        QTimer::singleShot(3000, &owner, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->button(QMessageBox::Retry)->click();
        });
        asked = ui::msgBox(QStringLiteral("The database is busy. Try again?"), ui::mb::RetryCancel | ui::mb::AbandonCancel);
        ui::MsgBoxScript::setOnScreen(false);
        ended = true;
    });
    QElapsedTimer took;
    took.start();
    endSession(SessionEnd::Exit);
    setSessionEnder(nullptr, {});
    EXPECT_TRUE(ended);
    EXPECT_EQ(ends, 2) << "the signal that came during the end was not carried out after it";
    EXPECT_EQ(asked, ui::Answer::Cancel) << "the question waited for a person";
    EXPECT_LT(took.elapsed(), 2500);
    EXPECT_TRUE(shutdownRequested());
}

// Another program holds the database's write lock through the whole end: the
// end of a signal waits for the lock no longer than work under way at the
// signal may (1.5 s after it). Each write step of the unload (the selections
// it clears) fails then and is left as the database holds it, its busy
// question takes Cancel without a window, and the main window closes as the
// end closes it.
TEST_F(ShutdownSignalTest, ASignalsEndWaitsForALockThatAnotherProgramHoldsNoLongerThanTheWork) {
    logOnAsDistrict();
    gAdoUtil().Conn().execute(QStringLiteral("INSERT OR REPLACE INTO QTV_TRUV_FORMS (FORM_NO, FORM_NAME, SELECTED) "
                                             "VALUES (992, 'CHOSEN', 'Yes')"));
    db::Connection holder;   // the other program
    holder.open(test::connectionStringFor(dir.path() + "/Data/OVMLEA.db"));
    holder.execute(QStringLiteral("BEGIN IMMEDIATE"));
    int waits = 0;
    db::Connection::setBusyWaitObserver([&] { ++waits; });
    ui::MsgBoxScript::clear();
    EndingMain w;
    w.show();
    QElapsedTimer took;
    took.start();
    ASSERT_EQ(::raise(SIGTERM), 0);
    runEventsUntil([&] { return !w.isVisible(); });
    const qint64 tookMs = took.elapsed();
    db::Connection::setBusyWaitObserver({});
    holder.execute(QStringLiteral("ROLLBACK"));

    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.exitCodes, std::vector<int>{0});
    EXPECT_GE(waits, 1) << "the end's write step did not wait for the lock within its time";
    // The goal is two seconds; one wait of the busy timeout (5 s) passes any
    // bound below it, so the bound is kept generous.
    EXPECT_LT(tookMs, 4000);
    int busyQuestions = 0;
    for (const ui::ShownBox& b : ui::MsgBoxScript::shown()) {
        if (b.text != kDatabaseBusyQuestion) continue;
        ++busyQuestions;
        EXPECT_EQ(b.answer, ui::Answer::Cancel);
    }
    EXPECT_GE(busyQuestions, 1) << "the end met no lock";
    EXPECT_EQ(holder.scalar(QStringLiteral("SELECT SELECTED FROM QTV_TRUV_FORMS WHERE FORM_NO = 992")).toString(),
              QStringLiteral("Yes"));
    holder.close();
}

// Every road out of the session goes through one door, at each state:
// nothing ends under work; an end asked for during work waits for it (the
// window and the shared connection stay, the main window says it waits)
// and then ends as File > Exit ends; a question up in the work waits for its
// person, or with nobody there (a signal) takes its declared answer.
TEST_F(ShutdownSignalTest, EveryRoadOutEndsThroughOneDoorThatWaitsForWork) {
    enum class State { Idle, Work, QuestionInWork };
    struct Road {
        const char* name;
        std::function<void(frmMain&)> take;
        bool logout;
        bool nobodyThere;
    };
    const Road roads[] = {
        {"File > Exit", [](frmMain& w) { w.mnuNew_Exit_Click(); }, false, false},
        {"the window's close", [](frmMain& w) { w.close(); }, false, false},
        {"the program's logout", [](frmMain& w) { w.mnuNew_Logout_Click(); }, true, false},
        {"SIGTERM", [](frmMain&) { ASSERT_EQ(::raise(SIGTERM), 0); }, false, true},
        {"SIGHUP", [](frmMain&) { ASSERT_EQ(::raise(SIGHUP), 0); }, false, true},
    };
    for (const State state : {State::Idle, State::Work, State::QuestionInWork}) {
        for (const Road& road : roads) {
            SCOPED_TRACE(std::string(road.name) + " at state " + std::to_string(static_cast<int>(state)));
            logOnAgain();
            EndingMain w;
            w.show();
            bool keptDuringWork = true, toldItWaits = false, workEnded = false;
            ui::Answer asked = ui::Answer::Retry;
            if (state == State::Idle) {
                road.take(w);
                runEventsUntil([&] { return !w.isVisible(); });
            } else {
                QTimer::singleShot(0, &w, [&] {
                    const ui::InputBlock busy(&w);   // a menu command's work
                    road.take(w);
                    for (int turn = 0; turn < 20; ++turn) {
                        doEvents();
                        keptDuringWork = keptDuringWork && w.isVisible() && hasGlobalAdoUtil();
                    }
                    toldItWaits = w.statusBar()->currentMessage() == sessionEndWaitText();
                    if (state == State::QuestionInWork) {
                        ui::MsgBoxScript::setOnScreen(true);
                        if (!road.nobodyThere)   // the person answers it, later
                            QTimer::singleShot(50, [] {
                                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                                    box->button(QMessageBox::Yes)->click();
                            });
                        asked = ui::msgBox(QStringLiteral("Go on?"), ui::mb::YesNo | ui::mb::AbandonNo);
                        ui::MsgBoxScript::setOnScreen(false);
                        keptDuringWork = keptDuringWork && w.isVisible() && hasGlobalAdoUtil();
                    }
                    if (hasGlobalAdoUtil())
                        gAdoUtil().Conn().execute(QStringLiteral("INSERT OR REPLACE INTO QTV_TRUV_FORMS (FORM_NO, FORM_NAME, SELECTED) "
                                                                 "VALUES (991, 'WORK', 'No')"));
                    workEnded = true;
                });
                runEventsUntil([&] { return workEnded && !w.isVisible(); });
                EXPECT_TRUE(keptDuringWork) << "the session ended under work";
                EXPECT_TRUE(toldItWaits);
                if (state == State::QuestionInWork) {
                    EXPECT_EQ(asked, road.nobodyThere ? ui::Answer::No : ui::Answer::Yes);
                }
            }
            EXPECT_FALSE(w.isVisible());
            EXPECT_EQ(w.exitCodes, road.logout ? std::vector<int>{} : std::vector<int>{0});
            EXPECT_EQ(hasGlobalAdoUtil(), road.logout) << "a logout keeps the connection, an end closes it";
            EXPECT_FALSE(shutdownPending());
            for (QWidget* logon : QApplication::topLevelWidgets())
                if (logon->objectName() == QLatin1String("frmLogon") && logon->isVisible()) {
                    EXPECT_TRUE(road.logout);
                    logon->hide();
                }
            if (state != State::Idle && hasGlobalAdoUtil())
                gAdoUtil().Conn().execute(QStringLiteral("DELETE FROM QTV_TRUV_FORMS WHERE FORM_NO = 991"));
            clearShutdown();
        }
    }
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

// Every question the program asks says which of its answers abandons the
// work it guards (the one a shutdown gives): each box of msgBox with more
// than one button, found in the sources, names mb::Abandon... in its style;
// a style that is not written out at the call cannot be read and is named
// too. (The overwrite question of MessageBox abandons its import always.)
TEST(ShutdownSignalSources, EveryQuestionDeclaresTheAnswerThatAbandonsItsWork) {
    QStringList undeclared;
    const std::vector<test::QuestionSite> questions = test::questionCatalog(&undeclared);
    for (const test::QuestionSite& q : questions)
        if (q.abandons == 0) undeclared << q.where() + QStringLiteral(": ") + q.style;
    EXPECT_GT(questions.size(), 25u) << "the questions were not found";
    EXPECT_TRUE(undeclared.isEmpty()) << undeclared.join(QLatin1Char('\n')).toStdString();
}
