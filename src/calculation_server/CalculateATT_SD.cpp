/*
 * Holds the summing routine that the attendance calculations share, and the lists for the district
 * form and the two forms kept by residence. A calculation passes its recordset through
 * RunCalculation and ForEachRow, and AssignColumnTotals then applies a list to the current row.
 * The residence list is derived from the district list, so a term changed there reaches all three
 * forms.
 */
#include "calculation_server/CalculateATT_SD.h"

#include "calculation_server/modCalcRoutines.h"

#include <QLatin1String>

namespace pd::srv::calculation {

void AssignColumnTotals(db::Recordset& row, const std::vector<ColumnTotal>& totals) {
    for (const ColumnTotal& total : totals) {
        Variant sum;
        bool first = true;
        for (const char* term : total.terms) {
            Variant v = row.value(QLatin1String(term));
            // Done before the first term is taken as well, so a total whose terms are all empty
            // becomes 0 and not Null. Terms 1.25, Null and 2.5 give 1.25, 1.25 and then 3.75.
            if (v.isNull() || v.isEmpty()) v = Variant(0.0);
            // The sum starts from the first term itself, so no extra zero enters the addition and
            // decides the type of the result.
            sum = first ? v : vb::add(sum, v);
            first = false;
        }
        // Written before the next total is worked out, so a list may use an earlier target as a
        // later term if it keeps that order.
        row.setValue(QLatin1String(total.target), sum);
    }
}

// The two ADA totals must stay first, because ResidenceAttendanceTotals takes the first two
// entries by position.
const std::vector<ColumnTotal>& AttSdTotals() {
    static const std::vector<ColumnTotal> totals = {
        // B-6, Elementary.
        {"Elem_ADA_Tot",
         {"Elem_RegSchl_Kinder", "Elem_RegSchl_Grade1to3", "Elem_RegSchl_Grade4to6", "Elem_RegSchl_Grade7to8",
          "Elem_RegSchl_Opp", "Elem_RegSchl_Home", "Elem_Sp_Edu_Sp_Day_Class", "Elem_SP_Edu_NonPub_56366",
          "Elem_SP_Edu_NonPub_56836", "Elem_Comm_DaySchl", "Elem_Ext_Year_Sp_Edu_Day_Class",
          "Elem_Ext_Year_NonPub_56366", "Elem_Ext_Year_NonPub_56836"}},
        // B-6, High School, B-2 to B-5, B-1, A-13 to A-15.
        {"High_ADA_Tot",
         {"High_RegSchl_Grade9to12", "High_RegSchl_Cont", "High_RegSchl_Opp", "High_RegSchl_Home",
          "High_SP_Edu_Sp_Day_Class", "High_SP_Edu_NonPub_56366", "High_SP_Edu_NonPub_56836", "High_Comm_DaySchl",
          "High_Adult_Edu_Concurr", "High_Adult_Edu_Not_Concurr", "High_Adult_Stu_18th_Full_Study",
          "High_Adult_Edu_Correctional", "High_Reg_Occu_Ada", "High_Ext_Year_Sp_Edu_Day_Class",
          "High_Ext_Year_NonPub_56366", "High_Ext_Year_NonPub_56836"}},
        // C-10, Elementary: C-1 to C-9.
        {"Elem_SummerSchl_Hr_Tot",
         {"Elem_SummerSchl_GradeK12_Core", "Elem_SummerSchl_Grade7to12", "Elem_SummerSchl_Risk_7to9",
          "Elem_SummerSchl_Risk_2to6", "Elem_SummerSchl_Star_2to6", "Elem_SummerSchl_Int_K4",
          "Elem_SummerSchl_Grade7to8_Int", "Elem_SummerSchl_Risk_2to6_1", "Elem_SummerSchl_Star_2to6_1"}},
        // C-10, High School: C-1 to C-3 only.
        {"High_SummerSchl_Hr_Tot",
         {"High_SummerSchl_GradeK12_Core", "High_SummerSchl_Grade7to12", "High_SummerSchl_Risk_7to9"}},
    };
    return totals;
}

const std::vector<ColumnTotal>& ResidenceAttendanceTotals() {
    static const std::vector<ColumnTotal> totals = [] {
        // ATT_SD's two ADA totals, with line A-12 under its name in these tables.
        std::vector<ColumnTotal> t(AttSdTotals().begin(), AttSdTotals().begin() + 2);
        // Both loops go by reference, so the renaming changes the copied list; the district list
        // keeps its own names.
        for (ColumnTotal& total : t)
            for (const char*& term : total.terms) {
                // Compares the text, since equal string literals need not share an address. The
                // match is case-sensitive: if the district list respells this term, the
                // replacement silently stops.
                if (QLatin1String(term) == QLatin1String("Elem_Comm_DaySchl")) term = "ELEM_SP_EDU_COMM";
                else if (QLatin1String(term) == QLatin1String("High_Comm_DaySchl")) term = "HIGH_SP_EDU_COMM";
            }
        return t;
    }();
    return totals;
}

namespace {

bool CalculateResidenceAttendance(db::Recordset& CurrentValues) {
    return RunCalculation(CurrentValues, [](db::Recordset& rows) {
        ForEachRow(rows, [&rows] { AssignColumnTotals(rows, ResidenceAttendanceTotals()); });
    });
}

}  // namespace

bool CalculateATT_SD_BS(db::Recordset& CurrentValues, const ParamCollection* /*Params*/) {
    return CalculateResidenceAttendance(CurrentValues);
}

bool CalculateATT_SD_SUPP(db::Recordset& CurrentValues, const ParamCollection* /*Params*/) {
    return CalculateResidenceAttendance(CurrentValues);
}

bool CalculateATT_SD(db::Recordset& CurrentValues, const ParamCollection* /*Params*/) {
    return RunCalculation(CurrentValues, [](db::Recordset& rows) {
        ForEachRow(rows, [&rows] { AssignColumnTotals(rows, AttSdTotals()); });
    });
}

}  // namespace pd::srv::calculation
