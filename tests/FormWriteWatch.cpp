#include "FormWriteWatch.h"

#include "TestSupport.h"
#include "entry_screen_services/FormChange.h"
#include "entry_screen_services/FormStatus.h"
#include "exchange/CertifiedImportRules.h"
#include "platform/db/Connection.h"
#include "platform/db/Statement.h"
#include "platform/db/WrittenRow.h"

#include <QFileInfo>
#include <QHash>
#include <gtest/gtest.h>

#include <algorithm>
#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <mutex>
#include <optional>
#include <vector>

namespace pd::test {

namespace {

thread_local int tFixture = 0;
thread_local int tProgram = 0;

struct Seen {
    std::mutex lock;
    QStringList stray;   // "TABLE (where)", once each table since the last take
};

Seen& seen() {
    static Seen* s = new Seen;
    return *s;
}

// Who wrote a row: the code that called the db layer (the frames above
// SQLite's and the db library's), as the program's function names nearest
// first, and whether that code is the test program's own (its fixture).
struct Writer {
    bool fixture = false;
    QString names;
};

Writer writerOf() {
    void* frames[64];
    const int n = backtrace(frames, 64);
    const auto fileOf = [](void* frame, Dl_info& info) {
        return dladdr(frame, &info) && info.dli_fname ? QString::fromLocal8Bit(info.dli_fname) : QString();
    };
    const auto inDbLayer = [](const QString& file) {
        return file.contains(QLatin1String("libsqlite3")) || file.contains(QLatin1String("libpd_core"));
    };
    int at = 0;
    Dl_info info{};
    while (at < n && !fileOf(frames[at], info).contains(QLatin1String("libsqlite3"))) ++at;
    while (at < n && inDbLayer(fileOf(frames[at], info))) ++at;
    Writer w;
    if (at >= n) return w;
    static const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    w.fixture = QFileInfo(fileOf(frames[at], info)).canonicalFilePath() == self;
    QStringList names;
    for (int i = at; i < n && names.size() < 6; ++i) {
        if (!dladdr(frames[i], &info) || !info.dli_sname) continue;
        int status = 0;
        char* plain = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status);
        names << QString::fromLatin1(status == 0 && plain ? plain : info.dli_sname).left(160);
        std::free(plain);
    }
    w.names = names.join(QStringLiteral(" <- "));
    return w;
}

// The forms' tables of the catalog the program ships (the working database
// as the build makes it, its data scripts run), each with its child tables,
// and apart from them those the catalog declares to keep no status row.
struct FormTables {
    QSet<QString> watched{QStringLiteral("LEA_FORMS_STATUS")};
    QSet<QString> withoutStatusRow;
    // Each watched table's columns, by name (upper case) to place.
    QHash<QString, QHash<QString, int>> columns;
};

FormTables readFormTables() {
    FormTables tables;
    TempDir dir;
    const QString path = dir.file(QStringLiteral("catalog.db"));
    buildWorkingDb(path);
    db::Connection conn;
    conn.openFile(path);
    db::Statement st(conn, QStringLiteral("SELECT DISTINCT FORM_NAME, ") + formstatus::keepsNoStatusRowSql() +
                               QStringLiteral(" FROM QTV_TRUV_FORMS WHERE FORM_NAME IS NOT NULL"));
    while (st.next()) {
        const QString table = QString::fromUtf8(st.textAt(0)).trimmed().toUpper();
        if (table.isEmpty()) continue;
        QSet<QString>& into = st.int64At(1) != 0 ? tables.withoutStatusRow : tables.watched;
        into.insert(table);
        for (const QString& child : exchange::rules::childTables(table)) into.insert(child.toUpper());
    }
    st.finish();
    for (const QString& table : std::as_const(tables.watched)) {
        db::Statement info(conn, QStringLiteral("SELECT cid, upper(name) FROM pragma_table_info(?)"), {Variant(table)});
        while (info.next()) tables.columns[table].insert(QString::fromUtf8(info.textAt(1)), static_cast<int>(info.int64At(0)));
    }
    conn.close();
    return tables;
}

const FormTables& formTables() {
    static const FormTables tables = readFormTables();
    return tables;
}

// Whether the row being written (its values before and after) is one the
// change's grant lets its path write. An insert has no row before and a
// delete none after: that side reads as a row without the LEA's columns.
bool withinGrant(const formchange::WriteGrant& grant, const QString& table) {
    const db::WrittenRow* row = db::rowBeingWritten();
    const QHash<QString, int> places = formTables().columns.value(table);
    const auto side = [&](bool after) {
        return [&, after](const QString& column) -> std::optional<Variant> {
            const int at = places.value(column, -1);
            if (!row || at < 0 || at >= row->columns()) return std::nullopt;
            return after ? row->after(at) : row->before(at);
        };
    };
    return grant.allows(table, side(false)) && grant.allows(table, side(true));
}

// The LEA's columns of a row, as they were and as they are written.
const QStringList kLeaColumns{QStringLiteral("COUNTY_ID"), QStringLiteral("SCHOOL_DISTRICT_ID"), QStringLiteral("SCHOOL_ID"),
                              QStringLiteral("FISCAL_YEAR"), QStringLiteral("PERIOD_ID")};
struct LeaOfRow {
    QString table;
    std::optional<Variant> side[2][5];   // before, after; unset: no such column (or no such side)
    QString writer;
    // "COUNTY_ID 99, ..." of one side.
    QString words(int after) const {
        QStringList out;
        for (int i = 0; i < 5; ++i)
            if (side[after][i]) out << kLeaColumns[i] + QLatin1Char(' ') + vb::strOrEmpty(*side[after][i]);
        return out.join(QStringLiteral(", "));
    }
};
LeaOfRow leaOfRowBeingWritten(const QString& table) {
    const db::WrittenRow* row = db::rowBeingWritten();
    const QHash<QString, int> places = formTables().columns.value(table);
    LeaOfRow lea;
    lea.table = table;
    for (int i = 0; i < 5; ++i) {
        const int at = places.value(kLeaColumns[i], -1);
        if (!row || at < 0 || at >= row->columns()) continue;
        lea.side[0][i] = row->before(at);
        lea.side[1][i] = row->after(at);
    }
    return lea;
}

// The rows a pass over many LEAs' rows wrote on this thread (each table and
// LEA once), held until the pass gives its LEAs' changes.
struct PassRows {
    bool on = false;
    QSet<QString> seen;
    std::vector<LeaOfRow> rows;
    // Who wrote the pass's first row: its statements are the one path's.
    std::optional<Writer> writer;
};
thread_local PassRows tPass;

void addStray(const QString& t, const QString& words);

// At the pass's end: each row it wrote is one of an LEA it gave a change.
void passEnded(const std::vector<formchange::WriteGrant>& given) {
    if (!tPass.on) return;
    tPass.on = false;
    for (const LeaOfRow& row : tPass.rows) {
        const auto side = [&](int after) {
            return [&, after](const QString& column) { return row.side[after][kLeaColumns.indexOf(column)]; };
        };
        const bool granted = std::any_of(given.begin(), given.end(), [&](const formchange::WriteGrant& g) {
            return g.allows(row.table, side(0)) && g.allows(row.table, side(1));
        });
        if (!granted)
            addStray(row.table, QStringLiteral("in a pass over many LEAs' rows, a row whose LEA the pass gave no change, as "
                                               "it was: ") +
                                    (row.words(0).isEmpty() ? QStringLiteral("none") : row.words(0)) +
                                    QStringLiteral("; as written: ") +
                                    (row.words(1).isEmpty() ? QStringLiteral("none") : row.words(1)) + QStringLiteral("; by ") +
                                    row.writer);
    }
    tPass.rows.clear();
    tPass.seen.clear();
    tPass.writer.reset();
}

// Whether a stray write of the table was seen since the last take (each
// table is named once).
bool strayKnown(const QString& t) {
    Seen& s = seen();
    std::lock_guard<std::mutex> g(s.lock);
    return std::any_of(s.stray.begin(), s.stray.end(), [&](const QString& known) { return known.startsWith(t + QLatin1Char(' ')); });
}

void addStray(const QString& t, const QString& words) {
    if (strayKnown(t)) return;
    Seen& s = seen();
    std::lock_guard<std::mutex> g(s.lock);
    s.stray << t + QStringLiteral(" (") + words + QLatin1Char(')');
}

class FormWriteWatchEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        (void)watchedFormTables();
        formchange::setPassObserver({.started =
                                         [] {
                                             tPass.on = true;
                                             tPass.rows.clear();
                                             tPass.seen.clear();
                                             tPass.writer.reset();
                                         },
                                     .ended = passEnded});
        db::Connection::setWriteObserver([](const QString& file, const QString&, const QString& table) {
            if (tFixture > 0) return;
            // Inside a change the path's own statements write the form's
            // rows; the status row is the service's alone.
            const formchange::WriteLeave leave = formchange::writeLeave();
            if (leave == formchange::WriteLeave::FormAndStatusRows) return;
            // The working database (an export's or import's file is not).
            const QString name = QFileInfo(file).fileName();
            if (name.compare(QLatin1String("OVMLEA.db"), Qt::CaseInsensitive) != 0 &&
                name.compare(QLatin1String("OVMLEA_Recon.db"), Qt::CaseInsensitive) != 0)
                return;
            const QString t = table.toUpper();
            if (!watchedFormTables().contains(t)) return;
            // A path's statements write their form's tables, of the LEA, year
            // and period the change was given (a pass over many LEAs' rows,
            // those of the LEAs it gives a change).
            QString grantWords;
            if (leave == formchange::WriteLeave::FormRows && t != QLatin1String("LEA_FORMS_STATUS")) {
                const formchange::WriteGrant* grant = formchange::writeGrant();
                if (!grant) {
                    // A pass over many LEAs' rows: each row is held to the
                    // LEAs it gives a change, at its end.
                    if (!tPass.on) return;
                    LeaOfRow lea = leaOfRowBeingWritten(t);
                    QString key = t;
                    for (int after = 0; after < 2; ++after) key += QLatin1Char('|') + lea.words(after);
                    if (tPass.seen.contains(key)) return;
                    tPass.seen.insert(key);
                    if (!tPass.writer) tPass.writer = writerOf();
                    if (tPass.writer->fixture && tProgram == 0) return;   // the test's own pass
                    lea.writer = tPass.writer->names;
                    tPass.rows.push_back(std::move(lea));
                    return;
                }
                if (withinGrant(*grant, t)) return;
                grantWords = QStringLiteral("inside the change of ") + QStringList(grant->tables.begin(), grant->tables.end()).join('/') +
                             QStringLiteral(" of LEA %1-%2%3, year %4, period %5: ")
                                 .arg(grant->county)
                                 .arg(grant->district)
                                 .arg(grant->school ? QStringLiteral("-") + QString::number(*grant->school) : QString())
                                 .arg(grant->year)
                                 .arg(grant->period);
            }
            if (strayKnown(t)) return;
            const Writer w = writerOf();
            if (w.fixture && tProgram == 0) return;   // the test's own set-up
            addStray(t, grantWords + w.names);
        });
    }
    void TearDown() override {
        db::Connection::setWriteObserver({});
        formchange::setPassObserver({});
        m_found << takeStrayFormWrites();
        EXPECT_TRUE(m_found.isEmpty())
            << "rows of a form or its status row written outside the one change of a form's rows:\n"
            << m_found.join(QLatin1Char('\n')).toStdString();
    }
    void testEnded(const ::testing::TestInfo& test) {
        const QString name =
            QString::fromLatin1(test.test_suite_name()) + QLatin1Char('.') + QString::fromLatin1(test.name());
        for (const QString& table : takeStrayFormWrites()) m_found << name + QStringLiteral(": ") + table;
    }

private:
    QStringList m_found;
};

class TestEnd : public ::testing::EmptyTestEventListener {
public:
    explicit TestEnd(FormWriteWatchEnvironment* env) : m_env(env) {}
    void OnTestEnd(const ::testing::TestInfo& test) override { m_env->testEnded(test); }

private:
    FormWriteWatchEnvironment* m_env;
};

}  // namespace

bool installFormWriteWatch() {
    auto* env = new FormWriteWatchEnvironment;
    ::testing::AddGlobalTestEnvironment(env);   // owned by the test framework
    ::testing::UnitTest::GetInstance()->listeners().Append(new TestEnd(env));
    return true;
}

FixtureWrites::FixtureWrites() { ++tFixture; }
FixtureWrites::~FixtureWrites() { --tFixture; }

ProgramWrites::ProgramWrites() { ++tProgram; }
ProgramWrites::~ProgramWrites() { --tProgram; }

const QSet<QString>& watchedFormTables() { return formTables().watched; }

const QSet<QString>& formTablesWithoutStatusRow() { return formTables().withoutStatusRow; }

QStringList takeStrayFormWrites() {
    Seen& s = seen();
    std::lock_guard<std::mutex> g(s.lock);
    QStringList out;
    out.swap(s.stray);
    return out;
}

}  // namespace pd::test
