/*
 * Computes the district worksheets by handing RunWorksheet two callbacks: the first does the reads
 * before the loop, the second fills the columns of one row. In the row callback set stores a line
 * and col reads it back, so statements stand in order of calculation and a line has to follow the
 * lines it builds on. Form rows are either read before the loop into locals that both callbacks
 * capture by reference, or read for the row's own keys with readForRow. CalculateFundsTr takes its
 * ADA from the BrlSdRlada worksheet, so CalculateBrlSdRlAda has to have run before it.
 */
#include "calculation_server/CalculateWorksheetsDistrict.h"

#include "calculation_server/CalculateWorksheetsRevenueLimit.h"
#include "calculation_server/WorksheetFrame.h"
#include "foundation/BlockGrantRows.h"
#include "foundation/CarriedRows.h"
#include "foundation/PeriodName.h"
#include "platform/runtime/Amounts.h"
#include "platform/runtime/VbError.h"

#include <tuple>

namespace pd::srv::calculation {

using namespace ws;

namespace {

// The reads before the loop of most district worksheets.
void readParamAndDistrictPreload(WorksheetFrame& f) {
    // The results are dropped here on purpose of order only: the row callbacks call f.param() and
    // f.preload(3) again for the values. A read that throws at this point does so before a row
    // callback has set a column.
    f.param();
    f.preload(3);
}

}  // namespace

// The amount per pupil is the preload amount times the factor, and the result is that amount times
// the pupils typed on the form. With 10.00, a factor of 1.05 and 200 pupils: 10.00 * 1.05 = 10.50,
// and 10.50 * 200 = 2100.
bool CalculateDistMeals(db::Recordset& CurrentValues, const ParamCollection*) {
    // Declared outside the callbacks because both use it: the first fills it, the second reads it
    // for the rows. The references stay valid because the variable outlives the RunWorksheet call.
    FirstRow limit;
    return RunWorksheet(
        CurrentValues, KeyRowVariant::FirstRow,
        [&](WorksheetFrame& f) {
            f.param();
            f.preload(3);
            // The form is read once before the loop, so the rows handled by this call share one
            // form row.
            limit = f.read("DistrictLimitK12", Clause::School);
        },
        [&](WorksheetFrame& f, db::Recordset& r) {
            set(r, "PyAmtMeal", f.preload(3).get("PyAmtMeal"));
            set(r, "MealsFactor", f.param().get("MealsFactor"));
            set(r, "AmtPupil", mul(col(r, "PyAmtMeal"), col(r, "MealsFactor")));
            set(r, "PupilPart", limit.typed("PupilParticipationMealsForNeedy"));
            // A-5 says it is rounded to a whole number: stored so, as it prints
            // and as the revenue limit adds it.
            set(r, "MealsNedy", mul(col(r, "AmtPupil"), col(r, "PupilPart")));
        });
}

namespace {

// One section of the PERS worksheet: its columns and the form's columns.
struct PersSection {
    // The names from here to totPersAdj are columns of the worksheet row. The first four receive
    // form values and are inputs to computeSection.
    const char* totSal;
    const char* fedFund;
    const char* childNut;
    const char* totSalExcl;
    // The exclusion is the sum of fedFund, childNut and totSalExcl.
    const char* exclusion;
    // Salaries left after the exclusion, the base that the rate change is applied to.
    const char* totAdj;
    const char* rate;
    const char* currentRate;
    // Holds the rate difference for display in the row; computeSection does not read it back for
    // the adjustment.
    const char* change;
    const char* adj;
    // Receives a copy of the adj column, so the two differ at most by how each column is stored.
    const char* totPersAdj;
    // The names from here on are columns of DistrictLimitK12, in the same order as the four
    // worksheet inputs they fill: totSal, fedFund, childNut, totSalExcl.
    const char* formTotSal;
    const char* formFedFund;
    const char* formChildNut;
    const char* formTotSalExcl;
};

// The initialisers are matched to the fields by position and are all plain strings. Two names in
// the wrong order would still compile and would send amounts to the wrong columns, so a new field
// has to be added at the same place in both tables.
const PersSection kPers = {"PersTotSal", "PersFedFund", "PersChildNut", "PersTotSalExcl", "PersExclusion",
                           "PersTotAdj", "PersRate", "PersCurrentRate", "PersChange", "PersAdj",
                           "PersTotPersAdj", "TotalSalariesEmployeesPERS", "PositionsSupportedFederalFund",
                           "PositionsSupportedFund", "PositionsSupportedExtenOfEmployer"};
// Same layout as kPers. The form keeps the safety section's exclusions in columns of the same
// names with a 1 at the end.
const PersSection kSfty = {"SftyTotSal", "SftyFedFund", "SftyChildNut", "SftyTotSalExcl", "SftyExclusion",
                           "SftyTotAdj", "SftyRate", "SftyCurrentRate", "SftyChange", "SftyAdj",
                           "SftyTotPersAdj", "TotalSalariesSchoolSafetyPersonnel", "PositionsSupportedFederalFund1",
                           "PositionsSupportedFund1", "PositionsSupportedExtenOfEmployer1"};

// Needs the four input columns of the section to be set already. With salaries 1000 and exclusions
// 100, 50 and 50, the exclusion is 200 and the base 800; rates of 0.13 and 0.10 then give 0.03 *
// 800 = 24. A rate below the current rate gives a negative adjustment. The product subtracts the
// two rate columns again instead of reading the change column, so it does not depend on how that
// column is stored.
void computeSection(db::Recordset& r, const PersSection& s, const Variant& rate, const Variant& currentRate) {
    set(r, s.exclusion, add({col(r, s.fedFund), col(r, s.childNut), col(r, s.totSalExcl)}));
    set(r, s.totAdj, sub(col(r, s.totSal), col(r, s.exclusion)));
    set(r, s.rate, rate);
    set(r, s.currentRate, currentRate);
    set(r, s.change, sub(col(r, s.rate), col(r, s.currentRate)));
    set(r, s.adj, mul(sub(col(r, s.rate), col(r, s.currentRate)), col(r, s.totAdj)));
    set(r, s.totPersAdj, col(r, s.adj));                                                    // A-10, rounded
}

}  // namespace

// Runs the same calculation twice over one form row, once with the PERS columns and once with the
// safety columns. The inputs of both sections are copied first, because computeSection reads them
// from the row and not from the form.
bool CalculatePersSfty(db::Recordset& CurrentValues, const ParamCollection*) {
    FirstRow limit;
    return RunWorksheet(
        CurrentValues, KeyRowVariant::FirstRow,
        [&](WorksheetFrame& f) {
            f.param();
            // Unlike the meals worksheet there is no preload read here: the rates come from the
            // parameter row and the rest from this form.
            limit = f.read("DistrictLimitK12", Clause::School);
        },
        [&](WorksheetFrame& f, db::Recordset& r) {
            // of both sections and the safety rate from the form, 0 without it.
            for (const PersSection* s : {&kPers, &kSfty}) {
                set(r, s->totSal, limit.getOrZero(s->formTotSal));
                set(r, s->fedFund, limit.getOrZero(s->formFedFund));
                set(r, s->childNut, limit.getOrZero(s->formChildNut));
                set(r, s->totSalExcl, limit.getOrZero(s->formTotSalExcl));
            }
            // The one rate that is not taken from the parameter row. Without the form it is 0, but
            // then the safety salaries are 0 as well, so the adjustment still comes to 0 and not
            // to the full rate.
            const Variant safetyCurrent = limit.getOrZero("PERSssp");
            computeSection(r, kPers, f.param().get("PersRate"), f.param().get("PersCurrentRate"));
            computeSection(r, kSfty, f.param().get("SftyRate"), safetyCurrent);
        });
}

// Prices the total ADA at two rates and picks the funding from those amounts and, for small
// districts, the guaranteed minimum. With 1200 ADA at rates of 10 and 9 the amounts are 12000 and
// 10800, and a minimum of 15000 wins. With 2000 ADA the amounts are 20000 and 18000; the minimum
// is not looked at and 20000 is taken.
bool CalculateGateProcess(db::Recordset& CurrentValues, const ParamCollection*) {
    return RunWorksheet(
        CurrentValues, KeyRowVariant::CurrentRow,
        readParamAndDistrictPreload,
        [&](WorksheetFrame& f, db::Recordset& r) {
            set(r, "PerADAAmt1999_00", f.preload(3).get("GATE1999_00PerADA"));
            set(r, "PYP2ADA_District", f.preload(3).get("GATE_PYP2ADA_District"));
            set(r, "PYP2ADA_Charter", f.preload(3).get("GATE_PYP2ADA_Charter"));
            set(r, "TotalPYP2ADA", add({col(r, "PYP2ADA_District"), col(r, "PYP2ADA_Charter")}));
            set(r, "PerADAAmt1999_00_times_TotalPYP2ADA", mul(col(r, "PerADAAmt1999_00"), col(r, "TotalPYP2ADA")));
            set(r, "StateWidePerADAAmt", f.param().get("GATEStateWidePerADAAmt"));
            set(r, "TotalPYP2ADA_times_StateWidePerADAAmt",
                mul(col(r, "TotalPYP2ADA"), col(r, "StateWidePerADAAmt")));
            set(r, "MinFundGuarantee", f.param().get("GATEMinFundGuarantee"));
            // Under 1500 ADA the greatest of the three; a missing amount
            // counts as 0, so nothing of an earlier run is carried over.
            const Variant byState = col(r, "TotalPYP2ADA_times_StateWidePerADAAmt");
            // The amounts are read back from the row, so the comparison below works on the figures
            // as they were stored.
            const Variant by1999 = col(r, "PerADAAmt1999_00_times_TotalPYP2ADA");
            const Variant total = col(r, "TotalPYP2ADA");
            Variant funding;
            // The limit is strict: 1499.99 ADA has the minimum considered, exactly 1500 does not.
            // A Null total does not satisfy the comparison and takes the second branch.
            if (less(total, Variant(1500))) {
                // Starts with the first amount and is replaced only by a strictly greater one. nz
                // is applied to each candidate before comparing, because a comparison with Null is
                // not satisfied and would leave a Null start value standing.
                funding = nz(byState);
                for (const Variant& v : {nz(by1999), nz(col(r, "MinFundGuarantee"))})
                    if (greater(v, funding)) funding = v;
            } else {
                // A tie, or a comparison that fails because of Null, takes the amount priced at
                // the PerADAAmt1999_00 rate.
                funding = greater(byState, by1999) ? byState : by1999;
            }
            set(r, "DistFunding", funding);
        });
}

namespace {

// One section of the high-risk youth worksheet: its column suffix and rates.
struct YouthSection {
    // Appended to a stem to form the column name. The form and the worksheet use the same stems,
    // so one suffix serves both.
    const char* suffix;
    // This and the next two fields are full column names of the parameter row, suffix included.
    const char* academicRate;
    const char* nonAcademicRate;
    const char* enrolmentCap;
    // A column of the preload row and not of the parameter row, since this cap belongs to the LEA.
    const char* grantCap;
};

// The two sections are computed alike and do not add into each other. A further section needs an
// entry here and columns under its suffix in the form, the parameter row, the preload row and the
// worksheet.
const YouthSection kYouthSections[] = {
    {"FT", "HRiskAcaPerHrFT", "HRiskNonAcaPerHrFT", "HRiskEnrCapFT", "GrantAwardCapFT"},
    {"TY", "HRiskAcaPerHrTY", "HRiskNonAcaPerHrTY", "HRiskEnrCapTY", "GrantAwardCapTY"},
};

// The smallest of the hours funding and the two caps; a tie keeps the earlier
// one, a comparison with Null is not satisfied.
Variant smallestFunding(const Variant& hours, const Variant& programCap, const Variant& grantCap) {
    // With hours at 900, a program cap of 700 and a grant cap of 800 this test fails and the next
    // one returns 700. Both caps have to pass, so a Null cap keeps the hours funding from being
    // returned.
    if (atMost(hours, programCap) && atMost(hours, grantCap)) return hours;
    // Once hours are greater than at least one cap, the smaller cap is the smallest of the three,
    // so hours need not be compared again.
    if (atMost(programCap, grantCap)) return programCap;
    return grantCap;
}

}  // namespace

// Fills both sections of a row from its form: hours are priced at two rates, days of enrollment
// give a cap, and the smallest of hours funding, program cap and grant cap is the funding. The
// caller's UserGroup decides just one thing, which preload row supplies the grant cap.
bool CalculateHighRiskYouthBP(db::Recordset& CurrentValues, const ParamCollection* Params) {
    // The district form unless the caller names another user group.
    bool districtForm = true;
    // A null Params or a missing entry leaves the district form in force.
    if (Params && Params->contains(QStringLiteral("UserGroup"))) {
        const Variant group = Params->value(QStringLiteral("UserGroup"));
        // Upper and lower case are treated alike. An entry that is present but holds an empty text
        // does not match, so it selects the other preload row and not the default.
        districtForm = vb::strOrEmpty(group).toUpper() == QLatin1String("SCHOOLDISTRICT");
    }
    // The parameter row is the one read done before the loop; the form and the preload row depend
    // on the keys of the row being computed.
    return RunWorksheet(
        CurrentValues, KeyRowVariant::CurrentRow, [&](WorksheetFrame& f) { f.param(); },
        [&](WorksheetFrame& f, db::Recordset& r) {
            // Read inside the row callback, so that two rows with different keys do not share a
            // form.
            const FirstRow form = f.readForRow(r, "HighRiskYouth", Clause::School);
            // The LEA's own prior-year caps, read as every worksheet reads its
            // preload row; an LEA without a row in the year has no cap (0),
            // and an empty cap is 0.
            const FirstRow prior = f.preloadForRow(r, districtForm ? 3 : 2);
            for (const YouthSection& s : kYouthSections) {
                // Builds the section's column name. The QByteArray is a temporary that lives to
                // the end of the full expression, so constData() may be passed straight to a call
                // as below. Keeping that pointer in a variable would leave it dangling.
                auto c = [&](const char* stem) { return QByteArray(stem) + s.suffix; };
                auto put = [&](const char* stem, const Variant& v) { set(r, c(stem).constData(), v); };
                // Reads the worksheet column and not the form, so it works only for stems that put
                // has already written in this pass of the loop.
                auto get = [&](const char* stem) { return col(r, c(stem).constData()); };
                auto fromForm = [&](const char* stem) { return form.get(c(stem).constData()); };
                // Declared inside the loop, so a cap found for one section cannot carry over into
                // the next one, whose own cap may be empty.
                Variant cap(0);
                if (prior.found() && !prior.stored(s.grantCap).isNull())
                    cap = prior.stored(s.grantCap);
                put("NumberOfSchDays", fromForm("NumberOfSchDays"));                        // 1
                put("SuppAcademicHours", fromForm("SuppAcademicHours"));                    // 2
                put("FundingSuppAcademicHours", mul(get("SuppAcademicHours"), f.param().get(s.academicRate)));
                put("NonAcademicHoursInsDays", fromForm("NonAcademicHoursInsDays"));        // 4
                put("NonAcademicHoursNonInsDays", fromForm("NonAcademicHoursNonInsDays"));  // 5
                put("TotNonAcademicSuppHours",
                    add({get("NonAcademicHoursInsDays"), get("NonAcademicHoursNonInsDays")}));
                // The rate applies to the sum of both kinds of non-academic hours. With 30 and 20
                // hours at 4.00 the line is 50 * 4.00 = 200.
                put("FundingNonAcademicSuppHours",
                    mul(get("TotNonAcademicSuppHours"), f.param().get(s.nonAcademicRate)));
                put("TotalFundingonHours", add({get("FundingSuppAcademicHours"), get("FundingNonAcademicSuppHours")}));
                put("DaysOfEnrollment", fromForm("DaysOfEnrollment"));                      // 10
                // Has to be stored before the last line of the section, which reads the cap back
                // from the row.
                put("GrantAwardCap", cap);                                                  // 9
                // The divisor is a fixed 365, also in a leap year. 7300 days of enrollment make 20
                // student years.
                put("StudentYears", div(get("DaysOfEnrollment"), Variant(365)));  // 11
                // Continuing with 20 student years, a cap of 3000 for each gives 60000. Zero days
                // of enrollment give a program cap of 0, which limits the funding to 0 however
                // many hours are claimed.
                put("ProgramCap", mul(get("StudentYears"), f.param().get(s.enrolmentCap)));  // 12
                put("TotalFunding",
                    smallestFunding(get("TotalFundingonHours"), get("ProgramCap"), get("GrantAwardCap")));
            }
        });
}

namespace {

// The P-2 attendance lines of ATT_SD that the minimum salary program funds, in
// the order they are added.
const char* const kBtsAttendance[] = {
    "ELEM_REGSCHL_KINDER", "ELEM_REGSCHL_GRADE1TO3", "ELEM_REGSCHL_GRADE4TO6", "ELEM_REGSCHL_GRADE7TO8",
    "HIGH_REGSCHL_GRADE9TO12", "HIGH_REGSCHL_CONT", "ELEM_REGSCHL_OPP", "HIGH_REGSCHL_OPP",
    "ELEM_REGSCHL_HOME", "HIGH_REGSCHL_HOME", "ELEM_SP_EDU_SP_DAY_CLASS", "HIGH_SP_EDU_SP_DAY_CLASS",
    "ELEM_SP_EDU_NONPUB_56366", "HIGH_SP_EDU_NONPUB_56366", "ELEM_SP_EDU_NONPUB_56836", "HIGH_SP_EDU_NONPUB_56836",
    "ELEM_COMM_DAYSCHL", "HIGH_COMM_DAYSCHL", "ELEM_EXT_YEAR_SP_EDU_DAY_CLASS", "HIGH_EXT_YEAR_SP_EDU_DAY_CLASS",
    "ELEM_EXT_YEAR_NONPUB_56366", "HIGH_EXT_YEAR_NONPUB_56366", "ELEM_EXT_YEAR_NONPUB_56836",
    "HIGH_EXT_YEAR_NONPUB_56836"};

// A SUM over no rows comes back as Null; here it becomes 0.0. A value that is there is converted
// to double, in contrast to sumOrZero, which passes it on with its own type.
Variant totalOrZero(const Variant& v) { return v.isNull() || v.isEmpty() ? Variant(0.0) : Variant(v.toDouble()); }

}  // namespace

// Adds two parts. The first multiplies an increase per ADA by two ADA columns filled from the
// preload row; the second multiplies a newly derived increase by the attendance of ATT_SD and of
// three further tables. The increases are separate columns, IncFund and IncFund2, and the final
// total adds the totals of both parts.
bool CalculateDistBts(db::Recordset& CurrentValues, const ParamCollection*) {
    FirstRow att;
    // The attendance held outside ATT_SD. It is summed once before the loop and added to the rows
    // handled by the call.
    Variant otherTotals;
    return RunWorksheet(
        CurrentValues, KeyRowVariant::FirstRow,
        [&](WorksheetFrame& f) {
            f.param();
            f.preload(3);
            att = f.read("ATT_SD", Clause::School);
            // The condition for this and the next sum matches the district's rows as a school of
            // its own, while the charter sum goes by the district alone. Using the same clause for
            // both would drop or add schools.
            const Variant basicAid = totalOrZero(f.sum("ATT_SD_BS", "elem_ADA_tot + high_ADA_tot", Clause::School));
            const Variant supp = totalOrZero(f.sum("ATT_SD_SUPP", "elem_ADA_tot + high_ADA_tot", Clause::School));
            // The district's charter schools: every school of the district.
            const Variant charter =
                totalOrZero(f.sum("ATT_CS_RL", "elem_ADA_tot + high_ADA_tot", Clause::District));
            // Each addend has been through totalOrZero, so a table without rows contributes 0 and
            // cannot make the whole total Null.
            otherTotals = add({basicAid, supp, charter});
        },
        [&](WorksheetFrame& f, db::Recordset& r) {
            const FirstRow& p = f.param();
            const FirstRow& pre = f.preload(3);
            set(r, "FundRateADA", p.get("FundRateADA"));
            set(r, "InflIncrease", p.get("InflIncrease"));
            // A-3 is a rate per ADA: it keeps its decimals into.
            set(r, "IncFund", mul(col(r, "FundRateADA"), col(r, "InflIncrease")));
            set(r, "ADAP21", pre.get("PYTotBts2"));
            set(r, "RocpP2ADA", pre.get("P2ROCPADA"));
            set(r, "TotDistIncFund", mul(col(r, "IncFund"), col(r, "ADAP21")));
            set(r, "TotRocpIncFund", mul(col(r, "IncFund"), col(r, "RocpP2ADA")));
            set(r, "TotBts1", add({col(r, "TotDistIncFund"), col(r, "TotRocpIncFund")}));
            // A year without an option one rate takes the prior-year rate.
            set(r, "OptionOneRate", p.stored("OptionOneRate"));
            set(r, "PYTotBts2", pre.get("PYTotBts2"));
            set(r, "COLA", p.get("COLA"));
            // On a tie, or when the option one rate is Null, the comparison fails and PYTotBts2 is
            // used. With 250 against 240 and a COLA of 0.02 the increase is 250 * 0.02 = 5.00 per
            // ADA, so 1000 ADA bring 5000.
            const Variant rate = greater(col(r, "OptionOneRate"), col(r, "PYTotBts2")) ? col(r, "OptionOneRate")
                                                                                     : col(r, "PYTotBts2");
            set(r, "IncFund2", mul(rate, col(r, "COLA")));
            // Without an ATT_SD row the second part is not empty: the sums of the other tables
            // still count, and just the ATT_SD lines and the ROCP ADA drop out.
            if (att.found()) {
                Variant ada(0.0);
                // The names in the table are the whole definition of what is counted. Adding or
                // removing an entry changes the funded ADA with no other change in the code.
                for (const char* c : kBtsAttendance) ada = add({ada, att.get(c)});
                set(r, "ADAP22", add({ada, otherTotals}));
                set(r, "RocpP2ADA2", add({att.get("ELEM_REG_OCCU_ADA"), att.get("HIGH_REG_OCCU_ADA")}));
            } else {
                set(r, "ADAP22", otherTotals);
                set(r, "RocpP2ADA2", Variant(0));
            }
            set(r, "TotDistIncFund2", mul(col(r, "IncFund2"), col(r, "ADAP22")));
            // B-8 says it is rounded to a whole number; B-9 adds it as it prints.
            set(r, "TotRocpIncFund2", mul(col(r, "IncFund2"), col(r, "RocpP2ADA2")));
            set(r, "TotBts2", add({col(r, "TotDistIncFund2"), col(r, "TotRocpIncFund2")}));
            set(r, "TotBTS", add({col(r, "TotBts1"), col(r, "TotBts2")}));
        });
}

namespace {

// The total of the tax rows of the row's county that name the row's district
// as district of residence for the row's year and period: 0 without a row; a
// row whose total is empty (the form's total not computed) fails by name.
// table and condition are the procedure's own text.
Variant taxTotal(WorksheetFrame& f, db::Recordset& r, const char* table, const QString& condition) {
    // Bound to the question marks by position: year, county, period, district. The order here and
    // the order in the condition text have to change together.
    const db::Params keys{col(r, "Fiscal_Year"), col(r, "County_ID"), col(r, "Period_ID"),
                          col(r, "School_District_ID")};
    // In SQL a comparison with NULL matches no row, so a missing key would quietly give a tax
    // total of 0. Raising error 94 keeps that apart from a district that really has no tax rows.
    for (const Variant& k : keys)
        if (k.isNull()) throw VbError(94, QStringLiteral("Invalid use of Null"));
    // The condition is placed directly before Fiscal_Year, so it has to be empty or end in AND
    // with a space. Table and condition go into the text as they are, whereas the keys are bound
    // as parameters.
    const QString from = QStringLiteral(" FROM %1 WHERE %2Fiscal_Year = ? AND County_ID = ? AND Period_ID = ? "
                                        "AND Res_School_District_ID = ?")
                             .arg(QLatin1String(table), condition);
    // The callback supplies the message for a row whose total is empty. nz then turns the
    // remaining Null, the case without rows, into 0.
    return nz(f.computedSum("Total", from, keys, [&] {
        return notComputedText(table, col(r, "School_District_ID"), col(r, "Period_ID"), QStringLiteral("Total"));
    }));
}

}  // namespace

// The tax totals are queried for the keys of each row, while the redevelopment amount comes from
// the form read before the loop. With taxes of 900, miscellaneous funds of 50 and redevelopment
// funds of 25 the subtotal is 975.
bool CalculateDistLoRev(db::Recordset& CurrentValues, const ParamCollection*) {
    FirstRow limit;
    return RunWorksheet(
        CurrentValues, KeyRowVariant::FirstRow,
        [&](WorksheetFrame& f) { limit = f.read("DistrictLimitK12", Clause::School); },
        [&](WorksheetFrame& f, db::Recordset& r) {
            set(r, "LoPropTax", taxTotal(f, r, "Tax", QStringLiteral("TaxType = 1 AND ")));
            set(r, "MiscFund", taxTotal(f, r, "TaxMisc", QString()));
            set(r, "CommReFund", limit.getOrZero("CommunityRedevelopmentFund"));
            set(r, "LocSubTotal", add({col(r, "LoPropTax"), col(r, "MiscFund"), col(r, "CommReFund")}));
            // These columns are written as 0 rather than left alone, so a row computed again holds
            // nothing from before. Total is among them and is subtracted on the next line, which
            // makes the result equal to the subtotal: 975 - 0 = 975.
            for (const char* c : {"ChartBg", "ChartBgUR", "ChartBgUNR", "ChartBgC", "Total"}) set(r, c, Variant(0));
            set(r, "TotLocRev", sub(col(r, "LocSubTotal"), col(r, "Total")));
        });
}

// Takes the non-resident ADA that is not classroom based, increases it by the approved factor and
// prices it at the base revenue limit per ADA. With 120 and 20 ADA the net is 100; a factor of
// 0.05 adds 5, and 105 ADA at 5000 give 525000.
bool CalculateCharterRevenueAdj(db::Recordset& CurrentValues, const ParamCollection*) {
    FirstRow charter;
    // One price for the rows of the call, computed in the first callback and captured by
    // reference.
    Variant perAda;
    return RunWorksheet(
        CurrentValues, KeyRowVariant::CurrentRow,
        [&](WorksheetFrame& f) {
            f.param();
            // The district's base revenue limit per ADA, as the funds transfer
            // and community day school worksheets price ADA: from what the
            // batch has, never from a worksheet it does not compute.
            perAda = baseRevenueLimitPerAda(f);
            f.preload(4);
            // A missing form row is allowed: its two ADA lines are read with getOrZero, so the
            // adjustment then comes to 0.
            charter = f.read("CharterRevenueLimitK12", Clause::School);
        },
        [&](WorksheetFrame& f, db::Recordset& r) {
            set(r, "FundApproveByState", f.param().get("FundApproState"));
            set(r, "EstStAvg", f.param().shown("StatewideAverageRevenueLimitGrowth"));      // A-10, only shown
            set(r, "BaseYrRes", nz(f.preload(4).stored("ADAResCHD")));
            set(r, "BaseYrNRes", nz(f.preload(4).stored("ADANResCHD")));
            set(r, "TotalNonResidentADA", charter.getOrZero("TotalNonResidentADA"));
            set(r, "NonResidentClassrommBasedADA", charter.getOrZero("NonResidentClassrommBasedADA"));
            set(r, "BaseRevLt", perAda);
            set(r, "TotNResADA", sub(col(r, "TotalNonResidentADA"), col(r, "NonResidentClassrommBasedADA")));
            set(r, "TotAdjAda", mul(col(r, "TotNResADA"), col(r, "FundApproveByState")));
            set(r, "TotADA", add({col(r, "TotNResADA"), col(r, "TotAdjAda")}));
            set(r, "TotrevLtAdj", mul(col(r, "BaseRevLt"), col(r, "TotADA")));
        });
}

namespace {

// The figure with 0.000001 added, which carries a half upwards when the
// line is rounded.
Variant carried(const Variant& v) { return add({v, Variant(0.000001)}); }

}  // namespace

// Derives an amount per ADA, lowers it by the COLA line and prices the transfers with it. With a
// total of 5000000 over 1000 ADA the amount is 5000; less 4800 * 0.02 = 96 it is 4904, and 10
// special education ADA transfer 49040. The community school line is different: it is priced at
// the unreduced base revenue limit per ADA.
bool CalculateFundsTr(db::Recordset& CurrentValues, const ParamCollection*) {
    FirstRow ada;
    // Both are worked out before the loop, perAda first, because the total with small schools is
    // computed from it.
    Variant perAda, withSmallSchools;
    return RunWorksheet(
        CurrentValues, KeyRowVariant::FirstRow,
        [&](WorksheetFrame& f) {
            f.param();
            f.preload(3);
            // Reads what CalculateBrlSdRlAda stored, so the results depend on that worksheet being
            // computed earlier for the same keys.
            ada = f.worksheet("BrlSdRlada");
            // Lines A-1 and C-1 as the district revenue limit worksheet has
            // them, computed from what the batch has computed
            // before this worksheet: the revenue limit ADA worksheet's ADA and
            // the base revenue limit per ADA.
            perAda = baseRevenueLimitPerAda(f);
            // RegChartADA is passed in from the ADA worksheet, so this total and the ADA it is
            // later divided by rest on the same figures.
            withSmallSchools = totalWithSmallSchools(f, ada.get("RegChartADA"), perAda);
        },
        [&](WorksheetFrame& f, db::Recordset& r) {
            set(r, "TotBaseRevLt", withSmallSchools);
            // The first line is taken over as it is, with its own type, and only the later ones go
            // through add. The sum therefore does not start from an artificial 0.
            Variant total;
            bool first = true;
            for (const char* c : {"AnnNonPubADA", "AnnCommADA", "P2CtySpEdADA", "CountyOfficeSplClass", "P2CtyCommADA",
                                  "AnnCtyNpsLci", "AnnCtyNpsLciExt", "ElemAda", "HighADA", "RegChartADA"}) {
                const Variant line = ada.get(c);   // raises before the sum is begun
                total = first ? line : add({total, line});
                first = false;
            }
            set(r, "TotADA", total);
            const Variant totADA = col(r, "TotADA");
            set(r, "TotAmtPerADA", !totADA.isNull() && totADA.toDouble() == 0
                                       ? Variant(0)
                                       : carried(div(col(r, "TotBaseRevLt"), totADA)));
            set(r, "PYTotADA", f.preload(3).get("PYTotAda"));
            set(r, "TrCOLA", f.param().get("COLA"));
            // A-6 is a reduction per ADA: it keeps its decimals into A-7.
            set(r, "TotRedADA", mul(col(r, "PYTotADA"), col(r, "TrCOLA")));
            set(r, "RevLtPerADA", sub(col(r, "TotAmtPerADA"), col(r, "TotRedADA")));
            set(r, "SpEdADA", ada.get("P2CtySpEdADA"));
            set(r, "TotSpEdTrans", carried(mul(col(r, "RevLtPerADA"), col(r, "SpEdADA"))));
            set(r, "NpsLciADA", ada.get("AnnCtyNpsLci"));                                       // B-1
            set(r, "TotNpsLciTrans", carried(mul(col(r, "NpsLciADA"), col(r, "RevLtPerADA"))));
            set(r, "BaseRevLt", perAda);                                                        // C-1
            set(r, "CommSchlAda", ada.get("P2CtyCommADA"));                                     // C-2
            set(r, "TotCommSchlTrans", carried(mul(col(r, "BaseRevLt"), col(r, "CommSchlAda"))));
            set(r, "TotCoeTrans",
                carried(add({col(r, "TotSpEdTrans"), col(r, "TotCommSchlTrans"), col(r, "TotNpsLciTrans")})));
        });
}

namespace {

// The revenue limit form's columns copied into the ADA worksheet.
const std::pair<const char*, const char*> kRlAdaFromForm[] = {
    {"PYP2ADAStudent", "PriorYearADANonCharterSchlool"},
    {"PYP2ADAAtt", "PriorYearADANonCharterSchlool"},
    {"AdjADA", "AdjustmentsOfADANecessarySmallSchool"},
    {"AnnCtyNpsLciExt", "CountyOfficeNPSLCIExt"},
    {"ADAAdjAudit", "ADAAdjustment"},
    {"GainLoss", "AverageDailyAttendanceADA"},
    {"P2ADA", "SecondPrincipalADA"},
    {"P2CtySpEdADA", "SecondPrincipalCountyOfficeSpecialEd"},
    {"CountyOfficeSplClass", "CountyOfficeSplClass"},
    {"P2CtyCommADA", "SecondPrincipalCountyOfficeSchool"},
    {"AnnCtyNpsLci", "CountyOfficeNPSLCI"},
};

// For sums over tables that may have no rows for the district. A present value is returned
// unchanged, without conversion to double.
Variant sumOrZero(const Variant& v) { return v.isNull() || v.isEmpty() ? Variant(0) : v; }

// Gives two decimals with a point whatever the locale, so 12.5 prints as 12.50. Null prints as
// 0.00, which matches the way an empty P-2 ADA is counted in the check that uses this text.
QString amountText(const Variant& v) { return QString::number(v.isNull() ? 0.0 : v.toDouble(), 'f', 2); }

// Reads RegularADA, P2ADA and TotADAExl from the row, so it can be called only after those are
// set. The texts go in through a single call of arg, which keeps a percent sign inside one of them
// from being taken as a placeholder.
QString regularAdaBelowZeroText(db::Recordset& r) {
    return QStringLiteral("The regular ADA (A-19) of the district revenue limit ADA worksheet (BrlSdRlada) for %1, %2 "
                          "is below 0: %3, the P-2 ADA %4 (SecondPrincipalADA of the district revenue limit form) "
                          "less the ADA excluded %5 (A-18).")
        .arg(vb::strOrEmpty(col(r, "School_District_ID")), periodName(static_cast<std::int32_t>(col(r, "Period_ID").toLong())),
             amountText(col(r, "RegularADA")), amountText(col(r, "P2ADA")), amountText(col(r, "TotADAExl")));
}

}  // namespace

// Works out the ADA that funding rests on. With a P-2 ADA of 1000 and 60 excluded, the regular ADA
// is 940; a prior-year figure of 950 is greater and is used. Adding 30 charter and 20 non-resident
// block grant ADA gives a RegChartADA of 1000, which CalculateFundsTr reads later. With a P-2 ADA
// of 50 and 60 excluded the regular ADA would be -10, and error 5 is raised instead.
bool CalculateBrlSdRlAda(db::Recordset& CurrentValues, const ParamCollection*) {
    // The two rows are treated differently when missing: without attendance its lines are 0,
    // without the limit form nothing is computed.
    FirstRow att, limit;
    return RunWorksheet(
        CurrentValues, KeyRowVariant::FirstRow,
        [&](WorksheetFrame& f) {
            f.preload(3);
            att = f.read("ATT_SD", Clause::School);
            // The district's revenue limit form gives the period's ADA: without
            // its row the worksheet is not computed (its ADA is not 0).
            limit = f.form("DistrictLimitK12");
        },
        [&](WorksheetFrame& f, db::Recordset& r) {
            set(r, "PYP2ADA", f.preload(3).get("PYP2ADAStudent"));
            // Boxes typed on the form: an empty one counts 0 here, as in the
            // sums that add it.
            for (const auto& [column, formColumn] : kRlAdaFromForm) set(r, column, limit.typedOfRow(formColumn));
            // Uses columns that the loop above has just copied from the form, so the copying has
            // to come first. The running value is kept in a local and only the finished sum is
            // stored.
            Variant prior = sub(col(r, "PYP2ADA"), col(r, "PYP2ADAStudent"));
            // The audit adjustment is subtracted here, whereas GainLoss and AdjADA are added on
            // the next line. A negative gain therefore lowers the prior-year ADA.
            prior = sub(add({prior, col(r, "PYP2ADAAtt")}), col(r, "ADAAdjAudit"));
            set(r, "PYTotRegP2ADA", add({prior, col(r, "GainLoss"), col(r, "AdjADA")}));
            // Both branches write the same two columns. Leaving them out when there is no
            // attendance row would let old values flow into the excluded total.
            if (att.found()) {
                set(r, "AnnNonPubADA", add({att.get("ELEM_EXT_YEAR_NONPUB_56366"), att.get("HIGH_EXT_YEAR_NONPUB_56366"),
                                            att.get("ELEM_EXT_YEAR_NONPUB_56836"),
                                            att.get("HIGH_EXT_YEAR_NONPUB_56836")}));
                set(r, "AnnCommADA", add({att.get("ELEM_COMM_DAYSCHL"), att.get("HIGH_COMM_DAYSCHL")}));
            } else {
                set(r, "AnnNonPubADA", Variant(0));
                set(r, "AnnCommADA", Variant(0));
            }
            set(r, "ElemAda", sumOrZero(f.sum("BRL_SD_NSES_ADA", "ELEM_ADA_GRADEK8", Clause::District)));
            set(r, "HighADA", sumOrZero(f.sum("BRL_SD_NSHS_ADA", "HIGH_ADA_GRADE9TO12", Clause::District)));
            // The printed totals add the lines their captions name. A-18: A-9
            // to A-17, the two extended year lines included, so
            // that B-8, which adds them back, counts them once.
            set(r, "TotADAExl", add({col(r, "AnnNonPubADA"), col(r, "AnnCommADA"), col(r, "ElemAda"), col(r, "HighADA"),
                                     col(r, "P2CtyCommADA"), col(r, "P2CtySpEdADA"), col(r, "CountyOfficeSplClass"),
                                     col(r, "AnnCtyNpsLci"), col(r, "AnnCtyNpsLciExt")}));
            // The printed line: P-2 ADA less the ADA to be excluded.
            set(r, "RegularADA", sub(col(r, "P2ADA"), col(r, "TotADAExl")));
            // Less ADA than is excluded from it (an empty P-2 ADA counts 0) is
            // no ADA to fund on: the worksheet is not computed.
            if (amountAbove(0.0, col(r, "RegularADA").toDouble()))
                throw VbError(5, regularAdaBelowZeroText(r));
            set(r, "ADAPerEC", greater(col(r, "PYTotRegP2ADA"), col(r, "RegularADA")) ? col(r, "PYTotRegP2ADA")
                                                                                      : col(r, "RegularADA"));
            set(r, "ADARl", sumOrZero(f.sum("ATT_CS_RL", "ELEM_ADA_TOT + HIGH_ADA_TOT", Clause::District)));
            // Turns a row condition into an additional filter behind the keys. ATT_CS_BG_U is
            // summed three times, and just this condition separates the three results, so the
            // conditions must not overlap if a school's ADA is to count once.
            const auto blockGrantRows = [](const char* rows) { return QStringLiteral(" AND ") + QLatin1String(rows); };
            set(r, "ADABgEhs", sumOrZero(f.sum("ATT_CS_BG_U", blockgrant::kResidentAda, Clause::District,
                                               blockGrantRows(blockgrant::kForm43Rows))));
            // the resident rows of the unified district's block grant
            // form only; its non-resident rows are A-24 and form 43's A-22, so
            // that A-26 and B-14 count each school's ADA once.
            set(r, "ADABgURes", sumOrZero(f.sum("ATT_CS_BG_U", blockgrant::kResidentAda,
                                                Clause::District, blockGrantRows(blockgrant::kUnifiedResidentRows))));
            set(r, "ADABgUNRes", sumOrZero(f.sum("ATT_CS_BG_U", blockgrant::kResidentAda,
                                                 Clause::District, blockGrantRows(blockgrant::kUnifiedNonResidentRows))));
            // The block grant charter ADA of the county's county office: the
            // rows the certified export carries (of its charter schools the
            // directory holds in the row's year), so that the sender and the
            // receiver of a file add the same rows.
            set(r, "ADABgCounty",
                sumOrZero(f.scalar(QStringLiteral("SELECT SUM(") + QLatin1String(blockgrant::kCountyOfficeAda) +
                                       QStringLiteral(") FROM AttCsBgCoe a "
                                                      "WHERE a.Fiscal_Year = ? AND a.Period_ID = ? AND a.County_ID = ? AND ") +
                                       carriedrows::carriedRowSql(f.connection(), QLatin1String(blockgrant::kCountyOfficeForm),
                                                                  QStringLiteral("a")),
                                   {col(r, "Fiscal_Year"), col(r, "Period_ID"), col(r, "County_ID")})));
            set(r, "TotP2ADA", add({col(r, "ADARl"), col(r, "ADABgEhs"), col(r, "ADABgURes"), col(r, "ADABgUNRes"),
                                    col(r, "ADABgCounty")}));
            // A-20 + A-21 + A-24, the block grant's non-resident ADA of a
            // unified district (its resident ADA is B-14's).
            set(r, "RegChartADA", add({col(r, "ADAPerEC"), col(r, "ADARl"), col(r, "ADABgUNRes")}));
        });
}

namespace {

// The community day school lines of ATT_SD: elementary plus high school.
const std::tuple<const char*, const char*, const char*> kCdsAttendance[] = {
    {"ADAQual5thHour", "ELEM_COMM_MAND_5TH_HR_ADA", "HIGH_COMM_MAND_5TH_HR_ADA"},
    {"ADAQual6thHour", "ELEM_COMM_MAND_6TH_HR_ADA", "HIGH_COMM_MAND_6TH_HR_ADA"},
    {"ADA5thHour", "ELEM_COMM_ALL_OTHR_5TH_HR_ADA", "HIGH_COMM_ALL_OTHR_5TH_HR_ADA"},
    {"ADA6thHour", "ELEM_COMM_ALL_OTHR_6TH_HR_ADA", "HIGH_COMM_ALL_OTHR_6TH_HR_ADA"},
    {"Hr7thHr", "ELEM_COMM_AFTER_7TH_HR", "HIGH_COMM_AFTER_7TH_HR"},
    {"Hr8thHr", "ELEM_COMM_AFTER_8TH_HR", "HIGH_COMM_AFTER_8TH_HR"},
    {"CoSchlAnnFund", "ELEM_COMM_DAYSCHL", "HIGH_COMM_DAYSCHL"},
};

}  // namespace

// Adds four parts: ADA of the mandatory hours at the first rate, the lesser of a capped and an
// actual amount for the other hours, the waiver line, and the 7th and 8th hours at the incentive
// rate. For the second part, a PYADA of 2000 with a cap factor of 0.01 allows 20 ADA, or 60000 at
// 3000; 25 actual ADA would cost 75000, so 60000 is taken.
bool CalculateCdsSd(db::Recordset& CurrentValues, const ParamCollection*) {
    return RunWorksheet(
        CurrentValues, KeyRowVariant::FirstRow,
        readParamAndDistrictPreload,
        [](WorksheetFrame& f, db::Recordset& r) {
            const FirstRow& p = f.param();
            // Both forms are read for the keys of this row, so the callback needs no variable from
            // outside.
            const FirstRow att = f.readForRow(r, "ATT_SD", Clause::School);
            const FirstRow limit = f.readForRow(r, "DistrictLimitK12", Clause::School);
            // An entry names the worksheet column first and then its elementary and high school
            // sources. Without an attendance row the columns are set to 0, so the lines that use
            // them still work out.
            for (const auto& [column, elem, high] : kCdsAttendance)
                set(r, column, att.found() ? add({att.get(elem), att.get(high)}) : Variant(0));
            // Typed boxes of the form: an empty box counts 0 in the waiver lines.
            set(r, "AppWaiverAmt", limit.typed("ApprovedWaiverAmount"));
            set(r, "SumDayOp", limit.typed("SumOfDaysOfOperation"));
            // Line A-22 is an amount: the waiver ADA at the base revenue limit
            // per ADA, as the revenue limit calculation computes it.
            set(r, "BaseRevLtADA", baseRevenueLimitPerAda(f));
            set(r, "ADATotalr5th6thHour", add({col(r, "ADAQual5thHour"), col(r, "ADAQual6thHour")}));
            set(r, "FundingRate1", p.get("FundingRate1"));
            set(r, "ADATotalCDS", mul(col(r, "ADATotalr5th6thHour"), col(r, "FundingRate1")));
            set(r, "PYADA", f.preload(3).get("PYADA"));
            // Stays 0 when the query finds no district or a type other than the three below. The
            // cap amount is then 0 as well, so no amount above 0 is paid for the capped hours.
            Variant factor(0);
            // The values follow the order of the question marks: year, county, district. Just an
            // open entry of the row's own year is used, so a change of type in another year has no
            // effect.
            const Variant type = f.scalar(
                QStringLiteral("SELECT district_type FROM ovm_leas WHERE Lea_Type = 3 AND Stat_Type = 'OPEN' AND "
                               "FISCAL_YEAR = ? AND County_ID = ? AND School_District_ID = ? AND SCHOOL_ID = 0"),
                {col(r, "Fiscal_Year"), col(r, "County_ID"), col(r, "School_District_ID")});
            // A missing type becomes an empty text, which matches none of the names. Upper case
            // makes the comparison independent of how the type was entered.
            const QString t = vb::strOrEmpty(type).toUpper();
            if (t == QLatin1String("UNIFIED")) factor = p.get("UnifCap");
            else if (t == QLatin1String("HIGH")) factor = p.get("HighCap");
            else if (t == QLatin1String("ELEMENTARY")) factor = p.get("ElemCap");
            set(r, "CommDaySchCapFactor", factor);
            set(r, "CommDaySchCap", mul(col(r, "PYADA"), col(r, "CommDaySchCapFactor")));
            set(r, "FundingRate2", p.get("FundingRate2"));
            set(r, "CommCapFundRate", mul(col(r, "CommDaySchCap"), col(r, "FundingRate2")));
            set(r, "Total5th6thHour", add({col(r, "ADA5thHour"), col(r, "ADA6thHour")}));
            set(r, "ADAFundingRate", mul(col(r, "Total5th6thHour"), col(r, "FundingRate1")));
            set(r, "DiffAmt", less(col(r, "CommCapFundRate"), col(r, "ADAFundingRate")) ? col(r, "CommCapFundRate")
                                                                                      : col(r, "ADAFundingRate"));
            set(r, "DayOpFactor", p.get("DayOpFactor"));
            set(r, "WaiveEnDayOp", mul(col(r, "SumDayOp"), col(r, "DayOpFactor")));
            set(r, "RevLtCommDayADA", mul(col(r, "CoSchlAnnFund"), col(r, "BaseRevLtADA")));
            // Period 3 is settled on days of operation times the daily factor, while other
            // periods, and a Null period, use the approved waiver amount. Both are reduced by the
            // community day ADA at the base rate. In period 3, 180 days at 500 give 90000; less 15
            // ADA at 5000, which is 75000, the line is 15000.
            const Variant period = col(r, "Period_ID");
            set(r, "COmmDayWaiver", !period.isNull() && period.toLong() == 3
                                        ? sub(col(r, "WaiveEnDayOp"), col(r, "RevLtCommDayADA"))
                                        : sub(col(r, "AppWaiverAmt"), col(r, "RevLtCommDayADA")));
            set(r, "Tot78ADA", add({col(r, "Hr7thHr"), col(r, "Hr8thHr")}));
            set(r, "IncentiveRate", p.get("IncentiveRate"));
            set(r, "AftSchlSupAtt", mul(col(r, "Tot78ADA"), col(r, "IncentiveRate")));
            set(r, "TotCommDayAdlFund", add({col(r, "ADATotalCDS"), col(r, "DiffAmt"), col(r, "COmmDayWaiver"),
                                             col(r, "AftSchlSupAtt")}));
        });
}

namespace {

// The lesser of two values; the second when the comparison fails (a Null side).
Variant lesser(const Variant& a, const Variant& b) { return less(a, b) ? a : b; }

// Guards the divisions in the adult education worksheet. Null is not zero here, so a Null divisor
// gets past the guard and is left to div.
bool isZero(const Variant& v) { return !v.isNull() && vb::compare(v, Variant(0)) == vb::CmpResult::Equal; }

}  // namespace

// Prices adult ADA up to a cap, then adds CalWORKS ADA out of what exceeds that cap. With 500 ADA
// against a cap of 450, 450 are paid by the block entitlement and 50 remain as the most that can
// be allowed for CalWORKS. The proration factor lowers the block entitlement only; the CalWORKS
// amount is added without it.
bool CalculateAeSd(db::Recordset& CurrentValues, const ParamCollection*) {
    return RunWorksheet(
        CurrentValues, KeyRowVariant::CurrentRow,
        readParamAndDistrictPreload,
        [](WorksheetFrame& f, db::Recordset& r) {
            const FirstRow& p = f.param();
            // The prior-year base limit from this row is a divisor. At 0 the ratio is set to 0,
            // which leads to the 1.02 adjustment. A maximum of 2400 against 2000 gives 1.2 and so
            // 1.10; 2100 against 2000 gives 1.05 and so 1.02. The part above 1.00, here 0.10 or
            // 0.02, drives the COLA.
            const FirstRow& pre = f.preload(3);
            const FirstRow att = f.readForRow(r, "ATT_SD", Clause::School);
            const Variant period = col(r, "Period_ID");
            // Periods 1 and 2 share one rule for the CalWORKS lines. A Null period counts as
            // neither and follows the rule for the others.
            const bool p1p2 = !period.isNull() && (period.toLong() == 1 || period.toLong() == 2);
            set(r, "PYAdltBaseRevLt", pre.get("PYAdltBaseRevLt"));
            set(r, "MaxAdltRevLt", p.get("MaxAdltRevLtFactor"));
            set(r, "RatioPYRevLt", isZero(col(r, "PYAdltBaseRevLt"))
                                       ? Variant(0)
                                       : add({div(col(r, "MaxAdltRevLt"), col(r, "PYAdltBaseRevLt")),
                                              Variant(0.0000001)}));
            set(r, "RevAdj", Variant(greater(col(r, "RatioPYRevLt"), Variant(1.10)) ? 1.10 : 1.02));
            set(r, "DiffRatio", sub(col(r, "RevAdj"), Variant(1.00)));
            set(r, "COLAPerADA", p.get("COLAPerADA"));
            set(r, "COLAMultiplier",
                isZero(col(r, "COLAPerADA")) ? Variant(0) : div(col(r, "DiffRatio"), col(r, "COLAPerADA")));
            set(r, "AdultEdCOLAFactor", p.get("AdultEdCOLAFactor"));
            set(r, "FullCOLA", mul(col(r, "COLAMultiplier"), col(r, "AdultEdCOLAFactor")));
            set(r, "EstCOLAAdjFactor", p.get("EstCOLAAdjFactor"));
            // are rates per ADA: they keep their decimals into
            // the entitlements, which are held in cents.
            set(r, "AdltCOLA", mul(col(r, "FullCOLA"), col(r, "EstCOLAAdjFactor")));
            set(r, "AdultBaseRevLt", add({col(r, "PYAdltBaseRevLt"), col(r, "AdltCOLA")}));
            set(r, "PYAdultCapADA", pre.get("PYAdultCapADA"));
            set(r, "AllowGthFactor", p.get("AllowGthFactor"));
            set(r, "AllowGthADA", mul(col(r, "PYAdultCapADA"), col(r, "AllowGthFactor")));
            set(r, "QTVApproveGthADA", p.get("QTVApproveGthADA"));
            set(r, "TotalCAPADA",
                add({col(r, "PYAdultCapADA"), col(r, "AllowGthADA"), col(r, "QTVApproveGthADA")}));
            set(r, "ActAnnAdultPgmADA", att.found() ? add({att.get("HIGH_ADULT_EDU_CONCURR"),
                                                           att.get("HIGH_ADULT_EDU_NOT_CONCURR"),
                                                           att.get("HIGH_ADULT_STU_18TH_FULL_STUDY")})
                                                    : Variant(0));
            set(r, "AdultEdBlkEntit", lesser(col(r, "TotalCAPADA"), col(r, "ActAnnAdultPgmADA")));
            set(r, "AdltblkEntit", mul(col(r, "AdultEdBlkEntit"), col(r, "AdultBaseRevLt")));
            set(r, "ProrationFactor", p.get("ProrationFactor"));
            set(r, "AdjAdultBlkEntit", mul(col(r, "AdltblkEntit"), col(r, "ProrationFactor")));
            // Without an attendance row nothing is approved, and the allowed ADA below cannot rise
            // above that 0.
            Variant approved(0);
            if (att.found()) {
                const Variant calworks =
                    add({att.get("ELEM_ADA_CALWORK1"), att.get("HIGH_ADA_CALWORK1"), att.get("HIGH_ADA_CALWORK2")});
                // In periods 1 and 2 half of the sum counts: 60 give 30. The tiny addend lifts a
                // result that lands just under a half, so that it does not round down. In other
                // periods the sum of 60 counts in full.
                approved = p1p2 ? add({div(calworks, Variant(2)), Variant(0.0000001)}) : calworks;
            }
            set(r, "ApproveCalWORKS", approved);
            set(r, "ActualCalWORKSADA",
                p1p2 ? Variant(0) : att.typed("HIGH_ADA_CALWORK2"));
            const Variant a = col(r, "ApproveCalWORKS");
            const Variant b = col(r, "ActualCalWORKSADA");
            // The ADA above the cap. The block entitlement holds the lesser of cap and attendance,
            // so attendance below the cap leaves 0 here and no CalWORKS ADA is allowed.
            const Variant rest = sub(col(r, "ActAnnAdultPgmADA"), col(r, "AdultEdBlkEntit"));
            // In periods 1 and 2 the actual figure b is set to 0 and must stay out of the choice,
            // or the result would always be limited to 0. Otherwise the branches pick the least of
            // the three. With a = 60, b = 40 and rest = 50, the third branch fails, because a is
            // not below rest, and the last one gives 40; with rest = 30 it gives 30.
            Variant allowed;
            if (p1p2) allowed = lesser(a, rest);
            else if (less(a, b)) allowed = lesser(a, rest);
            else if (less(a, rest)) allowed = b;
            else allowed = lesser(rest, b);
            set(r, "AllowedCalWORKSADA", allowed);
            set(r, "CalWORKSEntitlement", mul(col(r, "AllowedCalWORKSADA"), col(r, "AdultBaseRevLt")));
            set(r, "TotalAdEdBlkEntit", add({col(r, "AdjAdultBlkEntit"), col(r, "CalWORKSEntitlement")}));
        });
}

namespace {

// Marks where the shared functions differ. Core has its cap computed as a decimal product, Reading
// has its own rules for the full amount and the total, and Algebra follows the general path in
// both functions.
enum class CappedProgram { Core, Reading, Algebra };

// One member of the capped-hours programs of the supplemental instruction
// worksheet: its enrollment columns, factors and the columns it writes.
struct CappedHours {
    CappedProgram program;
    // The enrollment that is multiplied to get the cap. It may differ from the next field: Reading
    // takes its cap from PYCBEDSK4 but judges district size by PYCBEDSK12E.
    const char* capEnrollment;
    const char* smallEnrollment;
    const char* capFactor;
    // An enrollment below the value in this column makes the district small.
    const char* threshold;
    const char* cap;
    // The cap, but not less than SuppInsFactor3. A very small enrollment is thereby still allowed
    // a minimum of hours.
    const char* counted;
    // The hours reported. The caller has to set this column before cappedHoursFunding;
    // cappedHoursCap does not need it.
    const char* pupilHours;
    const char* fundable;
    // In a district that is not small this is the fundable hours at SuppInsFactor5.
    const char* full;
    // The next three columns stand for three ranges of hours in a small district, from few to
    // many. Ranges that do not apply are written as 0.
    const char* small1;
    const char* small2;
    const char* small3;
    const char* total;
};

// Matched to the fields by position, like the section tables further up. After the program come
// thirteen strings, and an exchange of two of them would not be noticed by the compiler.
const CappedHours kCore = {CappedProgram::Core, "PYCBEDSK12C", "PYCBEDSK12C", "SuppInsFactor1", "SuppInsFactor4",
                           "MaxFundHrs", "ActualHourCORE", "NumPupHrs", "FundHrs", "TotCoreFund", "TotCoreFundAdj1",
                           "TotCoreFundAdj2", "TotCoreFundAdj3", "TotCoreFundAdj"};
const CappedHours kReading = {CappedProgram::Reading, "PYCBEDSK4", "PYCBEDSK12E", "SuppInsFactor1a",
                              "SuppInsFactor4", "MaxFundHrsC", "ActualHourIntensiveReading", "NumPupHrsC", "FundHrsC",
                              "TotCoreFundC", "TotCoreFundAdjC1", "TotCoreFundAdjC2", "TotCoreFundAdjC3",
                              "TotCoreFundAdjC"};
// Has its own threshold, SuppInsFactor4a, where Core and Reading share SuppInsFactor4.
const CappedHours kAlgebra = {CappedProgram::Algebra, "PYCBEDS78", "PYCBEDS78", "SuppInsFactor1b", "SuppInsFactor4a",
                              "MaxFundHrsD", "ActualHourIntensiveAlgebra", "NumPupHrsD", "FundHrsD", "TotCoreFundD",
                              "TotCoreFundAdjD1", "TotCoreFundAdjD2", "TotCoreFundAdjD3", "TotCoreFundAdjD"};

// F1 and F2: the cap and the hours counted.
void cappedHoursCap(db::Recordset& r, const CappedHours& m) {
    // The core cap is a decimal product (a Null factor cannot be converted and fails).
    const Variant cap =
        m.program == CappedProgram::Core
            ? decimalMul({toDecimal(col(r, m.capEnrollment)), toDecimal(col(r, m.capFactor)),
                          toDecimal(col(r, "SuppInsFactor2"))})
            : mul(mul(col(r, m.capEnrollment), col(r, m.capFactor)), col(r, "SuppInsFactor2"));
    set(r, m.cap, cap);
    set(r, m.counted, greater(col(r, m.cap), col(r, "SuppInsFactor3")) ? col(r, m.cap) : col(r, "SuppInsFactor3"));
}

// F3 to F8: fundable hours, the full and the small-district amounts, the total.
void cappedHoursFunding(db::Recordset& r, const CappedHours& m) {
    set(r, m.fundable, less(col(r, m.counted), col(r, m.pupilHours)) ? col(r, m.counted) : col(r, m.pupilHours));
    // Strictly below the threshold: with a threshold of 500, 499 is small and 500 is not.
    const bool small = less(col(r, m.smallEnrollment), col(r, m.threshold));
    // Not simply the opposite of small. When either value is Null both flags are false, so Core
    // and Algebra get neither the full amount nor a small-district amount and their total is 0.
    const bool notSmall = !small && !col(r, m.smallEnrollment).isNull() && !col(r, m.threshold).isNull();
    // Picks the range for a small district. Suppose SuppInsFactor8a is 100, SuppInsFactor7 is 200,
    // SuppInsFactor6 is 5, SuppInsFactor8 is 600 and SuppInsFactor5 is 3. Then 80 hours give 80 *
    // 5 = 400, 150 hours give the flat 600, and 250 hours give 250 * 3 = 750. The limits 100 and
    // 200 belong to the lower range.
    const Variant hours = col(r, m.fundable);
    // A small district gets no full amount: it is paid by the small-district
    // rule; in the intensive reading program its full amount is its enrollment.
    set(r, m.full, notSmall                                ? mul(hours, col(r, "SuppInsFactor5"))
                   : m.program == CappedProgram::Reading ? col(r, m.smallEnrollment)
                                                          : Variant(0));
    set(r, m.small1, small && atMost(hours, col(r, "SuppInsFactor8a")) ? mul(hours, col(r, "SuppInsFactor6")) : Variant(0));
    set(r, m.small2,
        small && less(col(r, "SuppInsFactor8a"), hours) && atMost(hours, col(r, "SuppInsFactor7"))
            ? col(r, "SuppInsFactor8")
            : Variant(0));
    set(r, m.small3, small && greater(hours, col(r, "SuppInsFactor7")) ? mul(hours, col(r, "SuppInsFactor5")) : Variant(0));
    // Has to follow the line above, which has just written 0 for a district that is not small.
    // With the full amount in this column, the choice of the greatest below finds it.
    if (m.program == CappedProgram::Reading && !small) set(r, m.small3, col(r, m.full));
    Variant total;
    if (m.program == CappedProgram::Reading) {
        const Variant a = col(r, m.small1), b = col(r, m.small2), c = col(r, m.small3);
        // The greatest of the three, where a tie goes to the later one.
        total = greater(a, b) && greater(a, c) ? a : greater(b, c) ? b : c;
        // Keeps the total from falling below the full column. For a small district with an
        // enrollment of 400 and a range amount of 300 the total becomes 400.
        if (less(total, col(r, m.full))) total = col(r, m.full);
    } else if (notSmall) {
        total = col(r, m.full);
    } else {
        total = Variant(0);
        // As long as SuppInsFactor8a is not above SuppInsFactor7 the ranges do not overlap, and at
        // most one column is above 0. If they did overlap, the last column above 0 would be the
        // total.
        for (const char* c : {m.small1, m.small2, m.small3})
            if (greater(col(r, c), Variant(0))) total = col(r, c);
    }
    set(r, m.total, total);
}

// Copied from the parameter row into worksheet columns of the same names. The capped-hours
// functions read their factors from the row, so a factor named in a CappedHours entry has to be
// listed here too.
const char* const kSuppInsFactors[] = {"SuppInsFactor1", "SuppInsFactor1a", "SuppInsFactor1b", "SuppInsFactor1c",
                                       "SuppInsFactor2", "SuppInsFactor3", "SuppInsFactor4", "SuppInsFactor4a",
                                       "SuppInsFactor5", "SuppInsFactor6", "SuppInsFactor7", "SuppInsFactor8",
                                       "SuppInsFactor8a"};

}  // namespace

// Adds the three capped programs and the retention lines. Within the latter, NumPupHrsE1 and
// NumPupHrsE2 are paid in full at SuppInsFactor5, while NumPupHrsE3 is limited by an enrollment
// cap: with 500 hours against a cap of 400, 400 are paid. TotalRemedialFund is stored on its own
// and is not part of TotSupp.
bool CalculateSuppIns(db::Recordset& CurrentValues, const ParamCollection*) {
    return RunWorksheet(
        CurrentValues, KeyRowVariant::FirstRow,
        readParamAndDistrictPreload,
        [](WorksheetFrame& f, db::Recordset& r) {
            const FirstRow& pre = f.preload(3);
            const FirstRow att = f.readForRow(r, "ATT_SD", Clause::School);
            // Comes first, because the caps and amounts below read the factors from the row.
            for (const char* c : kSuppInsFactors) set(r, c, f.param().get(c));
            set(r, "PYCBEDSK12C", pre.get("PYCBEDSK12"));
            // Needs PYCBEDSK12C and the factors, which are set by now, but not yet the hours. With
            // 1000 pupils, a factor of 0.1 and 120 hours the cap is 1000 * 0.1 * 120 = 12000.
            cappedHoursCap(r, kCore);
            // Adds two attendance columns, or takes the first alone when the second name is
            // nullptr. Without an attendance row the result is 0, so the programs are computed on
            // no hours.
            auto hours = [&](const char* a, const char* b) {
                return att.found() ? (b ? add({att.get(a), att.get(b)}) : att.get(a)) : Variant(0);
            };
            set(r, "NumPupHrs", hours("ELEM_SUMMERSCHL_GRADEK12_CORE", "HIGH_SUMMERSCHL_GRADEK12_CORE"));
            set(r, "NumPupHrsC", hours("ELEM_SUMMERSCHL_INT_K4", "HIGH_SUMMERSCHL_INT_K4"));
            set(r, "NumPupHrsD", hours("ELEM_SUMMERSCHL_GRADE7TO8_INT", "HIGH_SUMMERSCHL_GRADE7TO8_INT"));
            set(r, "NumPupHrsE1", hours("ELEM_SUMMERSCHL_RISK_7TO9", "HIGH_SUMMERSCHL_RISK_7TO9"));
            set(r, "NumPupHrsE2", hours("ELEM_SUMMERSCHL_RISK_2TO6", "HIGH_SUMMERSCHL_RISK_2TO6"));
            set(r, "NumPupHrsE3", hours("ELEM_SUMMERSCHL_RISK_2TO6_1", "ELEM_SUMMERSCHL_STAR_2TO6_1"));
            set(r, "RiskofReten", hours("ELEM_SUMMERSCHL_RISK_2TO6_1", nullptr));
            set(r, "LowStarPupil", hours("ELEM_SUMMERSCHL_STAR_2TO6_1", nullptr));
            set(r, "RemedialHours", hours("ELEM_SUMMERSCHL_GRADE7TO12", "HIGH_SUMMERSCHL_GRADE7TO12"));
            // Can run only now, since NumPupHrs has been stored in between; the cap it reads was
            // set further up.
            cappedHoursFunding(r, kCore);
            set(r, "PYCBEDSK12E", pre.get("PYCBEDSK12L"));
            set(r, "PYCBEDSK4", pre.get("PYCBEDSK4"));
            // Reads the K4 enrollment for the cap; the following call also needs PYCBEDSK12E to
            // judge the size of the district. Both were stored just above.
            cappedHoursCap(r, kReading);
            cappedHoursFunding(r, kReading);
            set(r, "PYCBEDS78", pre.get("PYCBEDS78"));
            // Cap before funding, as for the other two programs: the second call reads the counted
            // hours that the first one stores.
            cappedHoursCap(r, kAlgebra);
            cappedHoursFunding(r, kAlgebra);
            // The lines whose captions say they are rounded to a whole number
            // (A-3, A-5 and A-9 of pupil promotion and retention, A-3 of the
            // remedial program) are stored rounded, so that A-15 and every
            // total over them adds what they print.
            set(r, "TotRetnFund", mul(col(r, "NumPupHrsE1"), col(r, "SuppInsFactor5")));
            set(r, "TotRisk", mul(col(r, "NumPupHrsE2"), col(r, "SuppInsFactor5")));
            set(r, "PYCBEDS26", pre.get("PYCBEDS26"));
            set(r, "MaxFundHrsE",
                mul(mul(col(r, "PYCBEDS26"), col(r, "SuppInsFactor1c")), col(r, "SuppInsFactor2")));
            set(r, "FundHrsE", less(col(r, "MaxFundHrsE"), col(r, "NumPupHrsE3")) ? col(r, "MaxFundHrsE")
                                                                                  : col(r, "NumPupHrsE3"));
            set(r, "TotStarFund", mul(col(r, "FundHrsE"), col(r, "SuppInsFactor5")));
            set(r, "TotE", add({col(r, "TotRetnFund"), col(r, "TotRisk"), col(r, "TotStarFund")}));
            set(r, "TotalRemedialFund", mul(col(r, "RemedialHours"), col(r, "SuppInsFactor5")));
            set(r, "TotSupp",
                add({col(r, "TotCoreFundAdj"), col(r, "TotCoreFundAdjC"), col(r, "TotCoreFundAdjD"), col(r, "TotE")}));
        });
}

}  // namespace pd::srv::calculation
