#include "calculation_server/CalculateSmallSchools.h"

#include "calculation_server/WorksheetFrame.h"
#include "platform/runtime/VbError.h"
#include "platform/ui/MsgBox.h"

#include <cmath>

namespace pd::srv::calculation {

using namespace ws;

const std::vector<StaffBand>& SmallElementaryAllowances() {
    static const std::vector<StaffBand> bands = {
        {1, 1, 1, 24, 102400},
        {2, 2, 25, 48, 204800},
        {3, 3, 49, 72, 307200},
        {4, 4, 73, 96, 409600},
    };
    return bands;
}

const std::vector<StaffBand>& SmallHighAllowances() {
    static const std::vector<StaffBand> bands = {
        {0, 2, 1, 19, 83140},      {3, 3, 1, 19, 369720},     {4, 4, 20, 38, 452860},
        {5, 5, 39, 57, 536000},    {6, 6, 58, 71, 619140},    {7, 7, 72, 86, 702280},
        {8, 8, 87, 100, 785420},   {9, 9, 101, 114, 868560},  {10, 10, 115, 129, 951700},
        {11, 11, 130, 143, 1034840}, {12, 12, 144, 171, 1117980}, {13, 13, 172, 210, 1201120},
        {14, 14, 211, 248, 1284260}, {15, 15, 249, 286, 1367400},
    };
    return bands;
}

const std::vector<StaffBand>& ContinuationFoundationAmounts() {
    static const std::vector<StaffBand> bands = {
        {1, 1, 1, 19, 22240},   {2, 2, 1, 19, 44480},   {3, 3, 1, 19, 112020},  {4, 4, 20, 38, 134260},
        {5, 5, 39, 57, 156500}, {6, 6, 58, 71, 178740}, {7, 7, 72, 86, 200980},
    };
    return bands;
}

Variant lookUpBand(const std::vector<StaffBand>& bands, const Variant& staff, const Variant& ada) {
    if (staff.isNull() || ada.isNull()) return Variant(std::int32_t(0));
    const double count = staff.isEmpty() ? 0.0 : staff.toDouble();
    const double a = ada.isEmpty() ? 0.0 : ada.toDouble();
    if (count != std::floor(count)) return Variant(std::int32_t(0));
    for (const StaffBand& b : bands) {
        if (count < b.staffFrom || count > b.staffTo) continue;
        return Variant(a >= b.adaFrom && a <= b.adaTo ? b.amount : std::int32_t(0));
    }
    return Variant(std::int32_t(0));
}

namespace {

// What tells the elementary and the high school worksheet apart.
struct SmallSchoolSheet {
    const char* form;            // the ADA form read for the school
    const char* formAda;         // its ADA column
    const char* priorAda;        // A-1, row column = Preload column
    const char* priorStaff;
    const char* priorAddOn;
    const char* total;
    const std::vector<StaffBand>& (*bands)();
};

const SmallSchoolSheet kElementary = {"BRL_SD_NSES_ADA", "ELEM_ADA_GRADEK8", "PYAnnSsADA",  "PYAnnCerTech",
                                      "PYSsAnnADA",      "SsElemAllow",      &SmallElementaryAllowances};
const SmallSchoolSheet kHigh = {"BRL_SD_NSHS_ADA", "HIGH_ADA_GRADE9TO12", "PYAnnSsHADA", "PYAnnCerTechH",
                                "PYSsAnnADAH",     "SsHighAllow",         &SmallHighAllowances};

QString textOf(const Variant& v) { return v.isNull() || v.isEmpty() ? QString() : vb::strOrEmpty(v); }

// The row's school in the directory: its open, non-charter row of the year.
QString schoolName(WorksheetFrame& f, db::Recordset& r) {
    const Variant name = f.scalar(QStringLiteral("SELECT School_Name FROM OVM_Leas WHERE Fiscal_Year = ? AND "
                                                 "County_ID = ? AND Charter_ID = 'N' AND Stat_Type = 'OPEN' AND "
                                                 "School_ID = ? ORDER BY School_District_ID"),
                                  {col(r, "Fiscal_Year"), col(r, "County_ID"), col(r, "School_ID")});
    if (name.isNull() || name.isEmpty())
        throw VbError(err::NoCurrentRecord, QStringLiteral("The school ") + textOf(col(r, "School_ID")) +
                                                QStringLiteral(" has no open row in the LEA directory"));
    return textOf(name);
}

bool smallSchoolSheet(db::Recordset& CurrentValues, const SmallSchoolSheet& s) {
    FirstRow form;
    bool current = false;
    return RunWorksheet(
        CurrentValues, KeyRowVariant::FirstRow,
        [&](WorksheetFrame& f) {
            f.param().get("COLA");
            const Variant prior = f.preload(3).get(s.priorAda);
            form = f.read(s.form, Clause::School);
            const Variant ada = form.get(s.formAda);
            // One question per call, with the first row's school.
            CurrentValues.moveFirst();
            const QString prompt = schoolName(f, CurrentValues) + QStringLiteral("\rCurrent Year ADA = ") +
                                   textOf(ada) + QStringLiteral("  Prior Year ADA = ") + textOf(prior) +
                                   QStringLiteral("\rPress Yes for Current Year and No for Prior year ADA Data");
            current = ui::msgBox(prompt, ui::mb::YesNo | ui::mb::Question, QStringLiteral("Current year Data?")) ==
                      ui::Answer::Yes;
        },
        [&](WorksheetFrame& f, db::Recordset& r) {
            set(r, s.priorAda, f.preload(3).get(s.priorAda));
            set(r, s.priorStaff, f.preload(3).get(s.priorStaff));
            set(r, "SsADA", form.get(s.formAda));
            set(r, "SsCerTeach", form.get("NumberOfTeacher"));
            schoolName(f, r);                                                       // the school must be open
            set(r, "ADAforFunding", current ? col(r, "SsADA") : col(r, s.priorAda));
            set(r, "SsAllow", lookUpBand(s.bands(), col(r, "SsCerTeach"), col(r, "ADAforFunding")));
            set(r, s.priorAddOn, f.preload(3).get(s.priorAddOn));
            set(r, "COLA", f.param().get("COLA"));
            set(r, "AddOnProration", mul(col(r, s.priorAddOn), col(r, "COLA")));
            set(r, "SsAlloAddOn", mul(col(r, "ADAforFunding"), col(r, "AddOnProration")));
            set(r, s.total, add({col(r, "SsAllow"), col(r, "SsAlloAddOn")}));
        });
}

}  // namespace

bool CalculateBrlSdNses(db::Recordset& CurrentValues, const ParamCollection*) {
    return smallSchoolSheet(CurrentValues, kElementary);
}

bool CalculateBrlSdNshs(db::Recordset& CurrentValues, const ParamCollection*) {
    return smallSchoolSheet(CurrentValues, kHigh);
}

bool CalculateBrlSdNschs(db::Recordset& CurrentValues, const ParamCollection*) {
    FirstRow form;
    return RunWorksheet(
        CurrentValues, KeyRowVariant::FirstRow,
        [&](WorksheetFrame& f) {
            f.param().get("FoundFactor");
            form = f.read("BRL_SD_NSCHS_ADA", Clause::School);
            form.get("HIGH_ADA");
        },
        [&](WorksheetFrame& f, db::Recordset& r) {
            set(r, "DateApp", form.get("DATERAPPROVED"));
            set(r, "ADAContHighSchl", form.get("HIGH_ADA"));
            set(r, "FTECertified", form.get("NumberOfTeacher"));
            set(r, "ContFoundPgmAmt",
                lookUpBand(ContinuationFoundationAmounts(), col(r, "FTECertified"), col(r, "ADAContHighSchl")));
            set(r, "FoundFactor", f.param().get("FoundFactor"));
            set(r, "ContFound", mul(col(r, "ADAContHighSchl"), col(r, "FoundFactor")));
            set(r, "NewContFound", mul(col(r, "ContFound"), col(r, "ContFoundPgmAmt")));
            set(r, "CumCOLA", f.param().get("CumCOLA"));
            set(r, "TotNSCHSRev", mul(col(r, "NewContFound"), col(r, "CumCOLA")));
        });
}

}  // namespace pd::srv::calculation
