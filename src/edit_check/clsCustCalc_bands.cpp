// clsCustCalc: amounts looked up from one stored row: the necessary small
// school staffing tables and ADA question, the ROC/P small school bands and
// the revenue-limit row lookups. The amount tables are the foundation's
// (foundation/SmallSchoolBands.h), shared with the calculation server; a
// combination no band holds leaves the result Empty.
#include "edit_check/clsCustCalc.h"

#include "edit_check/clsECheck.h"

#include "foundation/ErrHandler.h"
#include "foundation/SmallSchoolBands.h"
#include "platform/ui/MsgBox.h"

#include <QHash>

namespace pd {

namespace {

const QString kModule = QStringLiteral("clsCustCalc");

// The school's row of a worksheet, or an empty set.
std::unique_ptr<db::Recordset> schoolRow(clsCustCalc& c, const char* table) {
    db::Params p;
    auto rs = c.rows(QStringLiteral("SELECT * FROM ") + QLatin1String(table) + c.keyWhere(kKeysSchool, p), p);
    return rs;
}

// ---- staffing tables of the necessary small schools ---------------------------------------------

struct StaffTableRow {
    const char* function;
    const char* table;
    const char* adaCell;     // the ADA from a cell of the worksheet ...
    const char* adaColumn;   // ... or from a column of the row
    const char* staffColumn;
    std::span<const bands::StaffBand> (*bands)();
};

const StaffTableRow kStaffTables[] = {
    {"S_64_4_A", "BrlSdNschs", nullptr, "ADAContHighSchl", "FTECertified", &bands::continuation},
    {"S_65_4_A", "BrlSdNses", "65:5:A", nullptr, "SsCerTeach", &bands::elementary},
    {"S_66_4_A", "BrlSdNshs", "66:5:A", nullptr, "SsCerTeach", &bands::high},
};

Variant staffTable(clsCustCalc& c, const StaffTableRow& row) {
    auto rs = schoolRow(c, row.table);
    if (rs->recordCount() < 1) return Variant();
    const Variant staff = rs->value(QLatin1String(row.staffColumn));
    double ada = 0;
    if (row.adaCell) {
        // The cell of the worksheet is read from the school's own row: the
        // engine's reading of a small-school worksheet cell is not narrowed to
        // one school.
        QString table, field;
        c.formula().cellColumn(QLatin1String(row.adaCell), table, field);
        if (table.compare(QLatin1String(row.table), Qt::CaseInsensitive) == 0) {
            const Variant v = rs->value(field);
            ada = v.isNull() || v.isEmpty() ? 0.0 : v.toDouble();
        } else {
            ada = c.cellNumber(QLatin1String(row.adaCell));
        }
    } else {
        const Variant v = rs->value(QLatin1String(row.adaColumn));
        if (v.isNull()) return Variant();
        ada = v.toDouble();
    }
    if (staff.isNull() || staff.isEmpty()) return Variant();
    const auto amount = bands::staffAmount(row.bands(), staff.toDouble(), ada);
    return amount ? Variant(*amount) : Variant();
}

// ---- the current-year or prior-year ADA of a small school ----------------------------------------

QHash<QString, ui::Answer>& smallSchoolAnswers() {
    static QHash<QString, ui::Answer> answers;
    return answers;
}

struct AdaQuestionRow {
    const char* function;
    const char* table;
    const char* priorColumn;
};
const AdaQuestionRow kAdaQuestions[] = {
    {"S_65_3_A", "BrlSdNses", "PYAnnSsADA"},
    {"S_66_3_A", "BrlSdNshs", "PYAnnSsHADA"},
};

// The school's name in the directory (its open, non-charter row of the year).
QString schoolName(clsCustCalc& c) {
    auto rs = c.rows(QStringLiteral("SELECT School_name FROM OVM_LEAS WHERE county_id = ? and charter_id = 'N' "
                                    "and fiscal_year = ? and stat_type = 'OPEN' and school_id = ?"),
                     {Variant(c.GParam.CountyID), Variant(c.GParam.ReportYear), Variant(c.GParam.SchoolId)});
    if (rs->recordCount() < 1)
        throw VbError(err::NoCurrentRecord, QStringLiteral("The school ") + QString::number(c.GParam.SchoolId) +
                                                QStringLiteral(" has no open row in the LEA directory"));
    return vb::strOrEmpty(rs->field(0).value());
}

// Yes: the current year's ADA; No: the prior year's. An empty ADA is Empty
// (a computed cell takes it as 0). While a run is open each school is asked
// once per worksheet.
Variant adaQuestion(clsCustCalc& c, const AdaQuestionRow& row) {
    auto rs = schoolRow(c, row.table);
    if (rs->recordCount() < 1) return Variant();
    const Variant current = rs->value(QStringLiteral("SsADA"));
    const Variant prior = rs->value(QLatin1String(row.priorColumn));
    auto valueOf = [](const Variant& v) { return v.isNull() ? Variant() : v; };

    const QString key = QLatin1String(row.function) + QLatin1Char('|') + QString::number(c.GParam.CountyID) +
                        QLatin1Char('|') + QString::number(c.GParam.DistrictID) + QLatin1Char('|') +
                        QString::number(c.GParam.SchoolId) + QLatin1Char('|') +
                        QString::number(c.GParam.ReportYear) + QLatin1Char('|') +
                        QString::number(c.GParam.ReportPeriod);
    ui::Answer answer;
    const bool remember = CustCalcRun::open();
    if (remember && smallSchoolAnswers().contains(key)) {
        answer = smallSchoolAnswers().value(key);
    } else {
        QString name;
        if (!guarded(kModule, QLatin1String(row.function), [&] { name = schoolName(c); }))
            return valueOf(current);
        const QString prompt = name + QStringLiteral("\r\nCurrent Year ADA = ") + vb::strOrEmpty(current) +
                               QStringLiteral("   Prior Year ADA = ") + vb::strOrEmpty(prior) +
                               QStringLiteral(" \r\nPress Yes for Current Year and No for Prior year ADA Data");
        answer = ui::msgBox(prompt, ui::mb::YesNo | ui::mb::Question | ui::mb::DefaultButton1 | ui::mb::AbandonWork,
                            QStringLiteral("Current year Data?"));
        if (remember) smallSchoolAnswers().insert(key, answer);
    }
    return valueOf(answer == ui::Answer::Yes ? current : prior);
}

// ---- ROC/P small schools ------------------------------------------------------------------------

struct RocpBandRow {
    const char* function;
    bool allocation;   // the allocation; else the employees required
};
const RocpBandRow kRocpBandRows[] = {{"S_36_1_A", false}, {"S_36_3_A", true}};

Variant rocpBand(clsCustCalc& c, const RocpBandRow& row) {
    auto rs = schoolRow(c, "RocpAllSmallSchl");
    if (rs->recordCount() < 1) return Variant();
    // An ADA box left empty counts 0: band 1.
    const Variant v = rs->value(QStringLiteral("ActualEstimatedADAGrades9to12InTheSchool"));
    const bands::RocpBand* b = bands::rocpBand(v.isNull() || v.isEmpty() ? 0.0 : v.toDouble());
    if (!b) return Variant();
    return row.allocation ? Variant(b->allocation) : Variant(b->employees);
}

// The employee proration: 1 when the school has the staff required, else its
// share (0 when none is required). A Null operand gives Null.
Variant rocpProration(clsCustCalc& c) {
    auto rs = schoolRow(c, "RocpAllSmallSchl");
    if (rs->recordCount() < 1) return Variant();
    const Variant at = rs->value(QStringLiteral("FullTimeEquivalentCertifiedROPEmployeesAtSchool"));
    const Variant required = rs->value(QStringLiteral("FullTimeEquivalentCertifiedROPEmployeesRequiredForFullFund"));
    if (vb::compare(at, required) == vb::CmpResult::Greater || vb::compare(at, required) == vb::CmpResult::Equal)
        return Variant(std::int16_t(1));
    if (vb::compare(required, Variant(0)) == vb::CmpResult::Equal) return Variant(std::int16_t(0));
    if (at.isNull() || required.isNull()) return Variant::null();
    return Variant(at.toDouble() / required.toDouble());
}

// ---- revenue-limit row lookups ----------------------------------------------------------------

// The basic-aid guarantee adjustment, 0 when the state aid portion exceeds
// the allowed adjustment, when it is empty, or without a row.
Variant basicAidAdjustment(clsCustCalc& c) {
    db::Params p;
    auto rs = c.rows(QStringLiteral("SELECT * FROM BAidGAdj") + c.keyWhere(kKeysDistrict, p), p);
    if (rs->recordCount() < 1) return Variant(std::int16_t(0));
    const Variant portion = rs->value(QStringLiteral("TotStAidPort"));
    const Variant allowed = rs->value(QStringLiteral("AllowAdjust"));
    if (vb::compare(portion, allowed) == vb::CmpResult::Greater) return Variant(std::int16_t(0));
    const Variant adj = rs->value(QStringLiteral("IBAGuarantAdj"));
    return adj.isNull() ? Variant(std::int16_t(0)) : adj;
}

// The prior-year base revenue-limit ADA of the district's P-1 row.
Variant priorYearBaseAda(clsCustCalc& c) {
    db::Params p;
    auto rs = c.rows(QStringLiteral("SELECT PYBaseRevLtADA FROM RevCalc") + c.keyWhere(kKeysDistrict, p, 1), p);
    if (rs->recordCount() < 1) return Variant(std::int16_t(0));
    return rs->field(0).value();
}

// The line of form 1 for the open district's type.
Variant districtTypeLine(clsCustCalc& c) {
    auto rs = c.rows(QStringLiteral("SELECT district_type FROM OVM_LEAS WHERE lea_type = 3 and stat_type = 'OPEN' "
                                    "and school_district_id = ? and fiscal_year = ? and county_id = ?"),
                     {Variant(c.GParam.DistrictID), Variant(c.GParam.ReportYear), Variant(c.GParam.CountyID)});
    if (rs->recordCount() < 1) return Variant();
    const QString type = vb::strOrEmpty(rs->field(0).value());
    if (type == QLatin1String("UNIFIED")) return c.cell(QStringLiteral("1:43:A"));
    if (type == QLatin1String("HIGH")) return c.cell(QStringLiteral("1:42:A"));
    if (type == QLatin1String("ELEMENTARY")) return c.cell(QStringLiteral("1:41:A"));
    return Variant();
}

}  // namespace

void clearSmallSchoolAnswers() { smallSchoolAnswers().clear(); }

void addBandFunctions(CustFunctionMap& map) {
    addCustRows(map, kStaffTables, staffTable);
    addCustRows(map, kAdaQuestions, adaQuestion);
    addCustRows(map, kRocpBandRows, rocpBand);
    addCustFunction(map, "S_36_2_A", rocpProration);
    addCustFunction(map, "S_82_1_A", basicAidAdjustment);
    addCustFunction(map, "S_81_1_A", priorYearBaseAda);
    addCustFunction(map, "S_73_3_A", districtTypeLine);
}

}  // namespace pd
