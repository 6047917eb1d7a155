#pragma once
// What the acceptance checks and the merge of the certified import share: the
// form sets that decide which rows a group takes, and small readers of the
// file's tables.

#include "exchange/CertifiedImport.h"
#include "exchange/SqlRows.h"
#include "platform/runtime/Variant.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace pd::exchange::rules {

// Opens view as a read-only view of the bytes of file (a database in memory)
// with the defensive settings of an outside file (hardenOutsideDatabase), for
// another thread to read while nothing writes to the file; false where it
// cannot be.
bool openViewOfFile(db::Connection& view, const db::Connection& file);

// Forms whose rows cover a whole district (every school of it).
bool isDistrictWideForm(const QString& group);
// The child tables of a form kept in two or three tables, in merge order.
QStringList childTables(const QString& group);
// Whether a child table's rows belong to the main row's school (false: to the
// whole district, as the adult education rows of the county office).
bool childKeyedBySchool(const QString& childTable);

// Runs a statement whose columns are ids and hands each row's ids (nothing
// for a value that is no whole number) to take, until take returns false.
// Returns false when take stopped it.
using IdRow = std::vector<std::optional<qint64>>;
bool eachIdRow(db::Connection& conn, const QString& sql, const db::Params& params,
               const std::function<bool(const IdRow&)>& take);

// Whether the statement gives a row.
bool anyRow(db::Connection& conn, const QString& sql, const db::Params& params = {});

// A whole number held by a value (a number or digits); nothing for Null, a
// fraction or other text.
std::optional<qint64> idOf(const Variant& v);

// The table's column names in stored order, upper-cased.
QStringList tableColumns(db::Connection& conn, const QString& table);
// Why the file's table has not the working table's columns, matched by their
// names in any order, in words naming the columns; "" when it has them.
QString columnsDifference(db::Connection& file, db::Connection& working, const QString& table);

// The group's table in the working database: the catalog's form name when
// the catalog holds the group and the working database has such a table;
// empty otherwise (the group is passed over).
QString groupTable(db::Connection& working, const QString& group);

// What the checks and the merge ask of the two databases' catalogs again and
// again (a group's table, a form's number, whether a table is there, its
// columns), each asked once for an import. Neither database's tables change
// while the answers are kept.
class Lookups {
public:
    Lookups(db::Connection& file, db::Connection& working) : m_file(file), m_working(working) {}
    // As groupTable(working, group).
    QString groupTable(const QString& group);
    // The catalog's FORM_NO of a group's table (upper-case), Null when none.
    Variant formNo(const QString& table);
    // The catalog's FORM_DISPLAY_NAME of a group named in any case, "" when none.
    QString displayName(const QString& group);
    bool fileHas(const QString& table);
    bool workingHas(const QString& table);
    // As tableColumns(working, table).
    const QStringList& workingColumns(const QString& table);

private:
    db::Connection& m_file;
    db::Connection& m_working;
    QHash<QString, QString> m_groupTables, m_displayNames;
    QHash<QString, Variant> m_formNumbers;
    QHash<QString, bool> m_fileTables, m_workingTables;
    QHash<QString, QStringList> m_columns;
};

// The LEAs (county, district, school) of the file's status rows are the LEAs
// the file declares; it declares none when an id of them is not a whole
// number. Reads every status row, its county, district and school first and
// then the columns of more (a list of the program's own expressions, with
// params), and hands each row whose LEA is whole to take; false, at the first
// whose LEA is not.
using Lea = std::tuple<qint64, qint64, qint64>;
// The hash of a run of ids: each id mixed in full, so that ids close
// together land far apart.
inline std::size_t hashIds(std::initializer_list<std::int64_t> ids) noexcept {
    std::uint64_t h = 0;
    for (const std::int64_t v : ids) {
        std::uint64_t x = h ^ (static_cast<std::uint64_t>(v) + 0x9e3779b97f4a7c15ULL);
        x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
        x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
        h = x ^ (x >> 31);
    }
    return static_cast<std::size_t>(h);
}
struct LeaHash {
    std::size_t operator()(const Lea& lea) const noexcept {
        return hashIds({std::get<0>(lea), std::get<1>(lea), std::get<2>(lea)});
    }
    std::size_t operator()(const std::pair<qint64, qint64>& district) const noexcept {
        return hashIds({district.first, district.second});
    }
};
bool eachDeclaredLea(db::Connection& file, const QString& more, const db::Params& params,
                     const std::function<void(const IdRow&)>& take);

// The first table the file brings rows for (its notes, answers and contacts,
// each listed group's form table and its child tables) that the working
// database has no table for; "" when every such table is there. A table the
// file has without rows needs none.
QString workingTableMissingForRows(db::Connection& file, db::Connection& working);
// Why the file is refused for that table.
QString missingWorkingTableText(const QString& table);

// How many rows of a listed pair's form the connection's tables hold for the
// LEA in the year and period: the rows of the form's table (of the whole
// district for a district-wide form and GATE, else of the school), with
// children its child tables' rows as well. Zero where there is no such
// table. Each table's statement is prepared once; the tables do not change
// while it is kept.
class FormRows {
public:
    explicit FormRows(db::Connection& conn) : m_conn(conn) {}
    long ofPair(const QString& group, const Variant& year, const Variant& period, const Lea& lea, bool children);
    // The rows of one of them: the form's table (table is group) or a child table.
    long ofTable(const QString& group, const QString& table, const Variant& year, const Variant& period, const Lea& lea);

    // ofPair of every LEA at once, one pass over each table: of(lea) gives
    // what ofPair gives (an LEA with no rows, 0).
    struct EveryLea {
        std::unordered_map<Lea, long, LeaHash> bySchool;
        std::unordered_map<std::pair<qint64, qint64>, long, LeaHash> byDistrict;
        long of(const Lea& lea) const;
    };
    EveryLea ofEveryLea(const QString& group, const Variant& year, const Variant& period, bool children);
    // How ofEveryLea counts a row of one of the group's tables (table is
    // group, or a child table) that a reader of its own has read: by
    // district, or by school; and the row's county, district and school ids
    // (as eachIdRow reads them) counted into every.
    static bool countsByDistrict(const QString& group, const QString& table);
    static void countRow(EveryLea& every, bool byDistrict, const std::optional<qint64>& county,
                         const std::optional<qint64>& district, const std::optional<qint64>& school);

private:
    struct Counter {
        std::unique_ptr<db::Statement> count;   // none where the connection has no such table
        QString stored;                         // the table as the connection names it
        bool byDistrict = false;
    };
    Counter& counter(const QString& group, const QString& table);

    db::Connection& m_conn;
    std::map<QString, Counter> m_counters;   // by upper-case table
};

// What readers of one database as it stands (connections whose snapshots
// are the same) read of it once for all of them: the first reader that asks
// reads it, while the others that ask wait for it. FormRows::ofEveryLea of
// each group, year and period (values that read alike ask the same), and
// whether every status row's LEA ids are whole numbers.
class SharedEveryLea {
public:
    const FormRows::EveryLea& of(FormRows& rows, const QString& group, const Variant& year, const Variant& period);
    bool declaredLeasAreIds(db::Connection& file);

private:
    std::mutex m_lock;
    std::map<std::tuple<QString, QString, QString>, std::shared_future<FormRows::EveryLea>> m_counted;
    std::once_flag m_declaredOnce;
    bool m_declared = false;
};

// The file's own LEA: the LEA of the logon that exported it, which certifies
// the forms the file holds. The export names it in the file's table of that
// name (ownLeaTable), one row of COUNTY_ID, SCHOOL_DISTRICT_ID and SCHOOL_ID,
// each a whole number. A file of the earlier layout (and a county auditor's)
// has no such table.
const QString& ownLeaTable();
void writeOwnLea(db::Connection& file, const Lea& own);
struct OwnLea {
    bool named = false;       // the file has the table
    std::optional<Lea> lea;   // the LEA it names
    // Why the file is refused: its table has other columns, names no LEA or
    // more than one, or an id that is not stored as a whole number ("" when
    // it names one or has no table).
    QString fault;
};
OwnLea fileOwnLea(db::Connection& file);

// The file's certifier, the LEA whose answers and contact row the file
// brings beside those of its forms' LEAs, as the file proves it; its name
// proves nothing (a file imports the same under any name). The LEA it names
// as its own counts where the file holds its contact row and it is an LEA of
// the listed pairs (EXPORT_FILE_INFO) or one that may certify them: the
// district of a listed school, the county office or a SELPA of a listed
// LEA's county, the county office that is the administrative unit
// (AU_COUNTY, as directory's OVM_LEAS holds it) of a listed SELPA. A file of
// the earlier layout names none: its certifier is the LEA of its contact row
// that may certify the listed pairs; where the rows of several LEAs may, the
// one whose contact row names the contact the listed pairs carry (of their
// year and period), and none where no one or more than one does. Each LEA
// put forward and not proven is in unproven, with why (a clause for the log).
struct Certifier {
    struct Unproven {
        Lea lea;
        QString why;
    };
    std::optional<Lea> lea;
    std::vector<Unproven> unproven;
};
Certifier fileCertifier(db::Connection& file, db::Connection& directory);

// The LEAs the file's form notes, certification answers and contacts may
// belong to (the file's scope), the one rule of the export, which carries
// only these, and of the import, which takes only these: the LEAs whose
// forms the file holds (a listed pair, EXPORT_FILE_INFO, whose form's table
// holds rows of the LEA; a status row alone declares no LEA) and those that
// certify their forms: each such LEA's district, the county offices and
// SELPAs of their counties (as directory's OVM_LEAS holds them), and the
// district of each such school; and the file's certifier (fileCertifier).
// Nothing when an id of the file's status rows is not a whole number.
std::optional<std::set<Lea>> fileScopeLeas(db::Connection& file, db::Connection& directory);
// The scope in its two parts, for a reader that takes them apart: the LEAs
// of the listed pairs whose form tables hold their rows (reads EXPORT_FILE_INFO
// and the form tables alone; nothing when an id of the file's status rows is
// not a whole number), and the rest of the scope added to them (reads the
// directory; own: the file's certifier, if any). A writer of the file that has
// the listed pairs before they are written names them in listed: a statement
// whose rows are those EXPORT_FILE_INFO is to hold, as it will store them
// (group, year, period, county, district, school, in its order).
// Readers of parts of the listed pairs share their counts in shared.
std::optional<std::set<Lea>> listedScopeLeas(db::Connection& file, const QString& listed = QString(),
                                             SharedEveryLea* shared = nullptr);
void completeFileScope(std::set<Lea>& scope, db::Connection& directory, const std::optional<Lea>& own);
// The tables whose rows the file's scope bounds.
const QStringList& scopedNoteTables();
// Each row of those tables whose LEA is outside the file's scope, naming the
// table and the row's LEA and why (the merge takes none of them and says so),
// in the tables' order (a row of an LEA the file puts forward as its
// certifier without proving it also says why, from certifier).
QStringList rowsOutsideFileScope(db::Connection& file, const std::set<Lea>& scope, const Certifier* certifier);
// Why a row of those tables with these ids (its county, district and school)
// is outside the file's scope, as rowsOutsideFileScope says it after the row's
// words (scopedRowWords: the table and the row's LEA).
QString outsideFileScopeText(const IdRow& id, const Certifier* certifier);
QString scopedRowWords(const QString& table, const IdRow& id);
// Whether a row of those tables with these ids is within the scope.
bool withinFileScope(const IdRow& id, const std::set<Lea>& scope);

// Every row of the file belongs to the year and period; every form row the
// merge would write and every export row belongs to an LEA the file declares;
// every group table matches the working table's columns; every merged LEA has
// its exported status row. (The LEAs of answers, contacts and notes are
// bounded by the file's scope: the merge leaves the others, rowsOutsideFileScope.)
// With scans, the reads of every row of a table that the check makes last
// are handed there instead, each to run on a connection to the file (one
// thread's at a time) and to give whether the table's rows pass; the file is
// within its declared scope when this gives true and every scan does.
// A listed pair without its status row (of its LEA, or of its form) is named
// in why, with what it lacks, and so is a row of another year or period or
// of an LEA the status rows do not declare, with what is wrong with it (by a
// scan, in the why it is handed); the other refusals leave why as it was.
using FileScan = std::function<bool(db::Connection& file, QString* why)>;
bool rowsWithinDeclaredScope(db::Connection& file, db::Connection& working, const ImportScope& scope,
                             std::vector<FileScan>* scans = nullptr, QString* why = nullptr);

}  // namespace pd::exchange::rules
