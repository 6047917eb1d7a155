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
    if (marked("COE")) kinds << charter + QStringLiteral("LIKE '10%'"), words << QStringLiteral("the county office's charter schools");
    if (marked("CHARTER")) kinds << charter + QStringLiteral("NOT LIKE '10%'"), words << QStringLiteral("the districts' charter schools");
    const bool selpa = marked("SELPA");
    if (selpa) kinds << prefix + QStringLiteral("LEA_TYPE = 5"), words << QStringLiteral("the SELPAs");
    h.known = true;
    h.kinds = kinds.isEmpty() ? QStringLiteral("0") : QStringLiteral("(") + kinds.join(QStringLiteral(") OR (")) + QLatin1Char(')');
    h.words = words.isEmpty() ? QStringLiteral("no LEA") : words.join(QStringLiteral(" and "));
    h.form = vb::strOrEmpty(catalog.value(QStringLiteral("FORM_DISPLAY_NAME"))).trimmed() + QStringLiteral(" (form ") +
             vb::strOrEmpty(catalog.value(QStringLiteral("FORM_NO"))) + QLatin1Char(')');
    h.ownRows = marked("COE") && !marked("CHARTER") && !selpa;
    h.leaType = selpa ? 5 : marked("COE") || marked("CHARTER") ? 4 : 0;
    return h;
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
