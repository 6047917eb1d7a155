#include "calculation_server/CalculateSmallSchools.h"

#include "calculation_server/WorksheetFrame.h"
#include "platform/runtime/VbError.h"
#include "platform/ui/MsgBox.h"


namespace pd::srv::calculation {

using namespace ws;

Variant lookUpBand(std::span<const bands::StaffBand> table, const Variant& staff, const Variant& ada) {
    if (staff.isNull() || ada.isNull()) return Variant(std::int32_t(0));
    const double count = staff.isEmpty() ? 0.0 : staff.toDouble();
    const double a = ada.isEmpty() ? 0.0 : ada.toDouble();
    return Variant(bands::staffAmount(table, count, a).value_or(0));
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
    std::span<const bands::StaffBand> (*bands)();
};

const SmallSchoolSheet kElementary = {"BRL_SD_NSES_ADA", "ELEM_ADA_GRADEK8", "PYAnnSsADA",  "PYAnnCerTech",
                                      "PYSsAnnADA",      "SsElemAllow",      &bands::elementary};
const SmallSchoolSheet kHigh = {"BRL_SD_NSHS_ADA", "HIGH_ADA_GRADE9TO12", "PYAnnSsHADA", "PYAnnCerTechH",
                                "PYSsAnnADAH",     "SsHighAllow",         &bands::high};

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
            // The question shows the prior year's ADA as it is, empty included:
            // it is needed only when the user chooses it.
            const Variant prior = f.preload(3).stored(s.priorAda);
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
            set(r, s.priorAda, f.preload(3).stored(s.priorAda));
            set(r, s.priorStaff, f.preload(3).shown(s.priorStaff));                 // A-2, only shown
            set(r, "SsADA", form.get(s.formAda));
            set(r, "SsCerTeach", form.get("NumberOfTeacher"));
            schoolName(f, r);                                                       // the school must be open
            set(r, "ADAforFunding", current ? col(r, "SsADA") : f.preload(3).get(s.priorAda));
            set(r, "SsAllow", lookUpBand(s.bands(), col(r, "SsCerTeach"), col(r, "ADAforFunding")));
            set(r, s.priorAddOn, f.preload(3).get(s.priorAddOn));
            set(r, "COLA", f.param().get("COLA"));
            set(r, "AddOnProration", mul(col(r, s.priorAddOn), col(r, "COLA")));
            // A current-year ADA typed empty counts 0 in the add-on.
            set(r, "SsAlloAddOn", mul(nz(col(r, "ADAforFunding")), col(r, "AddOnProration")));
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
                lookUpBand(bands::continuation(), col(r, "FTECertified"), col(r, "ADAContHighSchl")));
            set(r, "FoundFactor", f.param().get("FoundFactor"));
            set(r, "ContFound", mul(nz(col(r, "ADAContHighSchl")), col(r, "FoundFactor")));
            set(r, "NewContFound", mul(col(r, "ContFound"), col(r, "ContFoundPgmAmt")));
            set(r, "CumCOLA", f.param().get("CumCOLA"));
            set(r, "TotNSCHSRev", mul(col(r, "NewContFound"), col(r, "CumCOLA")));
        });
}

}  // namespace pd::srv::calculation
