// A question nobody answers abandons its work, also where a catch on the way
// swallows the abandon (or turns it into another failure) and the work goes
// on: each write step the work then takes refuses, nothing is kept, the
// procedure that the event ran ends as abandoned without a report, the
// abandon is counted as missed, and the next procedure writes again. The
// abandon is that procedure's, on its thread: another procedure that ends
// meanwhile (in a doEvents turn, on another thread) neither ends it nor is
// refused by it.
#include "foundation/ErrHandler.h"

#include "TestSupport.h"
#include "foundation/Utilities.h"
#include "platform/db/Connection.h"
#include "platform/db/Statement.h"
#include "platform/files/CheckedFile.h"
#include "platform/net/LoopbackFtpServer.h"
#include "platform/net/clsFTP.h"
#include "platform/system/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <thread>

using namespace pd;

namespace {

// The question of a choice of data, asked while nobody is there.
void askNobody() {
    ui::setUnattended(true);
    ui::msgBox(QStringLiteral("Which figures?"), ui::mb::YesNo | ui::mb::Question | ui::mb::AbandonWork);
}

class SwallowedAbandon : public ::testing::Test {
protected:
    void SetUp() override {
        ui::MsgBoxScript::clear();
        test::makeScriptedDb(dir.file("work.db"), QStringLiteral("CREATE TABLE T (V INTEGER);"));
        conn.open(test::connectionStringFor(dir.file("work.db")));
    }
    void TearDown() override {
        ui::setUnattended(false);
        ui::MsgBoxScript::clear();
    }
    long rows() { return conn.scalar(QStringLiteral("SELECT COUNT(*) FROM T")).toLong(); }

    test::TempDir dir;
    db::Connection conn;
};

// A catch that meets the abandon and lets the work go on.
using Swallow = std::function<void(const std::function<void()>&)>;
const Swallow kSwallowEverything = [](const std::function<void()>& ask) {
    try {
        ask();
    } catch (...) {
    }
};
const Swallow kSwallowAsAnException = [](const std::function<void()>& ask) {
    try {
        ask();
    } catch (const std::exception&) {
    }
};
const Swallow kTurnIntoAnError = [](const std::function<void()>& ask) {
    try {
        ask();
    } catch (const std::exception& e) {
        throw VbError(5, QString::fromUtf8(e.what()));
    }
};
// The swallow inside a procedure of its own, which returns as if nothing
// happened.
const Swallow kSwallowInAnInnerProcedure = [](const std::function<void()>& ask) {
    guarded(QStringLiteral("Inner"), QStringLiteral("Ask"), [&] {
        try {
            ask();
        } catch (...) {
        }
    });
};

// Runs work on a thread of its own, started and joined here: the thread holds
// the work and what it captures (the test's connection, files and server). An
// exception that leaves the work fails the test, not the process.
void onAWorker(const std::function<void()>& work) {
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            ADD_FAILURE() << "an exception left the worker's work";
        }
    });
    worker.join();
}

// Runs fn as an event that a doEvents turn of the work delivers; an
// exception of fn leaves the turn as the event loop passes it on.
void inADoEventsTurn(const std::function<void()>& fn) {
    bool ran = false;
    QMetaObject::invokeMethod(
        qApp, [&] {
            fn();
            ran = true;
        },
        Qt::QueuedConnection);
    doEvents();
    EXPECT_TRUE(ran) << "the turn delivered no event";
}

// A write step, with what it needs before the question and how its write
// shows.
struct Step {
    const char* name;
    std::function<void()> before;   // the work's steps before the question
    std::function<void()> write;    // after it
    std::function<bool()> written;
};

// What the work whose question was abandoned did.
struct Outcome {
    bool completed = true;   // its procedure returned as completed
    bool wentOn = false;     // it went on past its write step
};

// How the work meets the abandon of its question, what of the step's write
// is kept (written by a procedure whose question was not abandoned), and
// whether the abandon is missed on its way.
struct Road {
    const char* name;
    std::function<Outcome(const Step&)> run;
    bool kept;
    bool missed;
};

bool procedure(const char* name, const std::function<void()>& fn) {
    return guarded(QStringLiteral("Work"), QString::fromLatin1(name), fn);
}

// The work's procedure: the step taken after the question, met as swallow
// meets it.
Outcome stepAfterTheQuestion(const Step& s, const Swallow& swallow) {
    Outcome o;
    o.completed = procedure("Run", [&] {
        if (s.before) s.before();
        swallow(askNobody);
        s.write();
        o.wentOn = true;
    });
    return o;
}

Road swallowedThenStep(const char* name, const Swallow& swallow) {
    return {name, [swallow](const Step& s) { return stepAfterTheQuestion(s, swallow); }, false, true};
}

// The same on a worker thread.
Road onAWorkerThenStep(const char* name, const Swallow& swallow, bool missed) {
    return {name,
            [swallow](const Step& s) {
                Outcome o;
                onAWorker([&] { o = stepAfterTheQuestion(s, swallow); });
                return o;
            },
            false, missed};
}

const Swallow kLetThrough = [](const std::function<void()>& ask) { ask(); };

}  // namespace

TEST_F(SwallowedAbandon, TheAbandonRefusesEveryWriteStepOfItsOwnProcedureAndEndsWithItExactly) {
    sys::Settings::set(QStringLiteral("Figures"), QStringLiteral("kept"));
    const QString file = dir.file("out.txt");
    test::makeScriptedDb(dir.file("pages.db"), QStringLiteral("CREATE TABLE T (V INTEGER); INSERT INTO T VALUES (5);"));
    db::Connection pages;
    pages.open(test::connectionStringFor(dir.file("pages.db")));
    std::vector<Step> steps = {
        {"a database write outside a transaction", {},
         [&] { conn.execute(QStringLiteral("INSERT INTO T VALUES (1)")); }, [&] { return rows() > 0; }},
        {"the commit of a transaction whose rows were written before the question",
         [&] {
             conn.beginTrans();
             conn.execute(QStringLiteral("INSERT INTO T VALUES (2)"));
         },
         [&] { conn.commitTrans(); }, [&] { return rows() > 0; }},
        {"a transaction begun after the question",
         {},
         [&] {
             db::Transaction t(conn);
             conn.execute(QStringLiteral("INSERT INTO T VALUES (3)"));
             t.commit();
         },
         [&] { return rows() > 0; }},
        {"a prepared statement of its own", {},
         [&] {
             db::Statement s(conn, QStringLiteral("INSERT INTO T VALUES (?)"));
             s.bind(1, Variant(4));
             s.run();
         },
         [&] { return rows() > 0; }},
        {"a copy of another database's pages", {}, [&] { conn.copyPagesFrom(pages); },
         [&] { return rows() > 0; }},
        {"a file through the checked writer", {}, [&] { files::writeFile(file, "figures"); },
         [&] { return QFile::exists(file); }},
        {"a settings value", {}, [] { sys::Settings::set(QStringLiteral("Figures"), QStringLiteral("overwritten")); },
         [] { return sys::Settings::get(QStringLiteral("Figures")) != QLatin1String("kept"); }},
    };
    // An upload: whatever reaches the server (a user name, a file) is written.
    std::unique_ptr<test::LoopbackFtpServer> server;
    qsizetype commandsBefore = 0;
    const QString uploaded = dir.file("server/V2_05_2002_2_01");
    if (test::pyftpdlibAvailable()) {
        QDir(dir.path()).mkpath(QStringLiteral("server"));
        server = std::make_unique<test::LoopbackFtpServer>(dir.file("server"), QStringLiteral("TRUVUpload"),
                                                           QStringLiteral("Pw-123"));
        ASSERT_GT(server->port(), 0);
        const QString source = dir.file("V2_05_2002_2_01");
        QFile out(source);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("figures");
        out.close();
        steps.push_back({"an upload", {},
                         [&, source] {
                             net::clsFTP ftp;
                             ftp.Server = QStringLiteral("127.0.0.1");
                             ftp.Port = server->port();
                             ftp.Username = QStringLiteral("TRUVUpload");
                             ftp.Password = QStringLiteral("Pw-123");
                             ftp.AllowUnencrypted = [] { return true; };
                             QString destination;
                             if (ftp.Connect()) ftp.SendFile(source, destination);
                             ftp.Disconnect();
                         },
                         [&] { return server->commands().size() > commandsBefore || QFile::exists(uploaded); }});
    } else if (test::inCI()) {
        ADD_FAILURE() << "python3-pyftpdlib is not installed: the upload was not tried";
    }
    const auto undoWrites = [&] {
        if (conn.inTransaction()) conn.rollbackTrans();
        conn.execute(QStringLiteral("DELETE FROM T"));
        QFile::remove(file);
        sys::Settings::set(QStringLiteral("Figures"), QStringLiteral("kept"));
        if (server) {
            QFile::remove(uploaded);
            commandsBefore = server->commands().size();
        }
    };

    const std::vector<Road> roads = {
        swallowedThenStep("catch (...), then the step", kSwallowEverything),
        swallowedThenStep("catch (const std::exception&), then the step", kSwallowAsAnException),
        swallowedThenStep("a catch that raises another error", kTurnIntoAnError),
        swallowedThenStep("an inner procedure's catch (...), then the step", kSwallowInAnInnerProcedure),
        {"catch (...), another procedure ends in a doEvents turn, then the step",
         [](const Step& s) {
             Outcome o;
             o.completed = procedure("Run", [&] {
                 if (s.before) s.before();
                 kSwallowEverything(askNobody);
                 inADoEventsTurn([] { EXPECT_TRUE(procedure("Other", [] {})); });
                 s.write();
                 o.wentOn = true;
             });
             return o;
         },
         false, true},
        {"catch (...), then the step in a procedure of a doEvents turn",
         [](const Step& s) {
             Outcome o;
             o.completed = procedure("Run", [&] {
                 kSwallowEverything(askNobody);
                 inADoEventsTurn([&] {
                     EXPECT_TRUE(procedure("Other", [&] {
                         if (s.before) s.before();
                         s.write();
                     }));
                 });
             });
             return o;
         },
         true, true},
        {"a procedure of a doEvents turn swallows its abandon, then the work around it takes the step",
         [](const Step& s) {
             Outcome o;
             EXPECT_TRUE(procedure("Run", [&] {
                 if (s.before) s.before();
                 inADoEventsTurn([&] { o.completed = procedure("Other", [] { kSwallowEverything(askNobody); }); });
                 s.write();
             }));
             return o;
         },
         true, true},
        {"catch (...), and nothing after it",
         [](const Step&) {
             Outcome o;
             o.completed = procedure("Run", [] { kSwallowEverything(askNobody); });
             return o;
         },
         false, true},
        {"catch (...) on a worker thread, and nothing after it",
         [](const Step&) {
             Outcome o;
             onAWorker([&] { o.completed = procedure("Run", [] { kSwallowEverything(askNobody); }); });
             return o;
         },
         false, true},
        onAWorkerThenStep("catch (...) on a worker thread, then the step there", kSwallowEverything, true),
        onAWorkerThenStep("the abandon arrives at a worker thread's procedure", kLetThrough, false),
    };
    for (const Road& road : roads)
        for (const Step& step : steps) {
            SCOPED_TRACE(std::string(road.name) + ": " + step.name);
            undoWrites();
            ui::MsgBoxScript::clear();
            const int missed = missedAbandons();
            const Outcome o = road.run(step);
            EXPECT_FALSE(o.completed) << "the abandoned procedure returned as completed";
            EXPECT_FALSE(o.wentOn) << "the write step did not refuse";
            if (conn.inTransaction()) conn.rollbackTrans();
            EXPECT_EQ(step.written(), road.kept);
            EXPECT_EQ(missedAbandons(), missed + (road.missed ? 1 : 0));
            EXPECT_FALSE(abandonUnderWay());
            // The question only: no "Exception" box for what followed it.
            EXPECT_EQ(ui::MsgBoxScript::shown().size(), 1u);
            // The abandon is over, on every thread: the next procedure writes,
            // while nobody is there still.
            try {
                undoWrites();
            } catch (const AbandonedWork&) {
                ADD_FAILURE() << "the abandon outlived its procedure";
            }
            EXPECT_TRUE(procedure("Next", [&] {
                if (step.before) step.before();
                step.write();
            }));
            EXPECT_TRUE(step.written());
            ui::setUnattended(false);
        }
    undoWrites();
}

// Not swallowed, the abandon ends its procedure at once and is no missed one.
TEST_F(SwallowedAbandon, AnAbandonThatArrivesEndsItsProcedureUncounted) {
    const int missed = missedAbandons();
    bool wentOn = false;
    EXPECT_FALSE(guarded(QStringLiteral("Work"), QStringLiteral("Run"), [&] {
        guarded(QStringLiteral("Inner"), QStringLiteral("Ask"), askNobody);
        wentOn = true;
    }));
    EXPECT_FALSE(wentOn);
    EXPECT_EQ(missedAbandons(), missed);
    EXPECT_FALSE(abandonUnderWay());
}

// Abandoned work sends nothing to a server: not its user name, its
// password or its file.
TEST_F(SwallowedAbandon, AnUploadAfterASwallowedAbandonSendsNothing) {
    PD_REQUIRE_FTP_SERVER();
    QDir(dir.path()).mkpath(QStringLiteral("server"));
    test::LoopbackFtpServer server(dir.file("server"), QStringLiteral("TRUVUpload"), QStringLiteral("Pw-123"));
    ASSERT_GT(server.port(), 0);
    QFile source(dir.file("V2_05_2002_2_01"));
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write("figures");
    source.close();
    const auto upload = [&] {
        net::clsFTP ftp;
        ftp.Server = QStringLiteral("127.0.0.1");
        ftp.Port = server.port();
        ftp.Username = QStringLiteral("TRUVUpload");
        ftp.Password = QStringLiteral("Pw-123");
        ftp.AllowUnencrypted = [] { return true; };
        QString destination;
        if (ftp.Connect()) ftp.SendFile(source.fileName(), destination);
        ftp.Disconnect();
    };
    EXPECT_FALSE(guarded(QStringLiteral("Work"), QStringLiteral("Upload"), [&] {
        kSwallowEverything(askNobody);
        upload();
    }));
    ui::setUnattended(false);
    EXPECT_TRUE(server.commands().isEmpty()) << server.commands().join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(QFile::exists(dir.file("server/V2_05_2002_2_01")));
}

// The abandon stays with the procedure it belongs to wherever the work
// leads: out of a nested loop that an exception leaves, through loops nested
// in procedures of nested loops, and into and out of workers that a
// procedure starts. Each procedure writes its own row; the rows kept are
// those of the procedures whose work was not abandoned. After each shape
// the abandon is over and the next procedure writes.
TEST_F(SwallowedAbandon, TheAbandonKeepsToItsProcedureAcrossNestedLoopsAndThreads) {
    const auto write = [this](int v) {
        db::Statement s(conn, QStringLiteral("INSERT INTO T VALUES (?)"));
        s.bind(1, Variant(v));
        s.run();
    };
    const auto stored = [this] {
        std::vector<long> values;
        db::Statement s(conn, QStringLiteral("SELECT V FROM T ORDER BY V"));
        while (s.next()) values.push_back(static_cast<long>(s.int64At(0)));
        return values;
    };
    struct Shape {
        const char* name;
        std::function<bool()> run;   // the outermost procedure's result
        bool completed;              // what that result must be
        std::vector<long> kept;
        bool missed;
    };
    const Shape shapes[] = {
        {"an event that no procedure runs abandons in a doEvents turn; the procedure around the loop "
         "swallows the exception and writes",
         [&] {
             return procedure("Run", [&] {
                 kSwallowEverything([] { inADoEventsTurn(askNobody); });
                 write(1);
             });
         },
         false, {}, true},
        {"an event that no procedure runs abandons in a doEvents turn; the procedure around the loop "
         "lets it arrive",
         [&] {
             return procedure("Run", [&] {
                 inADoEventsTurn(askNobody);
                 write(1);
             });
         },
         false, {}, false},
        {"an event that no procedure runs abandons in a doEvents turn and its exception leaves as "
         "another failure; the procedure around the loop swallows that and writes",
         [&] {
             return procedure("Run", [&] {
                 kSwallowEverything([] { inADoEventsTurn([] { kTurnIntoAnError(askNobody); }); });
                 write(1);
             });
         },
         false, {}, true},
        {"an event that no procedure runs swallows its own abandon in a doEvents turn; the procedure around "
         "the loop writes after its turn",
         [&] {
             return procedure("Run", [&] {
                 inADoEventsTurn([] { kSwallowEverything(askNobody); });
                 write(1);
             });
         },
         true, {1}, false},
        {"a procedure swallows its abandon and a write's refusal, then an event that no procedure runs abandons "
         "in a doEvents turn and its exception leaves the loop",
         [&] {
             return procedure("Run", [&] {
                 kSwallowEverything(askNobody);
                 kSwallowEverything([&] { write(2); });
                 inADoEventsTurn([] { throw AbandonedWork(); });
                 write(1);
             });
         },
         false, {}, true},
        {"an event that no procedure runs swallows its own abandon in a doEvents turn and reaches a write, whose "
         "refusal leaves the loop; the procedure around the loop lets it arrive",
         [&] {
             return procedure("Run", [&] {
                 inADoEventsTurn([&] {
                     kSwallowEverything(askNobody);
                     write(2);
                 });
                 write(1);
             });
         },
         false, {}, true},
        {"a procedure catches its abandon, and in a doEvents turn of its catch an event that no procedure runs "
         "swallows an abandon of its own and reaches a write, whose refusal leaves the loop",
         [&] {
             return procedure("Run", [&] {
                 try {
                     askNobody();
                 } catch (const AbandonedWork&) {
                     inADoEventsTurn([&] {
                         kSwallowEverything([] { throw AbandonedWork(); });
                         write(2);
                     });
                 }
                 write(1);
             });
         },
         false, {}, true},
        {"a procedure of a doEvents turn swallows its abandon, another procedure ends in a doEvents turn of "
         "its own, then it writes; the procedure around writes after its turn",
         [&] {
             return procedure("Run", [&] {
                 inADoEventsTurn([&] {
                     EXPECT_FALSE(procedure("Other", [&] {
                         kSwallowEverything(askNobody);
                         inADoEventsTurn([] { EXPECT_TRUE(procedure("Third", [] {})); });
                         write(2);
                     }));
                 });
                 write(1);
             });
         },
         true, {1}, true},
        {"an event that no procedure runs abandons in a doEvents turn of a procedure of a doEvents turn, "
         "which swallows the exception and writes; the procedure around writes after its turn",
         [&] {
             return procedure("Run", [&] {
                 inADoEventsTurn([&] {
                     EXPECT_FALSE(procedure("Other", [&] {
                         kSwallowEverything([] { inADoEventsTurn(askNobody); });
                         write(2);
                     }));
                 });
                 write(1);
             });
         },
         true, {1}, true},
        {"a procedure of a doEvents turn in a procedure of a doEvents turn swallows its abandon and "
         "writes; the two procedures around write after their turns",
         [&] {
             return procedure("Run", [&] {
                 inADoEventsTurn([&] {
                     EXPECT_TRUE(procedure("Other", [&] {
                         inADoEventsTurn([&] {
                             EXPECT_FALSE(procedure("Third", [&] {
                                 kSwallowEverything(askNobody);
                                 write(3);
                             }));
                         });
                         write(2);
                     }));
                 });
                 write(1);
             });
         },
         true, {1, 2}, true},
        {"a worker that a procedure started swallows the abandon of its own procedure and writes; the "
         "procedure that started it writes after it",
         [&] {
             return procedure("Run", [&] {
                 onAWorker([&] {
                     EXPECT_FALSE(procedure("Worker", [&] {
                         kSwallowEverything(askNobody);
                         write(2);
                     }));
                 });
                 write(1);
             });
         },
         true, {1}, true},
        {"a procedure swallows its abandon and starts a worker whose procedure writes; then it writes",
         [&] {
             return procedure("Run", [&] {
                 kSwallowEverything(askNobody);
                 onAWorker([&] { EXPECT_TRUE(procedure("Worker", [&] { write(2); })); });
                 write(1);
             });
         },
         false, {2}, true},
        {"a worker that a procedure of a doEvents turn started swallows the abandon of its own procedure "
         "and writes; the procedures around write after it",
         [&] {
             return procedure("Run", [&] {
                 inADoEventsTurn([&] {
                     EXPECT_TRUE(procedure("Other", [&] {
                         onAWorker([&] {
                             EXPECT_FALSE(procedure("Worker", [&] {
                                 kSwallowEverything(askNobody);
                                 write(3);
                             }));
                         });
                         write(2);
                     }));
                 });
                 write(1);
             });
         },
         true, {1, 2}, true},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        conn.execute(QStringLiteral("DELETE FROM T"));
        ui::MsgBoxScript::clear();
        const int missed = missedAbandons();
        EXPECT_EQ(shape.run(), shape.completed);
        if (conn.inTransaction()) conn.rollbackTrans();
        EXPECT_EQ(stored(), shape.kept);
        EXPECT_EQ(missedAbandons(), missed + (shape.missed ? 1 : 0));
        EXPECT_FALSE(abandonUnderWay());
        EXPECT_EQ(ui::MsgBoxScript::shown().size(), 1u) << "a box beside the question";
        // The good write: the abandon is over, while nobody is there still.
        try {
            conn.execute(QStringLiteral("DELETE FROM T"));
        } catch (const AbandonedWork&) {
            ADD_FAILURE() << "the abandon outlived its procedure";
            continue;
        }
        EXPECT_TRUE(procedure("Next", [&] { write(9); }));
        EXPECT_EQ(stored(), std::vector<long>{9}) << "the abandon outlived its procedure";
        ui::setUnattended(false);
    }
}
