// A question nobody answers abandons its work, also where a catch on the way
// swallows the abandon (or turns it into another failure) and the work goes
// on: each write step the work then takes refuses, nothing is kept, the
// procedure that the event ran ends as abandoned without a report, the
// abandon is counted as missed, and the next procedure writes again.
#include "foundation/ErrHandler.h"

#include "TestSupport.h"
#include "platform/db/Connection.h"
#include "platform/db/Statement.h"
#include "platform/files/CheckedFile.h"
#include "platform/net/LoopbackFtpServer.h"
#include "platform/net/clsFTP.h"
#include "platform/system/Settings.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>
#include <functional>

using namespace pd;

namespace {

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
    // The question of a choice of data, asked while nobody is there.
    static void askNobody() {
        ui::setUnattended(true);
        ui::msgBox(QStringLiteral("Which figures?"), ui::mb::YesNo | ui::mb::Question | ui::mb::AbandonWork);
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

}  // namespace

TEST_F(SwallowedAbandon, EveryWriteStepAfterASwallowedAbandonRefusesAndTheProcedureEndsAbandoned) {
    sys::Settings::set(QStringLiteral("Figures"), QStringLiteral("kept"));
    struct Case {
        const char* name;
        std::function<void()> before;   // the work's steps before the question
        std::function<void()> write;    // after it
        std::function<bool()> written;
    };
    const QString file = dir.file("out.txt");
    const std::vector<Case> cases = {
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
        {"a file through the checked writer", {}, [&] { files::writeFile(file, "figures"); },
         [&] { return QFile::exists(file); }},
        {"a settings value", {}, [] { sys::Settings::set(QStringLiteral("Figures"), QStringLiteral("overwritten")); },
         [] { return sys::Settings::get(QStringLiteral("Figures")) != QLatin1String("kept"); }},
    };
    const std::vector<std::pair<const char*, Swallow>> swallows = {
        {"catch (...)", kSwallowEverything},
        {"catch (const std::exception&)", kSwallowAsAnException},
        {"a catch that raises another error", kTurnIntoAnError},
        {"an inner procedure's catch (...)", kSwallowInAnInnerProcedure},
    };
    for (const auto& [how, swallow] : swallows)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(how) + ", then " + c.name);
            ui::MsgBoxScript::clear();
            const int missed = missedAbandons();
            bool wentOn = false;
            const bool completed = guarded(QStringLiteral("Work"), QStringLiteral("Run"), [&] {
                if (c.before) c.before();
                swallow(askNobody);
                c.write();
                wentOn = true;
            });
            ui::setUnattended(false);
            if (conn.inTransaction()) conn.rollbackTrans();
            EXPECT_FALSE(completed);
            EXPECT_FALSE(wentOn) << "the write step did not refuse";
            EXPECT_FALSE(c.written());
            EXPECT_EQ(missedAbandons(), missed + 1);
            EXPECT_FALSE(abandonUnderWay());
            // The question only: no "Exception" box for what followed it.
            EXPECT_EQ(ui::MsgBoxScript::shown().size(), 1u);
            // The abandon is over: the next procedure writes.
            EXPECT_TRUE(guarded(QStringLiteral("Work"), QStringLiteral("Next"), [&] {
                if (c.before) c.before();
                c.write();
            }));
            EXPECT_TRUE(c.written());
            conn.execute(QStringLiteral("DELETE FROM T"));
            QFile::remove(file);
            sys::Settings::set(QStringLiteral("Figures"), QStringLiteral("kept"));
        }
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
