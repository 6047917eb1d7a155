#include "foundation/FormHolders.h"

#include "platform/db/Recordset.h"
#include "platform/runtime/Variant.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace pd::formholders {

namespace {

// The charter forms 41, 42, 43, 44, 45, 47, 49 and 50 and the SELPA's forms 100 to 102.
constexpr std::array<const char*, 11> kPerSchool{"ATT_CS_RL",    "EDS_CS",       "ATT_CS_BG_EHS", "SCICS",
                                                 "ATT_CS_BG_U",  "ATTCOECHCCSE", "ATTCSBGCOE",    "CS_BA",
                                                 "SECOSTPOOL",   "SENPSLCI",     "INFANTFUNDING"};

}  // namespace

bool keptPerSchool(const QString& formName) {
    return std::any_of(kPerSchool.begin(), kPerSchool.end(), [&](const char* f) {
        return formName.compare(QLatin1String(f), Qt::CaseInsensitive) == 0;
    });
}

namespace {

// The opening test of a form kept per school, as a condition over the columns
// of OVM_LEAS (prefix p), and the words that say whom it takes. Null makes a
// comparison undecided, and a condition that ends undecided is not met
// (Holders::hasForm), as the test decides; text is compared letter for letter.
struct OpeningTest {
    QString sql;     // empty: the form opens for every LEA of its kinds
    QString words;   // follows the kinds' words: " of charter type 1 or 5 ..."
    bool widens = false;   // the LEAs it takes are held besides those of the kinds
    // The form is kept per district and the test alone says which LEAs have
    // it (the catalog marks no kind of LEA it is kept per school for).
    bool alone = false;
};

OpeningTest openingTestOf(const QString& form, const QString& p) {
    const QString flagOff = p + QStringLiteral("CS_BA_CHARTER_FILL_BY_DIST = 0");
    const auto type = [&](const char* list) { return p + QStringLiteral("CHARTER_TYPE IN (") + QLatin1String(list) + QLatin1Char(')'); };
    const auto funding = [&](const char* list) {
        return p + QStringLiteral("CharterFundingType COLLATE BINARY IN (") + QLatin1String(list) + QLatin1Char(')');
    };
    // Type 1; or type 2, 3, 4 or 6 with funding N or X.
    const QString baExclusion = QStringLiteral("(") + type("1") + QStringLiteral(" OR (") + type("2, 3, 4, 6") +
                                QStringLiteral(" AND ") + funding("'N', 'X'") + QStringLiteral("))");
    const QString notFilled = QStringLiteral(" that their district does not fill in");
    const QString ba = QStringLiteral(" of charter type 2, 3, 4 or 6 with a funding type other than N or X");
    const auto is = [&](const char* name) { return form.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    if (is("EDS_CS"))
        return {flagOff + QStringLiteral(" AND ") + type("1, 2, 3, 4, 5, 6") + QStringLiteral(" AND NOT (") +
                    type("2, 3, 4, 6") + QStringLiteral(" AND ") + funding("'N', 'X'") + QLatin1Char(')'),
                notFilled + QStringLiteral(", of charter type 1 or 5, or") + ba};
    if (is("CS_BA"))
        return {QStringLiteral("(") + flagOff + QStringLiteral(" OR ") + p + QStringLiteral("CS_BA_CHARTER_FILL_BY_DIST = -1) AND ") +
                    type("2, 3, 4, 6") + QStringLiteral(" AND NOT ") + baExclusion,
                ba};
    if (is("ATT_CS_RL"))
        return {flagOff + QStringLiteral(" AND ") + type("2, 3, 4, 6") + QStringLiteral(" AND NOT (") + type("1, 2, 3, 4") +
                    QStringLiteral(" OR (") + type("6") + QStringLiteral(" AND ") + funding("'L', 'D', 'X'") +
                    QStringLiteral("))"),
                notFilled + QStringLiteral(", of charter type 6 with a funding type other than L, D or X")};
    if (is("ATT_CS_BG_U"))
        return {p + QStringLiteral("DISTRICT_TYPE COLLATE BINARY IN ('UNIFIED', 'HIGH', 'ELEMENTARY') AND ") + flagOff +
                    QStringLiteral(" AND ") + type("2, 3, 4, 6") + QStringLiteral(" AND NOT ") + baExclusion,
                notFilled + QStringLiteral(", of a unified, high or elementary district and") + ba};
    if (is("ATTCOECHCCSE") || is("SCICS") || is("ATTCSBGCOE"))
        return {flagOff + QStringLiteral(" AND ") + type("1, 5") + QStringLiteral(" AND NOT ") + type("2, 3, 4, 6"),
                notFilled + QStringLiteral(", of charter type 1 or 5")};
    // Besides the SELPAs, every LEA of a SELPA's list: the districts and
    // county offices that carry both SELPA regions.
    if (is("SECOSTPOOL") || is("SENPSLCI"))
        return {p + QStringLiteral("LEA_TYPE IN (2, 3) AND ") + p + QStringLiteral("SELPA_AU_REGION IS NOT NULL AND ") + p +
                    QStringLiteral("SELPA_DISTRICTREGION IS NOT NULL"),
                QStringLiteral(" and the districts and county offices of their lists (those with both SELPA regions)"), true};
    // A SELPA whose own region is its administrative unit's, in the infant program.
    if (is("INFANTFUNDING"))
        return {p + QStringLiteral("InfantProgram = -1 AND ") + p + QStringLiteral("SELPA_AU_REGION = ") + p +
                    QStringLiteral("SELPA_DISTRICTREGION COLLATE BINARY"),
                QStringLiteral(" in the infant program whose region is their administrative unit's")};
    // The district forms whose opening looks the district up (its own LEA,
    // school 0): each holds its rows to the districts (and, where it opens for
    // them, county offices) whose row the lookup finds.
    const QString ownLea = p + QStringLiteral("SCHOOL_ID = 0 AND ");
    const QString districtOrOffice = ownLea + p + QStringLiteral("LEA_TYPE IN (2, 3) AND ");
    // A district that chose basic aid.
    if (is("ATT_SD_BS"))
        return {p + QStringLiteral("LEA_TYPE = 3 AND ") + ownLea + p + QStringLiteral("IS_BASIC_AID_CHOICE = -1"),
                QStringLiteral("the districts that chose basic aid"), false, true};
    // A district the directory marks for supplemental attendance.
    if (is("ATT_SD_SUPP"))
        return {p + QStringLiteral("LEA_TYPE = 3 AND ") + ownLea + p + QStringLiteral("EXCEPTION_ATT_SUPP = -1"),
                QStringLiteral("the districts the directory marks for supplemental attendance"), false, true};
    // A district or county office that is no elementary district, the type
    // compared as the directory's column compares it (letter case ignored),
    // as the form's opening compares it.
    if (is("SE_SDCOE_ROCPH"))
        return {districtOrOffice + p + QStringLiteral("DISTRICT_TYPE <> 'ELEMENTARY'"),
                QStringLiteral("the districts and county offices that are no elementary district"), false, true};
    // A district or county office in the high risk youth program.
    if (is("HIGHRISKYOUTH"))
        return {districtOrOffice + p + QStringLiteral("HighRiskYouth = -1"),
                QStringLiteral("the districts and county offices in the high risk youth program"), false, true};
    return {};
}

}  // namespace

bool heldPerDistrict(const QString& formName) {
    return !keptPerSchool(formName) && openingTestOf(formName, QString()).alone;
}

Holders holdersOf(db::Connection& conn, const QString& formName, const QString& prefix) {
    Holders h;
    db::Recordset catalog;
    catalog.open(QStringLiteral("SELECT FORM_NO, FORM_DISPLAY_NAME, COE, CHARTER, SELPA FROM QTV_TRUV_FORMS WHERE "
                                "FORM_NAME = ? COLLATE NOCASE"),
                 conn, {Variant(formName)});
    if (catalog.EOF()) return h;
    const auto marked = [&](const char* column) {
        return vb::strOrEmpty(catalog.value(QString::fromLatin1(column))).trimmed() == QLatin1String("Y");
    };
    // A county office's charter school is one of a district whose id begins
    // with 10, the county offices' codes.
    const QString charter = prefix + QStringLiteral("LEA_TYPE = 4 AND ") + prefix + QStringLiteral("CHARTER_ID = 'Y' AND CAST(") +
                            prefix + QStringLiteral("SCHOOL_DISTRICT_ID AS TEXT) ");
    QStringList kinds, words;
    const bool selpa = marked("SELPA");
    if (marked("COE")) kinds << charter + QStringLiteral("LIKE '10%'"), words << QStringLiteral("the county office's charter schools");
    if (marked("CHARTER")) kinds << charter + QStringLiteral("NOT LIKE '10%'"), words << QStringLiteral("the districts' charter schools");
    if (selpa) kinds << prefix + QStringLiteral("LEA_TYPE = 5"), words << QStringLiteral("the SELPAs");
    const OpeningTest test = openingTestOf(formName, prefix);
    if (test.alone) kinds.clear(), words.clear();
    QString kindSql = test.alone ? test.sql
                      : kinds.isEmpty() ? QString()
                                        : QStringLiteral("(") + kinds.join(QStringLiteral(") OR (")) + QLatin1Char(')');
    if (!kinds.isEmpty() && !test.sql.isEmpty())
        kindSql = QStringLiteral("(") + kindSql + (test.widens ? QStringLiteral(") OR (") : QStringLiteral(") AND (")) +
                  test.sql + QLatin1Char(')');
    h.known = true;
    h.kinds = kindSql.isEmpty() ? QStringLiteral("0") : kindSql;
    h.words = test.alone         ? test.words
              : words.isEmpty() ? QStringLiteral("no LEA")
                                : words.join(QStringLiteral(" and ")) + test.words;
    h.form = vb::strOrEmpty(catalog.value(QStringLiteral("FORM_DISPLAY_NAME"))).trimmed() + QStringLiteral(" (form ") +
             vb::strOrEmpty(catalog.value(QStringLiteral("FORM_NO"))) + QLatin1Char(')');
    // Every form kept per school holds its own rows to the LEAs that have it,
    // the charter basic aid too: its rows stand under the charter school,
    // whoever fills them in (the export files a district's under the county
    // office's district in the file only, and the district's import puts them
    // back).
    h.ownRows = test.alone || (keptPerSchool(formName) && !kinds.isEmpty());
    h.leaType = selpa ? 5 : marked("COE") || marked("CHARTER") ? 4 : 0;
    return h;
}

bool leaHoldsForm(db::Connection& conn, const QString& formName, const Variant& county, const Variant& district,
                  const Variant& school, const Variant& year) {
    const Holders h = holdersOf(conn, formName);
    if (!h.known) return false;
    return conn
               .scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM OVM_LEAS WHERE COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? "
                                      "AND SCHOOL_ID = ? AND FISCAL_YEAR = ? AND ") +
                           h.hasForm() + QLatin1Char(')'),
                       {county, district, school, year})
               .toLong() == 1;
}

namespace {

// The form's table (the catalog's own name of it) quoted for a statement;
// empty when the database has no such table.
QString quotedTableOf(db::Connection& conn, const QString& formName) {
    const Variant table = conn.scalar(QStringLiteral("SELECT f.FORM_NAME FROM QTV_TRUV_FORMS f JOIN sqlite_master m ON "
                                                     "m.type = 'table' AND m.name = f.FORM_NAME COLLATE NOCASE WHERE "
                                                     "f.FORM_NAME = ? COLLATE NOCASE"),
                                      {Variant(formName)});
    if (table.isNull() || table.isEmpty()) return QString();
    return QLatin1Char('"') + table.toString().replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

}  // namespace

long ownRowsOfLea(db::Connection& conn, const QString& formName, const Variant& county, const Variant& district,
                  const Variant& school, const Variant& year, const Variant& period) {
    const QString table = quotedTableOf(conn, formName);
    if (table.isEmpty()) return 0;
    return conn
        .scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table +
                    QStringLiteral(" WHERE COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ? AND FISCAL_YEAR = ? "
                                   "AND PERIOD_ID = ?"),
                {county, district, school, year, period})
        .toLong();
}

namespace {

// The kinds of LEA whose own form (school 0) a form kept per district is, by
// the catalog's entry-screen marks, in the order the export groups them.
std::vector<int> ownKindsOf(db::Connection& conn, const QString& formName) {
    std::vector<int> kinds;
    db::Recordset catalog;
    catalog.open(QStringLiteral("SELECT COE, SCHD, CHARTER, SELPA FROM QTV_TRUV_FORMS WHERE FORM_NAME = ? COLLATE NOCASE"),
                 conn, {Variant(formName)});
    if (catalog.EOF()) return kinds;
    static const std::pair<const char*, int> kKinds[] = {{"SELPA", 5}, {"CHARTER", 4}, {"SCHD", 3}, {"COE", 2}};
    for (const auto& [column, type] : kKinds)
        if (vb::strOrEmpty(catalog.value(QString::fromLatin1(column))).trimmed() == QLatin1String("Y")) kinds.push_back(type);
    return kinds;
}

}  // namespace

std::optional<int> programTypeOf(db::Connection& conn, const QString& formName) {
    if (keptPerSchool(formName)) {
        const Holders h = holdersOf(conn, formName);
        if (h.known && h.leaType != 0) return h.leaType;
        return std::nullopt;
    }
    const std::vector<int> kinds = ownKindsOf(conn, formName);
    if (kinds.empty()) return std::nullopt;
    return kinds.front();
}

bool alsoCountyOfficesOwn(db::Connection& conn, const QString& formName) {
    if (keptPerSchool(formName)) return false;
    const std::vector<int> kinds = ownKindsOf(conn, formName);
    return !kinds.empty() && kinds.front() == 3 && std::find(kinds.begin(), kinds.end(), 2) != kinds.end();
}

QString noSuchFormText(const Holders& holders, const QString& county, const QString& district, const QString& school,
                       const QString& name) {
    return QStringLiteral("the LEA ") + county + QLatin1Char('-') + district + QLatin1Char('-') + school +
           (name.isEmpty() ? QString() : QStringLiteral(" (") + name + QLatin1Char(')')) + QStringLiteral(" has no ") +
           holders.form + QStringLiteral(": the form is kept for ") + holders.words + QLatin1Char('.');
}

}  // namespace pd::formholders
