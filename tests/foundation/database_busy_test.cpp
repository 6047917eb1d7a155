#include "foundation/DatabaseBusy.h"
#include "foundation/ErrHandler.h"
#include "platform/db/Connection.h"
#include "TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace pd;
using ui::Answer;
using ui::MsgBoxScript;

namespace {

// Fails as busy (or full) the first `busyTimes` runs, then completes.
struct BusyWork {
    int busyTimes = 0;
    bool full = false;
    int runs = 0;
    void operator()() {
        ++runs;
        if (runs <= busyTimes) {
            if (full) throw VbError(db::kDatabaseFullError, db::kDatabaseFullText + QStringLiteral(" (COMMIT)"));
            throw VbError(db::kDatabaseBusyError, db::kDatabaseBusyText + QStringLiteral(" (COMMIT)"));
        }
    }
};

}  // namespace

// A busy or a full database asks to try again, through the guarded
// convention as well as on its own; it is never the Exception box and never
// ends the program.
TEST(DatabaseBusy, RetryRunsTheWorkAgainAndCancelGivesItUp) {
    struct Case {
        const char* name;
        int busyTimes;
        std::vector<Answer> answers;
        bool completed;
        int runs;
    } cases[] = {
        {"free at once", 0, {}, true, 1},
        {"free after one retry", 1, {Answer::Retry}, true, 2},
        {"cancelled", 1, {Answer::Cancel}, false, 1},
        {"retried, then cancelled", 3, {Answer::Retry, Answer::Cancel}, false, 2},
    };
    for (const Case& c : cases) {
        for (const bool full : {false, true}) {
            for (const bool viaGuarded : {false, true}) {
                SCOPED_TRACE(std::string(c.name) + (full ? ", full" : ", busy") +
                             (viaGuarded ? ", guarded" : ", on its own"));
                MsgBoxScript::clear();
                for (Answer a : c.answers) MsgBoxScript::push(a);
                BusyWork work{c.busyTimes, full};
                const bool done = viaGuarded ? guarded("modTest", "Save", [&] { work(); })
                                             : retryWhileDatabaseBusy([&] { work(); });
                EXPECT_EQ(done, c.completed);
                EXPECT_EQ(work.runs, c.runs);
                ASSERT_EQ(MsgBoxScript::shown().size(), c.answers.size());
                for (const ui::ShownBox& box : MsgBoxScript::shown()) {
                    EXPECT_EQ(box.text, full ? "The database or disk is full: nothing was written. Make room on the "
                                               "disk, then try again?"
                                             : "The database is in use by another program. Try again?");
                    EXPECT_EQ(box.style & 0xF, ui::mb::RetryCancel);
                    EXPECT_EQ(box.style & 0xF00, ui::mb::DefaultButton1);
                }
            }
        }
    }
    MsgBoxScript::clear();
}

TEST(DatabaseBusy, OtherFailuresPassThroughUntouched) {
    MsgBoxScript::clear();
    EXPECT_THROW(retryWhileDatabaseBusy([] { throw VbError(err::DatabaseError, "disk full"); }), VbError);
    EXPECT_TRUE(MsgBoxScript::shown().empty());
}

// A database that cannot be written (read-only to this user, as query_only
// makes it) is neither the Exception box nor a question that comes back: the
// first failure says in words, in a box Escape ends, that it cannot be
// written; a later one says nothing more. Both give their work up.
TEST(DatabaseBusy, AReadOnlyDatabaseIsSaidOnceInWords) {
    test::TempDir dir;
    const QString path = dir.file("ro.db");
    {
        db::Connection c;
        QFile(path).open(QIODevice::WriteOnly);
        c.openFile(path);
        c.execute("CREATE TABLE t (a INTEGER)");
    }
    db::Connection c;
    c.openFile(path);
    c.execute("PRAGMA query_only = 1");
    MsgBoxScript::clear();
    for (int time = 0; time < 2; ++time) {
        SCOPED_TRACE(time == 0 ? "the first write" : "the next write");
        bool ran = false;
        EXPECT_FALSE(guarded("modTest", "Save", [&] {
            ran = true;
            db::Transaction t(c);
            c.execute("INSERT INTO t VALUES (1)");
            t.commit();
        }));
        EXPECT_TRUE(ran);
    }
    ASSERT_EQ(MsgBoxScript::shown().size(), 1u);
    const ui::ShownBox& box = MsgBoxScript::shown().front();
    EXPECT_EQ(box.text, kDatabaseReadOnlyNotice);
    EXPECT_EQ(box.style & 0xF, ui::mb::OKOnly) << "a box with one button, which Escape ends";
    EXPECT_EQ(c.scalar("SELECT count(*) FROM t").toLong(), 0);
    MsgBoxScript::clear();
}
