// Times the record-set layer against the SQLite C API doing the same work:
//   (a) a wide form table of 10,000 rows: read every row, change three columns
//       of each, write the changes back in one batch;
//   (b) certificate keys of 100,000 rows: the CRC-32 of the concatenated text
//       of each row's columns.
// Prints each time and the ratio layer/raw against its goal: within 1.1x for
// the wide table, within 2x for the certificate keys.
// Each side runs kRuns times, the two sides taking turns to go first (so that
// neither always meets a cold or a warm heap), and the best time of each counts.
//
// Usage: pd_bench [scale]   (scale 1 by default; 0.1 runs a tenth of the rows)

#include "BenchCommon.h"
#include "foundation/clsMyCRC32.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Variant.h"

#include <QString>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// wideLayer and wideRaw change C01, C02 and C03 by name and by index 0 to 2, so this must stay at
// 3 or more.
constexpr int kWideCols = 60;    // numeric columns of the wide form table
// The three kCert counts size the DDL, the placeholders and the binds of createCertTable together,
// so a count can be changed here alone.
constexpr int kCertDoubles = 10; // columns of the certificate-key table besides its keys
constexpr int kCertLongs = 3;
constexpr int kCertTexts = 2;
// With three runs the layer goes first in runs 0 and 2, the raw side in run 1.
constexpr int kRuns = 3;

double msSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// Takes the result of a prepare (OK) as well as that of a step (ROW or DONE); any other code
// becomes an exception with SQLite's message for this connection, which ends the benchmark through
// main's handlers.
void check(int rc, sqlite3* db, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
}

// The caller owns the returned handle and closes it with sqlite3_close after finalizing its
// statements.
sqlite3* openRaw(const QString& path) { return pd::bench::openRawDatabase(path, true); }

void execRaw(sqlite3* db, const std::string& sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        // The message buffer belongs to SQLite, so it is copied before sqlite3_free lets it go.
        // The statement is cut to 80 characters because the generated DDL names every column.
        std::string msg = err ? err : "?";
        sqlite3_free(err);
        throw std::runtime_error(msg + " in: " + sql.substr(0, 80));
    }
}

// Two digits with a leading zero: col("C", 1) gives "C01", the spelling the literal names in
// wideLayer, wideRaw and wideChecksum rely on.
std::string col(const char* prefix, int i) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%s%02d", prefix, i);
    return buf;
}

// The key order here, in kKeyDecl and in bindKeys must agree: the inserts bind by position, and
// wideRaw reads the keys back as columns 0 to 4 of SELECT *.
const char* kKeys = "FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID";
const char* kKeyDecl =
    "FISCAL_YEAR LONG NOT NULL, PERIOD_ID SHORT NOT NULL, COUNTY_ID LONG NOT NULL, "
    "SCHOOL_DISTRICT_ID LONG NOT NULL, SCHOOL_ID LONG NOT NULL";

// Binds the five row keys of row i: year 2002, period 1..3, county 1..58,
// district and school derived from i so that every row is unique.
void bindKeys(sqlite3_stmt* st, int first, int i) {
    // Row 200, for example, gets period 1 + 200 % 3 = 3, county 1 + 66 % 58 = 9, district 10000 +
    // 200 / 174 = 10001 and school 200. The school alone already makes the key unique, since it is
    // i itself. Five parameters are used from first on, so the caller's own values start at first
    // + 5.
    sqlite3_bind_int(st, first, 2002);
    sqlite3_bind_int(st, first + 1, 1 + i % 3);
    sqlite3_bind_int(st, first + 2, 1 + (i / 3) % 58);
    sqlite3_bind_int(st, first + 3, 10000 + i / 174);
    sqlite3_bind_int(st, first + 4, i);
}

// ---------------------------------------------------------------- (a) wide form table

void createWideTable(const QString& path, int rows) {
    // All columns get multiples of 0.5, which a double holds exactly; the sums compared at the end
    // therefore carry no rounding. Row 3, for instance, has C02 = 3 * 0.5 + 2 = 3.5.
    sqlite3* db = openRaw(path);
    std::string ddl = std::string("CREATE TABLE FORM_WIDE (") + kKeyDecl;
    for (int c = 1; c <= kWideCols; ++c) ddl += ", " + col("C", c) + " DOUBLE";
    ddl += std::string(", PRIMARY KEY (") + kKeys + "))";
    execRaw(db, ddl);

    std::string ins = std::string("INSERT INTO FORM_WIDE (") + kKeys;
    for (int c = 1; c <= kWideCols; ++c) ins += ", " + col("C", c);
    ins += ") VALUES (?, ?, ?, ?, ?";
    for (int c = 1; c <= kWideCols; ++c) ins += ", ?";
    ins += ")";
    sqlite3_stmt* st = nullptr;
    check(sqlite3_prepare_v2(db, ins.c_str(), -1, &st, nullptr), db, "prepare insert");
    // One transaction for all the inserts; otherwise each would commit by itself and the set-up
    // would take far longer.
    execRaw(db, "BEGIN");
    for (int i = 0; i < rows; ++i) {
        bindKeys(st, 1, i);
        // Bind parameters count from 1 and the keys take 1 to 5, so C01 (c = 1) goes to parameter
        // 6.
        for (int c = 1; c <= kWideCols; ++c) sqlite3_bind_double(st, 5 + c, (i % 997) * 0.5 + c);
        check(sqlite3_step(st), db, "insert");
        sqlite3_reset(st);
    }
    execRaw(db, "COMMIT");
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// The change made to every row: C01 grows by 1.5, C02 gets a value from the row's
// position, C03 becomes 7.
double newC01(double old) { return old + 1.5; }
// The position counts from 0 in the order the rows are read: the row at position 4 gets 1.0. The
// total over the table depends on the number of rows, not on their order.
double newC02(long pos) { return pos * 0.25; }
constexpr double kC03 = 7.0;

// Runs the read, change and write through the record set and returns the time of the whole, which
// includes the part given back in openMs, as both count from the same t0. Opening and closing the
// connection stay outside the time. The file keeps its changes, so each further run adds another
// 1.5 to C01: row 0 goes from 1.0 to 2.5, 4.0 and 5.5 over three runs.
double wideLayer(const QString& path, double* openMs) {
    pd::db::Connection conn;
    pd::bench::openDatabase(conn, path);
    const auto t0 = Clock::now();
    pd::db::Recordset rs;
    rs.open("SELECT * FROM FORM_WIDE", conn);
    *openMs = msSince(t0);
    // Advances in the loop header together with moveNext, so it matches the index i that wideRaw
    // passes to newC02.
    long pos = 0;
    for (rs.moveFirst(); !rs.EOF(); rs.moveNext(), ++pos) {
        rs.setValue("C01", pd::Variant(newC01(rs.value("C01").toDouble())));
        rs.setValue("C02", pd::Variant(newC02(pos)));
        rs.setValue("C03", pd::Variant(kC03));
    }
    rs.updateBatch();
    const double ms = msSince(t0);
    rs.close();
    conn.close();
    return ms;
}

// Mirrors wideLayer step by step with the clock around the same work. All 65 columns are read and
// kept, though three change, because the layer's SELECT * asks for all of them too.
double wideRaw(const QString& path, double* openMs) {
    sqlite3* db = openRaw(path);
    const auto t0 = Clock::now();
    // Keys and numbers in the table's column order: columns 0 to 4 fill key, and column 5 + c
    // fills v[c], so C01 is v[0].
    struct Row { sqlite3_int64 key[5]; double v[kWideCols]; };
    std::vector<Row> rows;
    sqlite3_stmt* sel = nullptr;
    check(sqlite3_prepare_v2(db, "SELECT * FROM FORM_WIDE", -1, &sel, nullptr), db, "prepare select");
    int rc;
    while ((rc = sqlite3_step(sel)) == SQLITE_ROW) {
        Row r;
        for (int k = 0; k < 5; ++k) r.key[k] = sqlite3_column_int64(sel, k);
        for (int c = 0; c < kWideCols; ++c) r.v[c] = sqlite3_column_double(sel, 5 + c);
        rows.push_back(r);
    }
    // The loop ends on anything but a row; this tells the normal end (DONE) from a read that
    // failed halfway.
    check(rc, db, "select");
    sqlite3_finalize(sel);
    *openMs = msSince(t0);

    // The values as read are needed later for the WHERE clause, after rows has been overwritten.
    // The copy is made inside the timed part and counts towards the raw side's time.
    std::vector<Row> old = rows;
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i].v[0] = newC01(rows[i].v[0]);
        rows[i].v[1] = newC02(static_cast<long>(i));
        rows[i].v[2] = kC03;
    }
    sqlite3_stmt* upd = nullptr;
    // Like the layer's batch, a row is written only while it still holds the
    // values read for the columns being changed.
    check(sqlite3_prepare_v2(db,
                             "UPDATE FORM_WIDE SET C01 = ?, C02 = ?, C03 = ? WHERE FISCAL_YEAR = ? "
                             "AND PERIOD_ID = ? AND COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ? "
                             "AND C01 = ? AND C02 = ? AND C03 = ?",
                             -1, &upd, nullptr),
          db, "prepare update");
    // Without the transaction each UPDATE would commit on its own, and the raw time would measure
    // commits rather than one batch.
    execRaw(db, "BEGIN");
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        // Parameters run in the order of the statement text: 1 to 3 the new values, 4 to 8 the
        // keys, 9 to 11 the old values.
        for (int c = 0; c < 3; ++c) sqlite3_bind_double(upd, 1 + c, r.v[c]);
        for (int k = 0; k < 5; ++k) sqlite3_bind_int64(upd, 4 + k, r.key[k]);
        for (int c = 0; c < 3; ++c) sqlite3_bind_double(upd, 9 + c, old[i].v[c]);
        check(sqlite3_step(upd), db, "update");
        // An UPDATE whose WHERE matches nothing still ends with DONE, so the row count is what
        // shows a miss. SQLite counts a matched row even when the new values equal the old ones,
        // as C02 and C03 do from the second run on.
        if (sqlite3_changes(db) != 1) throw std::runtime_error("update missed its row");
        // A statement that has been stepped must be reset before it takes new bindings for the
        // next row.
        sqlite3_reset(upd);
    }
    execRaw(db, "COMMIT");
    sqlite3_finalize(upd);
    const double ms = msSince(t0);
    sqlite3_close(db);
    return ms;
}

// Both runs must have left the same values behind.
double wideChecksum(const QString& path) {
    // The weights 1, 3 and 7 keep the columns apart, so that values written to the wrong column
    // change the result. An aggregate without GROUP BY yields one row, so a single step is enough.
    sqlite3* db = openRaw(path);
    sqlite3_stmt* st = nullptr;
    check(sqlite3_prepare_v2(db, "SELECT SUM(C01) + SUM(C02) * 3 + SUM(C03) * 7 FROM FORM_WIDE", -1, &st,
                             nullptr),
          db, "prepare checksum");
    check(sqlite3_step(st), db, "checksum");
    const double v = sqlite3_column_double(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return v;
}

// ---------------------------------------------------------------- (b) certificate keys

void createCertTable(const QString& path, int rows) {
    sqlite3* db = openRaw(path);
    std::string ddl = std::string("CREATE TABLE FORM_CERT (") + kKeyDecl;
    // The order D, L, T in this list must match the order of the binds below, which simply count p
    // upwards.
    std::string cols;
    for (int c = 1; c <= kCertDoubles; ++c) cols += ", " + col("D", c);
    for (int c = 1; c <= kCertLongs; ++c) cols += ", " + col("L", c);
    for (int c = 1; c <= kCertTexts; ++c) cols += ", " + col("T", c);
    for (int c = 1; c <= kCertDoubles; ++c) ddl += ", " + col("D", c) + " DOUBLE";
    for (int c = 1; c <= kCertLongs; ++c) ddl += ", " + col("L", c) + " LONG";
    for (int c = 1; c <= kCertTexts; ++c) ddl += ", " + col("T", c) + " TEXT(50) COLLATE NOCASE";
    ddl += std::string(", PRIMARY KEY (") + kKeys + "))";
    execRaw(db, ddl);

    std::string ins = std::string("INSERT INTO FORM_CERT (") + kKeys + cols + ") VALUES (?, ?, ?, ?, ?";
    for (int c = 0; c < kCertDoubles + kCertLongs + kCertTexts; ++c) ins += ", ?";
    ins += ")";
    sqlite3_stmt* st = nullptr;
    check(sqlite3_prepare_v2(db, ins.c_str(), -1, &st, nullptr), db, "prepare insert");
    execRaw(db, "BEGIN");
    for (int i = 0; i < rows; ++i) {
        bindKeys(st, 1, i);
        int p = 6;
        // ADA-like values with two decimals, some whole, some zero.
        for (int c = 1; c <= kCertDoubles; ++c)
            sqlite3_bind_double(st, p++, (c % 4 == 0) ? 0.0 : ((i * 37 + c * 101) % 100000) / 100.0);
        for (int c = 1; c <= kCertLongs; ++c) sqlite3_bind_int(st, p++, (i * c) % 50000);
        for (int c = 1; c <= kCertTexts; ++c) {
            const std::string t = "Line " + std::to_string(i % 1000) + (c == 1 ? " Yes" : " N");
            // t is gone before the statement is stepped, so SQLITE_TRANSIENT makes SQLite take its
            // own copy.
            sqlite3_bind_text(st, p++, t.c_str(), -1, SQLITE_TRANSIENT);
        }
        check(sqlite3_step(st), db, "insert");
        sqlite3_reset(st);
    }
    execRaw(db, "COMMIT");
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// Sum of the row keys (as unsigned) so the two runs can be compared.
unsigned long long certLayer(const QString& path, double* ms) {
    pd::db::Connection conn;
    pd::bench::openDatabase(conn, path);
    const pd::clsMyCRC32 crc;
    unsigned long long sum = 0;
    // The CRC object and the connection are ready before the clock starts; the query, the
    // formatting and the checksum are timed.
    const auto t0 = Clock::now();
    pd::db::Recordset rs;
    rs.open("SELECT * FROM FORM_CERT", conn);
    const int n = rs.fieldCount();
    for (rs.moveFirst(); !rs.EOF(); rs.moveNext()) {
        // The fields are joined in column order with no separator. certRaw must build the very
        // same text, or the keys differ.
        QString text;
        for (int i = 0; i < n; ++i) text += pd::vb::str(rs.field(i).value());
        // Going through a 32-bit unsigned type keeps a key with its top bit set from being added
        // as a negative number. A sum does not depend on the order in which rows arrive.
        sum += static_cast<std::uint32_t>(crc.GetCRC32(text));
    }
    *ms = msSince(t0);
    rs.close();
    conn.close();
    return sum;
}

// The same columns read with the C API, each turned into the value the layer holds
// for its declared type (DOUBLE a Double, LONG a Long, TEXT a String) and formatted
// by the same rule.
unsigned long long certRaw(const QString& path, double* ms) {
    sqlite3* db = openRaw(path);
    const pd::clsMyCRC32 crc;
    unsigned long long sum = 0;
    const auto t0 = Clock::now();
    sqlite3_stmt* st = nullptr;
    check(sqlite3_prepare_v2(db, "SELECT * FROM FORM_CERT", -1, &st, nullptr), db, "prepare select");
    const int n = sqlite3_column_count(st);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        QString text;
        for (int i = 0; i < n; ++i) {
            pd::Variant v;
            // The choice follows the type of the stored value. A DOUBLE column has REAL affinity,
            // so even a whole value such as 0.0 arrives as SQLITE_FLOAT and is formatted as a
            // Double.
            switch (sqlite3_column_type(st, i)) {
            case SQLITE_INTEGER:
                v = pd::Variant(static_cast<std::int64_t>(sqlite3_column_int64(st, i)));
                break;
            case SQLITE_FLOAT:
                v = pd::Variant(sqlite3_column_double(st, i));
                break;
            case SQLITE_TEXT:
                // The text pointer is valid only until the next step, so the QString is built from
                // it at once.
                v = pd::Variant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                                  sqlite3_column_bytes(st, i)));
                break;
            default:
                v = pd::Variant::null();
                break;
            }
            text += pd::vb::str(v);
        }
        sum += static_cast<std::uint32_t>(crc.GetCRC32(text));
    }
    check(rc, db, "select");
    sqlite3_finalize(st);
    *ms = msSince(t0);
    sqlite3_close(db);
    return sum;
}

void report(const char* what, double layerMs, double rawMs, double goal) {
    pd::bench::ratioRow(what, layerMs, "ms", "raw SQLite, same statements", rawMs, goal);
}

}  // namespace

// Returns 0 when the runs finish, 1 on an error and 2 on a bad scale. Differing results print a
// warning and leave the exit code at 0.
int main(int argc, char** argv) {
    double scale = 1.0;
    if (argc > 1) {
        scale = std::atof(argv[1]);
        // Text that is no number gives 0 from atof and is refused here; the negated test also
        // refuses NaN.
        if (!(scale > 0.0) || scale > 10.0) {
            std::fprintf(stderr, "usage: pd_bench [scale between 0 and 10]\n");
            return 2;
        }
    }
    // A very small scale would cut down to 0 rows: 10000 * 0.00001 is 0.1, which becomes 0 and is
    // raised to 1.
    const int wideRows = std::max(1, static_cast<int>(10000 * scale));
    const int certRows = std::max(1, static_cast<int>(100000 * scale));

    // Removes the folder and its databases when main returns, so it must outlive every run below.
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "cannot create a temporary folder\n");
        return 1;
    }
    try {
        const auto total0 = Clock::now();

        std::printf("(a) wide form table: %d rows x %d columns (5 keys + %d numbers); "
                    "read all, change 3 columns of every row, write back in one batch\n",
                    wideRows, 5 + kWideCols, kWideCols);
        // Each side writes, so each has its own file with the same starting rows; after equal
        // numbers of runs both must hold the same values.
        const QString wideLayerDb = dir.filePath("wide_layer.db");
        const QString wideRawDb = dir.filePath("wide_raw.db");
        createWideTable(wideLayerDb, wideRows);
        createWideTable(wideRawDb, wideRows);
        // Starts above any real time, so the first run replaces it in std::min.
        double layerOpen = 1e300, rawOpen = 1e300, layerMs = 1e300, rawMs = 1e300;
        for (int run = 0; run < kRuns; ++run) {
            double open = 0, ms = 0;
            for (int side = 0; side < 2; ++side) {
                // Run 0 takes the layer at side 0, run 1 at side 1, run 2 at side 0 again.
                if ((side + run) % 2 == 0) {
                    ms = wideLayer(wideLayerDb, &open);
                    layerOpen = std::min(layerOpen, open);
                    layerMs = std::min(layerMs, ms);
                } else {
                    ms = wideRaw(wideRawDb, &open);
                    rawOpen = std::min(rawOpen, open);
                    rawMs = std::min(rawMs, ms);
                }
            }
        }
        report("record set: read 10,000 wide rows", layerOpen, rawOpen, 1.1);
        report("record set: read, change, write back", layerMs, rawMs, 1.1);
        // Exact comparison works here because every value is a multiple of 0.25 and the sums stay
        // well within a double's exact range.
        if (wideChecksum(wideLayerDb) != wideChecksum(wideRawDb))
            std::printf("  WARNING: the two runs left different values\n");

        std::printf("(b) certificate keys: %d rows x %d columns; CRC-32 of each row's text\n", certRows,
                    5 + kCertDoubles + kCertLongs + kCertTexts);
        // Both sides only read this table, so one file serves all the runs.
        const QString certDb = dir.filePath("cert.db");
        createCertTable(certDb, certRows);
        double certLayerMs = 1e300, certRawMs = 1e300;
        bool same = true;
        for (int run = 0; run < kRuns; ++run) {
            double layer = 0, raw = 0;
            unsigned long long a = 0, b = 0;
            if (run % 2 == 0) {
                a = certLayer(certDb, &layer);
                b = certRaw(certDb, &raw);
            } else {
                b = certRaw(certDb, &raw);
                a = certLayer(certDb, &layer);
            }
            certLayerMs = std::min(certLayerMs, layer);
            certRawMs = std::min(certRawMs, raw);
            // Once false it stays false, so one differing run is enough for the warning.
            same = same && a == b;
        }
        report("record set: certificate keys (CRC-32)", certLayerMs, certRawMs, 2.0);
        if (!same) std::printf("  WARNING: the two runs computed different keys\n");

        std::printf("total run %.1f s\n", msSince(total0) / 1000.0);
    } catch (const pd::VbError& e) {
        std::fprintf(stderr, "error %d: %s\n", e.number(), qPrintable(e.description()));
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 1;
    }
    return 0;
}
