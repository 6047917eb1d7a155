// clsCustCalc: the charter attendance forms' days of operation and tracks.
//
// Forms 41 (ATT_CS_RL), 43 (ATT_CS_BG_EHS), 45 (ATT_CS_BG_U) and 49
// (AttCsBgCoe) keep rows per charter school; every cell and day count here is
// read from the rows of the school the context names. The days of operation
// are NumberOfSchDayST (single track) and ANumberOfSchDayMT to
// ENumberOfSchDayMT (tracks A to E). Form 45 keeps several rows per school:
// the days and tracks belong to its days-of-operation row (TYPE 2).
//
// Whether a school runs a single track is decided from its stored row, as its
// entry window decides when it loads the row: multi-track when a track has
// days above 0, else single track when the single-track count is above 0 (else
// neither option is chosen). No window is made to learn it.
#include "edit_check/clsCustCalc.h"

#include "edit_check/clsECheck.h"
#include "foundation/Utilities.h"
#include "foundation/clsMyAdoUtils.h"
#include "platform/runtime/Amounts.h"

namespace pd {

namespace {

// ---- a charter school's day counts ----------------------------------------------------

struct DayTable {
    const char* table;
    bool typed;   // rows by record TYPE: read the days-of-operation row (TYPE 2)
};
constexpr DayTable kRL{"ATT_CS_RL", false};
constexpr DayTable kEHS{"ATT_CS_BG_EHS", false};
constexpr DayTable kBGU{"ATT_CS_BG_U", true};
constexpr DayTable kCOE{"AttCsBgCoe", false};

const char* const kTrackDayColumns[] = {"ANumberOfSchDayMT", "BNumberOfSchDayMT", "CNumberOfSchDayMT",
                                  "DNumberOfSchDayMT", "ENumberOfSchDayMT"};

// The school's days row of the table in the given period (the context's when
// 0); anyRecord: any row of the school, whatever its record type.
std::unique_ptr<db::Recordset> dayRow(clsCustCalc& c, const DayTable& t, int period = 0, bool anyRecord = false) {
    db::Params p;
    QString sql = QStringLiteral("SELECT NumberOfSchDayST, ANumberOfSchDayMT, BNumberOfSchDayMT, "
                                 "CNumberOfSchDayMT, DNumberOfSchDayMT, ENumberOfSchDayMT FROM ") +
                  QLatin1String(t.table) + c.keyWhere(kKeysSchool, p, period);
    if (t.typed && !anyRecord) sql += QStringLiteral(" and TYPE = 2");
    auto rs = c.rows(sql, p);
    return rs;
}

// A stored count as a 16-bit whole number (Null 0, halves to even, overflow raised).
std::int16_t dayCount(const Variant& v) {
    if (v.isNull() || v.isEmpty()) return 0;
    return v.toInt();
}

struct Days {
    bool found = false;
    std::int16_t single = 0;   // NumberOfSchDayST
    std::int16_t tracks = 0;   // the five tracks added, an empty track as 0
    bool multi = false;        // a track has days above 0
};

Days readDays(clsCustCalc& c, const DayTable& t) {
    Days d;
    auto rs = dayRow(c, t);
    if (rs->recordCount() < 1) return d;
    d.found = true;
    d.single = dayCount(rs->value(QStringLiteral("NumberOfSchDayST")));
    double total = 0;
    for (const char* col : kTrackDayColumns) {
        const Variant v = rs->value(QLatin1String(col));
        if (v.isNull()) continue;
        total += v.toDouble();
        if (v.toDouble() > 0) d.multi = true;
    }
    d.tracks = dayCount(Variant(total));
    return d;
}

bool daysFitYear(const clsCustCalc& c, std::int16_t days) {
    return bIsNumberOfDaysCorrect(static_cast<std::int16_t>(c.GParam.ReportYear), days,
                                  static_cast<std::int16_t>(c.GParam.ReportPeriod));
}

// True when the school has nothing to compare on its tracks: no P-2 row, or
// an Annual row that shows a single track (single-track days of 0 or more and
// 0 days on every track). A school with a P-2 row but no Annual row is a
// failure: the caller's rule cannot be decided.
bool checkDaysOfOperation(clsCustCalc& c, const DayTable& t) {
    if (dayRow(c, t, 2, true)->recordCount() < 1) return true;
    auto annual = dayRow(c, t, 3);
    if (annual->recordCount() < 1)
        throw VbError(err::NoCurrentRecord,
                      QStringLiteral("The school has a P-2 row but no Annual row in ") + QLatin1String(t.table));
    const Variant st = annual->value(QStringLiteral("NumberOfSchDayST"));
    if (st.isNull() || st.toDouble() < 0) return false;
    for (const char* col : kTrackDayColumns) {
        const Variant v = annual->value(QLatin1String(col));
        if (v.isNull() || v.toDouble() != 0) return false;
    }
    return true;
}

// ---- days-of-operation checks ------------------------------------------------------------

// The single-track count against the fiscal year, in every period. A school
// without a row fails.
struct SingleCountRow {
    const char* function;
    const DayTable* table;
};
const SingleCountRow kSingleCount[] = {
    {"S41_30_A", &kRL},
    {"S43_37_A", &kEHS},
    {"S45_67_A", &kBGU},
};

bool singleCount(clsCustCalc& c, const DayTable& t) {
    const Days d = readDays(c, t);
    return d.found && daysFitYear(c, d.single);
}

// In the Annual period the school must report days; a single-track school's
// count must fit the fiscal year, a multi-track school passes once it reports
// days. byData (form 49): the single-track count is tested when above 0, else
// the track total.
struct AnnualDaysRow {
    const char* function;
    const DayTable* table;
    bool byData;
};
const AnnualDaysRow kAnnualDays[] = {
    {"S41_1_A", &kRL, false},
    {"S43_1_A", &kEHS, false},
    {"S45_1_A", &kBGU, false},
    {"S49_1_A", &kCOE, true},
};

bool annualDays(clsCustCalc& c, const AnnualDaysRow& row) {
    if (c.GParam.ReportPeriod != 3) return true;
    const Days d = readDays(c, *row.table);
    if (d.single == 0 && d.tracks == 0) return false;
    if (!row.byData) return d.multi || d.single <= 0 || daysFitYear(c, d.single);
    if (d.single > 0) return daysFitYear(c, d.single);
    if (d.tracks > 0) return daysFitYear(c, d.tracks);
    return false;
}

// ---- track sums against the prior period -------------------------------------------------

// In the Annual period the five tracks' ADA of one grade span must add up to
// the school's whole ADA of that span (one or two cells). With checkDays, a
// school without a P-2 record or with a single-track Annual record passes.
struct TrackSumRow {
    const char* function;
    const DayTable* table;
    bool checkDays;           // a school with nothing to compare on its tracks passes
    int form;
    int firstLine;            // track A's line; tracks B to E follow 11 lines apart
    const char* whole[2];     // the cells compared with (the second may be null)
};
const TrackSumRow kTrackSums[] = {
    {"S41_2_A", &kRL, true, 41, 39, {"PP41:5:A", "PP41:21.01:A"}},
    {"S41_3_A", &kRL, true, 41, 40, {"PP41:5.5:A", "PP41:21.02:A"}},
    {"S41_4_A", &kRL, true, 41, 41, {"PP41:6:A", "PP41:21.03:A"}},
    {"S41_5_A", &kRL, true, 41, 42, {"PP41:6.5:A", "PP41:21.04:A"}},
    {"S41_6_A", &kRL, true, 41, 43, {"PP41:7:A", "PP41:21.05:A"}},
    {"S41_7_A", &kRL, true, 41, 44, {"PP41:7.5:A", "PP41:21.06:A"}},
    {"S41_8_A", &kRL, true, 41, 45, {"PP41:8:A", "PP41:21.07:A"}},
    {"S41_9_A", &kRL, true, 41, 46, {"PP41:8.5:A", "PP41:21.08:A"}},
    {"S41_10_A", &kRL, true, 41, 47, {"PP41:9:B", "PP41:21.09:B"}},
    {"S41_11_A", &kRL, true, 41, 48, {"PP41:9.5:B", "PP41:21.1:B"}},
    {"S49_2_A", &kCOE, false, 49, 17, {"PP49:1:A", nullptr}},
    {"S49_3_A", &kCOE, false, 49, 18, {"PP49:1.1:A", nullptr}},
    {"S49_4_A", &kCOE, false, 49, 19, {"PP49:2:A", nullptr}},
    {"S49_5_A", &kCOE, false, 49, 20, {"PP49:2.1:A", nullptr}},
    {"S49_6_A", &kCOE, false, 49, 21, {"PP49:3:A", nullptr}},
    {"S49_7_A", &kCOE, false, 49, 22, {"PP49:3.1:A", nullptr}},
    {"S49_8_A", &kCOE, false, 49, 23, {"PP49:4:A", nullptr}},
    {"S49_9_A", &kCOE, false, 49, 24, {"PP49:4.1:A", nullptr}},
    {"S49_10_A", &kCOE, false, 49, 25, {"49:5:A", nullptr}},
    {"S49_11_A", &kCOE, false, 49, 26, {"49:5.1:A", nullptr}},
    {"S43_2_A", &kEHS, true, 43, 39, {"PP43:1:A", nullptr}},
    {"S43_3_A", &kEHS, true, 43, 40, {"PP43:2:A", nullptr}},
    {"S43_4_A", &kEHS, true, 43, 41, {"PP43:3:A", nullptr}},
    {"S43_5_A", &kEHS, true, 43, 42, {"PP43:4:A", nullptr}},
    {"S43_6_A", &kEHS, true, 43, 43, {"PP43:5:A", nullptr}},
    {"S43_7_A", &kEHS, true, 43, 44, {"PP43:6:A", nullptr}},
    {"S43_8_A", &kEHS, true, 43, 45, {"PP43:7:A", nullptr}},
    {"S43_9_A", &kEHS, true, 43, 46, {"PP43:8:A", nullptr}},
    {"S43_10_A", &kEHS, true, 43, 47, {"PP43:9:B", nullptr}},
    {"S43_11_A", &kEHS, true, 43, 48, {"PP43:10:B", nullptr}},
    {"S45_2_A", &kBGU, true, 45, 44, {"PP45:1:A", "PP45:13:A"}},
    {"S45_3_A", &kBGU, true, 45, 45, {"PP45:2:A", "PP45:14:A"}},
    {"S45_4_A", &kBGU, true, 45, 46, {"PP45:3:A", "PP45:15:A"}},
    {"S45_5_A", &kBGU, true, 45, 47, {"PP45:4:A", "PP45:16:A"}},
    {"S45_6_A", &kBGU, true, 45, 48, {"PP45:5:A", "PP45:17:A"}},
    {"S45_7_A", &kBGU, true, 45, 49, {"PP45:6:A", "PP45:18:A"}},
    {"S45_8_A", &kBGU, true, 45, 50, {"PP45:7:A", "PP45:19:A"}},
    {"S45_9_A", &kBGU, true, 45, 51, {"PP45:8:A", "PP45:20:A"}},
    {"S45_10_A", &kBGU, true, 45, 52, {"PP45:9:B", "PP45:21:B"}},
    {"S45_11_A", &kBGU, true, 45, 53, {"PP45:10:B", "PP45:22:B"}},
};

QString trackCell(int form, int line) {
    return QString::number(form) + QLatin1Char(':') + QString::number(line) + QStringLiteral(":A");
}

// A cell of the checked school's row. The engine's reading of a charter form's
// cell is narrowed to the school chosen in the main window (or to no school
// for other users), so the cell's column is read here from the rows of the
// school the context names. Where the table keeps rows by record TYPE (form
// 45) the tracks come from the days-of-operation row (TYPE 2) and the whole
// school's ADA from every resident and non-resident row (TYPE 1 and 11, all
// districts of residence) added up. A "PP" reference reads the period before
// the context's. A cell the map gives another table is read by the engine.
double schoolCell(clsCustCalc& c, const DayTable& t, const QString& reference, bool wholeSchool) {
    QString table, field;
    c.formula().cellColumn(reference, table, field);
    if (field == QLatin1String("X")) return 0.0;
    if (table.compare(QLatin1String(t.table), Qt::CaseInsensitive) != 0) return c.cellNumber(reference);
    requireProgramIdentifier(field, QStringLiteral("field"));
    const int period = reference.startsWith(QLatin1String("PP")) ? c.GParam.ReportPeriod - 1 : c.GParam.ReportPeriod;
    if (period < 1) return 0.0;
    db::Params p;
    QString sql = QStringLiteral("SELECT sum(") + field + QStringLiteral(") FROM ") + QLatin1String(t.table) +
                  c.keyWhere(kKeysSchool, p, period);
    if (t.typed) sql += wholeSchool ? QStringLiteral(" and TYPE IN (1, 11)") : QStringLiteral(" and TYPE = 2");
    const Variant v = c.firstValue(sql, p);
    return v.isNull() || v.isEmpty() ? 0.0 : v.toDouble();
}

bool trackSum(clsCustCalc& c, const TrackSumRow& row) {
    if (c.GParam.ReportPeriod != 3) return true;
    if (row.checkDays && checkDaysOfOperation(c, *row.table)) return true;
    double whole = 0;
    for (const char* ref : row.whole)
        if (ref) whole += schoolCell(c, *row.table, QLatin1String(ref), true);
    double tracks = 0;
    for (int t = 0; t < 5; ++t) tracks += schoolCell(c, *row.table, trackCell(row.form, row.firstLine + 11 * t), false);
    return sameAmount(tracks, whole);
}

// ---- track days and ADA ------------------------------------------------------------------

// Track by track: a track that reports ADA must report days that fit the
// fiscal year; a track without ADA must report no days.
struct TrackDaysRow {
    const char* function;
    const DayTable* table;
    int form;
    int firstDaysLine;   // track A's days; its ten ADA lines follow; tracks 11 lines apart
};
const TrackDaysRow kTrackDaysRows[] = {
    {"S41_111_A", &kRL, 41, 38},
    {"S43_111_A", &kEHS, 43, 38},
    {"S45_111_A", &kBGU, 45, 43},
};

bool trackDays(clsCustCalc& c, const TrackDaysRow& row) {
    for (int t = 0; t < 5; ++t) {
        const int daysLine = row.firstDaysLine + 11 * t;
        bool ada = false;
        for (int k = 1; k <= 10 && !ada; ++k) ada = schoolCell(c, *row.table, trackCell(row.form, daysLine + k), false) > 0;
        const double days = schoolCell(c, *row.table, trackCell(row.form, daysLine), false);
        if (ada) {
            if (!daysFitYear(c, dayCount(Variant(days)))) return false;
        } else if (days > 0) {
            return false;
        }
    }
    return true;
}

}  // namespace

void addDaysFunctions(CustFunctionMap& map) {
    addCustRows(map, kSingleCount, [](clsCustCalc& c, const SingleCountRow& r) { return singleCount(c, *r.table); });
    addCustRows(map, kAnnualDays, annualDays);
}

void addTrackFunctions(CustFunctionMap& map) {
    addCustRows(map, kTrackSums, trackSum);
    addCustRows(map, kTrackDaysRows, trackDays);
}

}  // namespace pd
