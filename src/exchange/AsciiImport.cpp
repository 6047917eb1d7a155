#include "exchange/AsciiImport.h"

#include "entry_screen_services/CertKeys.h"
#include "entry_screen_services/FormStatus.h"
#include "entry_screen_services/KeyClauses.h"
#include "exchange/AsciiLine.h"
#include "foundation/clsGlobalParam.h"
#include "exchange/SqlRows.h"
#include "foundation/clsMyAdoUtils.h"
#include "foundation/clsTableCols.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/TypeMap.h"
#include "platform/runtime/VbError.h"

#include <QDateTime>
#include <QSet>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <tuple>

namespace pd::exchange {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kCertKey = QStringLiteral("CERT_KEY");
const QString kDateMask = QStringLiteral("__/__/____");

// A refusal of the file: the reason goes into the message.
struct Refusal {
    QString reason;
};

[[noreturn]] void refuse(const QString& reason) { throw Refusal{reason}; }

bool same(const QString& a, const char* b) { return a == QLatin1String(b); }
bool sameAnyCase(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }
bool inExact(const QString& t, std::initializer_list<const char*> names) {
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return same(t, n); });
}
bool inAnyCase(const QString& t, std::initializer_list<const char*> names) {
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return sameAnyCase(t, n); });
}

// Number-like columns whose digits the width rules limit.
bool isNumericType(int type) {
    return type == 131 || type == 14 || type == 5 || type == 4 || type == 6;
}

bool found(db::Connection& conn, const QString& where, const db::Params& p, const QString& table = QStringLiteral("OVM_LEAS")) {
    const Variant v = conn.scalar(QStringLiteral("SELECT 1 FROM ") + quotedProgramName(table) + QStringLiteral(" WHERE ") + where +
                                      QStringLiteral(" LIMIT 1"),
                                  p);
    return !v.isEmpty() && !v.isNull();
}

QString lineText(int lineNo) { return QStringLiteral("Line ") + QString::number(lineNo) + QStringLiteral(": "); }

std::int32_t asNumber(const Variant& v, int lineNo, const QString& column) {
    if (v.isNumeric()) return v.toLong();
    bool ok = false;
    const std::int32_t n = v.isNull() ? 0 : v.toString().trimmed().toInt(&ok);
    if (!ok) refuse(lineText(lineNo) + QStringLiteral("the value of ") + column + QStringLiteral(" is not a number."));
    return n;
}

// The integer part of a value's text ("0" for Null), sign included.
QString integerPart(const Variant& v) {
    if (v.isNull() || v.isEmpty()) return QStringLiteral("0");
    const QString text = vb::str(v);
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    return dot < 0 ? text : text.left(dot);
}

// The values of a section converted to its table's types.
AsciiTable loadTable(db::Connection& conn, const QString& table, const std::vector<FormFileRow>& rows, bool keepCertKey) {
    AsciiTable t;
    t.table = table;
    db::Recordset rs;
    rs.open(QStringLiteral("SELECT * FROM ") + quotedProgramName(table) + QStringLiteral(" WHERE 1 <> 1"), conn);
    for (int i = 0; i < rs.fieldCount(); ++i) t.fields.push_back(rs.fieldInfo(i));
    for (const FormFileRow& r : rows) {
        rs.addNew();
        for (int i = 0; i < rs.fieldCount() && i < r.values.size(); ++i) {
            const QString& text = r.values[i];
            if (text.isEmpty()) continue;
            if (!keepCertKey && t.fields[i].name == kCertKey) continue;
            if (text == kDateMask && db::typeKind(t.fields[i].type) == QLatin1String("DATE")) continue;  // the empty date mask
            try {
                rs.field(i).setValue(Variant(text));
            } catch (const VbError&) {
                rs.cancelUpdate();
                refuse(lineText(r.lineNo) + QStringLiteral("the value \"") + text + QStringLiteral("\" does not fit the column ") +
                       t.fields[i].name + QStringLiteral(" of ") + table + QLatin1Char('.'));
            }
        }
        std::vector<Variant> values;
        for (int i = 0; i < rs.fieldCount(); ++i) values.push_back(rs.field(i).value());
        rs.cancelUpdate();
        t.rows.push_back(std::move(values));
        t.lineNos.push_back(r.lineNo);
    }
    return t;
}

QStringList entryFields(db::Connection& conn, const QString& table) {
    db::Recordset rs;
    rs.open(QStringLiteral("SELECT field_name FROM TABLE_INFO WHERE LINE_ORDER >= 1 AND CT_Fields IS NULL AND "
                           "table_name = ?"),
            conn, {Variant(table)});
    QStringList names;
    for (; !rs.EOF(); rs.moveNext())
        if (!rs.field(0).value().isNull()) names << rs.field(0).value().toString();
    return names;
}

// ----- the check -----

class Checker {
public:
    Checker(db::Connection& c, const AsciiImportScope& s, const AsciiProgress& p) : conn(c), scope(s), progress(p) {}

    db::Connection& conn;
    const AsciiImportScope& scope;
    const AsciiProgress& progress;
    std::int32_t rememberedDistrict = 0, rememberedResCounty = 0, rememberedResDistrict = 0;

    Variant year() const { return Variant(scope.reportYear); }
    Variant county() const { return Variant(scope.countyId); }

    void require(bool ok, int lineNo, const QString& what) {
        if (!ok) refuse(lineText(lineNo) + what);
    }

    // The look-ups of one stored value (file name t as the file gives it).
    void valueLookups(const QString& t, const QString& column, const Variant& value, int lineNo) {
        const QString col = column;
        const bool v1Tables = !inAnyCase(t, {"SENPSLCI", "SECOSTPOOL", "INFANTFUNDING", "INFANTFUNDINGALLOCATION",
                                             "INFANTFUNDINGTRANSFER"});
        const QString open = QStringLiteral(" AND STAT_TYPE = 'OPEN'");
        if (col == QLatin1String("COUNTY_ID") && v1Tables) {
            require(found(conn, QStringLiteral("LEA_TYPE = 2 AND COUNTY_ID = ? AND FISCAL_YEAR = ?") + open, {county(), year()}),
                    lineNo, QStringLiteral("the logon county's county office is not open in the fiscal year."));
        }
        if (col == QLatin1String("SCHOOL_DISTRICT_ID") && v1Tables) {
            const std::int32_t d = asNumber(value, lineNo, col);
            const QString base = QStringLiteral("SCHOOL_DISTRICT_ID = ? AND FISCAL_YEAR = ? AND COUNTY_ID = ?") + open;
            const db::Params p{Variant(d), year(), county()};
            const QString notOpen = QStringLiteral("the district ") + QString::number(d) +
                                    QStringLiteral(" is not an open LEA of the logon county for this form.");
            require(found(conn, base + (same(t, "ATT_SD_SUPP") ? QStringLiteral(" AND EXCEPTION_ATT_SUPP = -1") : QString()), p),
                    lineNo, notOpen);
            if (found(conn, base + QStringLiteral(" AND CS_BA_CHARTER_FILL_BY_DIST = -1"), p))
                require(inExact(t, {"ATT_SD", "CS_BA", "BRL_SD_CSP_NEW", "SE_SDCOE_ROCPH", "GATE_ALL", "BRL_SD_NSCHS_ADA",
                                     "BRL_SD_NSES_ADA", "BRL_SD_NSHS_ADA"}),
                        lineNo, QStringLiteral("the district fills its charter school's forms; this form is not one of its own."));
            if (same(t, "ATT_SD_BS"))
                require(found(conn, base + QStringLiteral(" AND IS_BASIC_AID_CHOICE = -1"), p), lineNo, notOpen);
            if (inExact(t, {"ATT_CS_RL", "ATT_CS_BG_U", "SELPAADAALLOC", "BRL_SD_NSHS_ADA", "BRL_SD_NSES_ADA",
                            "BRL_SD_NSCHS_ADA", "GATE_ALL", "SPEDTAXALLOC", "EDS_CS"}) ||
                inAnyCase(t, {"SCICS", "ATTCSBGCOE"})) {
                require(found(conn, base, p), lineNo, notOpen);
                rememberedDistrict = d;
            }
            if (sameAnyCase(t, "GATE")) rememberedDistrict = d;
        }
        if (col == QLatin1String("SCHOOL_ID")) {
            const std::int32_t s = asNumber(value, lineNo, col);
            const QString notOpen =
                QStringLiteral("the school ") + QString::number(s) + QStringLiteral(" is not open in the logon county.");
            const std::int32_t district = scope.logonUserGroup == 3 ? scope.districtId : rememberedDistrict;
            if (inExact(t, {"ATT_CS_RL", "ATT_CS_BG_U", "EDS_CS"}) || inAnyCase(t, {"SCICS", "ATTCSBGCOE"}))
                require(found(conn,
                              QStringLiteral("SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ? AND FISCAL_YEAR = ? AND COUNTY_ID = ?") + open,
                              {Variant(district), Variant(s), year(), county()}),
                        lineNo, notOpen);
            if (sameAnyCase(t, "GATE") && s != 0)
                require(found(conn,
                              QStringLiteral("FISCAL_YEAR = ? AND COUNTY_ID = ? AND LEA_TYPE = 4 AND CHARTER_ID = 'Y' AND "
                                             "SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ?") + open,
                              {year(), county(), Variant(district), Variant(s)}),
                        lineNo, QStringLiteral("the school ") + QString::number(s) +
                                    QStringLiteral(" is not an open charter school of the district."));
            if (inExact(t, {"BRL_SD_NSHS_ADA", "BRL_SD_NSES_ADA", "BRL_SD_NSCHS_ADA", "SELPAADAALLOC", "SPEDTAXALLOC"})) {
                QString kind;
                if (inExact(t, {"BRL_SD_NSHS_ADA", "BRL_SD_NSES_ADA"}))
                    kind = QStringLiteral("LEA_TYPE = 4 AND CHARTER_ID = 'N' AND EXCEPTION_SD_SCH_2501 = -1");
                else if (scope.logonUserGroup != 3 && inExact(t, {"SELPAADAALLOC", "SPEDTAXALLOC"}))
                    kind = QStringLiteral("LEA_TYPE = 5");
                else
                    kind = QStringLiteral("LEA_TYPE = 4 AND CHARTER_ID = 'N'");
                require(found(conn, QStringLiteral("FISCAL_YEAR = ? AND COUNTY_ID = ? AND ") + kind +
                                        QStringLiteral(" AND SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ?") + open,
                              {year(), county(), Variant(rememberedDistrict), Variant(s)}),
                        lineNo, notOpen);
            }
        }
        const bool resAnyCase = inAnyCase(t, {"AECOE", "ATT_CS_BG_U", "BASICAID", "TAXMISC", "TAX", "ATTCOECCSE", "ATTCOECHCCSE"});
        const bool resNamesAnyCase = inAnyCase(t, {"AECOE", "TAXMISC", "TAX", "ATTCOECCSE", "ATTCOECHCCSE"});
        const bool resExact = inExact(t, {"ATT_SD_BS", "ATT_SD_SUPP", "CS_BA"});
        const QString suppList = same(t, "ATT_SD_SUPP") ? QStringLiteral(" AND EXCEPTION_ATT_SUPP_LIST = -1") : QString();
        if (col == QLatin1String("RES_COUNTY_ID") && (resAnyCase || resExact)) {
            const std::int32_t rc = asNumber(value, lineNo, col);
            require(found(conn, QStringLiteral("FISCAL_YEAR = ? AND COUNTY_ID = ?") + open + suppList, {year(), Variant(rc)}),
                    lineNo, QStringLiteral("the county of residence ") + QString::number(rc) + QStringLiteral(" has no open LEA."));
            rememberedResCounty = rc;
        }
        if ((col == QLatin1String("RES_COUNTY_NAME") || sameAnyCase(col, "RESCOUNTYNAME")) && (resNamesAnyCase || resExact)) {
            require(found(conn, QStringLiteral("SCHOOL_ID = 0 AND FISCAL_YEAR = ? AND COUNTY_ID = ? AND COUNTY_NAME = ?") + open + suppList,
                          {year(), Variant(rememberedResCounty), Variant(vb::str(value))}),
                    lineNo, QStringLiteral("the county of residence is not named \"") + vb::str(value) + QStringLiteral("\"."));
        }
        if (col == QLatin1String("RES_SCHOOL_DISTRICT_ID") && (resAnyCase || resExact || inExact(t, {"SELPAADAALLOC", "SPEDTAXALLOC"}))) {
            const std::int32_t rd = asNumber(value, lineNo, col);
            bool ok;
            if (inExact(t, {"SELPAADAALLOC", "SPEDTAXALLOC"}))
                ok = found(conn, QStringLiteral("FISCAL_YEAR = ? AND COUNTY_ID = ? AND LEA_TYPE = 5 AND SCHOOL_DISTRICT_ID = ?") + open,
                           {year(), county(), Variant(rd)});
            else
                ok = found(conn, QStringLiteral("SCHOOL_ID = 0 AND COUNTY_ID = ? AND FISCAL_YEAR = ? AND SCHOOL_DISTRICT_ID = ?") + open + suppList,
                           {Variant(rememberedResCounty), year(), Variant(rd)});
            require(ok, lineNo, QStringLiteral("the district of residence ") + QString::number(rd) + QStringLiteral(" is not open."));
            rememberedResDistrict = rd;
        }
        if ((col == QLatin1String("RES_SCHOOL_DISTRICT_NAME") || sameAnyCase(col, "RESSCHOOLDISTNAME")) && (resNamesAnyCase || resExact)) {
            require(found(conn, QStringLiteral("SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = 0 AND FISCAL_YEAR = ? AND SCHOOL_DISTRICT_NAME = ?") + open + suppList,
                          {Variant(rememberedResDistrict), year(), Variant(vb::str(value))}),
                    lineNo, QStringLiteral("the district of residence is not named \"") + vb::str(value) + QStringLiteral("\"."));
        }
    }

    static Variant trimmedText(const Variant& v) { return v.isNull() ? v : Variant(vb::str(v).trimmed()); }

    void dateRule(const AsciiTable& t, std::size_t r, const char* column) {
        const Variant v = t.value(r, QString::fromLatin1(column));
        if (v.isNull() || v.isDate()) return;
        DateValue d;
        const QString text = vb::str(v);
        require(text == kDateMask || vb::parseDate(text, &d), t.lineNos[r],
                QString::fromLatin1(column) + QStringLiteral(" holds no valid date."));
    }

    void selpaLookup(const AsciiTable& t, std::size_t r) {
        require(found(conn, QStringLiteral("SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ? AND FISCAL_YEAR = ? AND STAT_TYPE = 'OPEN' "
                                           "AND COUNTY_ID = ? AND AU_COUNTY = ?"),
                      {t.value(r, "SCHOOL_DISTRICT_ID"), t.value(r, "SCHOOL_ID"), year(), t.value(r, "COUNTY_ID"),
                       t.value(r, "SELPALOCATION")}),
                t.lineNos[r], QStringLiteral("the LEA is not open in the SELPA's county."));
    }

    void directory(const char* table, const char* codeCol, const char* nameCol, const Variant& code, const Variant& name, int lineNo) {
        const QString stored = tableNamed(conn, QString::fromLatin1(table));
        require(!stored.isEmpty() && found(conn, QString::fromLatin1(codeCol) + QStringLiteral(" = ? AND ") + QString::fromLatin1(nameCol) +
                                                     QStringLiteral(" = ?"),
                                           {trimmedText(code), trimmedText(name)}, stored),
                lineNo, vb::strOrEmpty(code) + QStringLiteral(" is not in the directory ") + QString::fromLatin1(table) + QLatin1Char('.'));
    }

    void rowLookups(const QString& t, const AsciiTable& rows) {
        for (std::size_t r = 0; r < rows.rows.size(); ++r) {
            const int ln = rows.lineNos[r];
            const Variant period = rows.value(r, "PERIOD_ID"), fy = rows.value(r, "FISCAL_YEAR");
            require(!(!period.isNull() && period.toLong() != scope.reportPeriod) && !(!fy.isNull() && fy.toLong() != scope.reportYear),
                    ln, QStringLiteral("the row is not of the fiscal year and period of the logon."));
            if (!inAnyCase(t, {"SENPSLCI", "SECOSTPOOL", "INFANTFUNDING"})) {
                const Variant c = rows.value(r, "COUNTY_ID");
                require(c.isNull() || c.toLong() == scope.countyId, ln, QStringLiteral("the row is not of the logon county."));
            }
            if (inAnyCase(t, {"ATT_CS_BG_U", "ATT_CS_RL", "ATTCSBGCOE"})) dateRule(rows, r, "DATER");
            else if (sameAnyCase(t, "BRL_SD_NSCHS")) dateRule(rows, r, "DATERAPPROVED");
            else if (sameAnyCase(t, "SECOSTPOOL")) {
                dateRule(rows, r, "StudentBirthDate");
                dateRule(rows, r, "StudentPlacementDate");
                selpaLookup(rows, r);
                directory("OVMNPS", "NPSCODE", "NPSNAME", rows.value(r, "LICENSENUMBER"), rows.value(r, "NAME"), ln);
                const Variant added = rows.value(r, "USERADDED");
                require(!added.isNull() && added.toLong() == 0, ln, QStringLiteral("the school was added by a user."));
            } else if (sameAnyCase(t, "SENPSLCI")) {
                selpaLookup(rows, r);
                const Variant type = rows.value(r, "NPSNPATYPEID");
                if (!type.isNull() && type.toLong() == 0)
                    directory("OVMNPS", "NPSCODE", "NPSNAME", rows.value(r, "CODE"), rows.value(r, "NAME"), ln);
                else if (!type.isNull() && type.toLong() == 1) {
                    directory("OVMNPA", "NPACODE", "NPANAME", rows.value(r, "CODE"), rows.value(r, "NAME"), ln);
                    directory("OVMLCI", "LCILICENSENUMBER", "LCINAME", rows.value(r, "LCILicenseNumber"), rows.value(r, "LCIName"), ln);
                }
            } else if (sameAnyCase(t, "INFANTFUNDING")) {
                require(found(conn, QStringLiteral("SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ? AND FISCAL_YEAR = ? AND STAT_TYPE = 'OPEN' "
                                                   "AND COUNTY_ID = ? AND LEA_TYPE = 5 AND INFANTPROGRAM = -1"),
                              {rows.value(r, "SCHOOL_DISTRICT_ID"), rows.value(r, "SCHOOL_ID"), year(), rows.value(r, "COUNTY_ID")}),
                        ln, QStringLiteral("the LEA is not an open SELPA of the infant program."));
            } else if (sameAnyCase(t, "ROCPDISTRICT")) {
                require(found(conn, QStringLiteral("LEA_TYPE = 6 AND SCHOOL_DISTRICT_NAME = ? AND SCHOOL_DISTRICT_ID = ? AND "
                                                   "FISCAL_YEAR = ? AND STAT_TYPE = 'OPEN'"),
                              {trimmedText(rows.value(r, "ROPNAME")), rows.value(r, "ROP"), year()}),
                        ln, QStringLiteral("the ROC/P is not open under that name."));
                require(found(conn, QStringLiteral("SCHOOL_DISTRICT_NAME = ? AND SCHOOL_DISTRICT_ID = ? AND ROCP = ? AND "
                                                   "FISCAL_YEAR = ? AND STAT_TYPE = 'OPEN'"),
                              {trimmedText(rows.value(r, "ROPDISTNAME")), rows.value(r, "ROP_DISTRICT"), rows.value(r, "ROP"), year()}),
                        ln, QStringLiteral("the member district is not open in the ROC/P."));
            } else if (inAnyCase(t, {"SELPAADAALLOC", "SPEDTAXALLOC"})) {
                require(found(conn, QStringLiteral("LEA_TYPE = 5 AND SCHOOL_DISTRICT_NAME = ? AND COUNTY_ID = ? AND SCHOOL_ID = ? AND "
                                                   "SCHOOL_DISTRICT_ID = ? AND FISCAL_YEAR = ? AND STAT_TYPE = 'OPEN'"),
                              {trimmedText(rows.value(r, "RESSCHOOLDISTNAME")), rows.value(r, "COUNTY_ID"), rows.value(r, "SCHOOL_ID"),
                               rows.value(r, "RES_SCHOOL_DISTRICT_ID"), year()}),
                        ln, QStringLiteral("the SELPA of residence is not open under that name."));
            }
        }
    }

    void tooWide(const AsciiTable& t, std::size_t r, const QString& column, int most) {
        refuse(lineText(t.lineNos[r]) + QStringLiteral("the value of ") + column + QStringLiteral(" has more than ") +
               QString::number(most) + QStringLiteral(" characters before its decimal point."));
    }

    Variant numberOrRefuse(const AsciiTable& t, std::size_t r, const QString& column) {
        const Variant v = t.value(r, column);
        if (v.isNull()) refuse(lineText(t.lineNos[r]) + column + QStringLiteral(" is empty."));
        return v;
    }

    static bool greater(const Variant& v, double than) { return !v.isNull() && v.toDouble() > than; }

    void widthRules(const QString& t, const AsciiTable& rows) {
        const std::size_t n = rows.rows.size();
        if (same(t, "BRL_SD_CSP_NEW")) {
            std::map<std::int64_t, std::pair<int, int>> grades;  // district: rows of grade S, other rows
            for (std::size_t r = 0; r < n; ++r) {
                const QString g = vb::strOrEmpty(rows.value(r, "GRADE"));
                const Variant full = rows.value(r, "FULL_PERIOD");
                require(g == QLatin1String("K") || g == QLatin1String("F") || g == QLatin1String("S"), rows.lineNos[r],
                        QStringLiteral("GRADE is none of K, F and S."));
                require(!full.isNull() && (full.toDouble() == 0 || full.toDouble() == 1), rows.lineNos[r],
                        QStringLiteral("FULL_PERIOD is neither 0 nor 1."));
                auto& c = grades[rows.value(r, "SCHOOL_DISTRICT_ID").isNull() ? 0 : rows.value(r, "SCHOOL_DISTRICT_ID").toDouble()];
                (g == QLatin1String("S") ? c.first : c.second)++;
            }
            for (const auto& [district, c] : grades)
                if (c.first > 0 && c.second == 0)
                    require(found(conn, QStringLiteral("LEA_TYPE = 3 AND SMALL_DISTRICT = -1 AND SCHOOL_DISTRICT_ID = ? AND "
                                                       "FISCAL_YEAR = ? AND COUNTY_ID = ? AND STAT_TYPE = 'OPEN'"),
                                  {Variant(static_cast<double>(district)), year(), county()}),
                            rows.lineNos.front(), QStringLiteral("only an open small district may send rows of grade S alone."));
        }
        const bool general = !inExact(t, {"GATE_ALL", "SE_SDCOE_ROCPH", "BRL_SD_CSP_NEW"}) &&
                             !inAnyCase(t, {"BASICAID", "DISTRICTLIMITK12", "COUNTYREVENUELIMITFORMO", "SENPSLCI", "SECOSTPOOL",
                                            "INFANTFUNDINGALLOCATION", "INFANTFUNDINGTRANSFER"});
        const bool special = same(t, "SE_SDCOE_ROCPH") || inAnyCase(t, {"BASICAID", "GATE_ALL", "DISTRICTLIMITK12", "COUNTYREVENUELIMITFORMO"});
        if (!general && !special) {
            if (same(t, "BRL_SD_CSP_NEW")) cspValues(rows);
            return;
        }
        const QStringList entries = entryFields(conn, rows.table);
        static const QSet<QString> k12Wide{"RevenueLimitAdjustmentpursuantLongerDay", "RevenueLimitAdjustmentpursuantExcessRocp",
                                           "CommunityRedevelopmentFund", "InterdistrictAttendanceAgreementsGainOrLoss", "Amount",
                                           "OtherRevenueLimitAdjustment", "TotalSalariesEmployeesPERS", "PositionsSupportedFederalFund",
                                           "PositionsSupportedFund", "PositionsSupportedExtenOfEmployer",
                                           "TotalSalariesSchoolSafetyPersonnel", "UnemploymentInsurance", "ApprovedWaiverAmount"};
        static const QSet<QString> countyWide{"ExcessEducationRevenueAugmentationFund", "ReceiptsCountyBoardSupervisors",
                                              "FederalCategoricalAidOtherThanSpecialEducation", "ApprovedWaiverAmount",
                                              "ActualCurrentExpenseEducatingAdultsCountyJail", "UnemploymentInsurance", "TotalSalary",
                                              "PositionsSupportedFederalFund", "PositionsSupportedFundReceived",
                                              "PositionsSupportedExtentOfEmployer", "TotalSalariesSchoolSafetyPersonnel", "EndingBalance",
                                              "PaymentsRequired", "Expenditure"};
        for (std::size_t r = 0; r < n; ++r) {
            const int ln = rows.lineNos[r];
            if (general && sameAnyCase(t, "TAX")) {
                const Variant type = rows.value(r, "TAXTYPE");
                const QString rd = vb::strOrEmpty(rows.value(r, "RES_SCHOOL_DISTRICT_ID")).left(2);
                if (!type.isNull()) {
                    require(type.toDouble() == 0 || type.toDouble() == 1, ln, QStringLiteral("TAXTYPE is neither 0 nor 1."));
                    require(!(type.toDouble() == 1 && rd == QLatin1String("10")), ln,
                            QStringLiteral("TAXTYPE 1 names a district of residence beginning with 10."));
                    require(!(type.toDouble() == 0 && rd != QLatin1String("10")), ln,
                            QStringLiteral("TAXTYPE 0 names a district of residence not beginning with 10."));
                }
            }
            if (general && sameAnyCase(t, "ATT_CS_BG_U")) {
                const Variant type = rows.value(r, "TYPE"), form = rows.value(r, "FORM_NO");
                require(!type.isNull() && (type.toDouble() == 1 || type.toDouble() == 2 || type.toDouble() == 11), ln,
                        QStringLiteral("TYPE is none of 1, 2 and 11."));
                require(!form.isNull() && (form.toDouble() == 43 || form.toDouble() == 45), ln,
                        QStringLiteral("FORM_NO is neither 43 nor 45."));
            }
            const bool gateSchoolRow = sameAnyCase(t, "GATE_ALL") && greater(rows.value(r, "SCHOOL_ID"), 0);
            if (gateSchoolRow) {
                for (const char* c : {"NO_PUPILS_ONE_SEMESTER", "NO_PUPILS_TWO_SEMESTER", "TOT"})
                    require(!greater(rows.value(r, QString::fromLatin1(c)), 0), ln,
                            QStringLiteral("a school's row of the form holds ") + QString::fromLatin1(c) + QLatin1Char('.'));
                continue;
            }
            for (std::size_t i = 0; i < rows.fields.size(); ++i) {
                const db::FieldInfo& f = rows.fields[i];
                if (f.name == kCertKey || !isNumericType(f.type)) continue;
                const Variant v = rows.rows[r][i];
                bool entry = entries.contains(f.name);
                if (general) {
                    if (inAnyCase(t, {"ATT_CS_BG_U", "ATT_CS_RL", "ATTCSBGCOE"}) && f.name == QLatin1String("DATER")) entry = false;
                    const int most = entry ? 7 : 10;
                    if (integerPart(v).size() > most) tooWide(rows, r, f.name, most);
                    continue;
                }
                if (v.isNull()) refuse(lineText(ln) + QStringLiteral("the number ") + f.name + QStringLiteral(" is empty."));
                const int len = integerPart(v).size();
                if (same(t, "SE_SDCOE_ROCPH")) {
                    int most = entry ? 7 : 11;
                    if (entry && (f.name == QLatin1String("EXP_HADICAPPED_PERSONS") || f.name == QLatin1String("EXP_DEAF_PERSONS") ||
                                  f.name == QLatin1String("EXP_ORTHO_HANDICAP")))
                        most = 11;
                    if (entry && f.name == QLatin1String("EXP_TOT")) {
                        const Variant p = rows.value(r, "PERIOD_ID");
                        require(!p.isNull() && p.toLong() == 3, ln, QStringLiteral("EXP_TOT is given outside the Annual period."));
                        most = 12;
                    }
                    if (len > most) tooWide(rows, r, f.name, most);
                } else if (sameAnyCase(t, "BASICAID")) {
                    if (entry && f.name == QLatin1String("ADA") && len > 10) tooWide(rows, r, f.name, 10);
                } else if (sameAnyCase(t, "GATE_ALL")) {
                    if (entry && len > 7) tooWide(rows, r, f.name, 7);
                } else if (entry) {
                    const bool wide = sameAnyCase(t, "DISTRICTLIMITK12") ? k12Wide.contains(f.name) : countyWide.contains(f.name);
                    const int most = wide ? 10 : 7;
                    if (len > most) tooWide(rows, r, f.name, most);
                }
            }
            if (general && same(t, "EDS_CS")) {
                const Variant p = rows.value(r, "PERIOD_ID");
                require(!p.isNull() && (p.toLong() == 1 || p.toLong() == 2), ln, QStringLiteral("the form is reported in P-1 and P-2 only."));
            }
            if (general && sameAnyCase(t, "TAXMISC")) {
                const Variant p = rows.value(r, "PERIOD_ID");
                require(!p.isNull() && p.toLong() == 3, ln, QStringLiteral("the form is reported in the Annual period only."));
            }
        }
    }

    void cspValues(const AsciiTable& rows) {
        for (std::size_t r = 0; r < rows.rows.size(); ++r) {
            const int ln = rows.lineNos[r];
            const QString g = vb::strOrEmpty(rows.value(r, "GRADE"));
            const auto len = [&](const char* c) { return vb::strOrEmpty(rows.value(r, QString::fromLatin1(c))).trimmed().size(); };
            require(len("AVG_CLASS_ENROLL_SIZE") <= (g == QLatin1String("F") ? 7 : 2), ln,
                    QStringLiteral("AVG_CLASS_ENROLL_SIZE is too long."));
            if (g != QLatin1String("S"))
                require(!greater(rows.value(r, "SCHOOL_ID"), 0), ln, QStringLiteral("only rows of grade S name a school."));
            require(len("NO_CLASSES_SIZE") <= 4, ln, QStringLiteral("NO_CLASSES_SIZE is too long."));
            const QString fraction = vb::strOrEmpty(rows.value(r, "FRACTION_IN_SESSION")).trimmed();
            const qsizetype dot = fraction.indexOf(QLatin1Char('.'));
            const Variant full = rows.value(r, "FULL_PERIOD");
            if (g != QLatin1String("F") && !fraction.isEmpty()) {
                const double whole = (dot < 0 ? fraction : fraction.left(dot)).toDouble();
                const double decimals = dot < 0 ? 0 : fraction.mid(dot + 1).toDouble();
                if (!full.isNull() && full.toLong() == 1)
                    require(!(dot >= 0 && whole > 0), ln, QStringLiteral("FRACTION_IN_SESSION is above 1 for a full period."));
                else if (!full.isNull() && full.toLong() == 0)
                    require(!(dot >= 0 && (whole > 1 || decimals > 0)) && !(dot < 0 && whole > 1), ln,
                            QStringLiteral("FRACTION_IN_SESSION is above 1."));
            } else if (g == QLatin1String("F")) {
                require((dot < 0 ? fraction : fraction.left(dot)).size() <= 7, ln, QStringLiteral("FRACTION_IN_SESSION is too long."));
            }
            const Variant p = rows.value(r, "PERIOD_ID");
            require(!p.isNull() && p.toLong() == 2, ln, QStringLiteral("the form is reported in P-2 only."));
        }
    }

    // The checks of a further section of a group form.
    void furtherChecks(const QString& name, const AsciiTable& rows) {
        const bool allocation = sameAnyCase(name, "InfantFundingAllocation");
        const bool transfer = sameAnyCase(name, "InfantFundingTransfer");
        const QString open = QStringLiteral(" AND FISCAL_YEAR = ? AND STAT_TYPE = 'OPEN'");
        for (std::size_t r = 0; r < rows.rows.size(); ++r) {
            const int ln = rows.lineNos[r];
            const Variant p = rows.value(r, "PERIOD_ID"), y = rows.value(r, "FISCAL_YEAR"), c = rows.value(r, "COUNTY_ID");
            require(!p.isNull() && !y.isNull() && p.toLong() == scope.reportPeriod && y.toLong() == scope.reportYear, ln,
                    QStringLiteral("the row is not of the fiscal year and period of the logon."));
            if (!allocation && !transfer)
                require(!c.isNull() && c.toLong() == scope.countyId, ln, QStringLiteral("the row is not of the logon county."));
            if (transfer) {
                const Variant type = rows.value(r, "TrType");
                require(type.isNull() || type.toLong() == 1 || type.toLong() == 2, ln,
                        QStringLiteral("the transfer type TrType is neither 1 nor 2."));
                require(found(conn, QStringLiteral("LEA_TYPE = 5 AND SCHOOL_DISTRICT_NAME = ? AND SCHOOL_ID = ? AND SCHOOL_DISTRICT_ID = ?") + open,
                              {trimmedText(rows.value(r, "SELPAAUNAME")), rows.value(r, "SelpaAuSchoolId"), rows.value(r, "SelpaAU"), year()}),
                        ln, QStringLiteral("the SELPA administrative unit is not open under that name."));
                require(found(conn, QStringLiteral("SCHOOL_DISTRICT_NAME = ? AND SCHOOL_ID = ? AND SCHOOL_DISTRICT_ID = ?") + open,
                              {trimmedText(rows.value(r, "SELPADISTRICTNAME")), rows.value(r, "SelpaDistSchoolId"),
                               rows.value(r, "SelpaDist"), year()}),
                        ln, QStringLiteral("the SELPA district is not open under that name."));
            }
            if (allocation)
                require(found(conn, QStringLiteral("SCHOOL_ID = ? AND SCHOOL_DISTRICT_ID = ? AND ALLOCATIONPROGRAM = -1") + open,
                              {rows.value(r, "SelpaAUDistSchoolId"), rows.value(r, "SelpaAUDist"), year()}),
                        ln, QStringLiteral("the allocation's district does not take part in the allocation program."));
            require(found(conn, QStringLiteral("COUNTY_ID = ? AND SCHOOL_ID = ? AND SCHOOL_DISTRICT_ID = ?") + open,
                          {c, rows.value(r, "SCHOOL_ID"), rows.value(r, "SCHOOL_DISTRICT_ID"), year()}),
                    ln, QStringLiteral("the row's LEA is not open."));
            if (sameAnyCase(name, "AttCsBgCoeAda") || sameAnyCase(name, "AeCoe"))
                require(found(conn, QStringLiteral("COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ?") + open,
                              {rows.value(r, "RES_COUNTY_ID"), rows.value(r, "RES_SCHOOL_DISTRICT_ID"), year()}),
                        ln, QStringLiteral("the district of residence is not open."));
            for (std::size_t i = 0; i < rows.fields.size(); ++i) {
                const db::FieldInfo& f = rows.fields[i];
                if (f.name == kCertKey || !isNumericType(f.type) || rows.rows[r][i].isNull()) continue;
                if (integerPart(rows.rows[r][i]).size() > 7) tooWide(rows, r, f.name, 7);
            }
        }
    }
};

}  // namespace

int AsciiTable::index(const QString& column) const {
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(column, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
    return -1;
}

Variant AsciiTable::value(std::size_t row, const QString& column) const {
    const int i = index(column);
    return i < 0 ? Variant::null() : rows[row][static_cast<std::size_t>(i)];
}

QStringList asciiGroupSections(const QString& mainTable) {
    const QString t = mainTable.toUpper();
    if (t == QLatin1String("INFANTFUNDING"))
        return {QStringLiteral("InfantFundingAllocation"), QStringLiteral("InfantFundingTransfer")};
    if (t == QLatin1String("ATTCSBGCOE")) return {QStringLiteral("AttCsBgCoeAda")};
    if (t == QLatin1String("ATTCOE")) return {QStringLiteral("AeCoe")};
    return {};
}

AsciiCheckResult checkAsciiFormFile(db::Connection& conn, const QByteArray& bytes, const AsciiImportScope& scope,
                                    const AsciiProgress& progress) {
    AsciiCheckResult result;
    try {
        const FormFileLayout layout = readFormFileLayout(bytes);
        if (!layout.ok()) refuse(layout.error);
        const FormFileSection& first = layout.sections.front();
        const QString t = first.name;
        if (inAnyCase(t, {"INFANTFUNDINGALLOCATION", "INFANTFUNDINGTRANSFER", "ROCPSCHOOLADA", "ATTCSBGCOEADA"}))
            refuse(QStringLiteral("Line 1: ") + t + QStringLiteral(" is a part of a form, not a form of its own."));
        const QString table = tableNamed(conn, t);
        if (table.isEmpty() || !isProgramIdentifier(table))
            refuse(QStringLiteral("Line 1: the table ") + t + QStringLiteral(" is not a table of the working database."));
        const QString shape = checkFirstSectionShape(layout, [&](const QString&) { return static_cast<int>(clsTableCols::columnsOn(conn, table).size()); });
        if (!shape.isEmpty()) refuse(shape);
        if (sameAnyCase(t, "SPEDTAXALLOC") && scope.logonUserGroup == 7 && !first.rows.empty())
            refuse(lineText(first.rows.front().lineNo) + QStringLiteral("a County Auditor does not import this form."));

        Checker check(conn, scope, progress);
        AsciiTable rows = loadTable(conn, table, first.rows, false);
        const int total = static_cast<int>(rows.rows.size());
        for (std::size_t r = 0; r < rows.rows.size(); ++r) {
            for (std::size_t i = 0; i < rows.fields.size(); ++i) {
                const Variant& v = rows.rows[r][i];
                if (v.isNull() || rows.fields[i].name == kCertKey) continue;
                check.valueLookups(t, rows.fields[i].name, v, rows.lineNos[r]);
            }
            if (progress) progress(static_cast<int>(r) + 1, total);
        }
        check.widthRules(t, rows);
        check.rowLookups(t, rows);
        // The save writes the file's CERT_KEY as it stands for the wide tables.
        result.main = loadTable(conn, table, first.rows, true);

        const QStringList expected = asciiGroupSections(t);
        int next = 0;
        for (std::size_t s = 1; s < layout.sections.size(); ++s) {
            const FormFileSection& sec = layout.sections[s];
            if (expected.isEmpty()) break;  // a form of one table: what follows its "End" line is not read
            int at = -1;
            for (int e = next; e < expected.size(); ++e)
                if (sec.name.compare(expected[e], Qt::CaseInsensitive) == 0) at = e;
            if (at < 0)
                refuse(QStringLiteral("Line ") + QString::number(sec.headerLine) + QStringLiteral(": the section ") + sec.name +
                       QStringLiteral(" is not a further table of ") + t + QLatin1Char('.'));
            next = at + 1;
            const QString further = tableNamed(conn, expected[at]);
            if (further.isEmpty())
                refuse(QStringLiteral("Line ") + QString::number(sec.headerLine) + QStringLiteral(": the table ") + sec.name +
                       QStringLiteral(" is not a table of the working database."));
            FormFileLayout one;
            one.sections.push_back(sec);
            const QString secShape = checkFirstSectionShape(
                one, [&](const QString&) { return static_cast<int>(clsTableCols::columnsOn(conn, further).size()); });
            if (!secShape.isEmpty()) refuse(secShape);
            if (sec.rows.empty())
                refuse(QStringLiteral("Line ") + QString::number(sec.headerLine) + QStringLiteral(": the section ") + sec.name +
                       QStringLiteral(" has no rows."));
            AsciiTable furtherRows = loadTable(conn, further, sec.rows, false);
            check.furtherChecks(expected[at], furtherRows);
            result.further.push_back(std::move(furtherRows));
        }
        result.accepted = true;
    } catch (const Refusal& r) {
        result = AsciiCheckResult{};
        result.reason = r.reason;
    } catch (const VbError& e) {
        result = AsciiCheckResult{};
        result.reason = e.description();
    }
    return result;
}

// ----- the save -----

namespace {

// The key columns a record is found by, in this order, when the table's key
// list names them.
const QStringList kRecordKeyOrder{
    "FISCAL_YEAR", "PERIOD_ID", "COUNTY_ID", "SCHOOL_DISTRICT_ID", "SCHOOL_ID", "RES_SCHOOL_DISTRICT_ID", "RES_COUNTY_ID",
    "ROP", "ROP_DISTRICT", "TYPE", "FORM_NO", "SelpaLocation", "LCILicenseNumber", "Code", "NpsNpaTypeID", "LicenseNumber",
    "GRADE", "FULL_PERIOD", "AVG_CLASS_ENROLL_SIZE", "FRACTION_IN_SESSION"};
const QStringList kGroupKeyOrder{"FISCAL_YEAR", "PERIOD_ID", "COUNTY_ID", "SCHOOL_DISTRICT_ID", "SCHOOL_ID",
                                 "RES_SCHOOL_DISTRICT_ID", "RES_COUNTY_ID", "SelpaAUDist", "SelpaAUDistSchoolId", "SelpaAU",
                                 "SelpaAuSchoolId", "SelpaDist", "SelpaDistSchoolId", "TrType"};
// The fragments of the question's record text.
const std::map<QString, QString> kFragments{
    {"FISCAL_YEAR", " FISCAL_YEAR="}, {"PERIOD_ID", " PERIOD_ID="}, {"COUNTY_ID", " COUNTY_ID="},
    {"SCHOOL_DISTRICT_ID", " SCHOOL_DISTRICT_ID="}, {"SCHOOL_ID", " SCHOOL_ID = "},
    {"RES_SCHOOL_DISTRICT_ID", " RES_SCHOOL_DISTRICT_ID="}, {"RES_COUNTY_ID", " RES_COUNTY_ID="}, {"ROP", " ROP = "},
    {"ROP_DISTRICT", " ROP_DISTRICT  = "}, {"TYPE", " TYPE  = "}, {"FORM_NO", " form_no = "},
    {"SelpaLocation", " SELPALOCATION = "}, {"LCILicenseNumber", " LCILICENSENUMBER = '"}, {"Code", " CODE = '"},
    {"NpsNpaTypeID", " NPSNPATYPEID = "}, {"LicenseNumber", " LICENSENUMBER = '"}, {"GRADE", " GRADE = '"},
    {"FULL_PERIOD", " FULL_PERIOD = "}, {"AVG_CLASS_ENROLL_SIZE", " AVG_CLASS_ENROLL_SIZE = "},
    {"FRACTION_IN_SESSION", " FRACTION_IN_SESSION = "}};

const std::set<int> kSchoolLevelForms{41, 45, 47, 48, 49, 50, 55, 95, 100, 101, 102};
const std::set<int> kSchoolInLeaClause{41, 45, 48, 49, 50, 55, 100, 101, 102};
const std::set<int> kSchoolStatusRows{41, 45, 47, 48, 49, 50, 55, 100, 101, 102};

struct KeyCondition {
    QString where;      // "A = ? AND B = ?"
    db::Params params;
    QString shown;      // the record text of the question
};

QStringList keysIn(const clsMyCollection& pkeys, const QStringList& order) {
    QStringList keys;
    for (const QString& k : order)
        for (int i = 1; i <= pkeys.Count(); ++i)
            if (pkeys.Item(i).toString().compare(k, Qt::CaseInsensitive) == 0) keys << k;
    return keys;
}

KeyCondition keyCondition(const AsciiTable& t, std::size_t r, const QStringList& keys) {
    KeyCondition k;
    for (const QString& c : keys) {
        const Variant v = t.value(r, c);
        if (!k.where.isEmpty()) {
            k.where += QStringLiteral(" AND ");
            k.shown += QStringLiteral(" and ");
        }
        k.where += quotedProgramName(c) + QStringLiteral(" = ?");
        k.params.push_back(v);
        const auto f = kFragments.find(c);
        const QString frag = f != kFragments.end() ? f->second : QLatin1Char(' ') + c + QStringLiteral(" = ");
        const QString text = vb::strOrEmpty(v);
        k.shown += frag.endsWith(QLatin1Char('\'')) ? frag + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'')
                                                    : frag + text;
    }
    return k;
}

bool exists(db::Connection& conn, const QString& table, const KeyCondition& k) {
    const Variant v = conn.scalar(QStringLiteral("SELECT 1 FROM ") + quotedProgramName(table) + QStringLiteral(" WHERE ") + k.where +
                                      QStringLiteral(" LIMIT 1"),
                                  k.params);
    return !v.isEmpty() && !v.isNull();
}

// Deletes the stored record and inserts the row whole; CERT_KEY from the file
// (keepCertKey, when the file gives one) or computed over the stored row.
void writeRow(db::Connection& conn, const AsciiTable& t, std::size_t r, const KeyCondition& k, bool keepCertKey) {
    if (keepCertKey && t.value(r, kCertKey).isNull()) keepCertKey = false;
    conn.execute(QStringLiteral("DELETE FROM ") + quotedProgramName(t.table) + QStringLiteral(" WHERE ") + k.where, k.params);
    db::Recordset rs;
    rs.open(QStringLiteral("SELECT * FROM ") + quotedProgramName(t.table) + QStringLiteral(" WHERE 1 <> 1"), conn);
    rs.addNew();
    for (std::size_t i = 0; i < t.fields.size(); ++i) {
        const Variant& v = t.rows[r][i];
        if (t.fields[i].name == kCertKey && !keepCertKey) continue;
        rs.field(static_cast<int>(i)).setValue(v);
    }
    rs.update();
    if (!keepCertKey) certkey::setKeys(t.table.toUpper(), rs, true);
    rs.updateBatch(&conn);
}

std::int16_t saturate(long n) { return static_cast<std::int16_t>(std::min<long>(n, 32767)); }

void clearChecks(db::Connection& conn, const Variant& year, const Variant& period, const Variant& county, int formNo,
                 const Variant& district, const std::optional<Variant>& school) {
    QString sql = QStringLiteral("UPDATE LEA_FORMS_STATUS SET NUM_ERROR = 0, NUM_WARNING = 0, LAST_EDIT_CHECK_DATE = NULL "
                                 "WHERE NUM_RECORD > 0 AND FISCAL_YEAR = ? AND PERIOD_ID = ? AND COUNTY_ID = ? AND FORM_NO = ? "
                                 "AND SCHOOL_DISTRICT_ID = ?");
    db::Params p{year, period, county, Variant(formNo), district};
    if (school) {
        sql += QStringLiteral(" AND SCHOOL_ID = ?");
        p.push_back(*school);
    }
    conn.execute(sql, p);
}

struct Lea {
    Variant year, period, county, district, school;
};

// Rows of table for the LEA (school compared when withSchool), in key order.
std::unique_ptr<db::Recordset> leaRows(db::Connection& conn, const QString& table, const Lea& lea, bool withSchool) {
    auto rs = std::make_unique<db::Recordset>();
    db::Params p{lea.year, lea.period, lea.county, lea.district};
    if (withSchool) p.push_back(lea.school);
    rs->open(QStringLiteral("SELECT * FROM ") + quotedProgramName(table) +
                 QStringLiteral(" WHERE FISCAL_YEAR = ? AND PERIOD_ID = ? AND COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ?") +
                 (withSchool ? QStringLiteral(" AND SCHOOL_ID = ?") : QString()),
             conn, p);
    return rs;
}

}  // namespace

AsciiSaveResult saveAsciiFormFile(db::Connection& conn, const AsciiCheckResult& checked, const AsciiImportScope& scope,
                                  const AsciiOverwriteQuestion& ask, const AsciiProgress& progress) {
    AsciiSaveResult result;
    if (!checked.accepted) {
        result.message = QStringLiteral("The file has not passed its checks.");
        return result;
    }
    const AsciiTable& main = checked.main;
    const QString table = main.table;
    long skipped = 0, copied = 0, overwritten = 0;
    try {
        db::Recordset form;
        form.open(QStringLiteral("SELECT FORM_NO, FORM_DISPLAY_NAME FROM QTV_TRUV_FORMS WHERE FORM_NAME = ?"), conn, {Variant(table)});
        if (form.EOF()) throw VbError(3021, QStringLiteral("The form ") + table + QStringLiteral(" is not in the form catalog."));
        const int formNo = form.field(0).value().toLong();
        const QString display = vb::strOrEmpty(form.field(1).value());
        const clsTableCols cols;
        const QStringList keys = keysIn(cols.getPKeys(table), kRecordKeyOrder);
        if (keys.isEmpty()) throw VbError(3021, QStringLiteral("The table ") + table + QStringLiteral(" has no key columns."));
        const bool wide = inExact(table.toUpper(), {"ATT_CS_BG_U", "ATT_CS_RL", "ATTCSBGCOE", "SCICS"});
        const int total = static_cast<int>(main.rows.size());

        db::Transaction trans(conn);
        int standing = 0;
        std::vector<Lea> written;
        auto remember = [&](std::size_t r) {
            Lea l{main.value(r, "FISCAL_YEAR"), main.value(r, "PERIOD_ID"), main.value(r, "COUNTY_ID"),
                  main.value(r, "SCHOOL_DISTRICT_ID"), main.value(r, "SCHOOL_ID")};
            if (l.school.isNull()) l.school = Variant(0);
            for (const Lea& w : written)
                if (vb::strOrEmpty(w.year) == vb::strOrEmpty(l.year) && vb::strOrEmpty(w.period) == vb::strOrEmpty(l.period) &&
                    vb::strOrEmpty(w.county) == vb::strOrEmpty(l.county) &&
                    vb::strOrEmpty(w.district) == vb::strOrEmpty(l.district) &&
                    (!kSchoolInLeaClause.count(formNo) || vb::strOrEmpty(w.school) == vb::strOrEmpty(l.school)))
                    return;
            written.push_back(l);
        };
        for (std::size_t r = 0; r < main.rows.size(); ++r) {
            const KeyCondition k = keyCondition(main, r, keys);
            const bool there = exists(conn, table, k);
            bool write;
            if (there) {
                if (standing != 1 && standing != 2) {
                    standing = ask ? ask(QStringLiteral("Record for ") + k.shown + QStringLiteral(" already exists. Do you want to Overwrite?"),
                                         QStringLiteral("Importing ASCII File - ") + display)
                                   : 7;
                }
                write = standing == 6 || standing == 1;
                (write ? overwritten : skipped)++;
            } else {
                write = standing != 2;
                (write ? copied : skipped)++;
            }
            if (write) {
                writeRow(conn, main, r, k, wide);
                remember(r);
            }
            if (progress) progress(static_cast<int>(r) + 1, total);
        }

        const bool nothingWritten = copied == 0 && overwritten == 0;
        for (const AsciiTable& further : checked.further) {
            if (nothingWritten) {
                skipped += static_cast<long>(further.rows.size());
                continue;
            }
            const QStringList fkeys = keysIn(cols.getPKeys(further.table), kGroupKeyOrder);
            if (fkeys.isEmpty()) throw VbError(3021, QStringLiteral("The table ") + further.table + QStringLiteral(" has no key columns."));
            for (std::size_t r = 0; r < further.rows.size(); ++r) {
                // Each row is found and replaced by its own key.
                const KeyCondition k = keyCondition(further, r, fkeys);
                (exists(conn, further.table, k) ? overwritten : copied)++;
                writeRow(conn, further, r, k, false);
            }
        }

        // The status row of every LEA written: its rows' key and count, or for
        // a group form the key and count over all its tables.
        const QStringList group = asciiGroupSections(table);
        clsGlobalParam sortCtx;
        const QDateTime now = QDateTime::currentDateTime();
        for (const Lea& lea : written) {
            auto rs = leaRows(conn, table, lea, kSchoolInLeaClause.count(formNo) > 0);
            std::int32_t key = certkey::groupKey(*rs, GetSortOrder(sortCtx, table.toUpper()));
            long count = rs->recordCount();
            if (!group.isEmpty()) {
                QString keyText = key != 0 ? QString::number(key) : QString();
                for (const QString& g : group) {
                    const QString gt = tableNamed(conn, g);
                    if (gt.isEmpty()) continue;
                    auto grs = leaRows(conn, gt, lea, formNo != 26);
                    if (grs->recordCount() == 0) continue;
                    const std::int32_t gk = certkey::groupKey(*grs, GetSortOrder(sortCtx, g.toUpper()));
                    count += grs->recordCount();
                    if (gk != 0) keyText += QString::number(gk);
                }
                key = certkey::crc(keyText);
            }
            clsGlobalParam ctx;
            ctx.FormNo = formNo;
            ctx.CountyID = lea.county.toLong();
            ctx.DistrictID = lea.district.toLong();
            ctx.SchoolId = kSchoolStatusRows.count(formNo) ? lea.school.toLong() : 0;
            ctx.ReportPeriod = lea.period.toLong();
            ctx.ReportYear = lea.year.toLong();
            ctx.CertKey = key;
            ctx.NumRecord = saturate(count);
            ctx.NumError = 0;
            ctx.NumWarning = 0;
            ctx.EditCheckDate = DateValue{};
            ctx.LastModifiedDate = DateValue::fromDateTime(now);
            formstatus::writeCOEStatus(conn, ctx, true);

            const std::int32_t period = lea.period.toLong();
            if (kSchoolLevelForms.count(formNo)) {
                if (period == 2 && (formNo == 41 || formNo == 45 || formNo == 49 || formNo == 102))
                    clearChecks(conn, lea.year, Variant(3), lea.county, formNo, lea.district, lea.school);
                if (period == 1 && formNo == 102) {
                    clearChecks(conn, lea.year, Variant(2), lea.county, formNo, lea.district, lea.school);
                    clearChecks(conn, lea.year, Variant(3), lea.county, formNo, lea.district, lea.school);
                }
                if (formNo == 45) clearChecks(conn, lea.year, lea.period, lea.county, 50, lea.district, lea.school);
            } else if (formNo == 21) {
                for (int f : {110, 111, 112, 95}) clearChecks(conn, lea.year, lea.period, lea.county, f, lea.district, std::nullopt);
            } else if (formNo == 26) {
                clearChecks(conn, lea.year, lea.period, lea.county, 95, lea.district, std::nullopt);
            }
        }
        trans.commit();
        result.saved = true;
        result.skipped = saturate(skipped);
        result.copied = saturate(copied);
        result.overwritten = saturate(overwritten);
        // A file without rows writes nothing and reports no import group.
        if (main.rows.empty()) return result;
        result.groupLog = QStringLiteral("Import Group: ") + display + kCrLf + QLatin1Char('\t') +
                          QStringLiteral("Number of Records Skipped     = ") + QString::number(result.skipped) + kCrLf +
                          QLatin1Char('\t') + QStringLiteral("Number of Records Copied      = ") +
                          QString::number(result.copied) + kCrLf + QLatin1Char('\t') +
                          QStringLiteral("Number of Records Overwritten = ") + QString::number(result.overwritten) + kCrLf +
                          kCrLf;
    } catch (const std::exception& e) {
        const auto* vb = dynamic_cast<const VbError*>(&e);
        result = AsciiSaveResult{};
        result.busy = db::isDatabaseBusy(e);
        result.message = QStringLiteral("The import failed and nothing was written: ") +
                         (vb ? vb->description() : QString::fromUtf8(e.what()));
    }
    return result;
}

QString asciiImportLog(const QString& dateText, const QString& timeText, const QString& fileName, const QString& groupLog) {
    return QStringLiteral("Import Date & Time: ") + dateText + QStringLiteral("  ") + timeText + kCrLf + kCrLf +
           QStringLiteral("ASCII Data FileName: ") + fileName + kCrLf + kCrLf + kCrLf + kCrLf + kCrLf + groupLog + kCrLf +
           QStringLiteral("Import Operation Completed.");
}

}  // namespace pd::exchange
