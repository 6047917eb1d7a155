/*
 * Calls the free helpers for text, fiscal dates, Qt controls, printing and file locks directly and
 * compares what they return or change. Most tests walk a local table of inputs and expected
 * results. The date test needs a global context, which ReportYearScope sets up and afterwards puts
 * back; the focus test pumps events until the window system has answered. The lock test forks,
 * because a POSIX record lock belongs to a process and its effect shows only from another one.
 * Widgets are built here, so a QApplication must already exist when the tests run.
 */
#include "foundation/Utilities.h"
#include "foundation/clsGlobalParam.h"

#include "TestSupport.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QLineEdit>
#include <QPageLayout>
#include <QPrinter>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <optional>

using namespace pd;

namespace {

// Gives 0 when fn throws nothing, so an expected error that never comes shows up as a wrong
// number. Exceptions of other types pass through to the test framework.
int errorNumberOf(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const VbError& e) {
        return e.number();
    }
    return 0;
}

// Holds a global context with the given report year for the test's duration.
class ReportYearScope {
public:
    explicit ReportYearScope(int year) {
        // The copy is taken before createGlobalParam runs, so the old values are at hand whatever
        // that call does to an existing context.
        if (hasGlobalParam()) m_saved = gParam();
        createGlobalParam();
        gParam().ReportYear = year;
    }
    // Puts back the saved values, or removes the context if there was none, so a later test finds
    // the state this one found.
    ~ReportYearScope() {
        if (m_saved) m_saved->CopyTo(gParam());
        else destroyGlobalParam();
    }
private:
    // Empty means no context existed at the start; the destructor chooses its way by that.
    std::optional<clsGlobalParam> m_saved;
};

// Runs the event loop in slices of at most 20 ms for about three seconds. The last call of done()
// counts a condition that came true in the final slice.
bool waitUntil(const std::function<bool()>& done) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 3000) QApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

}  // namespace

TEST(Utilities, GetCertKeyFormatted) {
    struct Case {
        QString in, out;
    };
    // Keys are filled with zeros to eight characters, and longer or blank ones stay as they are.
    // Blanks do not count towards the eight: " 1A" has two digits, so it gets six zeros and ends
    // up nine characters long.
    const Case cases[] = {
        {"1A2B", "00001A2B"},
        {"FFFFFFFF", "FFFFFFFF"},
        {"", ""},
        {"   ", "   "},
        {" 1A", "000000 1A"},   // zeros go in front of the key itself
        {"123456789", "123456789"},
    };
    for (const Case& c : cases) {
        // A fresh copy, because the function rewrites its argument as well as returning the
        // result, and the table is const.
        QString key = c.in;
        EXPECT_EQ(GetCertKeyFormatted(key), c.out) << c.in.toStdString();
        EXPECT_EQ(key, c.out);
    }
}

TEST(Utilities, NumberOfDaysInFiscalYear) {
    struct Case {
        std::int16_t year, days;
        bool expected;
    };
    // The year is the one the fiscal year starts in. 2003 runs from July 2003 to June 2004 and so
    // takes in February 29, 2004: 366 days pass there but not for 2002. The lowest count accepted
    // is 1.
    const Case cases[] = {
        {2002, 365, true}, {2002, 366, false}, {2002, 0, false}, {2002, 1, true},
        {2002, -5, false}, {2003, 366, true},  {2003, 367, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bIsNumberOfDaysCorrect(c.year, c.days, 3), c.expected) << c.year << "/" << c.days;
}

TEST(Utilities, DateInFiscalYear) {
    ReportYearScope scope(2002);
    struct Case {
        const char* text;
        bool expected;
    };
    // Both end days belong to the year: for 2002 it runs from 07/01/2002 to 06/30/2003. Text that
    // is no date gives false, not an error.
    const Case cases[] = {
        {"07/01/2002", true}, {"06/30/2003", true}, {"12/31/2002", true},
        {"06/30/2002", false}, {"07/01/2003", false}, {"abc", false}, {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsDateInFiscalYear(c.text), c.expected) << c.text;
    // The year is changed in place to show that it is read afresh on a call: 07/01/2003 was
    // outside a moment ago and is now the first day inside.
    gParam().ReportYear = 2003;
    EXPECT_TRUE(IsDateInFiscalYear("07/01/2003"));
    EXPECT_FALSE(IsDateInFiscalYear("07/01/2002"));
}

TEST(Utilities, CharacterAsciiKeyCheck) {
    struct Case {
        QString text;
        bool expected;
    };
    // Letters, digits, underscore and blank pass. Of the control characters here, backspace (the
    // \b in the last text) passes and tab does not. Empty text fails.
    const Case cases[] = {
        {"Room_101 B", true}, {"it's", false}, {"A-1", false}, {"", false},
        {"Jos\u00E9", false}, {"tab\there", false}, {"x\by", true},
    };
    for (const Case& c : cases) EXPECT_EQ(CharacterAsciiKeyCheck(c.text), c.expected) << c.text.toStdString();
}

TEST(Utilities, SmallTextHelpers) {
    // The width is a minimum: longer text is not cut, and a negative width adds nothing.
    EXPECT_EQ(PadRight("ab", 5), "ab   ");
    EXPECT_EQ(PadRight("abcdef", 5), "abcdef");
    EXPECT_EQ(PadRight("ab", -1), "ab");

    EXPECT_EQ(QuoteSql("it's"), "it''s");
    EXPECT_EQ(QuoteSql("''"), "''''");
    EXPECT_EQ(QuoteSql("plain"), "plain");

    // Only Null is replaced, by Integer 0 when no substitute is given. A real 0 and an Empty value
    // come back as they are, even with a substitute of 5.
    const Variant zero = Nz(Variant::null());
    EXPECT_EQ(zero.type(), VarType::Integer);
    EXPECT_EQ(zero.toInt(), 0);
    EXPECT_EQ(Nz(Variant::null(), Variant("")).toString(), "");
    EXPECT_EQ(Nz(Variant(0), Variant(5)).toLong(), 0);
    EXPECT_TRUE(Nz(Variant::empty(), Variant(5)).isEmpty());
}

TEST(Utilities, IsInArray) {
    // The third argument is the index the search starts from. One past the end, such as 7 for
    // three entries, finds nothing, while a negative one raises an error.
    const QStringList arr = {"a", "B", "c"};
    EXPECT_TRUE(IsInArray(arr, "B", 0));
    EXPECT_FALSE(IsInArray(arr, "b", 0));   // exact, case-sensitive
    EXPECT_FALSE(IsInArray(arr, "B", 2));   // before the start index
    EXPECT_TRUE(IsInArray(arr, "c", 2));
    EXPECT_FALSE(IsInArray(arr, "c", 7));
    EXPECT_FALSE(IsInArray({}, "", 0));
    EXPECT_EQ(errorNumberOf([&] { IsInArray(arr, "a", -1); }), err::SubscriptOutOfRange);
}

TEST(Utilities, ConvertTextCaseKeepsTheCursor) {
    QLineEdit box;
    struct Case {
        int mode;
        const char* in;
        const char* out;
    };
    // Mode 1 is upper case, 2 lower case, 3 a capital at the start of each word. Only blanks part
    // words in mode 3, so the letters after the apostrophe and the hyphen in "O'neil-smith" stay
    // small, and double blanks survive.
    const Case cases[] = {
        {1, "ca mixed", "CA MIXED"},
        {2, "MiXeD Text", "mixed text"},
        {3, "123 mAIN sTREET  north", "123 Main Street  North"},
        {3, "o'neil-smith", "O'neil-smith"},
    };
    for (const Case& c : cases) {
        box.setText(c.in);
        // setText leaves the cursor at the end, so it is moved to 3, a place that would be lost if
        // the text were replaced without restoring it.
        box.setCursorPosition(3);
        ConvertTextCase(&box, c.mode);
        EXPECT_EQ(box.text(), c.out);
        EXPECT_EQ(box.cursorPosition(), 3);
    }
    EXPECT_EQ(errorNumberOf([] { ConvertTextCase(nullptr, 1); }), err::ObjectRequired);
    EXPECT_EQ(errorNumberOf([&] { ConvertTextCase(&box, 4); }), err::InvalidProcedureCall);
}

TEST(Utilities, EnableAndDisableControl) {
    QLineEdit box;
    box.setText("kept");
    DisableControl(&box);
    EXPECT_FALSE(box.isEnabled());
    // The grey is looked up in the Disabled group, the one Qt paints a disabled box with.
    EXPECT_EQ(box.palette().color(QPalette::Disabled, QPalette::Base), QColor(0xC0, 0xC0, 0xC0));
    EnableControl(&box);
    EXPECT_TRUE(box.isEnabled());
    // The application's own colour for this widget is the measure, so the test holds under
    // whatever style is in use.
    EXPECT_EQ(box.palette().color(QPalette::Active, QPalette::Base),
              QApplication::palette(&box).color(QPalette::Active, QPalette::Base));
    EXPECT_EQ(box.text(), "kept");
    DisableControl(nullptr);   // ignored
    EnableControl(nullptr);
}

TEST(Utilities, EnterMovesFocusLikeTab) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* first = new QLineEdit(&window);
    auto* skipped = new QLineEdit(&window);
    auto* second = new QLineEdit(&window);
    auto* third = new QLineEdit(&window);
    layout->addWidget(first);
    layout->addWidget(skipped);
    layout->addWidget(second);
    layout->addWidget(third);
    // Stands between first and second in the tab order, so a move by one has to pass over it.
    skipped->setEnabled(false);
    window.show();
    window.activateWindow();
    // A widget has focus only in the active window, and activation arrives through events, so the
    // test must wait here before setting focus.
    ASSERT_TRUE(waitUntil([&] { return window.isActiveWindow(); }));
    first->setFocus();
    ASSERT_TRUE(waitUntil([&] { return first->hasFocus(); }));

    // A key code other than 13 leaves the focus alone.
    MySendKey(65);
    EXPECT_TRUE(first->hasFocus());
    MySendKey(13);
    EXPECT_TRUE(second->hasFocus());
    MySendKeyForm();
    EXPECT_TRUE(third->hasFocus());
}

// The pause after a write neither waits (the commit is durable) nor lets an
// event run in the middle of the caller's work.
TEST(Utilities, PauseReturnsAtOnceAndLetsNoEventRun) {
    struct Recorder : QObject {
        int seen = 0;
        bool event(QEvent* e) override {
            if (e->type() == QEvent::User) { ++seen; return true; }
            return QObject::event(e);
        }
    } recorder;
    // A posted event waits in the queue until events are processed, so a count still at 0 after
    // the pause shows that none were.
    QCoreApplication::postEvent(&recorder, new QEvent(QEvent::User));
    QElapsedTimer timer;
    timer.start();
    Time_Process();
    EXPECT_LT(timer.elapsed(), 200);
    EXPECT_EQ(recorder.seen, 0);
    // Delivers the event now, which proves it was still queued and the earlier 0 was not due to a
    // lost event.
    QCoreApplication::sendPostedEvents(&recorder);
    EXPECT_EQ(recorder.seen, 1);
}

TEST(Utilities, Hourglass) {
    ScreenMouseEnabled(false);
    // An assertion that stops the test, since the next line dereferences the pointer.
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    ScreenMouseEnabled(true);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(Utilities, PrinterOrientationOfThePrintJobOnly) {
    EXPECT_FALSE(SetPrinterOrientation(nullptr, 2));
    QPrinter printer;
    // PDF output lets the test run without a physical printer.
    printer.setOutputFormat(QPrinter::PdfFormat);
    EXPECT_TRUE(SetPrinterOrientation(&printer, 2));
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    // 1 is portrait and 2 landscape; any other value tried here is refused and leaves the
    // landscape set before.
    EXPECT_FALSE(SetPrinterOrientation(&printer, 3));
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_TRUE(SetPrinterOrientation(&printer, 1));
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
}

TEST(Utilities, FileLockState) {
    test::TempDir dir;
    const QString file = dir.file("data.db");
    EXPECT_EQ(fileLockState(dir.file("missing.db")), FileLockState::Missing);
    EXPECT_FALSE(IsFileLocked(dir.file("missing.db")));

    {
        // The inner block closes the file, so the checks below meet it with no handle of this test
        // open.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("content");
    }
    EXPECT_EQ(fileLockState(file), FileLockState::Free);
    EXPECT_FALSE(IsFileLocked(file));
    EXPECT_EQ(fileLockState(dir.path()), FileLockState::Locked);   // a folder is no file

    // Encoded before the forks, so the children need nothing but system calls.
    const QByteArray native = QFile::encodeName(file);

    // A lock this process holds does not count, and asking must not drop it.
    const int own = ::open(native.constData(), O_RDWR);
    ASSERT_GE(own, 0);
    // Zeroed start and length mean the whole file, from its first byte to its end.
    struct flock lk {};
    lk.l_type = F_WRLCK;
    lk.l_whence = SEEK_SET;
    ASSERT_EQ(::fcntl(own, F_SETLK, &lk), 0);
    // A process never conflicts with its own record locks, and closing any of its descriptors for
    // the file drops them all. The child below checks that this query did not do so.
    EXPECT_EQ(fileLockState(file), FileLockState::Free);

    // Record locks are not inherited over fork, so the child counts as a stranger to the lock.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Another process cannot lock the file while our write lock stands.
        const int fd = ::open(native.constData(), O_RDWR);
        struct flock want {};
        want.l_type = F_RDLCK;
        want.l_whence = SEEK_SET;
        want.l_start = 0;
        want.l_len = 1;
        if (fd < 0 || ::fcntl(fd, F_SETLK, &want) == 0) ::_exit(2);   // our lock should block it
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the lock of this process was lost";
    ::close(own);

    // A lock held by another process makes the file locked.
    int toParent[2], toChild[2];
    // One pipe for each direction: the holder reports that it has the lock, then waits for leave
    // to exit.
    ASSERT_EQ(::pipe(toParent), 0);
    ASSERT_EQ(::pipe(toChild), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        const int fd = ::open(native.constData(), O_RDWR);
        struct flock w {};
        w.l_type = F_WRLCK;
        w.l_whence = SEEK_SET;
        // 'y' needs both the open and the lock to succeed, so a failed setup is not mistaken for a
        // wrong lock state.
        const char ok = (fd >= 0 && ::fcntl(fd, F_SETLK, &w) == 0) ? 'y' : 'n';
        (void)!::write(toParent[1], &ok, 1);
        char go = 0;
        (void)!::read(toChild[0], &go, 1);
        ::_exit(0);
    }
    char ok = 0;
    // Blocks until the holder has reported, so the state is not asked before the lock stands.
    ASSERT_EQ(::read(toParent[0], &ok, 1), 1);
    EXPECT_EQ(ok, 'y');
    EXPECT_EQ(fileLockState(file), FileLockState::Locked);
    EXPECT_TRUE(IsFileLocked(file));
    // The byte ends the holder's read; its exit releases the lock, and waiting for that exit makes
    // the last check, Free, reliable.
    const char go = 'g';
    (void)!::write(toChild[1], &go, 1);
    ::waitpid(holder, &status, 0);
    for (int fd : {toParent[0], toParent[1], toChild[0], toChild[1]}) ::close(fd);
    EXPECT_EQ(fileLockState(file), FileLockState::Free);
}
