// Opening a certified data file privately and the acceptance checks of the
// certified import.

#include "exchange/CertifiedImport.h"
#include "exchange/CertifiedImportRules.h"
#include "entry_screen_services/FormTables.h"
#include "exchange/ImportedValues.h"

#include "platform/db/Recordset.h"
#include "platform/db/SealedFile.h"
#include "platform/db/Statement.h"
#include "platform/db/Storage.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>

#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <tuple>
#include <unordered_set>
#include <utility>

namespace pd::exchange {

// ---- The private copy --------------------------------------------------------

CertifiedSource::CertifiedSource() = default;
CertifiedSource::~CertifiedSource() { close(); }

void CertifiedSource::close() { m_conn.close(); }

CertifiedSource::Failure CertifiedSource::open(const QString& sealedPath, const QString& password) {
    close();
    db::sealed::PlainImage image;
    try {
        image = db::sealed::unsealToMemory(sealedPath, password);
    } catch (const db::sealed::SealError& e) {
        return e.kind() == db::sealed::SealError::Kind::Damaged || e.kind() == db::sealed::SealError::Kind::Truncated
                   ? Failure::Damaged
                   : Failure::CannotOpen;
    }
    return openImage(std::move(image));
}

CertifiedSource::Failure CertifiedSource::openPlain(const QString& plainPath) {
    close();
    try {
        return openImage(db::sealed::PlainImage::ofFile(plainPath));
    } catch (const db::sealed::SealError&) {
        return Failure::CannotOpen;
    }
}

CertifiedSource::Failure CertifiedSource::openImage(db::sealed::PlainImage image) {
    try {
        const auto size = static_cast<std::int64_t>(image.size());
        const auto capacity = static_cast<std::int64_t>(image.capacity());
        m_conn.openImage(image.release(), size, capacity);
    } catch (const std::exception&) {
        close();
        return Failure::CannotOpen;
    }
    if (!hardenOutsideDatabase(m_conn)) {
        close();
        return Failure::Damaged;
    }
    return Failure::None;
}

int removeImportLeftovers() {
    const QDir temp = QDir::temp();
    int removed = 0;
    const QFileInfoList folders = temp.entryInfoList({QStringLiteral("pd-unsealed-??????"), QStringLiteral("pd-import-??????")},
                                                     QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QFileInfo& f : folders) {
        if (f.ownerId() != static_cast<uint>(::getuid())) continue;   // another user's
        if (QDir(f.absoluteFilePath()).removeRecursively()) ++removed;
    }
    return removed;
}

bool hardenOutsideDatabase(db::Connection& conn) {
    if (!conn.restrictToPlainData()) return false;
    try {
        conn.execute(QStringLiteral("PRAGMA cell_size_check = ON"));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

QString fileDamage(db::Connection& conn) {
    QString found;
    try {
        // The first of SQLite's findings is enough to name the damage.
        found = conn.scalar(QStringLiteral("PRAGMA integrity_check(1)")).toString();
        if (found == QLatin1String("ok")) return QString();
    } catch (const std::exception& e) {
        found = db::databaseReason(e);
    }
    // SQLite's own words for a damaged file, then what its check found.
    return QStringLiteral("The file is damaged (database disk image is malformed): %1.").arg(found.simplified());
}

namespace {

// A thread that is waited for when it goes out of scope.
class JoinedThread {
public:
    JoinedThread() = default;
    template <typename F>
    explicit JoinedThread(F f) : m_thread(std::move(f)) {}
    ~JoinedThread() { join(); }
    JoinedThread(const JoinedThread&) = delete;
    JoinedThread& operator=(const JoinedThread&) = delete;
    JoinedThread& operator=(JoinedThread&& other) noexcept {
        join();
        m_thread = std::move(other.m_thread);
        return *this;
    }
    void join() {
        if (m_thread.joinable()) m_thread.join();
    }

private:
    std::thread m_thread;
};

}  // namespace

// ---- Helpers shared with the merge ------------------------------------------

namespace rules {

bool openViewOfFile(db::Connection& view, const db::Connection& file) {
    try {
        view.openViewOf(file);
        if (hardenOutsideDatabase(view)) return true;
        view.close();
        return false;
    } catch (const std::exception&) {
        view.close();
        return false;
    }
}

std::optional<qint64> idOf(const Variant& v) {
    if (v.isNull() || v.isEmpty()) return std::nullopt;
    if (v.isNumeric()) {
        const double d = v.rawNumber();
        if (d != static_cast<double>(static_cast<qint64>(d))) return std::nullopt;
        return static_cast<qint64>(d);
    }
    if (v.isString()) {
        bool ok = false;
        const qint64 n = v.rawString().trimmed().toLongLong(&ok);
        if (ok) return n;
    }
    return std::nullopt;
}

QStringList tableColumns(db::Connection& conn, const QString& table) {
    QStringList names;
    db::Recordset rs;
    rs.open(QStringLiteral("SELECT name FROM pragma_table_info(?, 'main') ORDER BY cid"), conn, {Variant(table)});
    for (; !rs.EOF(); rs.moveNext()) names << rs.value(QStringLiteral("name")).toString().toUpper();
    return names;
}

QString columnsDifference(db::Connection& file, db::Connection& working, const QString& table) {
    // By their names: a database made before a column was added keeps it
    // last, a fresh one where the schema puts it.
    const QStringList here = tableColumns(working, table), there = tableColumns(file, table);
    QStringList lacks, more;
    for (const QString& c : here)
        if (!there.contains(c)) lacks << c;
    for (const QString& c : there)
        if (!here.contains(c)) more << c;
    if (here.isEmpty()) return QStringLiteral("The working database has no table %1 to take the file's rows.").arg(table);
    if (lacks.isEmpty() && more.isEmpty()) return QString();
    QStringList said;
    if (!lacks.isEmpty()) said << QStringLiteral("lacks the column(s) %1").arg(lacks.join(QStringLiteral(", ")));
    if (!more.isEmpty()) said << QStringLiteral("holds the column(s) %1 that the working database's lacks").arg(more.join(QStringLiteral(", ")));
    return QStringLiteral("The file's table %1 %2: it was written by another version of the program.")
        .arg(table, said.join(QStringLiteral(" and ")));
}


// ---- Every row within the file's declared scope -----------------------------

namespace {

// Ids of a row, hashed for the look-ups every row of the file makes.
struct IdsHash {
    template <typename Ids>
    std::size_t operator()(const Ids& ids) const {
        std::size_t h = 0;
        std::apply([&](const auto&... id) { ((h = h * 1000003u ^ std::hash<qint64>()(id)), ...); }, ids);
        return h;
    }
};

struct Declared {
    std::unordered_set<Lea, IdsHash> leas;
    std::unordered_set<std::pair<qint64, qint64>, IdsHash> districts;
};

enum class LeaRule { Exact, WholeDistrict, Any };

QString idText(const std::optional<qint64>& v) { return v ? QString::number(*v) : QStringLiteral("(none)"); }

// What is wrong with a row's ids, year and period (id: the county, district
// and school, then the year and period) for the import's year and period;
// empty when nothing is.
QString timeFault(const IdRow& id, const ImportScope& scope) {
    const auto &c = id[0], &d = id[1], &s = id[2], &y = id[3], &p = id[4];
    if (!c || !d || !s || !y || !p) return QStringLiteral("an id, year or period of it is no whole number");
    if (*y != scope.year || *p != scope.period)
        return QStringLiteral("it is of fiscal year %1, period %2, where the import is of fiscal year %3, period %4")
            .arg(*y)
            .arg(*p)
            .arg(scope.year)
            .arg(scope.period);
    return QString();
}

// A refused row in words: the table, the row's LEA, year and period, and the rule it breaks.
QString refusedRowText(const QString& table, const IdRow& id, const QString& wrong) {
    return scopedRowWords(table, id) + QStringLiteral(", FISCAL_YEAR = ") + idText(id[3]) + QStringLiteral(", PERIOD_ID = ") +
           idText(id[4]) + QStringLiteral(": ") + wrong + QLatin1Char('.');
}

// Reads the five scope columns of every row of a table and tests each; the
// first row that fails is named in why, with what is wrong with it.
bool rowsPass(db::Connection& file, const QString& table, const ImportScope& scope, const Declared& declared,
              LeaRule rule, QString* why) {
    QString wrong;
    IdRow failed;
    const bool passed = eachIdRow(
        file,
        QStringLiteral("SELECT COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, PERIOD_ID FROM ") +
            db::detail::quoteIdent(table),
        {}, [&](const IdRow& id) {
            wrong = timeFault(id, scope);
            if (wrong.isEmpty() && ((rule == LeaRule::WholeDistrict && !declared.districts.count({*id[0], *id[1]})) ||
                                    (rule == LeaRule::Exact && !declared.leas.count({*id[0], *id[1], *id[2]}))))
                wrong = QStringLiteral("its LEA is none of those the file's status rows declare");
            if (wrong.isEmpty()) return true;
            failed = id;
            return false;
        });
    if (!passed && why) *why = refusedRowText(table, failed, wrong);
    return passed;
}

}  // namespace

QString missingWorkingTableText(const QString& table) {
    return QStringLiteral("The working database has no table %1 for the file's rows of it.").arg(table);
}

QString workingTableMissingForRows(db::Connection& file, db::Connection& working) {
    QStringList tables = scopedNoteTables();
    if (hasTable(file, QStringLiteral("EXPORT_FILE_INFO"))) {
        db::Statement groups(file, QStringLiteral("SELECT DISTINCT FORM_GROUP_NAME FROM EXPORT_FILE_INFO"));
        while (groups.next()) {
            const Variant group = groups.value(0);
            if (!group.isString() || group.rawString().trimmed().isEmpty()) continue;
            tables << group.rawString() << childTables(group.rawString());
        }
    }
    for (const QString& table : tables) {
        // The file's own table of that name, quoted: a group's name is the file's text.
        const QString inFile = tableNamed(file, table);
        if (inFile.isEmpty() || hasTable(working, table)) continue;
        if (anyRow(file, QStringLiteral("SELECT 1 FROM ") + db::detail::quoteIdent(inFile) + QStringLiteral(" LIMIT 1")))
            return inFile;
    }
    return QString();
}

bool rowsWithinDeclaredScope(db::Connection& file, db::Connection& working, const ImportScope& scope,
                             std::vector<FileScan>* scans, QString* why) {
    // The LEAs the status rows declare (each id a whole number, or the file
    // declares none), and the status rows of the year and period, by form
    // and LEA: one read of the status rows.
    const auto shared = std::make_shared<Declared>();
    Declared& declared = *shared;
    // Each table's rows read here, or handed to scans.
    std::vector<FileScan> own;
    std::vector<FileScan>& reads = scans ? *scans : own;
    const auto pass = [&](const QString& table, LeaRule rule) {
        reads.push_back([shared, table, rule, scope](db::Connection& f, QString* wrong) {
            return rowsPass(f, table, scope, *shared, rule, wrong);
        });
    };
    // The status rows are read on a view of the file beside the read of the
    // export rows (where no view opens, after it, on the file's connection);
    // then each export row is tested in the list's order.
    std::unordered_set<std::tuple<qint64, qint64, qint64, qint64>, IdsHash> statusRows;
    bool declaredRead = false;
    std::exception_ptr declaredFault;
    const auto readDeclared = [&](db::Connection& f) {
        try {
            declaredRead = eachDeclaredLea(f, QStringLiteral("FORM_NO, FISCAL_YEAR = ? AND PERIOD_ID = ?"),
                                           {Variant(scope.year), Variant(scope.period)}, [&](const IdRow& id) {
                                               declared.leas.insert({*id[0], *id[1], *id[2]});
                                               if (id[4] && *id[4] != 0 && id[3])
                                                   statusRows.insert({*id[3], *id[0], *id[1], *id[2]});
                                           });
        } catch (...) {
            declaredFault = std::current_exception();
        }
    };
    db::Connection statusView;
    JoinedThread statusReader;
    const bool beside = openViewOfFile(statusView, file);
    if (beside) statusReader = JoinedThread([&] { readDeclared(statusView); });

    // The export rows: their ids, and the table of their group (the groups
    // the merge takes), with the tables' form numbers.
    Lookups lookups(file, working);
    struct Listed {
        std::optional<qint64> c, d, s, y, p;
        qsizetype tableAt, groupAt;
    };
    std::vector<Listed> listed;
    QStringList tables, groups;   // groups: each run of the list's group texts, as the rows name them
    std::vector<std::optional<qint64>> forms;
    {
        db::Statement info(file, QStringLiteral("SELECT FORM_GROUP_NAME, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                                                "FISCAL_YEAR, PERIOD_ID FROM EXPORT_FILE_INFO"));
        info.start();
        // The group of the row before, as its text is stored (a row of another
        // kind of value looks its group up again), and its table: the list gives
        // a group's rows one after another.
        std::optional<QByteArray> lastGroup;
        bool lastNull = false;
        qsizetype tableAt = -1;
        const auto id = [&](int i) {
            return info.storedAs(i) == db::StoredAs::Integer ? std::optional<qint64>(info.int64At(i)) : idOf(info.value(i));
        };
        while (info.next()) {
            const db::StoredAs groupType = info.storedAs(0);
            const bool sameGroup = (groupType == db::StoredAs::Null && lastNull) ||
                                   (groupType == db::StoredAs::Text && lastGroup && info.textAt(0) == *lastGroup);
            if (!sameGroup) {
                const Variant groupValue = info.value(0);
                lastNull = groupValue.isNull();
                if (groupType == db::StoredAs::Text) lastGroup = info.textAt(0).toByteArray();
                else lastGroup.reset();
                groups << (groupValue.isNull() ? QStringLiteral("(no group)") : groupValue.toString());
                const QString table = lookups.groupTable(groupValue.isNull() ? QString() : groupValue.toString());
                tableAt = table.isEmpty() ? -1 : tables.indexOf(table);
                if (!table.isEmpty() && tableAt < 0) {
                    tables << table;
                    forms.push_back(idOf(lookups.formNo(table)));
                    tableAt = tables.size() - 1;
                }
            }
            listed.push_back({id(1), id(2), id(3), id(4), id(5), tableAt, groups.size() - 1});
        }
    }
    statusReader.join();
    if (!beside) readDeclared(file);
    if (declaredFault) std::rethrow_exception(declaredFault);
    // A status row whose ids are no whole numbers declares no LEA: named.
    if (!declaredRead) {
        rowsPass(file, QStringLiteral("LEA_FORMS_STATUS"), scope, Declared{}, LeaRule::Any, why);
        return false;
    }
    for (const Lea& l : declared.leas) declared.districts.insert({std::get<0>(l), std::get<1>(l)});

    // Each export row of the year and period and of a declared LEA; the
    // groups' tables and their status rows.
    std::vector<bool> checked(static_cast<std::size_t>(tables.size()));   // by the table's place in tables
    // A listed pair without its status row refuses the file, naming the pair and what it lacks.
    const auto lacks = [&](const Listed& row, const QString& what) {
        if (why)
            *why = QStringLiteral("The file lists %1 of COUNTY_ID = %2, SCHOOL_DISTRICT_ID = %3, SCHOOL_ID = %4 without its "
                                  "status row: %5.")
                       .arg(groups.at(row.groupAt))
                       .arg(*row.c)
                       .arg(*row.d)
                       .arg(*row.s)
                       .arg(what);
        return false;
    };
    for (const Listed& row : listed) {
        const auto &c = row.c, &d = row.d, &s = row.s;
        // A listed pair of another year or period, or with ids that are none, names itself and the rule.
        if (const QString wrong = timeFault({c, d, s, row.y, row.p}, scope); !wrong.isEmpty()) {
            if (why)
                *why = QStringLiteral("The file lists %1 of COUNTY_ID = %2, SCHOOL_DISTRICT_ID = %3, SCHOOL_ID = %4, "
                                      "FISCAL_YEAR = %5, PERIOD_ID = %6: %7.")
                           .arg(groups.at(row.groupAt), idText(c), idText(d), idText(s), idText(row.y), idText(row.p),
                                wrong);
            return false;
        }
        if (!declared.leas.count({*c, *d, *s})) return lacks(row, QStringLiteral("the file holds no status row of that LEA"));
        if (row.tableAt < 0) continue;
        // A pair the file lists again passes again.
        const std::optional<qint64>& form = forms[static_cast<std::size_t>(row.tableAt)];
        if (!form)
            return lacks(row, QStringLiteral("the forms catalog here gives %1 no form number to find it by")
                                  .arg(tables.at(row.tableAt)));
        if (!statusRows.count({*form, *c, *d, *s}))
            return lacks(row, QStringLiteral("the file's status rows of that LEA hold none of form %1").arg(*form));
        if (checked[static_cast<std::size_t>(row.tableAt)]) continue;
        checked[static_cast<std::size_t>(row.tableAt)] = true;
        const QString& table = tables.at(row.tableAt);
        QStringList forms{table};
        forms << childTables(table);
        for (const QString& t : forms) {
            if (!lookups.workingHas(t)) continue;
            if (!lookups.fileHas(t)) return false;
            if (const QString differ = columnsDifference(file, working, t); !differ.isEmpty()) {
                if (why) *why = differ;
                return false;
            }
            const bool wholeDistrict = t == table ? formtables::rowsSpanSchools(t) : !childKeyedBySchool(t);
            pass(t, wholeDistrict ? LeaRule::WholeDistrict : LeaRule::Exact);
        }
    }
    for (const QString& table : scopedNoteTables())
        if (lookups.fileHas(table)) pass(table, LeaRule::Any);
    if (scans) return true;
    for (const FileScan& read : own)
        if (!read(file, why)) return false;
    return true;
}

}  // namespace rules

namespace {

using rules::idOf;

// A status row that the logon's rule refuses, in words: the ids the rule
// reads of it, its form and the rule.
QString statusRowText(const QString& ids, const Variant& form, const QString& rule) {
    return QStringLiteral("LEA_FORMS_STATUS, row with %1, FORM_NO = %2: %3.")
        .arg(ids, form.isNull() ? QStringLiteral("(none)") : form.toString(), rule);
}

// The first status row of the condition, named in why with the rule it
// breaks; true when there is one.
bool refusedStatusRow(db::Connection& file, const QString& where, const db::Params& params, const QString& rule,
                      QString* why) {
    db::Statement st(file,
                     QStringLiteral("SELECT COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FORM_NO FROM LEA_FORMS_STATUS WHERE ") +
                         where + QStringLiteral(" ORDER BY rowid LIMIT 1"),
                     params);
    if (!st.next()) return false;
    const auto text = [&](int i) {
        const Variant v = st.value(i);
        return v.isNull() ? QStringLiteral("(none)") : v.toString();
    };
    if (why)
        *why = statusRowText(QStringLiteral("COUNTY_ID = %1, SCHOOL_DISTRICT_ID = %2, SCHOOL_ID = %3")
                                 .arg(text(0), text(1), text(2)),
                             st.value(3), rule);
    return true;
}

// The status rows of other districts (or counties) than the logon's: the id
// of the column, and the form, of each.
struct OtherRows {
    QString column;
    std::vector<Variant> ids, forms;
};

OtherRows otherRows(db::Connection& file, const QString& column, const Variant& own) {
    OtherRows rows{column, {}, {}};
    // The column is one of the program's own names.
    db::Recordset rs;
    rs.open(QStringLiteral("SELECT %1, FORM_NO FROM LEA_FORMS_STATUS WHERE %1 IS NOT ? ORDER BY rowid").arg(column), file,
            {own});
    for (; !rs.EOF(); rs.moveNext()) {
        rows.ids.push_back(rs.field(0).value());
        rows.forms.push_back(rs.field(1).value());
    }
    return rows;
}

bool isSelpaForm(qint64 form) { return form == 100 || form == 101 || form == 102; }

// Rows of other districts (or counties) pass only as SELPA forms of an id the
// list holds; an empty list accepts none. The first that does not is named
// in why, with the rule.
bool othersPass(const OtherRows& rows, const std::set<qint64>& accepted, const QString& rule, QString* why) {
    for (size_t i = 0; i < rows.ids.size(); ++i) {
        const auto id = idOf(rows.ids[i]), form = idOf(rows.forms[i]);
        if (id && form && isSelpaForm(*form) && accepted.count(*id)) continue;
        if (why) {
            const QString idWords = rows.column + QStringLiteral(" = ") +
                                    (rows.ids[i].isNull() ? QStringLiteral("(none)") : rows.ids[i].toString());
            *why = statusRowText(idWords, rows.forms[i],
                                 !id || !form ? QStringLiteral("an id or form number of it is no whole number") : rule);
        }
        return false;
    }
    return true;
}

std::set<qint64> idSet(db::Connection& conn, const QString& sql, const db::Params& params) {
    std::vector<qint64> ids;
    std::set<qint64> out;
    db::Recordset rs;
    rs.open(sql, conn, params);
    for (; !rs.EOF(); rs.moveNext())
        if (const auto id = idOf(rs.field(0).value())) out.insert(*id);
    return out;
}

// The rules of the logon's user group over the file's status rows; a row
// that breaks one is named in why with the rule.
bool scopeByUserGroup(db::Connection& file, db::Connection& working, const ImportScope& s, QString* why) {
    const Variant y(s.year), C(s.county), D(s.district), S(s.school), R(s.auRegion);
    const QString selpaForms = QStringLiteral("FORM_NO IN (100, 101, 102)");
    switch (s.logonUserGroup) {
    case 2: {
        const bool auCounty = rules::anyRow(working,
            QStringLiteral("SELECT county_id FROM OVM_LEAS WHERE Stat_type = 'OPEN' AND fiscal_year = ? AND "
                           "LEA_TYPE IN (2, 3, 5) AND au_county = ? AND SELPA_AU_Region IS NOT NULL AND "
                           "SELPA_DistrictRegion IS NOT NULL"),
            {y, C});
        const std::set<qint64> accepted = idSet(working,
            QStringLiteral("SELECT county_id FROM OVM_LEAS WHERE county_id = ? AND FISCAL_YEAR = ? AND lea_type = 2 "
                           "AND stat_type = 'OPEN' UNION SELECT county_id FROM OVM_LEAS WHERE AU_County = ? AND "
                           "FISCAL_YEAR = ? AND lea_type IN (2, 3, 5) AND stat_type = 'OPEN'"),
            {C, y, C, y});
        const OtherRows others = otherRows(file, QStringLiteral("COUNTY_ID"), C);
        if (!others.ids.empty())
            return othersPass(others, accepted,
                              QStringLiteral("a county office takes a row of another county only as a SELPA form "
                                             "(100, 101 or 102) of a county whose SELPA it is the administrative unit of"),
                              why);
        if (auCounty) return true;
        return !refusedStatusRow(file, selpaForms, {},
                                 QStringLiteral("a county office takes a SELPA form only as the administrative unit of "
                                                "a SELPA"),
                                 why);
    }
    case 3:
        if (s.selpaAu) {
            const std::set<qint64> accepted = idSet(working,
                QStringLiteral("SELECT school_district_id FROM OVM_LEAS WHERE county_id = ? AND school_district_id = ? "
                               "AND FISCAL_YEAR = ? AND lea_type = 3 AND stat_type = 'OPEN' UNION "
                               "SELECT school_district_id FROM OVM_LEAS WHERE LEA_TYPE IN (2, 3, 5) AND "
                               "SELPA_AU_Region = ? AND SELPA_DistrictRegion IS NOT NULL AND stat_type = 'OPEN'"),
                {C, D, y, R});
            return othersPass(otherRows(file, QStringLiteral("SCHOOL_DISTRICT_ID"), D), accepted,
                              QStringLiteral("the administrative unit of a SELPA takes a row of another district only "
                                             "as a SELPA form (100, 101 or 102) of a district of its SELPA's region"),
                              why);
        } else {
            const QString ownDistrict = QStringLiteral("a district takes only rows of its own district");
            const std::set<qint64> charters = idSet(working,
                QStringLiteral("SELECT school_id FROM OVM_LEAS WHERE county_id = ? AND school_district_id = ? AND "
                               "lea_type = 4 AND cs_ba_charter_fill_by_dist = -1"),
                {C, D});
            const Variant E = charters.empty() ? Variant()
                                               : working.scalar(QStringLiteral("SELECT school_district_id FROM OVM_LEAS "
                                                                               "WHERE county_id = ? AND lea_type = 2 "
                                                                               "ORDER BY rowid"),
                                                                {C});
            if (charters.empty() || !idOf(E))
                return !refusedStatusRow(file, QStringLiteral("SCHOOL_DISTRICT_ID IS NOT ?"), {D}, ownDistrict, why);
            // Rows filed under the county office's district pass only as the
            // basic aid form of one of this district's own such charters: a
            // file of another district's charter is not taken as this one's.
            db::Params params{D, E};
            QStringList marks;
            for (qint64 school : charters) {
                marks << QStringLiteral("?");
                params.push_back(Variant(static_cast<std::int64_t>(school)));
            }
            if (refusedStatusRow(file,
                                 QStringLiteral("SCHOOL_DISTRICT_ID IS NOT ? AND NOT (FORM_NO IS 50 AND "
                                                "SCHOOL_DISTRICT_ID IS ? AND SCHOOL_ID IN (%1))")
                                     .arg(marks.join(QStringLiteral(", "))),
                                 params,
                                 ownDistrict + QStringLiteral(", and the basic aid form (50) of a charter school whose "
                                                              "form it fills filed under the county office's district"),
                                 why))
                return false;
            if (!rules::anyRow(file, QStringLiteral("SELECT FORM_NO FROM LEA_FORMS_STATUS WHERE FORM_NO = 50")))
                return true;
            // The charter's basic aid rows were filed under the county office's
            // district: put the district's own id back, in the private copy.
            if (file.execute(QStringLiteral("UPDATE LEA_FORMS_STATUS SET SCHOOL_DISTRICT_ID = ?"), {D}) > 0) {
                if (hasTable(file, QStringLiteral("CS_BA")))
                    file.execute(QStringLiteral("UPDATE CS_BA SET SCHOOL_DISTRICT_ID = ?"), {D});
                file.execute(QStringLiteral("UPDATE EXPORT_FILE_INFO SET SCHOOL_DISTRICT_ID = ?"), {D});
            }
            return true;
        }
    case 4:
        return !refusedStatusRow(file, QStringLiteral("SCHOOL_ID IS NOT ?"), {S},
                                 QStringLiteral("a charter school takes only rows of its own school"), why);
    case 7:
        return !refusedStatusRow(file, QStringLiteral("COUNTY_ID IS NOT ? OR FORM_NO IS NOT 29"), {C},
                                 QStringLiteral("this logon takes only form 29 of its own county"), why);
    case 5: {
        if (refusedStatusRow(file,
                             QStringLiteral("FORM_NO IS NULL OR FORM_NO NOT IN (100, 101, 102) OR "
                                            "(SCHOOL_DISTRICT_ID IS ? AND SCHOOL_ID IS NOT ?)"),
                             {D, S},
                             QStringLiteral("a SELPA takes only SELPA forms (100, 101 or 102), and of its own district "
                                            "only its own"),
                             why))
            return false;
        const std::set<qint64> accepted = idSet(working,
            QStringLiteral("SELECT school_district_id FROM OVM_LEAS WHERE LEA_TYPE IN (2, 3, 5) AND SELPA_AU_Region = ? "
                           "AND SELPA_DistrictRegion IS NOT NULL"),
            {R});
        return othersPass(otherRows(file, QStringLiteral("SCHOOL_DISTRICT_ID"), D), accepted,
                          QStringLiteral("a SELPA takes a row of another district only as a SELPA form (100, 101 or "
                                         "102) of a district of its region"),
                          why);
    }
    default:
        // No scope rule exists for any other logon: nothing is accepted.
        return false;
    }
}

// The tables whose values are checked, in the order their faults are told:
// the status rows, form notes, certification answers and contacts, then each
// listed group's table and its child tables; each table the working database
// and the file both have, once.
QStringList valueCheckedTables(db::Connection& file, db::Connection& working) {
    QStringList tables;
    std::set<QString> done;
    const auto take = [&](const QString& t) {
        if (done.insert(t.toUpper()).second && hasTable(working, t) && hasTable(file, t)) tables << t;
    };
    for (const char* t : {"LEA_FORMS_STATUS", "TRUV_FORM_NOTES", "TruvLeaNotes", "ImportContactInfo"})
        take(QString::fromLatin1(t));
    db::Recordset info;
    info.open(QStringLiteral("SELECT DISTINCT FORM_GROUP_NAME FROM EXPORT_FILE_INFO"), file);
    for (; !info.EOF(); info.moveNext()) {
        const Variant group = info.field(0).value();
        const QString table = rules::groupTable(working, group.isNull() ? QString() : group.toString());
        if (table.isEmpty()) continue;
        take(table);
        for (const QString& t : rules::childTables(table)) take(t);
    }
    return tables;
}

// Reads of the file that need nothing but the file: each runs on a read-only
// view of the file's bytes of a thread of its own (or on the caller's
// connection, by the caller's thread, once it has done its own work), so that
// the caller goes on checking meanwhile. Nothing writes to the file while
// they run. A read keeps its own outcome; what it throws is kept with it.
class FileReads {
public:
    using Read = std::function<void(db::Connection& file)>;
    explicit FileReads(db::Connection& file) : m_file(file) {}
    // Reads not begun are dropped; those under way are waited for.
    ~FileReads() {
        {
            const std::lock_guard<std::mutex> lock(m_lock);
            m_next = m_reads.size();
        }
        finish();
    }
    FileReads(const FileReads&) = delete;
    FileReads& operator=(const FileReads&) = delete;

    // Queues a read; the first reads start the threads.
    void add(Read read) {
        {
            const std::lock_guard<std::mutex> lock(m_lock);
            m_reads.push_back(std::move(read));
        }
        m_more.notify_one();
        if (m_workers.size() < kThreads) startThread();
    }
    // Runs the reads still queued on the caller's connection and waits for
    // the threads' reads to end.
    void finish() {
        {
            const std::lock_guard<std::mutex> lock(m_lock);
            m_closed = true;
        }
        m_more.notify_all();
        while (const std::optional<Read> read = take()) (*read)(m_file);
        for (std::thread& t : m_workers) t.join();
        m_workers.clear();
        m_views.clear();
    }

private:
    static constexpr std::size_t kThreads = 4;

    std::optional<Read> take(bool wait = false) {
        std::unique_lock<std::mutex> lock(m_lock);
        if (wait) m_more.wait(lock, [&] { return m_closed || m_next < m_reads.size(); });
        if (m_next >= m_reads.size()) return std::nullopt;
        return m_reads[m_next++];
    }
    void startThread() {
        // The view is opened here, on the caller's thread, which alone uses
        // the file's own connection; where it cannot be, the caller reads.
        auto view = std::make_unique<db::Connection>();
        if (!rules::openViewOfFile(*view, m_file)) return;
        db::Connection* conn = view.get();
        m_views.push_back(std::move(view));
        m_workers.emplace_back([this, conn] {
            while (const std::optional<Read> read = take(true)) (*read)(*conn);
        });
    }

    db::Connection& m_file;
    std::mutex m_lock;
    std::condition_variable m_more;
    std::deque<Read> m_reads;
    std::size_t m_next = 0;
    bool m_closed = false;
    std::vector<std::unique_ptr<db::Connection>> m_views;
    std::vector<std::thread> m_workers;
};

// The outcome of a step of the checks run apart: whether it passed, why not
// (for the user), or that it threw.
struct Outcome {
    bool passed = false;
    QString reason;
    bool threw = false;
};
template <typename Step>
void runStep(Outcome& outcome, const Step& step) {
    try {
        step(outcome);
    } catch (const std::exception&) {
        outcome.threw = true;
    }
}

}  // namespace

namespace {

bool acceptCheckedFile(db::Connection& file, db::Connection& working, const ImportScope& scope, QString* reason,
                       SeenValues* seen) {
    try {
        // A name the working database keeps a table under is a table in the
        // file too: an export writes tables, never views in their place.
        db::Recordset views;
        views.open(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'view' ORDER BY name"), file);
        for (; !views.EOF(); views.moveNext()) {
            const QString name = views.field(0).value().toString();
            if (!hasTable(working, name)) continue;
            if (reason)
                *reason = QStringLiteral("the file's ") + name +
                          QStringLiteral(" is a view, not a table: a certified export writes its rows as a table.");
            return false;
        }
        for (const char* table : {"LEA_FORMS_STATUS", "EXPORT_FILE_INFO"})
            if (const QString differ = rules::columnsDifference(file, working, QString::fromLatin1(table)); !differ.isEmpty()) {
                if (reason) *reason = differ;
                return false;
            }
        if (rules::anyRow(file, QStringLiteral("SELECT PERIOD_ID FROM LEA_FORMS_STATUS WHERE PERIOD_ID IS NOT ? OR FISCAL_YEAR IS NOT ?"),
                {Variant(scope.period), Variant(scope.year)}))
            return false;
        // The last step that writes to the file (the charter re-keying).
        if (QString refused; !scopeByUserGroup(file, working, scope, &refused)) {
            if (reason) *reason = refused;
            return false;
        }
        if (rules::anyRow(file, QStringLiteral("SELECT PY_FORMS_CORRECTED FROM LEA_FORMS_STATUS WHERE PY_FORMS_CORRECTED = ?"),
                {Variant(scope.corrections ? QStringLiteral("No") : QStringLiteral("Yes"))}))
            return false;

        // The reads of every row of the file's tables go on beside the
        // checks that follow (a row of an LEA that has no such form here
        // refuses nothing: the merge leaves it out by name); the file is
        // refused for the first step, in this order, that refuses it: the
        // rows within the declared scope, the file's scope, the rows with no
        // working table, the values. The values of each table, the working
        // database's rules of them read first; what the reads fill outlives
        // them.
        const QStringList valueTables = valueCheckedTables(file, working);
        std::vector<std::unique_ptr<ImportedRowsChecker>> checkers;
        for (const QString& t : valueTables)
            checkers.push_back(std::make_unique<ImportedRowsChecker>(
                working, t,
                ImportedRowsCheck{.seen = seen ? &(*seen)[t.toUpper()] : nullptr, .strayRowsLeftOut = true}));
        std::deque<Outcome> values(checkers.size()), scanned;
        std::vector<rules::FileScan> scans;
        FileReads reads(file);
        for (std::size_t i = 0; i < checkers.size(); ++i)
            reads.add([checker = checkers[i].get(), outcome = &values[i]](db::Connection& f) {
                runStep(*outcome, [&](Outcome& o) {
                    o.reason = checker->firstFault(f);
                    o.passed = o.reason.isEmpty();
                });
            });
        // The file's scope (the LEAs its notes, answers and contacts may be
        // of) is read beside the declared scope, on a view of the file and a
        // connection of its own to the working database, where the working
        // database is a file with no change under way; else after it.
        Outcome fileScope, outside, missing;
        std::optional<std::set<rules::Lea>> leas;
        const auto readFileScope = [&](db::Connection& f, db::Connection& directory) {
            runStep(fileScope, [&](Outcome& o) {
                leas = rules::fileScopeLeas(f, directory);
                o.passed = leas.has_value();
            });
        };
        db::Connection scopeView, directory;
        JoinedThread scopeReader;
        if (!working.inTransaction() && !working.filePath().isEmpty() && rules::openViewOfFile(scopeView, file)) {
            try {
                directory.openFile(working.filePath());
                scopeReader = JoinedThread([&] { readFileScope(scopeView, directory); });
            } catch (const std::exception&) {
                directory.close();
            }
        }
        if (QString lacking; !rules::rowsWithinDeclaredScope(file, working, scope, &scans, &lacking)) {
            if (reason) *reason = lacking;
            return false;
        }
        for (const rules::FileScan& scan : scans)
            reads.add([scan, outcome = &scanned.emplace_back()](db::Connection& f) {
                runStep(*outcome, [&](Outcome& o) { o.passed = scan(f, &o.reason); });
            });

        if (directory.isOpen())
            scopeReader.join();
        else
            readFileScope(file, working);
        // Notes, answers and contacts of an LEA outside the file's scope are
        // left by the merge, each by name; a file whose table of its own LEA
        // cannot name one (other columns, no row or two, an id not stored as
        // a whole number) is refused, saying so.
        if (fileScope.passed)
            runStep(outside, [&](Outcome& o) {
                o.reason = rules::fileOwnLea(file).fault;
                o.passed = o.reason.isEmpty();
            });
        // Rows with no working table to go into refuse the file, by the table's name.
        if (outside.passed)
            runStep(missing, [&](Outcome& o) {
                const QString table = rules::workingTableMissingForRows(file, working);
                if (!table.isEmpty()) o.reason = rules::missingWorkingTableText(table);
                o.passed = table.isEmpty();
            });
        reads.finish();

        for (const Outcome& o : scanned) {
            if (o.passed) continue;
            if (reason && !o.threw) *reason = o.reason;
            return false;
        }
        if (!fileScope.passed) return false;
        if (seen) seen->fileScope = leas;
        for (const Outcome* o : {&outside, &missing}) {
            if (o->passed) continue;
            if (reason && !o->threw) *reason = o->reason;
            return false;
        }
        for (const Outcome& o : values) {
            if (o.passed) continue;
            if (reason && !o.threw) *reason = o.reason;
            return false;
        }
        return true;
    } catch (const std::exception&) {
        // A file whose tables cannot be read as expected is refused like any
        // other: it tells nothing the user could act on beyond that.
        return false;
    }
}

}  // namespace

bool acceptCertifiedFile(db::Connection& file, db::Connection& working, const ImportScope& scope, QString* reason,
                         SeenValues* seen) {
    const auto forget = [&] {
        if (reason) reason->clear();
        if (seen) {
            seen->clear();
            seen->fileScope.reset();
        }
    };
    forget();
    // No row is read before SQLite's check of the whole file has passed: a
    // table and its index that disagree would give rows the file does not
    // hold. A damaged file is refused as damaged, by what the check found.
    if (const QString damage = fileDamage(file); !damage.isEmpty()) {
        if (reason) *reason = damage;
        return false;
    }
    return acceptCheckedFile(file, working, scope, reason, seen);
}

}  // namespace pd::exchange
