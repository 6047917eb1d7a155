/*
 * Drives the error-reporting wrappers with scripted message box answers, then checks both the
 * outcome and the text of the boxes shown. A body handed to guarded either completes and yields
 * true, or throws; the thrown exception becomes a box whose answer decides between running the
 * body again, giving it up with false, and ending the program as ProgramAborted. Answers must be
 * queued before the call that uses them. The script and the version text are shared by the whole
 * process, so the fixture resets both around each of its tests.
 */
#include "foundation/ErrHandler.h"

#include "foundation/Globals.h"
#include "platform/files/CheckedFile.h"

#include <cerrno>

#include <gtest/gtest.h>
#include <new>
#include <stdexcept>

using namespace pd;
using ui::Answer;
using ui::MsgBoxScript;

namespace {

class ErrHandlerTest : public ::testing::Test {
protected:
    // errorReportText takes no version argument, so the "Version: 2.05" line the tests expect
    // depends on this global being filled before a report is built. The old value is kept for
    // TearDown to put back.
    void SetUp() override {
        MsgBoxScript::clear();
        m_savedVersion = gVersionText;
        gVersionText = versionText();
    }
    void TearDown() override {
        MsgBoxScript::clear();
        gVersionText = m_savedVersion;
    }
    QString m_savedVersion;
};

}  // namespace

TEST(Globals, VersionTextRunsMinorAndRevisionTogether) {
    EXPECT_EQ(versionText(), "2.05");
}

TEST_F(ErrHandlerTest, BoxTextOfErrorFiveInMain) {
    const QString description = "Invalid procedure call or argument";
    const QString expected =
        "Error No: 5\r\n"
        "Description: Invalid procedure call or argument\r\n"
        "Project: Pellucine--Velmora Vivoveduvo\r\n"
        "Source: modMain\r\n"
        "Procedure: Main\r\n"
        "Version: 2.05";
    EXPECT_EQ(errorReportText(5, description, kProjectText, "modMain", "Main"), expected);
    // An empty description keeps its label and the blank after the colon, and a negative number is
    // written with its sign.
    EXPECT_EQ(errorReportText(-2147467259, "", "P", "S", "Q"),
              "Error No: -2147467259\r\nDescription: \r\nProject: P\r\nSource: S\r\nProcedure: Q\r\n"
              "Version: 2.05");
}

// ReportError only returns the answer: Abort comes back as a value here, whereas guarded turns the
// same answer into ProgramAborted.
TEST_F(ErrHandlerTest, ExceptionBoxDefaultsToAbort) {
    // Nobody answers: the default button (what Enter chooses) is Abort.
    EXPECT_EQ(ReportError(5, "Invalid procedure call or argument", kProjectText, "modMain", "Main"),
              Answer::Abort);
    ASSERT_EQ(MsgBoxScript::shown().size(), 1u);
    const auto& box = MsgBoxScript::shown()[0];
    EXPECT_EQ(box.title, "Exception");
    // The style packs several choices into one number: the masks pick out the button set (7), the
    // icon (0x70) and the default button (0x300), so that the SystemModal flag does not disturb
    // the comparisons.
    EXPECT_EQ(box.style & 7, ui::mb::AbortRetryIgnore);
    EXPECT_EQ(box.style & 0x70, ui::mb::Exclamation);
    EXPECT_EQ(box.style & 0x300, ui::mb::DefaultButton1);
    EXPECT_TRUE(box.style & ui::mb::SystemModal);
    EXPECT_EQ(box.text, errorReportText(5, "Invalid procedure call or argument", kProjectText,
                                        "modMain", "Main"));
}

// Runs 1 and 2 throw and use up one Retry each; run 3 gets past the check, so three runs leave two
// boxes and finished at 1. The counters are captured by reference and so carry over from run to
// run.
TEST_F(ErrHandlerTest, RetryRunsTheOperationAgainFromItsStart) {
    int runs = 0, finished = 0;
    MsgBoxScript::pushMany({Answer::Retry, Answer::Retry});
    const bool ok = guarded("frmMain", "Form_Load", [&] {
        ++runs;
        if (runs < 3) throw VbError(3021, "No current record");
        ++finished;
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(finished, 1);
    ASSERT_EQ(MsgBoxScript::shown().size(), 2u);
    EXPECT_EQ(MsgBoxScript::shown()[0].text,
              errorReportText(3021, "No current record", kProjectText, "frmMain", "Form_Load"));
}

TEST_F(ErrHandlerTest, IgnoreAbandonsTheOperation) {
    int after = 0;
    MsgBoxScript::push(Answer::Ignore);
    EXPECT_FALSE(guarded("modMain", "Main", [&] {
        throw VbError(5, "Invalid procedure call or argument");
        ++after;
    }));
    EXPECT_EQ(after, 0);
    EXPECT_EQ(MsgBoxScript::shown().size(), 1u);

    MsgBoxScript::push(Answer::Ignore);
    // The fallback -7 comes back when the failure is ignored. The lambda needs its written return
    // type, since a body that only throws would be deduced as void.
    EXPECT_EQ(guardedValue<int>("m", "p", [] () -> int { throw VbError(13, "Type mismatch"); }, -7), -7);
    EXPECT_EQ(guardedValue<int>("m", "p", [] { return 42; }, -7), 42);
    // The list of boxes adds up over the test: one from guarded, one from the failing
    // guardedValue, none from the call that returned 42.
    EXPECT_EQ(MsgBoxScript::shown().size(), 2u);
}

TEST_F(ErrHandlerTest, AbortReachesTheAbortHandlerAndNothingMoreRuns) {
    int runs = 0;
    MsgBoxScript::push(Answer::Abort);
    EXPECT_THROW(guarded("frmMain", "mnuNew_Logout_Click",
                         [&] {
                             ++runs;
                             throw VbError(5, "x");
                         }),
                 ProgramAborted);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(MsgBoxScript::shown().size(), 1u);
}

TEST_F(ErrHandlerTest, ProgramAbortedPassesThroughWithoutABox) {
    EXPECT_THROW(guarded("a", "b", [] { throw ProgramAborted{}; }), ProgramAborted);
    // Nested: the inner Abort is not reported again by the outer procedure.
    MsgBoxScript::push(Answer::Abort);
    EXPECT_THROW(guarded("outer", "Outer",
                         [] { guarded("inner", "Inner", [] { throw VbError(9, "Subscript out of range"); }); }),
                 ProgramAborted);
    // The count covers both checks above: the bare ProgramAborted added no box, and the nested
    // failure added just the inner one.
    EXPECT_EQ(MsgBoxScript::shown().size(), 1u);
}

// A standard exception has no error number of its own: a runtime_error is reported as 51 with its
// what() text, while bad_alloc gets 7 and the fixed words "Out of memory".
TEST_F(ErrHandlerTest, OtherExceptionsAreReportedAsRuntimeErrors) {
    MsgBoxScript::pushMany({Answer::Ignore, Answer::Ignore});
    EXPECT_FALSE(guarded("s", "p", [] { throw std::runtime_error("disk on fire"); }));
    EXPECT_FALSE(guarded("s", "p", [] { throw std::bad_alloc(); }));
    ASSERT_EQ(MsgBoxScript::shown().size(), 2u);
    EXPECT_EQ(MsgBoxScript::shown()[0].text, errorReportText(51, "disk on fire", kProjectText, "s", "p"));
    EXPECT_EQ(MsgBoxScript::shown()[1].text, errorReportText(7, "Out of memory", kProjectText, "s", "p"));
}

TEST(ErrHandlerDeathTest, DefaultAbortEndsTheProcessWithCodeOne) {
    // The threadsafe style runs the test binary again for the child process, so the handler
    // cleared below is cleared there and the parent keeps its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setAbortHandler(nullptr);
            abortProgram();
        },
        ::testing::ExitedWithCode(1), "");
}

// A file that could not be written is no program error: the box names the
// file and asks Retry (the operation again from its start) or Cancel (given
// up), never the "Exception" box.
TEST_F(ErrHandlerTest, AFileNotWrittenAsksRetryOrCancel) {
    int runs = 0;
    MsgBoxScript::pushMany({Answer::Retry, Answer::Cancel});
    // This body fails each time: run 1 is answered Retry, run 2 Cancel, which makes guarded return
    // false.
    EXPECT_FALSE(guarded("modMain", "mPrintForm", [&] {
        ++runs;
        throw files::FileWriteError("/tmp/out/report.pdf", ENOSPC, QString());
    }));
    EXPECT_EQ(runs, 2);
    ASSERT_EQ(MsgBoxScript::shown().size(), 2u);
    for (const auto& box : MsgBoxScript::shown()) {
        EXPECT_NE(box.title, "Exception");
        EXPECT_EQ(box.style & 7, ui::mb::RetryCancel);
        // The path is cut to its file name, and the closing advice follows the error code: ENOSPC
        // asks to make room first, EACCES below asks only to try again.
        EXPECT_EQ(box.text, "report.pdf could not be written: " + files::systemReason(ENOSPC) +
                                ".\r\nNothing was written; the earlier file is kept. Make room on the disk, then try again?");
    }
    // Drops the two boxes already checked, so that the count at the end is of the second call
    // alone.
    MsgBoxScript::clear();
    MsgBoxScript::push(Answer::Retry);
    runs = 0;
    EXPECT_TRUE(guarded("modMain", "mPrintForm", [&] {
        if (++runs == 1) throw files::FileWriteError("/tmp/out/report.pdf", EACCES, QString());
    }));
    EXPECT_EQ(runs, 2);
    ASSERT_EQ(MsgBoxScript::shown().size(), 1u);
    EXPECT_TRUE(MsgBoxScript::shown()[0].text.endsWith("the earlier file is kept. Try again?"));
}
