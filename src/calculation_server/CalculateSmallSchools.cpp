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
    const char* worksheet;       // the school's worksheet table
    const char* form;            // the ADA form read for the school
    const char* formAda;         // its ADA column
    const char* priorAda;        // A-1, row column = Preload column
    const char* priorStaff;
    const char* priorAddOn;
    const char* total;
    std::span<const bands::StaffBand> (*bands)();
};

const SmallSchoolSheet kElementary = {"BrlSdNses", "BRL_SD_NSES_ADA", "ELEM_ADA_GRADEK8", "PYAnnSsADA",  "PYAnnCerTech",
                                      "PYSsAnnADA",      "SsElemAllow",      &bands::elementary};
const SmallSchoolSheet kHigh = {"BrlSdNshs", "BRL_SD_NSHS_ADA", "HIGH_ADA_GRADE9TO12", "PYAnnSsHADA", "PYAnnCerTechH",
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

// Lines of one school: the band's allowance for its staff and the
// ADA used for funding, the prior year's add-on per ADA raised by the COLA,
// and their total.
struct Allowance {
    Variant allow, priorAddOn, cola, proration, addOn, total;
};

Allowance allowanceOf(WorksheetFrame& f, const SmallSchoolSheet& s, const Variant& staff, const Variant& adaForFunding) {
    Allowance a;
    a.allow = lookUpBand(s.bands(), staff, adaForFunding);
    a.priorAddOn = f.preload(3).get(s.priorAddOn);
    a.cola = f.param().get("COLA");
    a.proration = mul(a.priorAddOn, a.cola);
    // An ADA typed empty counts 0 in the add-on.
    a.addOn = mul(nz(adaForFunding), a.proration);
    a.total = add({a.allow, a.addOn});
    return a;
}

// The answer kept with a school's worksheet: "Yes" for the current year's ADA,
// "No" for the prior year's.
const char* const kAnswerColumn = "CurrentYearData";

// The ADA a school on the form is funded on, by the answer kept with the
// period's worksheet of the school: the form's ADA as it stands now for Yes,
// the prior year's ADA as it stands now for No. A worksheet stored before the
// answer was kept says it only by its A-5 against its A-3 (the current year's
// ADA where they agree). The prior year's ADA, the question's default, where
// no worksheet of the period is stored.
Variant adaForFunding(WorksheetFrame& f, const SmallSchoolSheet& s, db::Recordset& school) {
    const FirstRow sheet = f.readForRow(school, s.worksheet, Clause::School);
    if (sheet.found()) {
        const QString answer = textOf(sheet.shown(kAnswerColumn)).trimmed().toUpper();
        if (answer == QLatin1String("YES")) return col(school, s.formAda);
        if (answer.isEmpty()) {
            const Variant used = sheet.shown("ADAforFunding");
            if (!used.isNull() && !used.isEmpty() && vb::compare(used, sheet.shown("SsADA")) == vb::CmpResult::Equal)
                return col(school, s.formAda);
        }
    }
    return f.preload(3).get(s.priorAda);
}

// The district's allowances of one kind from its small school form of the
// key row's year and period: each school as its worksheet computes it, on the
// ADA its worksheet's answer chose; 0 without a school on the form.
Variant allowancesOfForm(WorksheetFrame& f, const SmallSchoolSheet& s) {
    db::Recordset schools;
    schools.open(QStringLiteral("SELECT * FROM %1 WHERE Fiscal_Year = ? AND Period_ID = ? AND County_ID = ? "
                                "AND School_District_ID = ? ORDER BY School_ID")
                     .arg(QLatin1String(s.form)),
                 f.connection(),
                 {f.key("Fiscal_Year"), f.key("Period_ID"), f.key("County_ID"), f.key("School_District_ID")});
    Variant total(0);
    for (; !schools.EOF(); schools.moveNext()) {
        schoolName(f, schools);   // the school must be open
        total = add({total, allowanceOf(f, s, col(schools, "NumberOfTeacher"), adaForFunding(f, s, schools)).total});
    }
    return total;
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
            set(r, kAnswerColumn, Variant(current ? QStringLiteral("Yes") : QStringLiteral("No")));
            const Allowance a = allowanceOf(f, s, col(r, "SsCerTeach"), col(r, "ADAforFunding"));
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
    Variant elementary = allowancesOfForm(f, kElementary);
    Variant high = allowancesOfForm(f, kHigh);
    return {std::move(elementary), std::move(high)};
}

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
