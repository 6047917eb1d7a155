// clsCustCalc: the dispatch table, the dispatch and what every function uses.
#include "edit_check/clsCustCalc.h"

#include "edit_check/clsECheck.h"
#include "foundation/ErrHandler.h"
#include "foundation/clsMyAdoUtils.h"

namespace pd {

namespace {
// Passed to guarded with a procedure name, so a failure is tied to this module and to the function
// that was running.
const QString kModule = QStringLiteral("clsCustCalc");
// Short names keep each table row on one line. The kind decides what Calc makes of a function's
// result: a Truth result is turned into a Boolean, a Number result is passed on unchanged.
constexpr CustKind T = CustKind::Truth;
constexpr CustKind N = CustKind::Number;

// Every token, the function that serves it and its kind.
const std::vector<CustToken> kTable = {
    {"<@S_41_1_A>", "S41_1_A", T},
    {"<@S_41_30_A>", "S41_30_A", T},
    {"<@S_43_37_A>", "S43_37_A", T},
    {"<@S_45_67_A>", "S45_67_A", T},
    {"<@S_49_1_A>", "S49_1_A", T},
    {"<@S_41_2_A>", "S41_2_A", T},
    {"<@S_41_3_A>", "S41_3_A", T},
    {"<@S_41_4_A>", "S41_4_A", T},
    {"<@S_41_5_A>", "S41_5_A", T},
    {"<@S_41_6_A>", "S41_6_A", T},
    {"<@S_41_7_A>", "S41_7_A", T},
    {"<@S_41_8_A>", "S41_8_A", T},
    {"<@S_41_9_A>", "S41_9_A", T},
    {"<@S_41_10_A>", "S41_10_A", T},
    {"<@S_41_11_A>", "S41_11_A", T},
    {"<@S_49_2_A>", "S49_2_A", T},
    {"<@S_49_3_A>", "S49_3_A", T},
    {"<@S_49_4_A>", "S49_4_A", T},
    {"<@S_49_5_A>", "S49_5_A", T},
    {"<@S_49_6_A>", "S49_6_A", T},
    {"<@S_49_7_A>", "S49_7_A", T},
    {"<@S_49_8_A>", "S49_8_A", T},
    {"<@S_49_9_A>", "S49_9_A", T},
    {"<@S_49_10_A>", "S49_10_A", T},
    {"<@S_49_11_A>", "S49_11_A", T},
    {"<@S_41_111_A>", "S41_111_A", T},
    {"<@S_43_111_A>", "S43_111_A", T},
    {"<@S_45_111_A>", "S45_111_A", T},
    {"<@S_93_1_A>", "S_93_1_A", T},
    {"<@S_93_2_A>", "S_93_2_A", T},
    {"<@S_110_1_A>", "S_110_1_A", T},
    {"<@S_111_1_A>", "S_111_1_A", T},
    {"<@S_112_1_A>", "S_112_1_A", T},
    {"<@S_94_1_A>", "S_94_1_A", T},
    {"<@S_100_1_A>", "S_100_1_A", T},
    {"<@S_100_2_A>", "S_100_2_A", T},
    {"<@S_102_1_A>", "S_102_1_A", T},
    {"<@S_102_2_A>", "S_102_2_A", T},
    {"<@S_102_3_A>", "S_102_3_A", T},
    {"<@S_102_4_A>", "S_102_4_A", T},
    {"<@S_102_5_A>", "S_102_5_A", T},
    {"<@S_102_6_A>", "S_102_6_A", T},
    {"<@S_102_7_A>", "S_102_7_A", T},
    {"<@S_95_2_A>", "S_95_2_A", T},
    {"<@S_43_1_A>", "S43_1_A", T},
    {"<@S_43_2_A>", "S43_2_A", T},
    {"<@S_43_3_A>", "S43_3_A", T},
    {"<@S_43_4_A>", "S43_4_A", T},
    {"<@S_43_5_A>", "S43_5_A", T},
    {"<@S_43_6_A>", "S43_6_A", T},
    {"<@S_43_7_A>", "S43_7_A", T},
    {"<@S_43_8_A>", "S43_8_A", T},
    {"<@S_43_9_A>", "S43_9_A", T},
    {"<@S_43_10_A>", "S43_10_A", T},
    {"<@S_43_11_A>", "S43_11_A", T},
    {"<@S_45_1_A>", "S45_1_A", T},
    {"<@S_45_2_A>", "S45_2_A", T},
    {"<@S_45_3_A>", "S45_3_A", T},
    {"<@S_45_4_A>", "S45_4_A", T},
    {"<@S_45_5_A>", "S45_5_A", T},
    {"<@S_45_6_A>", "S45_6_A", T},
    {"<@S_45_7_A>", "S45_7_A", T},
    {"<@S_45_8_A>", "S45_8_A", T},
    {"<@S_45_9_A>", "S45_9_A", T},
    {"<@S_45_10_A>", "S45_10_A", T},
    {"<@S_45_11_A>", "S45_11_A", T},
    {"<@S_89_1_A>", "S_89_1_A", T},
    {"<@DIV_35_1_A>", "D_35_1_A", N},
    {"<@DIV_35_2_A>", "D_35_2_A", N},
    {"<@DIV_76_1_A>", "D_76_1_A", N},
    {"<@DIV_70_1_A>", "D_70_1_A", N},
    {"<@DIV_14_1_A>", "D_14_1_A", N},
    {"<@DIV_16_1_A>", "D_16_1_A", N},
    {"<@DIV_32_1_A>", "D_32_1_A", N},
    {"<@DIV_32_2_A>", "D_32_2_A", N},
    {"<@DIV_32_3_A>", "D_32_3_A", N},
    {"<@DIV_32_4_A>", "D_32_4_A", N},
    {"<@S_122_1_A>", "S_122_1_A", N},
    {"<@S_122_2_A>", "S_122_2_A", N},
    {"<@S_82_1_A>", "S_82_1_A", N},
    {"<@S_81_1_A>", "S_81_1_A", N},
    {"<@S_14_1_A>", "S_14_1_A", N},
    {"<@S_14_2_A>", "S_14_2_A", N},
    {"<@S_14_3_A>", "S_14_3_A", N},
    {"<@S_14_4_A>", "S_14_4_A", N},
    {"<@S_14_5_A>", "S_14_5_A", N},
    {"<@S_14_6_A>", "S_14_6_A", N},
    {"<@S_14_7_A>", "S_14_7_A", N},
    {"<@S_14_8_A>", "S_14_8_A", N},
    {"<@S_14_9_A>", "S_14_9_A", N},
    {"<@S_14_10_A>", "S_14_10_A", N},
    {"<@S_14_11_A>", "S_14_11_A", N},
    {"<@S_13_A>", "S_13_A", N},
    {"<@S_15_2_A>", "S_15_2_A", N},
    {"<@S_17_1_A>", "S_17_1_A", N},
    {"<@S_17_2_A>", "S_17_2_A", N},
    {"<@S_17_3_A>", "S_17_3_A", N},
    {"<@S_17_4_A>", "S_17_4_A", N},
    {"<@S_17_5_A>", "S_17_5_A", N},
    {"<@S_17_6_A>", "S_17_6_A", N},
    {"<@S_17_31_A>", "S_17_31_A", N},
    {"<@S_17_32_A>", "S_17_32_A", N},
    {"<@S_17_33_A>", "S_17_33_A", N},
    {"<@S_17_61_A>", "S_17_61_A", N},
    {"<@S_17_62_A>", "S_17_62_A", N},
    {"<@S_17_63_A>", "S_17_63_A", N},
    {"<@S_35_1_A>", "S_35_1_A", N},
    {"<@S_35_2_A>", "S_35_2_A", N},
    {"<@S_35_4_A>", "S_35_4_A", N},
    {"<@S_61_1_A>", "S_61_1_A", N},
    {"<@S_61_2_A>", "S_61_2_A", N},
    {"<@S_61_3_A>", "S_61_3_A", N},
    {"<@S_61_4_A>", "S_61_4_A", N},
    {"<@S_62_4_A>", "S_62_4_A", N},
    {"<@S_62_5_A>", "S_62_5_A", N},
    {"<@S_62_9_A>", "S_62_9_A", N},
    {"<@S_62_10_A>", "S_62_10_A", N},
    {"<@S_62_11_A>", "S_62_11_A", N},
    {"<@S_62_12_A>", "S_62_12_A", N},
    {"<@S_62_13_A>", "S_62_13_A", N},
    {"<@S_63_1_A>", "S_63_1_A", N},
    {"<@S_63_3_A>", "S_63_3_A", N},
    {"<@S_63_4_A>", "S_63_4_A", N},
    {"<@S_63_5_A>", "S_63_5_A", N},
    {"<@S_63_7_A>", "S_63_7_A", N},
    {"<@S_63_8_A>", "S_63_8_A", N},
    {"<@S_63_9_A>", "S_63_9_A", N},
    {"<@S_63_11_A>", "S_63_11_A", N},
    {"<@S_63_12_A>", "S_63_12_A", N},
    {"<@S_63_15_A>", "S_63_15_A", N},
    {"<@S_63_121_A>", "S_63_121_A", N},
    {"<@S_63_122_A>", "S_63_122_A", N},
    {"<@S_63_123_A>", "S_63_123_A", N},
    {"<@S_63_81_A>", "S_63_81_A", N},
    {"<@S_63_82_A>", "S_63_82_A", N},
    {"<@S_63_83_A>", "S_63_83_A", N},
    {"<@S_63_41_A>", "S_63_41_A", N},
    {"<@S_63_42_A>", "S_63_42_A", N},
    {"<@S_63_43_A>", "S_63_43_A", N},
    {"<@S_64_4_A>", "S_64_4_A", N},
    {"<@S_65_3_A>", "S_65_3_A", N},
    {"<@S_65_4_A>", "S_65_4_A", N},
    {"<@S_66_3_A>", "S_66_3_A", N},
    {"<@S_66_4_A>", "S_66_4_A", N},
    {"<@S_70_1_A>", "S_70_1_A", N},
    {"<@S_70_2_A>", "S_70_2_A", N},
    {"<@S_73_3_A>", "S_73_3_A", N},
    {"<@S_73_8_A>", "S_73_8_A", N},
    {"<@S_36_1_A>", "S_36_1_A", N},
    {"<@S_36_2_A>", "S_36_2_A", N},
    {"<@S_36_3_A>", "S_36_3_A", N},
};
}  // namespace

// Hands out the table itself, not a copy. It is constant and lives as long as the program, which
// is why findCustToken can return pointers into it.
const std::vector<CustToken>& custCalcTable() { return kTable; }

// Finds a token's row through a hash built on the first call. The match is exact, with brackets
// and case: "<@DIV_35_1_A>" finds its row, while the function name "D_35_1_A" gives null.
const CustToken* findCustToken(const QString& token) {
    static const QHash<QString, const CustToken*> index = [] {
        QHash<QString, const CustToken*> h;
        // The hash keeps one row per token, so if a token were entered twice the later row would
        // win.
        for (const CustToken& row : kTable) h.insert(QString::fromLatin1(row.token), &row);
        return h;
    }();
    return index.value(token, nullptr);
}

// Collects the functions of the five groups once, on first use. Calc and Serves look them up by
// the function name in the table's second column, so a new token needs both a table row and a
// function registered under exactly that name.
const CustFunctionMap& custCalcFunctions() {
    static const CustFunctionMap map = [] {
        CustFunctionMap m;
        addDaysFunctions(m);
        addTrackFunctions(m);
        addTableFunctions(m);
        addCellFunctions(m);
        addBandFunctions(m);
        return m;
    }();
    return map;
}

// ---- the object -------------------------------------------------------------------------

clsCustCalc::clsCustCalc() {
    // The object works on its own GParam, filled here from the global parameters; keyWhere takes
    // its key values from it.
    guarded(kModule, QStringLiteral("Class_Initialize"), [&] { gParam().CopyTo(GParam); });
}

// Defined here because destroying m_formula needs the complete clsECheck type, which this file
// includes.
clsCustCalc::~clsCustCalc() = default;

// Needs both the table row and a registered function. These are the two conditions under which
// Calc gets past its early Integer 0 returns.
bool clsCustCalc::Serves(const QString& token) const {
    const CustToken* row = findCustToken(token);
    return row && custCalcFunctions().contains(QString::fromLatin1(row->function));
}

// Runs the function behind a token. An unknown token, or one whose function is not registered,
// gives Integer 0, which looks like a calculated zero; Serves tells the two apart beforehand.
Variant clsCustCalc::Calc(const QString& FuncName) {
    const CustToken* row = findCustToken(FuncName);
    if (!row) return Variant(std::int16_t(0));
    const QString name = QString::fromLatin1(row->function);
    const auto fn = custCalcFunctions().constFind(name);
    if (fn == custCalcFunctions().constEnd()) return Variant(std::int16_t(0));
    const bool truth = row->kind == CustKind::Truth;
    Variant result;
    const bool done = guarded(kModule, name, [&] {
        Variant v = (*fn)(*this);
        // Empty and Null are tested before toBool, so a Truth function that found no value answers
        // False. A Number function's Empty or Null goes back to the caller as it is.
        result = truth ? Variant(v.isEmpty() || v.isNull() ? false : v.toBool()) : v;
    });
    // A function that did not complete still yields a value of its kind: False for a Truth token,
    // Empty for a Number token.
    if (!done) return truth ? Variant(false) : Variant();
    return result;
}

// Created on the first cell read and then kept, so functions that never read a cell do not pay for
// it and all later reads go through the same object.
clsECheck& clsCustCalc::formula() {
    if (!m_formula) m_formula = std::make_unique<clsECheck>();
    return *m_formula;
}

Variant clsCustCalc::cell(const QString& reference) { return formula().cellValue(reference); }

double clsCustCalc::cellNumber(const QString& reference) {
    const Variant v = cell(reference);
    // A cell without a value counts as zero, so sums over partly filled forms still work.
    if (v.isEmpty() || v.isNull()) return 0.0;
    return v.toDouble();
}

// Builds the filter for the chosen keys and appends their values to params in the order of the
// question marks. County and year give " where COUNTY_ID = ? and FISCAL_YEAR = ?" and two values.
// Values already in params must belong to placeholders earlier in the statement. With no keys the
// text is empty and nothing is filtered.
QString clsCustCalc::keyWhere(unsigned keys, db::Params& params, int periodOverride) const {
    QString sql;
    auto term = [&](const char* column, std::int32_t value) {
        // An empty text means this is the first term, which opens the clause; later terms are
        // joined with "and". The leading space lets the result be appended directly to a
        // statement.
        sql += sql.isEmpty() ? QStringLiteral(" where ") : QStringLiteral(" and ");
        sql += QLatin1String(column) + QStringLiteral(" = ?");
        params.push_back(Variant(value));
    };
    if (keys & kKeyCounty) term("COUNTY_ID", GParam.CountyID);
    if (keys & kKeyDistrict) term("SCHOOL_DISTRICT_ID", GParam.DistrictID);
    // Compares a different column with the same district number as the key above.
    if (keys & kKeyResDistrict) term("RES_SCHOOL_DISTRICT_ID", GParam.DistrictID);
    if (keys & kKeySchool) term("SCHOOL_ID", GParam.SchoolId);
    if (keys & kKeyYear) term("FISCAL_YEAR", GParam.ReportYear);
    // Only a positive override replaces the report period; zero or a negative number keeps the one
    // in GParam.
    if (keys & kKeyPeriod) term("PERIOD_ID", periodOverride > 0 ? periodOverride : GParam.ReportPeriod);
    return sql;
}

std::unique_ptr<db::Recordset> clsCustCalc::rows(const QString& sql, const db::Params& params) {
    auto rs = std::make_unique<db::Recordset>();
    // Must be set before open: only a client-side cursor holds the rows itself and can still be
    // read after disconnect.
    rs->cursorLocation = db::CursorLocation::Client;
    rs->open(sql, gAdoUtil().Conn(), params);
    rs->disconnect();
    // An empty result has no first row to move to, so callers must check recordCount before
    // reading a field.
    if (rs->recordCount() > 0) rs->moveFirst();
    return rs;
}

// Returns the first column of the first row, or Empty when there is no row. An SQL sum over no
// rows still returns one row holding Null, so callers should expect both.
Variant clsCustCalc::firstValue(const QString& sql, const db::Params& params) {
    auto rs = rows(sql, params);
    if (rs->recordCount() < 1) return Variant();
    rs->moveFirst();
    return rs->field(0).value();
}

// Each request to the factory gets a new object, with its own parameters and formula object.
void installCustCalc() {
    CustomFunctions::setFactory([]() -> std::unique_ptr<CustomCalcObject> {
        return std::make_unique<clsCustCalc>();
    });
}

// ---- runs -------------------------------------------------------------------------------

namespace {
// Number of CustCalcRun objects now alive; above zero means a run is open.
int gRunDepth = 0;
}
void clearSmallSchoolAnswers();

CustCalcRun::CustCalcRun() { ++gRunDepth; }
CustCalcRun::~CustCalcRun() {
    // Runs may nest, and only the end of the outermost one clears the kept answers. With one run
    // inside another the depth goes 1, 2, 1, 0, and the clearing happens at 0, so the inner run's
    // end leaves the outer run's answers in place.
    if (--gRunDepth == 0) clearSmallSchoolAnswers();
}
// Tells whether the end of a current run will clear the answers; one kept while no run is open
// would stay until a later run ends.
bool CustCalcRun::open() { return gRunDepth > 0; }

}  // namespace pd
