/*
 * Computes the allowance rows of necessary small schools. The elementary and high school
 * worksheets share one routine, steered by a Kind that names their form and columns; the
 * continuation worksheet has its own chain of products. Each first reads the shared tables, then
 * fills the rows, with later columns computed from those already set. The allowance arithmetic
 * itself is left to the smallschool functions.
 */
#include "calculation_server/CalculateSmallSchools.h"

#include "calculation_server/WorksheetFrame.h"
#include "foundation/SmallSchoolAllowance.h"
#include "platform/runtime/VbError.h"
#include "platform/ui/MsgBox.h"


namespace pd::srv::calculation {

using namespace ws;

Variant lookUpBand(std::span<const bands::StaffBand> table, const Variant& staff, const Variant& ada) {
    return smallschool::bandAmount(table, staff, ada);
}

namespace {

using SmallSchoolSheet = smallschool::Kind;
using smallschool::kAnswerColumn;

// Lets the question show a blank where an ADA is Null or Empty.
QString textOf(const Variant& v) { return v.isNull() || v.isEmpty() ? QString() : vb::strOrEmpty(v); }

// The row's school in the directory: its open, non-charter row of the year.
QString schoolName(WorksheetFrame& f, db::Recordset& r) {
    return smallschool::openSchoolName(f.connection(), col(r, "Fiscal_Year"), col(r, "County_ID"), col(r, "School_ID"));
}

// The first step reads the tables and asks which ADA to use; the second applies that one answer to
// every row. s supplies the form and column names, so a column that differs between the two kinds
// belongs in the Kind, not here.
bool smallSchoolSheet(db::Recordset& CurrentValues, const SmallSchoolSheet& s) {
    FirstRow form;
    bool current = false;
    return RunWorksheet(
        CurrentValues, KeyRowVariant::FirstRow,
        [&](WorksheetFrame& f) {
            // The value is dropped: reading it now lets a failure come up before the user is asked
            // anything.
            f.param().get("COLA");
            // The question shows the prior year's ADA as it is, empty included:
            // it is needed only when the user chooses it.
            const Variant prior = f.preload(3).stored(s.priorAda);
            form = f.read(s.form, Clause::School);
            const Variant ada = form.get(s.formAda);
            // One question per call, with the first row's school.
            CurrentValues.moveFirst();
            // schoolName takes its keys from the row the recordset is on, hence the move to the
            // first row just before.
            const QString prompt = schoolName(f, CurrentValues) + QStringLiteral("\rCurrent Year ADA = ") +
                                   textOf(ada) + QStringLiteral("  Prior Year ADA = ") + textOf(prior) +
                                   QStringLiteral("\rPress Yes for Current Year and No for Prior year ADA Data");
            // Any answer but Yes selects the prior year. With 40 current and 35 prior, Yes puts 40
            // into ADAforFunding and No puts 35.
            current = ui::msgBox(prompt, ui::mb::YesNo | ui::mb::Question | ui::mb::AbandonWork,
                                QStringLiteral("Current year Data?")) ==
                      ui::Answer::Yes;
        },
        [&](WorksheetFrame& f, db::Recordset& r) {
            set(r, s.priorAda, f.preload(3).stored(s.priorAda));
            set(r, s.priorStaff, f.preload(3).shown(s.priorStaff));                 // A-2, only shown
            set(r, "SsADA", form.get(s.formAda));
            set(r, "SsCerTeach", form.get("NumberOfTeacher"));
            // Called only for its failure; the name is not stored.
            schoolName(f, r);                                                       // the school must be open
            set(r, "ADAforFunding", current ? col(r, "SsADA") : f.preload(3).get(s.priorAda));
            set(r, kAnswerColumn, Variant(current ? QStringLiteral("Yes") : QStringLiteral("No")));
            // Taken from Preload, not from the row, because the row's column of the same name is
            // overwritten below.
            const Variant priorAddOn = f.preload(3).get(s.priorAddOn);
            const Variant cola = f.param().get("COLA");
            // Staff and ADA are read back from the row, so SsCerTeach and ADAforFunding must be
            // set first. The add-on and COLA are stored as the allowance returns them, not as they
            // were read.
            const smallschool::Allowance a =
                smallschool::allowanceOf(s, col(r, "SsCerTeach"), col(r, "ADAforFunding"), priorAddOn, cola);
            set(r, "SsAllow", a.allow);
            set(r, s.priorAddOn, a.priorAddOn);
            set(r, "COLA", a.cola);
            set(r, "AddOnProration", a.proration);
            set(r, "SsAlloAddOn", a.addOn);
            set(r, s.total, a.total);
        });
}

}  // namespace

std::pair<Variant, Variant> smallSchoolAllowances(WorksheetFrame& f) {
    // The four keys are passed by position: year, period, county, district.
    return smallschool::districtAllowances(
        f.connection(), {f.key("Fiscal_Year"), f.key("Period_ID"), f.key("County_ID"), f.key("School_District_ID")});
}

bool CalculateBrlSdNses(db::Recordset& CurrentValues, const ParamCollection*) {
    return smallSchoolSheet(CurrentValues, smallschool::kElementary);
}

bool CalculateBrlSdNshs(db::Recordset& CurrentValues, const ParamCollection*) {
    return smallSchoolSheet(CurrentValues, smallschool::kHigh);
}

// Multiplies step by step through the row: an ADA of 20 with a factor of 1.5 gives 30, a looked-up
// amount of 1000 makes it 30000, and a cumulative COLA of 1.1 gives 33000.
bool CalculateBrlSdNschs(db::Recordset& CurrentValues, const ParamCollection*) {
    FirstRow form;
    return RunWorksheet(
        CurrentValues, KeyRowVariant::FirstRow,
        [&](WorksheetFrame& f) {
            f.param().get("FoundFactor");
            form = f.read("BRL_SD_NSCHS_ADA", Clause::School);
            // Read ahead and dropped, so that a failure on the ADA comes before any row is
            // changed.
            form.get("HIGH_ADA");
        },
        [&](WorksheetFrame& f, db::Recordset& r) {
            set(r, "DateApp", form.get("DATERAPPROVED"));
            set(r, "ADAContHighSchl", form.get("HIGH_ADA"));
            set(r, "FTECertified", form.get("NumberOfTeacher"));
            set(r, "ContFoundPgmAmt",
                lookUpBand(bands::continuation(), col(r, "FTECertified"), col(r, "ADAContHighSchl")));
            set(r, "FoundFactor", f.param().get("FoundFactor"));
            // A-6 is an ADA priced by a factor, kept as computed; are amounts.
            set(r, "ContFound", mul(nz(col(r, "ADAContHighSchl")), col(r, "FoundFactor")));
            set(r, "NewContFound", mul(col(r, "ContFound"), col(r, "ContFoundPgmAmt")));
            set(r, "CumCOLA", f.param().get("CumCOLA"));
            set(r, "TotNSCHSRev", mul(col(r, "NewContFound"), col(r, "CumCOLA")));
        });
}

}  // namespace pd::srv::calculation
