// The catalog look-ups of the certified import: which table a form group
// is kept in, its form number and name, which tables and columns the file and
// the working database have, and the LEAs the file declares.

#include "exchange/CertifiedImportRules.h"
#include "entry_screen_services/FormTables.h"
#include "exchange/SqlRows.h"

#include "platform/db/Statement.h"
#include "platform/db/Storage.h"

#include <algorithm>

namespace pd::exchange {

namespace rules {


bool eachIdRow(db::Connection& conn, const QString& sql, const db::Params& params,
               const std::function<bool(const IdRow&)>& take) {
    db::Statement st(conn, sql, params);
    IdRow ids(static_cast<std::size_t>(st.columnCount()));
    while (st.next()) {
        for (std::size_t i = 0; i < ids.size(); ++i) {
            const int at = static_cast<int>(i);
            // A whole number stored as one is its own id.
            ids[i] = st.storedAs(at) == db::StoredAs::Integer ? std::optional<qint64>(st.int64At(at)) : idOf(st.raw(at));
        }
        if (!take(ids)) return false;
    }
    return true;
}

bool anyRow(db::Connection& conn, const QString& sql, const db::Params& params) {
    db::Statement st(conn, sql, params);
    return st.next();
}

bool isDistrictWideForm(const QString& group) { return formtables::isDistrictWideForm(group); }

QStringList childTables(const QString& group) {
    QStringList tables;
    for (const QString& t : formtables::childTables(group)) tables << t.toUpper();
    return tables;
}

bool childKeyedBySchool(const QString& childTable) { return formtables::childKeyedBySchool(childTable); }

QString groupTable(db::Connection& working, const QString& group) {
    if (group.trimmed().isEmpty()) return QString();
    const Variant name = working.scalar(
        QStringLiteral("SELECT FORM_NAME FROM main.QTV_TRUV_FORMS WHERE UPPER(FORM_NAME) = UPPER(?)"), {Variant(group)});
    if (name.isEmpty() || name.isNull()) return QString();
    const QString table = name.toString().toUpper();
    return hasTable(working, table) ? table : QString();
}

bool eachDeclaredLea(db::Connection& file, const QString& more, const db::Params& params,
                     const std::function<void(const IdRow&)>& take) {
    return eachIdRow(file,
                     QStringLiteral("SELECT COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID") +
                         (more.isEmpty() ? QString() : QStringLiteral(", ") + more) +
                         QStringLiteral(" FROM LEA_FORMS_STATUS"),
                     params, [&](const IdRow& id) {
                         if (!id[0] || !id[1] || !id[2]) return false;
                         if (take) take(id);
                         return true;
                     });
}

FormRows::Counter& FormRows::counter(const QString& group, const QString& table) {
    const QString key = table.toUpper();
    auto it = m_counters.find(key);
    if (it != m_counters.end()) return it->second;
    Counter made;
    made.byDistrict = countsByDistrict(group, table);
    made.stored = tableNamed(m_conn, table);
    if (const QString& stored = made.stored; !stored.isEmpty())
        made.count = std::make_unique<db::Statement>(
            m_conn, QStringLiteral("SELECT count(*) FROM ") + db::detail::quoteIdent(stored) +
                        QStringLiteral(" WHERE COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND FISCAL_YEAR = ? AND "
                                       "PERIOD_ID = ?") +
                        (made.byDistrict ? QString() : QStringLiteral(" AND SCHOOL_ID = ?")));
    return m_counters.emplace(key, std::move(made)).first->second;
}

long FormRows::ofPair(const QString& group, const Variant& year, const Variant& period, const Lea& lea, bool children) {
    long rows = ofTable(group, group, year, period, lea);
    if (children)
        for (const QString& table : childTables(group)) rows += ofTable(group, table, year, period, lea);
    return rows;
}

FormRows::EveryLea FormRows::ofEveryLea(const QString& group, const Variant& year, const Variant& period,
                                        bool children) {
    EveryLea every;
    QStringList tables{group};
    if (children) tables << childTables(group);
    for (const QString& table : tables) {
        const Counter& counted = counter(group, table);
        if (!counted.count) continue;
        const QString lea = counted.byDistrict ? QStringLiteral("COUNTY_ID, SCHOOL_DISTRICT_ID")
                                               : QStringLiteral("COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID");
        // Each row counted where it is read, in the table's order: no sort.
        eachIdRow(m_conn,
                  QStringLiteral("SELECT ") + lea + QStringLiteral(" FROM ") + db::detail::quoteIdent(counted.stored) +
                      QStringLiteral(" WHERE FISCAL_YEAR = ? AND PERIOD_ID = ?"),
                  {year, period}, [&](const IdRow& id) {
                      countRow(every, counted.byDistrict, id[0], id[1], counted.byDistrict ? std::nullopt : id[2]);
                      return true;
                  });
    }
    return every;
}

bool FormRows::countsByDistrict(const QString& group, const QString& table) {
    return table.toUpper() == group.toUpper() ? formtables::rowsSpanSchools(group) : !childKeyedBySchool(table);
}

void FormRows::countRow(EveryLea& every, bool byDistrict, const std::optional<qint64>& county,
                        const std::optional<qint64>& district, const std::optional<qint64>& school) {
    // A row whose ids are no whole numbers is no LEA's.
    if (!county || !district || (!byDistrict && !school)) return;
    if (byDistrict)
        ++every.byDistrict[{*county, *district}];
    else
        ++every.bySchool[{*county, *district, *school}];
}

long FormRows::EveryLea::of(const Lea& lea) const {
    const auto& [c, d, s] = lea;
    long rows = 0;
    if (const auto f = bySchool.find(lea); f != bySchool.end()) rows += f->second;
    if (const auto f = byDistrict.find({c, d}); f != byDistrict.end()) rows += f->second;
    return rows;
}

long FormRows::ofTable(const QString& group, const QString& table, const Variant& year, const Variant& period,
                       const Lea& lea) {
    const auto& [c, d, s] = lea;
    Counter& counted = counter(group, table);
    if (!counted.count) return 0;
    db::Params params{Variant(static_cast<std::int64_t>(c)), Variant(static_cast<std::int64_t>(d)), year, period};
    if (!counted.byDistrict) params.emplace_back(static_cast<std::int64_t>(s));
    db::Statement& st = counted.count->start(params);
    const long rows = st.next() ? static_cast<long>(st.int64At(0)) : 0;
    st.finish();
    return rows;
}

std::optional<std::set<Lea>> fileScopeLeas(db::Connection& file, db::Connection& directory) {
    auto scope = listedScopeLeas(file);
    if (scope) completeFileScope(*scope, directory, fileCertifier(file, directory).lea);
    return scope;
}

const FormRows::EveryLea& SharedEveryLea::of(FormRows& rows, const QString& group, const Variant& year,
                                             const Variant& period) {
    const std::tuple<QString, QString, QString> key{group.toUpper(), vb::strOrEmpty(year), vb::strOrEmpty(period)};
    std::promise<FormRows::EveryLea> counting;
    std::shared_future<FormRows::EveryLea> counts;
    bool mine = false;
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        auto found = m_counted.find(key);
        if (found == m_counted.end()) {
            found = m_counted.emplace(key, counting.get_future().share()).first;
            mine = true;
        }
        counts = found->second;
    }
    if (mine) {
        try {
            counting.set_value(rows.ofEveryLea(group, year, period, false));
        } catch (...) {
            counting.set_exception(std::current_exception());
        }
    }
    // The counts outlive the wait: the map holds them.
    return counts.get();
}

bool SharedEveryLea::declaredLeasAreIds(db::Connection& file) {
    // A reader whose read fails tells it; the next to ask reads again.
    std::call_once(m_declaredOnce, [&] { m_declared = eachDeclaredLea(file, QString(), {}, {}); });
    return m_declared;
}

std::optional<std::set<Lea>> listedScopeLeas(db::Connection& file, const QString& listed, SharedEveryLea* shared) {
    if (!(shared ? shared->declaredLeasAreIds(file) : eachDeclaredLea(file, QString(), {}, {}))) return std::nullopt;
    auto scope = std::make_optional<std::set<Lea>>();
    if (!listed.isEmpty() || hasTable(file, QStringLiteral("EXPORT_FILE_INFO"))) {
        // Each listed pair with its ids as whole numbers (a pair listed with
        // a group and ids that are none is no pair the merge takes).
        // Each group's rows are counted for every LEA at once, for each year
        // and period its pairs name.
        FormRows formRows(file);
        std::map<std::tuple<QString, QString, QString>, FormRows::EveryLea> counted;
        // Every row, in the table's order: a pair listed twice asks the same
        // of the counts (no sort for DISTINCT).
        db::Statement listedRows(file, !listed.isEmpty() ? listed
                                                         : QStringLiteral("SELECT FORM_GROUP_NAME, FISCAL_YEAR, PERIOD_ID, "
                                                                          "COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID FROM "
                                                                          "EXPORT_FILE_INFO"));
        const auto id = [&](int i) {
            return listedRows.storedAs(i) == db::StoredAs::Integer ? std::optional<qint64>(listedRows.int64At(i))
                                                               : idOf(listedRows.value(i));
        };
        // The counts of each group (as its text is stored), year and period
        // (as whole numbers) met, and of the row before.
        using Stored = std::tuple<QByteArray, qint64, qint64>;
        std::map<Stored, const FormRows::EveryLea*> byStored;
        const FormRows::EveryLea* last = nullptr;
        QByteArray lastGroup;
        qint64 lastYear = 0, lastPeriod = 0;
        // The LEAs taken so far, as the scope holds them: each listed pair
        // asks whether its LEA is among them.
        std::unordered_set<Lea, LeaHash> taken;
        while (listedRows.next()) {
            // A pair of an LEA taken already adds nothing.
            const auto c = id(3), d = id(4), s = id(5);
            if (!c || !d || !s) continue;
            const Lea lea{*c, *d, *s};
            if (taken.count(lea)) continue;
            const bool stored = listedRows.storedAs(0) == db::StoredAs::Text &&
                                listedRows.storedAs(1) == db::StoredAs::Integer &&
                                listedRows.storedAs(2) == db::StoredAs::Integer;
            const FormRows::EveryLea* rows = nullptr;
            if (stored) {
                const qint64 year = listedRows.int64At(1), period = listedRows.int64At(2);
                if (last && year == lastYear && period == lastPeriod && listedRows.textAt(0) == lastGroup) {
                    rows = last;
                } else {
                    Stored key{listedRows.textAt(0).toByteArray(), year, period};
                    if (const auto f = byStored.find(key); f != byStored.end()) rows = f->second;
                    lastGroup = std::get<0>(key);
                    lastYear = year;
                    lastPeriod = period;
                    last = rows;
                }
            }
            if (!rows) {
                const Variant group = listedRows.value(0);
                if (!group.isString() || group.rawString().trimmed().isEmpty()) continue;
                const Variant year = listedRows.value(1), period = listedRows.value(2);
                // Values that read alike select the same rows.
                const std::tuple<QString, QString, QString> key{group.rawString().toUpper(), vb::strOrEmpty(year),
                                                                vb::strOrEmpty(period)};
                auto found = counted.find(key);
                if (shared)
                    rows = &shared->of(formRows, group.rawString(), year, period);
                else if (found == counted.end())
                    rows = &counted.emplace(key, formRows.ofEveryLea(group.rawString(), year, period, false)).first->second;
                else
                    rows = &found->second;
                if (stored) last = byStored[{lastGroup, lastYear, lastPeriod}] = rows;
            }
            if (rows->of(lea) > 0) taken.insert(lea), scope->insert(lea);
        }
    }
    return scope;
}

void completeFileScope(std::set<Lea>& scope, db::Connection& directory, const std::optional<Lea>& own) {
    std::set<qint64> counties;
    std::set<std::pair<qint64, qint64>> schools;
    for (const auto& [c, d, s] : std::set<Lea>(scope)) {
        scope.insert({c, d, 0});
        counties.insert(c);
        if (s != 0) schools.insert({c, s});
    }
    const auto take = [&](const IdRow& id) {
        if (id[0] && id[1] && id[2]) scope.insert({*id[0], *id[1], *id[2]});
        if (id[0] && id[1]) scope.insert({*id[0], *id[1], 0});
        return true;
    };
    // The county offices and SELPAs of the counties, and the district of each school.
    for (const qint64 c : counties)
        eachIdRow(directory, QStringLiteral("SELECT DISTINCT COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID FROM main.OVM_LEAS "
                                          "WHERE COUNTY_ID = ? AND LEA_TYPE IN (2, 5)"),
                  {Variant(static_cast<std::int64_t>(c))}, take);
    for (const auto& [c, s] : schools)
        eachIdRow(directory, QStringLiteral("SELECT DISTINCT COUNTY_ID, SCHOOL_DISTRICT_ID, 0 FROM main.OVM_LEAS WHERE "
                                          "COUNTY_ID = ? AND SCHOOL_ID = ?"),
                  {Variant(static_cast<std::int64_t>(c)), Variant(static_cast<std::int64_t>(s))}, take);
    // The certifier, the file's own LEA (an office may certify forms of LEAs
    // outside its county, or a file may list only pairs whose rows an earlier
    // export left out).
    if (own) scope.insert(*own);
}

namespace {
QString idText(const std::optional<qint64>& v) { return v ? QString::number(*v) : QStringLiteral("(none)"); }

QString rowWords(const QString& table, const IdRow& id) {
    return table + QStringLiteral(", row with COUNTY_ID = ") + idText(id[0]) + QStringLiteral(", SCHOOL_DISTRICT_ID = ") +
           idText(id[1]) + QStringLiteral(", SCHOOL_ID = ") + idText(id[2]);
}
}  // namespace

const QString& ownLeaTable() {
    static const QString table = QStringLiteral("EXPORT_FILE_LEA");
    return table;
}

void writeOwnLea(db::Connection& file, const Lea& own) {
    const auto& [c, d, s] = own;
    file.execute(QStringLiteral("CREATE TABLE ") + ownLeaTable() +
                 QStringLiteral(" (COUNTY_ID INTEGER NOT NULL, SCHOOL_DISTRICT_ID INTEGER NOT NULL, SCHOOL_ID INTEGER NOT "
                                "NULL)"));
    file.execute(QStringLiteral("INSERT INTO ") + ownLeaTable() + QStringLiteral(" VALUES (?, ?, ?)"),
                 {Variant(static_cast<std::int64_t>(c)), Variant(static_cast<std::int64_t>(d)),
                  Variant(static_cast<std::int64_t>(s))});
}

namespace {
const QStringList& ownLeaColumns() {
    static const QStringList columns{QStringLiteral("COUNTY_ID"), QStringLiteral("SCHOOL_DISTRICT_ID"),
                                     QStringLiteral("SCHOOL_ID")};
    return columns;
}

// A cell of the own LEA's table as the fault names it: a whole number as
// such, anything else by its kind (digits held as text or as a blob are no
// number).
QString cellWords(const db::Statement& st, int i) {
    switch (st.storedAs(i)) {
    case db::StoredAs::Integer: return QString::number(st.int64At(i));
    case db::StoredAs::Real: return QStringLiteral("the fraction ") + QString::number(st.doubleAt(i), 'g', 17);
    case db::StoredAs::Text: {
        const QString text = QString::fromUtf8(st.textAt(i));
        return QStringLiteral("the text '") + text.left(40) + (text.size() > 40 ? QStringLiteral("...'") : QStringLiteral("'"));
    }
    case db::StoredAs::Blob: return QStringLiteral("a blob of %1 bytes").arg(st.bytesAt(i));
    case db::StoredAs::Null: break;
    }
    return QStringLiteral("Null");
}
}  // namespace

OwnLea fileOwnLea(db::Connection& file) {
    OwnLea own;
    const QString inFile = tableNamed(file, ownLeaTable());
    if (inFile.isEmpty()) return own;
    own.named = true;
    const auto refuse = [&](const QString& what) {
        own.lea.reset();
        own.fault = what + QStringLiteral(": it cannot say which LEA certified its forms.");
        return own;
    };
    const QStringList columns = tableColumns(file, inFile);
    if (columns != ownLeaColumns())
        return refuse(QStringLiteral("The file's table %1 has the columns %2 where COUNTY_ID, SCHOOL_DISTRICT_ID and "
                                     "SCHOOL_ID are due")
                          .arg(inFile, columns.isEmpty() ? QStringLiteral("(none)") : columns.join(QStringLiteral(", "))));
    QStringList rows;
    bool whole = true;
    db::Statement st(file, QStringLiteral("SELECT COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID FROM ") +
                               db::detail::quoteIdent(inFile) + QStringLiteral(" ORDER BY rowid"));
    while (st.next()) {
        QStringList cells;
        bool ids = true;
        for (int i = 0; i < 3; ++i) {
            cells << ownLeaColumns()[i] + QStringLiteral(" = ") + cellWords(st, i);
            ids = ids && st.storedAs(i) == db::StoredAs::Integer;
        }
        rows << inFile + QStringLiteral(", row with ") + cells.join(QStringLiteral(", "));
        if (ids)
            own.lea = Lea{st.int64At(0), st.int64At(1), st.int64At(2)};
        else
            whole = false;
    }
    if (rows.isEmpty()) return refuse(QStringLiteral("The file's table %1 names no LEA as its own").arg(inFile));
    if (rows.size() > 1)
        return refuse(QStringLiteral("The file names %1 LEAs as its own (%2)").arg(rows.size()).arg(rows.join(QStringLiteral("; "))));
    if (!whole)
        return refuse(QStringLiteral("The file names its own LEA by an id not stored as a whole number (%1)").arg(rows.first()));
    return own;
}

namespace {
std::optional<qint64> leaType(db::Connection& directory, qint64 county, qint64 district) {
    // The latest year's row of the LEA, whatever year the file is of.
    const Variant type = directory.scalar(QStringLiteral("SELECT LEA_TYPE FROM main.OVM_LEAS WHERE COUNTY_ID = ? AND "
                                                         "SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = 0 ORDER BY FISCAL_YEAR "
                                                         "DESC LIMIT 1"),
                                          {Variant(static_cast<std::int64_t>(county)),
                                           Variant(static_cast<std::int64_t>(district))});
    return idOf(type);
}

db::Params idParams(std::initializer_list<qint64> ids) {
    db::Params params;
    for (const qint64 id : ids) params.emplace_back(static_cast<std::int64_t>(id));
    return params;
}

// The LEAs of the file's listed pairs (EXPORT_FILE_INFO), read in one pass,
// as the questions a contact row's LEA asks of them find them: each id stored
// as a whole number counts, whatever the row's other ids are.
struct Listing {
    std::set<Lea> leas;                                 // county, district, school
    std::set<std::pair<qint64, qint64>> districts;      // county, district
    std::set<std::pair<qint64, qint64>> withSchools;    // county, district of a row of a school
    std::set<std::pair<qint64, qint64>> schools;        // county, school
    std::set<qint64> counties;

    explicit Listing(db::Connection& file) {
        if (!hasTable(file, QStringLiteral("EXPORT_FILE_INFO"))) return;
        db::Statement st(file, QStringLiteral("SELECT COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID FROM EXPORT_FILE_INFO"));
        while (st.next()) {
            const auto id = [&](int i) {
                return st.storedAs(i) == db::StoredAs::Integer ? std::optional<qint64>(st.int64At(i)) : std::nullopt;
            };
            const auto c = id(0), d = id(1), s = id(2);
            // SCHOOL_ID <> 0: any value but Null and a zero.
            const bool school = st.storedAs(2) != db::StoredAs::Null && !(s && *s == 0) &&
                                !(st.storedAs(2) == db::StoredAs::Real && st.doubleAt(2) == 0.0);
            if (c) counties.insert(*c);
            if (c && d) districts.insert({*c, *d});
            if (c && d && school) withSchools.insert({*c, *d});
            if (c && s) schools.insert({*c, *s});
            if (c && d && s) leas.insert({*c, *d, *s});
        }
    }
};

// Whether the LEA is one of the file's listed pairs or one that may certify
// them: the district of a listed school, the county office or a SELPA of a
// listed LEA's county, the county office that is the administrative unit of
// a listed SELPA.
bool mayCertifyListed(const Lea& lea, const Listing& listing, db::Connection& directory) {
    const qint64 c = std::get<0>(lea), d = std::get<1>(lea), s = std::get<2>(lea);
    if (listing.leas.count(lea)) return true;
    if (s != 0) return false;
    if (listing.withSchools.count({c, d})) return true;
    bool school = false;
    eachIdRow(directory,
              QStringLiteral("SELECT DISTINCT SCHOOL_ID FROM main.OVM_LEAS WHERE COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? "
                             "AND SCHOOL_ID <> 0"),
              idParams({c, d}), [&](const IdRow& id) {
                  school = id[0] && listing.schools.count({c, *id[0]});
                  return !school;
              });
    if (school) return true;
    const std::optional<qint64> type = leaType(directory, c, d);
    if ((type == 2 || type == 5) && listing.counties.count(c)) return true;
    if (type != 2) return false;
    bool administered = false;
    eachIdRow(directory,
              QStringLiteral("SELECT DISTINCT COUNTY_ID, SCHOOL_DISTRICT_ID FROM main.OVM_LEAS WHERE LEA_TYPE = 5 AND "
                             "AU_COUNTY = ? AND SCHOOL_ID = 0"),
              idParams({c}), [&](const IdRow& id) {
                  administered = id[0] && id[1] && listing.districts.count({*id[0], *id[1]});
                  return !administered;
              });
    return administered;
}

// The LEAs of the file's contact rows, each whose ids are stored as whole numbers.
std::vector<Lea> contactLeas(db::Connection& file) {
    std::vector<Lea> leas;
    const QString inFile = tableNamed(file, QStringLiteral("ImportContactInfo"));
    if (inFile.isEmpty()) return leas;
    db::Statement st(file, QStringLiteral("SELECT DISTINCT COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID FROM ") +
                               db::detail::quoteIdent(inFile) +
                               QStringLiteral(" WHERE typeof(COUNTY_ID) = 'integer' AND typeof(SCHOOL_DISTRICT_ID) = "
                                              "'integer' AND typeof(SCHOOL_ID) = 'integer'"));
    while (st.next()) leas.emplace_back(st.int64At(0), st.int64At(1), st.int64At(2));
    return leas;
}

// The LEAs whose contact row in the file names a contact that the listed
// pairs carry, of their year and period: one statement over the contact rows.
std::set<Lea> contactsListed(db::Connection& file) {
    std::set<Lea> leas;
    if (!hasTable(file, QStringLiteral("EXPORT_FILE_INFO"))) return leas;
    const QString inFile = tableNamed(file, QStringLiteral("ImportContactInfo"));
    if (inFile.isEmpty()) return leas;
    db::Statement st(file, QStringLiteral("SELECT DISTINCT COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID FROM ") +
                               db::detail::quoteIdent(inFile) +
                               QStringLiteral(" WHERE typeof(COUNTY_ID) = 'integer' AND typeof(SCHOOL_DISTRICT_ID) = "
                                              "'integer' AND typeof(SCHOOL_ID) = 'integer' AND typeof(CONTACT) = 'text' "
                                              "AND trim(CONTACT) <> '' AND (CONTACT, FISCAL_YEAR, PERIOD_ID) IN (SELECT "
                                              "CONTACT, FISCAL_YEAR, PERIOD_ID FROM EXPORT_FILE_INFO)"));
    while (st.next()) leas.emplace(st.int64At(0), st.int64At(1), st.int64At(2));
    return leas;
}

QString leaWords(const Lea& lea) {
    const auto& [c, d, s] = lea;
    return QStringLiteral("COUNTY_ID = %1, SCHOOL_DISTRICT_ID = %2, SCHOOL_ID = %3").arg(c).arg(d).arg(s);
}

// A file of the earlier layout names no LEA as its own: its certifier is the
// LEA of a contact row of it that may certify the listed pairs. Where the
// rows of several LEAs may, it is the one whose contact row names the
// contact the listed pairs carry, as the export of that layout recorded its
// certifier; where none of them or more than one does, none is.
Certifier earlierLayoutCertifier(db::Connection& file, db::Connection& directory) {
    Certifier certifier;
    std::vector<Lea> able;
    const Listing listing(file);
    for (const Lea& lea : contactLeas(file))
        if (mayCertifyListed(lea, listing, directory)) able.push_back(lea);
    if (able.size() == 1) {
        certifier.lea = able.front();
        return certifier;
    }
    std::vector<Lea> named;
    const std::set<Lea> listedContacts = contactsListed(file);
    for (const Lea& lea : able)
        if (listedContacts.count(lea)) named.push_back(lea);
    if (named.size() == 1) certifier.lea = named.front();
    for (const Lea& lea : able) {
        if (certifier.lea == lea) continue;
        const QString could = QStringLiteral("its contact row could certify the file's forms, but ");
        certifier.unproven.push_back(
            {lea, certifier.lea ? could + QStringLiteral("the file's listed forms carry the contact of the LEA with ") +
                                      leaWords(*certifier.lea)
                                : QStringLiteral("the file holds contact rows of %1 LEAs that could each certify its "
                                                 "forms, and its listed forms carry the contact of %2 of them")
                                              .arg(able.size())
                                              .arg(named.empty() ? QStringLiteral("none") : QString::number(named.size()))});
    }
    return certifier;
}
}  // namespace

Certifier fileCertifier(db::Connection& file, db::Connection& directory) {
    const OwnLea own = fileOwnLea(file);
    if (!own.fault.isEmpty()) return {};
    if (!own.named) return earlierLayoutCertifier(file, directory);
    Certifier certifier;
    const Lea& lea = *own.lea;
    const std::vector<Lea> contacts = contactLeas(file);
    QString why;
    if (std::find(contacts.begin(), contacts.end(), lea) == contacts.end())
        why = QStringLiteral("the file holds no contact row of it");
    else if (!mayCertifyListed(lea, Listing(file), directory))
        why = QStringLiteral("it is neither an LEA of the file's listed forms nor one that may certify them");
    if (why.isEmpty())
        certifier.lea = lea;
    else
        certifier.unproven.push_back({lea, QStringLiteral("the file names it as its own LEA, but ") + why});
    return certifier;
}

const QStringList& scopedNoteTables() {
    static const QStringList tables{QStringLiteral("TRUV_FORM_NOTES"), QStringLiteral("TruvLeaNotes"),
                                    QStringLiteral("ImportContactInfo")};
    return tables;
}

bool withinFileScope(const IdRow& id, const std::set<Lea>& scope) {
    return id.size() >= 3 && id[0] && id[1] && id[2] && scope.count({*id[0], *id[1], *id[2]});
}

QString outsideFileScopeText(const IdRow& id, const Certifier* certifier) {
    // A row of an LEA the file puts forward as its certifier without proving it says why it is not.
    QString unproven;
    if (certifier && id[0] && id[1] && id[2])
        for (const Certifier::Unproven& u : certifier->unproven)
            if (u.lea == Lea{*id[0], *id[1], *id[2]}) unproven = QStringLiteral("; ") + u.why;
    return QStringLiteral("its LEA is outside the file's scope (neither an LEA whose forms the file holds nor one that "
                          "certifies them)") +
           unproven;
}

QString scopedRowWords(const QString& table, const IdRow& id) { return rowWords(table, id); }

QStringList rowsOutsideFileScope(db::Connection& file, const std::set<Lea>& scope, const Certifier* certifier) {
    QStringList rows;
    for (const QString& table : scopedNoteTables()) {
        const QString inFile = tableNamed(file, table);
        if (inFile.isEmpty()) continue;
        eachIdRow(file,
                  QStringLiteral("SELECT COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID FROM ") + db::detail::quoteIdent(inFile) +
                      QStringLiteral(" ORDER BY rowid"),
                  {}, [&](const IdRow& id) {
                      if (withinFileScope(id, scope)) return true;
                      rows << rowWords(inFile, id) + QStringLiteral(": ") + outsideFileScopeText(id, certifier) +
                                  QLatin1Char('.');
                      return true;
                  });
    }
    return rows;
}

QString Lookups::groupTable(const QString& group) {
    auto it = m_groupTables.constFind(group);
    if (it == m_groupTables.constEnd()) it = m_groupTables.insert(group, rules::groupTable(m_working, group));
    return *it;
}

Variant Lookups::formNo(const QString& table) {
    auto it = m_formNumbers.constFind(table);
    if (it == m_formNumbers.constEnd())
        it = m_formNumbers.insert(
            table, m_working.scalar(QStringLiteral("SELECT FORM_NO FROM main.QTV_TRUV_FORMS WHERE UPPER(FORM_NAME) = ?"),
                                    {Variant(table)}));
    return *it;
}

QString Lookups::displayName(const QString& group) {
    auto it = m_displayNames.constFind(group);
    if (it == m_displayNames.constEnd()) {
        const Variant name = m_working.scalar(
            QStringLiteral("SELECT FORM_DISPLAY_NAME FROM main.QTV_TRUV_FORMS WHERE UPPER(FORM_NAME) = UPPER(?)"),
            {Variant(group)});
        it = m_displayNames.insert(group, name.isEmpty() || name.isNull() ? QString() : name.toString());
    }
    return *it;
}

bool Lookups::fileHas(const QString& table) {
    auto it = m_fileTables.constFind(table);
    if (it == m_fileTables.constEnd()) it = m_fileTables.insert(table, hasTable(m_file, table));
    return *it;
}

bool Lookups::workingHas(const QString& table) {
    auto it = m_workingTables.constFind(table);
    if (it == m_workingTables.constEnd()) it = m_workingTables.insert(table, hasTable(m_working, table));
    return *it;
}

const QStringList& Lookups::workingColumns(const QString& table) {
    auto it = m_columns.constFind(table);
    if (it == m_columns.constEnd()) it = m_columns.insert(table, tableColumns(m_working, table));
    return *it;
}

}  // namespace rules

}  // namespace pd::exchange
